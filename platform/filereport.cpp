#include "platform/filereport.h"

void reportFileFailure(Dialogs &dialogs, const QString &action, const QString &fileName,
                       const FileError &error, const QString &title)
{
    dialogs.message(QStringLiteral("Could not %1 %2: %3").arg(action, fileName, describe(error)),
                    title, Dialogs::Icon::Stop);
}
