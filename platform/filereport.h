#pragma once

#include "platform/dialogs.h"
#include "platform/files.h"

// The one way a failed file operation is told to the user: a stop-icon message naming what was
// being done, the file as the program spells it, the system's reason and the path it reached.
void reportFileFailure(Dialogs &dialogs, const QString &action, const QString &fileName,
                       const FileError &error, const QString &title);
