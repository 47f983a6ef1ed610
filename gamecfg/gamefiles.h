#pragma once

#include "gamecfg/gamefolder.h"
#include "gamecfg/linetable.h"
#include "platform/filefailure.h"
#include "platform/files.h"
#include "platform/lockedrewrite.h"

#include <QByteArray>

#include <functional>

// The commands on the game's war2.ini and its backup war2ini.clr, each a read, a change by the
// layouts of war2ini.h and a write under the file's lock (platform/lockedrewrite.h), on the files
// as they are on disk at the moment it runs: the game rewrites war2.ini while the program is
// open, and another copy of the program or an editor may change either file. A failure names the
// step and the file as the command spells it; telling the user is the caller's business. Where
// a command has read war2.ini, *lines gets its first 35 lines as it left the file; *written gets
// what the command did to the file it writes (platform/lockedrewrite.h).
class GameFiles
{
public:
    // Each file has one spelling for every command, so that reading and writing reach the same
    // file where the folder holds more than one spelling of it (gamepaths.h: the exact one, else
    // the first in byte order).
    static inline const QString kIniName = QStringLiteral("war2.ini");
    static inline const QString kBackupName = QStringLiteral("war2ini.clr");

    explicit GameFiles(const GameFolder &folder);

    // Start-up: creates an empty war2.ini when there is none and reads it; *path gets the file
    // read, *stamp the file as read.
    FileError loadAtStartUp(LineTable *lines, QString *path = nullptr,
                            FileStamp *stamp = nullptr) const;

    // Writes war2.ini as it is now with line 22 "name=" + code.
    FileResult save(const QByteArray &code, LineTable *lines = nullptr,
                    FileWritten *written = nullptr) const;
    // Writes war2.ini as it is now to war2ini.clr. A war2.ini that is missing or empty holds
    // nothing to keep: the backup is left as it is, and the failure says why (a missing file, or
    // Refusal::Empty).
    FileResult backUp(LineTable *lines = nullptr, FileWritten *written = nullptr) const;
    // Writes the backup's lines over war2.ini as it is now. A missing or empty backup fails
    // before war2.ini is touched (an empty one with Refusal::Empty).
    FileResult restore(LineTable *lines = nullptr, FileWritten *written = nullptr) const;

    // The paths of war2.ini and war2ini.clr as every command spells them; empty without a folder.
    QStringList paths() const;

private:
    // war2.ini rewritten under its lock as layout makes it of the file as it is now.
    using Layout = std::function<QByteArray(const QByteArray &ini)>;
    static FileResult rewriteIni(const QString &path, const Layout &layout, LineTable *lines,
                                 FileWritten *written);
    FileResult resolve(const QString &fileName, QString *path) const;

    GameFolder m_folder;
};
