#include "platform/folders.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace
{

Folders::Kind kindOfMode(mode_t mode)
{
    return S_ISDIR(mode)   ? Folders::Kind::Folder
           : S_ISREG(mode) ? Folders::Kind::File
           : S_ISLNK(mode) ? Folders::Kind::Link
                           : Folders::Kind::Other;
}

} // namespace

void Folders::forEachEntry(const QByteArray &folder,
                           const std::function<bool(const char *name, Kind kind)> &visit)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        Kind kind = entry->d_type == DT_DIR   ? Kind::Folder
                    : entry->d_type == DT_REG ? Kind::File
                    : entry->d_type == DT_LNK ? Kind::Link
                                              : Kind::Other;
        if (entry->d_type == DT_UNKNOWN) {
            // Some file systems leave the kind to a separate look at the entry itself.
            struct stat info;
            const QByteArray full = folder + '/' + name;
            if (::lstat(full.constData(), &info) != 0)
                continue;
            kind = kindOfMode(info.st_mode);
        }
        if (!visit(name, kind))
            break;
    }
    ::closedir(dir);
}

QByteArray Folders::canonicalPath(const QByteArray &path)
{
    char resolved[PATH_MAX];
    if (!::realpath(path.constData(), resolved))
        return QByteArray();
    return QByteArray(resolved);
}

Folders::Kind Folders::kindOf(const QByteArray &path)
{
    struct stat info;
    if (::stat(path.constData(), &info) != 0)
        return Kind::Other;
    return kindOfMode(info.st_mode);
}
