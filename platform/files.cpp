#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/xattr.h>
#endif
#else
#include <QSaveFile>
#endif

static FileError failure(FileError::Number number, const QString &path, const QString &reason)
{
    return FileError{number, path, reason};
}

static FileError tooLarge(const QString &path)
{
#ifdef Q_OS_UNIX
    return failure(FileError::PathFileAccess, path, QString::fromLocal8Bit(std::strerror(EFBIG)));
#else
    return failure(FileError::PathFileAccess, path, QStringLiteral("File too large"));
#endif
}

#ifdef Q_OS_UNIX

namespace
{

QByteArray systemName(const QString &path)
{
    return QFile::encodeName(path);
}

FileError::Number numberOf(int err)
{
    switch (err) {
    case ENOENT:
        return FileError::FileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return FileError::PermissionDenied;
    case EIO:
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return FileError::DeviceIo;
    default:
        return FileError::PathFileAccess;
    }
}

FileError systemFailure(int err, const QString &path)
{
    return failure(numberOf(err), path, QString::fromLocal8Bit(std::strerror(err)));
}

QString kindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISCHR(mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a file");
}

// A folder, a pipe or a device in the place of a game file is never opened for reading (a pipe
// would block for ever, a device may never end) nor replaced by a plain file.
FileError requirePlain(const struct stat &st, const QString &path)
{
    if (S_ISDIR(st.st_mode))
        return systemFailure(EISDIR, path);
    if (!S_ISREG(st.st_mode))
        return failure(FileError::PathFileAccess, path,
                       QStringLiteral("Not a plain file: %1").arg(kindOf(st.st_mode)));
    return {};
}

// What stands at a path: nothing, or a plain file reached directly or through symbolic links.
struct Entry {
    bool exists = false;
    QString file; // the plain file itself, the link's final target for a link
    struct stat st = {};
};

// A missing folder, or a part of the path that is not a folder, is error 76 whatever the file.
FileError checkFolder(const QString &path, const QString &absolute)
{
    struct stat folder = {};
    if (::stat(systemName(QFileInfo(absolute).absolutePath()).constData(), &folder) != 0 ||
        !S_ISDIR(folder.st_mode))
        return failure(FileError::PathNotFound, path, QStringLiteral("Path not found"));
    return {};
}

// Looks before anything is opened, and tells a link that leads nowhere from a missing file.
FileError inspect(const QString &path, Entry &entry)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (FileError e = checkFolder(path, absolute); e.failed())
        return e;
    struct stat st = {};
    if (::lstat(systemName(absolute).constData(), &st) != 0) {
        if (errno == ENOENT) {
            entry = Entry{false, absolute, {}};
            return {};
        }
        return systemFailure(errno, path);
    }
    entry = Entry{true, absolute, st};
    if (S_ISLNK(st.st_mode)) {
        char *resolved = ::realpath(systemName(absolute).constData(), nullptr);
        if (!resolved) {
            const int err = errno;
            if (err != ENOENT)
                return systemFailure(err, path);
            // Writing through the link would make a file somewhere the user never named.
            const QString target = QFileInfo(absolute).symLinkTarget();
            return failure(FileError::PathFileAccess, path,
                           QStringLiteral("Symbolic link to a file that does not exist: %1")
                               .arg(QDir::toNativeSeparators(target)));
        }
        entry.file = QFile::decodeName(resolved);
        std::free(resolved);
        if (::stat(systemName(entry.file).constData(), &entry.st) != 0)
            return systemFailure(errno, path);
    }
    return requirePlain(entry.st, path);
}

