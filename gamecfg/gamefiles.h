#pragma once

#include "gamecfg/gamefolder.h"
#include "gamecfg/linetable.h"
#include "platform/dialogs.h"
#include "platform/files.h"

#include <QByteArray>
#include <functional>

// The operations on the game's war2.ini and its backup war2ini.clr, with the messages the user
// sees. Each failure is shown in a stop-icon message naming the file and the system's reason, and
// a success message appears only when the file was written.
class GameFiles
{
public:
    GameFiles(const GameFolder &folder, LineTable &table, Dialogs &dialogs);

    // Start-up: creates an empty War2.ini when there is none and loads it into the table. A file
    // of more than 35 lines is kept to its first 35, and the user is told once. Failures are not
    // shown here: start-up passes them to reportStartUpFailure() and stops loading.
    FileError loadAtStartUp();

    // Writes war2.ini as the table around the name line "name=" + code. The table is unchanged.
    bool save(const QByteArray &code);
    // Reads War2.ini again into the table and writes it to war2ini.clr.
    bool backUp();
    // Reads War2ini.clr and writes it to war2.ini. The table changes only when war2.ini was
    // written; restored() then runs before the success message (to refresh the current name).
    bool restore(const std::function<void()> &restored = {});

    // "ERROR 76" for a missing game folder, else a stop message naming the file and the reason.
    static void reportStartUpFailure(Dialogs &dialogs, const FileError &error);

private:
    bool resolve(const QString &fileName, const QString &title, QString *path);
    // Resolves fileName and replaces the file with lines; a failure is reported.
    bool writeFile(const QString &fileName, const QList<QByteArray> &lines, const QString &title);
    bool reportFailure(const QString &action, const QString &fileName, const FileError &error,
                       const QString &title);

    GameFolder m_folder;
    LineTable &m_table;
    Dialogs &m_dialogs;
};
