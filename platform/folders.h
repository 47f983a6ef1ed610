#pragma once

#include <QByteArray>

#include <functional>

// Folders as the system names them (bytes), for a search that looks at many and must stay within
// its time: no entry is opened, and nothing is written.
namespace Folders
{

enum class Kind { Folder, File, Link, Other };

// Each entry of folder but "." and "..", with its kind (a link's own, not its target's), until
// visit returns false. A folder that cannot be read has none.
void forEachEntry(const QByteArray &folder,
                  const std::function<bool(const char *name, Kind kind)> &visit);

// The path with every link resolved, or an empty result when it leads nowhere.
QByteArray canonicalPath(const QByteArray &path);

// What path leads to, through any links.
Kind kindOf(const QByteArray &path);

} // namespace Folders
