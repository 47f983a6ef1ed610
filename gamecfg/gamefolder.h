#pragma once

#include "files.h"

#include <QString>

// The game folder as the user typed it ("C:\War2"). The path is kept exactly as typed and turned
// into a path of this system only when a file of the folder is opened.
//
// Where there are no drive letters, the game usually runs under Wine: a path that starts with a
// drive letter and a colon goes through Wine's drive mapping ($WINEPREFIX/dosdevices/c:), and
// any other path is a path of this system. The game's own file system ignores letter case, so
// every folder on the way and the file name are matched without regard to case: the exact
// spelling wins, else the first match in byte order; a missing file keeps the spelling asked for.
class GameFolder
{
public:
    explicit GameFolder(const QString &typedPath = QString());

    const QString &typedPath() const { return m_typedPath; }
    bool isSet() const { return !m_typedPath.isEmpty(); }

    // The system path of fileName in the game folder. A folder that does not exist, or a part of
    // the path that is not a folder, gives PathNotFound (76) naming the typed path, and an empty
    // result.
    QString resolve(const QString &fileName, FileError *error) const;

private:
    QString m_typedPath;
};
