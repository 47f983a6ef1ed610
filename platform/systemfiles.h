#pragma once

#include "platform/files.h"

// What each system's files_*.cpp gives files.cpp to build the reads on.
namespace System
{

// Up to most bytes of the plain file at path (all of it where most is negative). With settle, a
// file changed a moment ago is taken only once it has stayed as read for the settle time
// (settling.h), so that what is read is not half of another program's write.
FileError readFrom(const QString &path, qint64 most, bool settle, QByteArray &bytes,
                   FileStamp *stamp);

} // namespace System