template <typename Call> int retried(const Call &call)
{
    int result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

// A size limit (ulimit -f) would otherwise kill the program in the middle of a write; with the
// signal ignored the write fails with EFBIG and is reported like any other failure.
void ignoreFileSizeSignal()
{
    static const bool ignored = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    Q_UNUSED(ignored);
}

const char kTemporaryMark[] = ".tinctor-";
constexpr int kTemporarySuffixLength = 6;

QString temporaryPrefix(const QString &fileName)
{
    return QLatin1Char('.') + fileName + QLatin1String(kTemporaryMark);
}

bool isTemporaryOf(const QString &entry, const QString &prefix)
{
    if (!entry.startsWith(prefix) || entry.size() != prefix.size() + kTemporarySuffixLength)
        return false;
    for (qsizetype i = prefix.size(); i < entry.size(); ++i) {
        const QChar c = entry.at(i);
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    return true;
}

// A write killed before its rename leaves its temporary file behind; the next write of the same
// file clears it away. Best effort: what cannot be removed stays, as it would have anyway.
void removeLeftovers(const QString &folder, const QString &fileName)
{
    const int folderFd = ::open(systemName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return;
    DIR *dir = ::fdopendir(folderFd);
    if (!dir) {
        ::close(folderFd);
        return;
    }
    const QString prefix = temporaryPrefix(fileName);
    while (const dirent *d = ::readdir(dir)) {
        if (!isTemporaryOf(QFile::decodeName(d->d_name), prefix))
            continue;
        struct stat st = {};
        if (::fstatat(folderFd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(folderFd, d->d_name, 0);
    }
    ::closedir(dir);
}

QString randomSuffix()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    for (int i = 0; i < kTemporarySuffixLength; ++i)
        suffix +=
            QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return suffix;
}

#ifdef Q_OS_LINUX
// Extended attributes carry what the file system has no field for (Wine keeps a file's DOS
// attributes, such as hidden, in user.DOSATTRIB). The user's own must come along; the system's
// (a security label, for one) may be refused to a process that did not set them.
FileError copyAttributes(const QString &from, int toFd, const QString &path)
{
    const QByteArray source = systemName(from);
    QByteArray names;
    for (;;) {
        const ssize_t size = ::listxattr(source.constData(), nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? FileError{} : systemFailure(errno, path);
        names.resize(size);
        const ssize_t got = ::listxattr(source.constData(), names.data(), names.size());
        if (got >= 0) {
            names.resize(got);
            break;
        }
        if (errno != ERANGE)
            return systemFailure(errno, path);
    }
    for (const QByteArray &name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        QByteArray value;
        ssize_t got = -1;
        for (;;) {
            const ssize_t size = ::getxattr(source.constData(), name.constData(), nullptr, 0);
            if (size < 0)
                break;
            value.resize(size);
            got = ::getxattr(source.constData(), name.constData(), value.data(), value.size());
            if (got >= 0 || errno != ERANGE)
                break;
        }
        if (got < 0) {
            if (errno == ENODATA) // removed since it was listed
                continue;
            return systemFailure(errno, path);
        }
        if (::fsetxattr(toFd, name.constData(), value.constData(), size_t(got), 0) == 0)
            continue;
        const int err = errno;
        if (!name.startsWith("user.") && (err == EPERM || err == EACCES || err == ENOTSUP))
            continue;
        return systemFailure(err, path);
    }
    return {};
}
#endif

// The new file takes the old one's owner, group, mode and attributes, so a rewrite by another
// user (root, say) leaves the file as usable as before. A process may not give a file away: the
// owner, then the group, stay its own where it may not set them.
FileError keepWhatTheFileCarries(const Entry &old, int fd, const QString &path)
{
    struct stat now = {};
    if (::fstat(fd, &now) != 0)
        return systemFailure(errno, path);
    if (now.st_uid != old.st.st_uid || now.st_gid != old.st.st_gid) {
        if (::fchown(fd, old.st.st_uid, old.st.st_gid) != 0) {
            if (errno != EPERM)
                return systemFailure(errno, path);
            if (::fchown(fd, uid_t(-1), old.st.st_gid) != 0 && errno != EPERM)
                return systemFailure(errno, path);
        }
    }
    if (::fchmod(fd, old.st.st_mode & 07777) != 0) {
        // Set-user and set-group bits are the ones a process may be refused.
        if (errno != EPERM || ::fchmod(fd, old.st.st_mode & 0777) != 0)
            return systemFailure(errno, path);
    }
#ifdef Q_OS_LINUX
    return copyAttributes(old.file, fd, path);
#else
    return {};
#endif
}

FileError writeAll(int fd, const QByteArray &bytes, const QString &path)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return systemFailure(errno, path);
        }
        done += written;
    }
    return {};
}

// After the rename the new name lives in the folder; syncing it makes the rename survive a crash.
FileError syncFolder(const QString &folder, const QString &path)
{
    const int fd = ::open(systemName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return systemFailure(errno, path);
    const int synced = ::fsync(fd);
    const int err = errno;
    ::close(fd);
    // Some file systems cannot sync a folder at all; the rename is then as durable as they make it.
    if (synced != 0 && err != EINVAL && err != ENOTSUP)
        return systemFailure(err, path);
    return {};
}

} // namespace

FileError ensureFile(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (FileError e = checkFolder(path, absolute); e.failed())
        return e;
    // Whatever stands there already is left alone, a link that leads nowhere included (no file
    // is made through it); the read that follows says what is wrong with it.
    const int fd = retried([&] {
        return ::open(systemName(absolute).constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    });
    if (fd < 0)
        return errno == EEXIST ? FileError{} : systemFailure(errno, path);
    ::close(fd);
    return {};
}

FileError readBytes(const QString &path, QByteArray &bytes)
{
    Entry entry;
    if (FileError e = inspect(path, entry); e.failed())
        return e;
    if (!entry.exists)
        return failure(FileError::FileNotFound, path, QStringLiteral("File not found"));
    if (entry.st.st_size > kMaxFileSize)
        return tooLarge(path);
    // Without blocking: should a pipe have taken the file's place since it was looked at, the
    // open returns at once and the check below refuses it.
    const int fd = retried([&] {
        return ::open(systemName(entry.file).constData(),
                      O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    });
    if (fd < 0)
        return systemFailure(errno, path);
    struct stat st = {};
    FileError error;
    if (::fstat(fd, &st) != 0)
        error = systemFailure(errno, path);
    else
        error = requirePlain(st, path);
    QByteArray read;
    while (error.ok()) {
        // The size the file gives first, and a byte more, which tells a file that goes on (a
        // device, a file still being written) from one that ends; one byte past the limit tells a
        // file at the limit from a bigger one.
        const qsizetype chunk = read.isEmpty() ? qsizetype(st.st_size) + 1 : 64 * 1024;
        const qsizetype room = qMin<qsizetype>(qsizetype(kMaxFileSize) + 1 - read.size(), chunk);
        if (room <= 0) {
            error = tooLarge(path);
            break;
        }
        const qsizetype before = read.size();
        read.resize(before + room);
        const ssize_t got = ::read(fd, read.data() + before, size_t(room));
        if (got < 0) {
            read.resize(before);
            if (errno != EINTR)
                error = systemFailure(errno, path);
            continue;
        }
        read.resize(before + got);
        if (got == 0)
            break;
    }
    ::close(fd);
    if (error.ok() && read.size() > kMaxFileSize)
        error = tooLarge(path);
    if (error.failed())
        return error;
    bytes = read;
    return {};
}

FileError writeBytes(const QString &path, const QByteArray &bytes)
{
    ignoreFileSizeSignal();
    Entry entry;
    if (FileError e = inspect(path, entry); e.failed())
        return e;
    const QByteArray file = systemName(entry.file);
    // The rename would replace a file this process may not write (and root may write any); the
    // refusal is the one an open for writing would give.
    if (entry.exists && ::faccessat(AT_FDCWD, file.constData(), W_OK, AT_EACCESS) != 0)
        return systemFailure(errno, path);

    const QFileInfo info(entry.file);
    const QString folder = info.absolutePath();
    removeLeftovers(folder, info.fileName());

    // Our own name in the target's folder, so the rename stays on one file system and a leftover
    // is known for what it is. Until it has the old file's mode it is the owner's alone.
    QString temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = folder + QLatin1Char('/') + temporaryPrefix(info.fileName()) + randomSuffix();
        fd = retried([&] {
            return ::open(systemName(temporary).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                          entry.exists ? 0600 : 0666);
        });
        if (fd < 0 && errno != EEXIST)
            return systemFailure(errno, folder);
    }
    if (fd < 0)
        return systemFailure(EEXIST, folder);

    FileError error;
    if (entry.exists)
        error = keepWhatTheFileCarries(entry, fd, path);
    if (error.ok())
        error = writeAll(fd, bytes, path);
    if (error.ok() && ::fsync(fd) != 0)
        error = systemFailure(errno, path);
    if (::close(fd) != 0 && error.ok())
        error = systemFailure(errno, path);
    if (error.ok() && ::rename(systemName(temporary).constData(), file.constData()) != 0)
        error = systemFailure(errno, path);
    if (error.failed()) {
        ::unlink(systemName(temporary).constData());
        return error;
    }
    return syncFolder(folder, path);
}

FileError makeFolder(const QString &path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Each folder from the top down, so the one that fails is the one named.
    for (qsizetype slash = absolute.indexOf(QLatin1Char('/'), 1);;) {
        const QString folder = slash < 0 ? absolute : absolute.left(slash);
        const QByteArray encoded = systemName(folder);
        if (::mkdir(encoded.constData(), 0777) != 0) {
            const int err = errno;
            struct stat st = {};
            if (err != EEXIST)
                return systemFailure(err, folder);
            if (::stat(encoded.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
                return systemFailure(ENOTDIR, folder);
        }
        if (slash < 0)
            return {};
        slash = absolute.indexOf(QLatin1Char('/'), slash + 1);
    }
}

#else // a system without POSIX calls: what Qt offers

static FileError fromDevice(const QFileDevice &file, const QString &path)
{
    FileError::Number number = FileError::PathFileAccess;
    switch (file.error()) {
    case QFileDevice::PermissionsError:
        number = FileError::PermissionDenied;
        break;
    case QFileDevice::ReadError:
    case QFileDevice::WriteError:
    case QFileDevice::ResourceError:
        number = FileError::DeviceIo;
        break;
    default:
        break;
    }
    return failure(number, path, file.errorString());
}

static FileError checkFolder(const QString &path)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.exists() || !folder.isDir())
        return failure(FileError::PathNotFound, path, QStringLiteral("Path not found"));
    return {};
}

static FileError checkPlain(const QFileInfo &info, const QString &path)
{
    if (info.isDir())
        return failure(FileError::PathFileAccess, path, QStringLiteral("Is a folder"));
    if (info.exists() && !info.isFile())
        return failure(FileError::PathFileAccess, path, QStringLiteral("Not a plain file"));
    return {};
}

FileError ensureFile(const QString &path)
{
    if (FileError e = checkFolder(path); e.failed())
        return e;
    const QFileInfo info(path);
    if (FileError e = checkPlain(info, path); e.failed())
        return e;
    if (info.exists())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fromDevice(file, path);
    return {};
}

FileError readBytes(const QString &path, QByteArray &bytes)
{
    if (FileError e = checkFolder(path); e.failed())
        return e;
    const QFileInfo info(path);
    if (!info.exists())
        return failure(FileError::FileNotFound, path, QStringLiteral("File not found"));
    if (FileError e = checkPlain(info, path); e.failed())
        return e;
    if (info.size() > kMaxFileSize)
        return tooLarge(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fromDevice(file, path);
    const QByteArray read = file.read(kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return fromDevice(file, path);
    if (read.size() > kMaxFileSize)
        return tooLarge(path);
    bytes = read;
    return {};
}

FileError writeBytes(const QString &path, const QByteArray &bytes)
{
    if (FileError e = checkFolder(path); e.failed())
        return e;
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.symLinkTarget() : path;
    if (FileError e = checkPlain(QFileInfo(target), path); e.failed())
        return e;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fromDevice(file, path);
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            const FileError e = fromDevice(file, path);
            file.cancelWriting();
            return e;
        }
        done += written;
    }
    if (!file.commit())
        return fromDevice(file, path);
    return {};
}

FileError makeFolder(const QString &path)
{
    if (QFileInfo(path).isDir() || QDir().mkpath(path))
        return {};
    return failure(FileError::PathFileAccess, path, QStringLiteral("Cannot create the folder"));
}

#endif

QString describe(const FileError &error)
{
    return QStringLiteral("%1 (%2)").arg(error.reason, QDir::toNativeSeparators(error.path));
}
