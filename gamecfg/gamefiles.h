#pragma once

#include "gamecfg/gamefolder.h"
#include "gamecfg/linetable.h"
#include "platform/filefailure.h"
#include "platform/files.h"

#include <QByteArray>

// The operations on the game's war2.ini and its backup war2ini.clr. Each gives back the step that
// failed, naming the file as the operation spells it; telling the user is the caller's business.
//
// Each works on the files as they are on disk at the moment it runs: the game rewrites war2.ini
// while the program is open, and another copy of the program or an editor may change either file.
// It reads what it changes, applies only the user's change, and writes the result back atomically
// under the file's lock (platform/lockedrewrite.h). A file that cannot be read is not written.
class GameFiles
{
public:
    // Each file has one spelling for every operation, so that reading and writing reach the same
    // file where the folder holds more than one spelling of it (gamepaths.h: the exact one, else
    // the first in byte order).
    static inline const QString kIniName = QStringLiteral("war2.ini");
    static inline const QString kBackupName = QStringLiteral("war2ini.clr");

    GameFiles(const GameFolder &folder, LineTable &table);

    // Start-up: creates an empty war2.ini when there is none and loads it into the table. A file
    // with more than 35 lines is kept to its first 35; *linesBeyond gets how many more hold
    // something and *path the file read, so the user can be told.
    FileError loadAtStartUp(int *linesBeyond = nullptr, QString *path = nullptr);

    // Writes war2.ini as it is now, with line 22 "name=" + code, as 35 lines. The table is
    // unchanged: it holds what start-up, Back-Up or Restore last read.
    FileResult save(const QByteArray &code);
    // Writes the 35 lines of war2.ini as it is now to war2ini.clr (an empty war2.ini is made first
    // when there is none). The table takes what was read even when the backup cannot be written.
    FileResult backUp();
    // Writes the backup's lines over war2.ini as it is now: a backup of fewer than 35 lines (not
    // written by this program) leaves the lines of war2.ini after them. A missing backup fails
    // before war2.ini is touched; the table then holds war2.ini as written, and changes only when
    // it was.
    FileResult restore();

private:
    FileResult resolve(const QString &fileName, QString *path) const;

    GameFolder m_folder;
    LineTable &m_table;
};
