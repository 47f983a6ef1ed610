// A file system for the tests whose folders cannot be synced: every other call goes through to a
// folder on a real file system, but syncing a folder fails with an input/output error, as on a
// disk that fails or a network share that was cut off after the data got there.
//
// It can also tell what was asked of it: with --log, each write, sync and rename of a file, and
// each sync of a folder, goes to the log as a line ("write /name", "fsync /name", "rename /from
// /to", "fsyncdir /name") in the order the calls came, so a test can see that a file was synced
// before it was renamed into place.
//
// With --slow-sync, each sync of a file takes that many milliseconds, as on a slow disk, so that a
// test can stop a program in the middle of its write.
//
// Usage: tinctor_unsyncedfs [--log <file>] [--slow-sync <ms>] <backing folder> <mount point>; runs
// in the foreground until the mount point is unmounted.

#define FUSE_USE_VERSION 31

#include <fuse.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace
{

int backing = -1;
std::FILE *logFile = nullptr;
int syncDelayMs = 0;

// One line of the log, out at once: the test reads it while the file system still runs.
void logCall(const char *call, const char *path, const char *to = nullptr)
{
    if (!logFile)
        return;
    if (to)
        std::fprintf(logFile, "%s %s %s\n", call, path, to);
    else
        std::fprintf(logFile, "%s %s\n", call, path);
    std::fflush(logFile);
}

// The path below the backing folder, as the *at() calls take it.
std::string inside(const char *path)
{
    return path[1] == '\0' ? std::string(".") : std::string(path + 1);
}

int result(int returned)
{
    return returned < 0 ? -errno : 0;
}

int getAttributes(const char *path, struct stat *st, fuse_file_info *file)
{
    if (file)
        return result(::fstat(int(file->fh), st));
    return result(::fstatat(backing, inside(path).c_str(), st, AT_SYMLINK_NOFOLLOW));
}

int readLink(const char *path, char *buffer, size_t size)
{
    const ssize_t got = ::readlinkat(backing, inside(path).c_str(), buffer, size - 1);
    if (got < 0)
        return -errno;
    buffer[got] = '\0';
    return 0;
}

int makeFolder(const char *path, mode_t mode)
{
    return result(::mkdirat(backing, inside(path).c_str(), mode));
}

int removeFile(const char *path)
{
    return result(::unlinkat(backing, inside(path).c_str(), 0));
}

int removeFolder(const char *path)
{
    return result(::unlinkat(backing, inside(path).c_str(), AT_REMOVEDIR));
}

int makeLink(const char *target, const char *path)
{
    return result(::symlinkat(target, backing, inside(path).c_str()));
}

int renameEntry(const char *from, const char *to, unsigned int flags)
{
    if (flags != 0)
        return -EINVAL;
    logCall("rename", from, to);
    return result(::renameat(backing, inside(from).c_str(), backing, inside(to).c_str()));
}

int changeMode(const char *path, mode_t mode, fuse_file_info *file)
{
    if (file)
        return result(::fchmod(int(file->fh), mode));
    return result(::fchmodat(backing, inside(path).c_str(), mode, 0));
}

int changeOwner(const char *path, uid_t uid, gid_t gid, fuse_file_info *file)
{
    if (file)
        return result(::fchown(int(file->fh), uid, gid));
    return result(::fchownat(backing, inside(path).c_str(), uid, gid, AT_SYMLINK_NOFOLLOW));
}

int truncateFile(const char *path, off_t size, fuse_file_info *file)
{
    if (file)
        return result(::ftruncate(int(file->fh), size));
    const int fd = ::openat(backing, inside(path).c_str(), O_WRONLY);
    if (fd < 0)
        return -errno;
    const int done = result(::ftruncate(fd, size));
    ::close(fd);
    return done;
}

int setTimes(const char *path, const timespec times[2], fuse_file_info *file)
{
    if (file)
        return result(::futimens(int(file->fh), times));
    return result(::utimensat(backing, inside(path).c_str(), times, AT_SYMLINK_NOFOLLOW));
}

int openFile(const char *path, fuse_file_info *file)
{
    const int fd = ::openat(backing, inside(path).c_str(), file->flags & ~O_NOFOLLOW);
    if (fd < 0)
        return -errno;
    file->fh = uint64_t(fd);
    return 0;
}

int createFile(const char *path, mode_t mode, fuse_file_info *file)
{
    const int fd = ::openat(backing, inside(path).c_str(), file->flags | O_CREAT, mode);
    if (fd < 0)
        return -errno;
    // The caller's, as a local file system would make it.
    const fuse_context *caller = fuse_get_context();
    [[maybe_unused]] const int owned = ::fchown(fd, caller->uid, caller->gid);
    file->fh = uint64_t(fd);
    return 0;
}

int readFile(const char *, char *buffer, size_t size, off_t offset, fuse_file_info *file)
{
    const ssize_t got = ::pread(int(file->fh), buffer, size, offset);
    return got < 0 ? -errno : int(got);
}

int writeFile(const char *path, const char *buffer, size_t size, off_t offset, fuse_file_info *file)
{
    logCall("write", path);
    const ssize_t done = ::pwrite(int(file->fh), buffer, size, offset);
    return done < 0 ? -errno : int(done);
}

int fileSystemStatus(const char *, struct statvfs *status)
{
    return result(::fstatvfs(backing, status));
}

int releaseFile(const char *, fuse_file_info *file)
{
    ::close(int(file->fh));
    return 0;
}

int syncFile(const char *path, int, fuse_file_info *file)
{
    logCall("fsync", path);
    if (syncDelayMs > 0)
        ::usleep(useconds_t(syncDelayMs) * 1000);
    return result(::fsync(int(file->fh)));
}

// What this file system is for.
int syncFolder(const char *path, int, fuse_file_info *)
{
    logCall("fsyncdir", path);
    return -EIO;
}

int listFolder(const char *path, void *buffer, fuse_fill_dir_t fill, off_t, fuse_file_info *,
               fuse_readdir_flags)
{
    const int fd = ::openat(backing, inside(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return -errno;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return -errno;
    }
    while (const dirent *entry = ::readdir(dir))
        fill(buffer, entry->d_name, nullptr, 0, fuse_fill_dir_flags(0));
    ::closedir(dir);
    return 0;
}

void *start(fuse_conn_info *, fuse_config *config)
{
    // Every call comes here, so that nothing is answered from what the kernel remembers.
    config->use_ino = 1;
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    config->negative_timeout = 0;
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    while (argc > 3 && argv[1][0] == '-') {
        if (std::strcmp(argv[1], "--log") == 0) {
            logFile = std::fopen(argv[2], "a");
            if (!logFile) {
                std::perror(argv[2]);
                return 1;
            }
        } else if (std::strcmp(argv[1], "--slow-sync") == 0) {
            syncDelayMs = std::atoi(argv[2]);
        } else {
            break;
        }
        argv += 2;
        argc -= 2;
    }
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: %s [--log <file>] [--slow-sync <ms>] <backing folder> <mount point>\n",
                     argv[0]);
        return 2;
    }
    backing = ::open(argv[1], O_RDONLY | O_DIRECTORY);
    if (backing < 0) {
        std::perror(argv[1]);
        return 1;
    }
    fuse_operations operations = {};
    operations.init = start;
    operations.getattr = getAttributes;
    operations.readlink = readLink;
    operations.mkdir = makeFolder;
    operations.unlink = removeFile;
    operations.rmdir = removeFolder;
    operations.symlink = makeLink;
    operations.rename = renameEntry;
    operations.chmod = changeMode;
    operations.chown = changeOwner;
    operations.truncate = truncateFile;
    operations.utimens = setTimes;
    operations.open = openFile;
    operations.create = createFile;
    operations.read = readFile;
    operations.write = writeFile;
    operations.statfs = fileSystemStatus;
    operations.release = releaseFile;
    operations.fsync = syncFile;
    operations.fsyncdir = syncFolder;
    operations.readdir = listFolder;
    char name[] = "tinctor_unsyncedfs";
    char foreground[] = "-f";
    char single[] = "-s";
    char option[] = "-o";
    char options[] = "default_permissions";
    char *fuseArgs[] = {name, foreground, single, option, options, argv[2], nullptr};
    return fuse_main(6, fuseArgs, &operations, nullptr);
}
