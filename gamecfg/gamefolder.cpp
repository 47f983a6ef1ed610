#include "gamecfg/gamefolder.h"

#include "gamecfg/gamepaths.h"

GameFolder::GameFolder(const QString &typedPath) : m_typedPath(typedPath) {}

QString GameFolder::resolve(const QString &fileName, FileError *error) const
{
    return resolveGameFile(m_typedPath, fileName, error);
}
