#pragma once

#include "platform/files.h"

#include <QString>

// The game folder as the user typed it ("C:\War2"). The path is kept exactly as typed and turned
// into a path of this system only when a file of the folder is opened (gamepaths.h says how:
// Wine's drive mapping and names matched without regard to case).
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
