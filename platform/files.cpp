#include "platform/files.h"

#include "platform/systemfiles.h"

#include <QDir>

FileError readBytes(const QString &path, QByteArray &bytes, FileStamp *stamp)
{
    return System::readFrom(path, -1, false, bytes, stamp);
}

FileError readSettled(const QString &path, QByteArray &bytes, FileStamp *stamp)
{
    return System::readFrom(path, -1, true, bytes, stamp);
}

FileError readStart(const QString &path, qint64 most, QByteArray &bytes, FileStamp *stamp)
{
    return System::readFrom(path, qMax<qint64>(0, most), false, bytes, stamp);
}

QString describe(const FileError &error)
{
    return QStringLiteral("%1 (%2)").arg(error.reason, QDir::toNativeSeparators(error.path));
}
