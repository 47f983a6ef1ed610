#pragma once

#include "gamecfg/gamefolder.h"
#include "gamecfg/linetable.h"
#include "platform/filefailure.h"
#include "platform/files.h"

#include <QByteArray>

// The operations on the game's war2.ini and its backup war2ini.clr. Each gives back the step that
// failed, naming the file as the operation spells it; telling the user is the caller's business.
class GameFiles
{
public:
    GameFiles(const GameFolder &folder, LineTable &table);

    // Start-up: creates an empty War2.ini when there is none and loads it into the table. A file
    // of more than 35 lines is kept to its first 35; *linesBeyond gets how many more it had and
    // *path the file read, so the user can be told.
    FileError loadAtStartUp(int *linesBeyond = nullptr, QString *path = nullptr);

    // Writes war2.ini as the table around the name line "name=" + code. The table is unchanged.
    FileResult save(const QByteArray &code);
    // Reads War2.ini again into the table and writes it to war2ini.clr.
    FileResult backUp();
    // Reads War2ini.clr and writes it to war2.ini. The table changes only when war2.ini was
    // written, so a failure leaves it matching the war2.ini on disk.
    FileResult restore();

private:
    FileResult resolve(const QString &fileName, QString *path) const;
    // Resolves fileName and replaces the file with lines.
    FileResult writeFile(const QString &fileName, const QList<QByteArray> &lines) const;

    GameFolder m_folder;
    LineTable &m_table;
};
