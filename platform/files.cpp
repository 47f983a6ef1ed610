#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QRandomGenerator>

#ifdef Q_OS_UNIX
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
#elif defined(Q_OS_WIN)
#include <qt_windows.h>

#include <string>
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

namespace
{

// A rewrite goes to ".<file name>.tinctor-" and six letters or digits in the file's own folder.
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

QString randomSuffix()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    for (int i = 0; i < kTemporarySuffixLength; ++i)
        suffix +=
            QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return suffix;
}

} // namespace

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

#elif defined(Q_OS_WIN)

namespace
{

std::wstring systemName(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
}

FileError::Number numberOf(DWORD err)
{
    switch (err) {
    case ERROR_FILE_NOT_FOUND:
        return FileError::FileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return FileError::PathNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return FileError::PermissionDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_FILE_TOO_LARGE:
        return FileError::DeviceIo;
    default:
        return FileError::PathFileAccess;
    }
}

// The system's own words for the error, as the user's Windows says them, without the full stop.
QString reasonOf(DWORD err)
{
    wchar_t *text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, err, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString reason = length ? QString::fromWCharArray(text, int(length)).trimmed()
                            : QStringLiteral("Error %1").arg(err);
    ::LocalFree(text);
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    return reason;
}

FileError systemFailure(DWORD err, const QString &path)
{
    return failure(numberOf(err), path, reasonOf(err));
}

// Closes a handle when it goes out of scope.
struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    explicit Handle(HANDLE handle) : h(handle) {}
    ~Handle()
    {
        if (h != INVALID_HANDLE_VALUE)
            ::CloseHandle(h);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    bool valid() const { return h != INVALID_HANDLE_VALUE; }
};

// A missing folder, or a part of the path that is not a folder, is error 76 whatever the file.
FileError checkFolder(const QString &path)
{
    const DWORD attributes =
        ::GetFileAttributesW(systemName(QFileInfo(path).absolutePath()).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return failure(FileError::PathNotFound, path, QStringLiteral("Path not found"));
    return {};
}

// What stands at a path: nothing, or a file with its attributes. A folder is refused; a device
// name (CON, NUL, COM1) or a pipe is found out once it is opened.
FileError inspect(const QString &path, bool *exists, DWORD *attributes)
{
    if (FileError e = checkFolder(path); e.failed())
        return e;
    *attributes = ::GetFileAttributesW(systemName(path).c_str());
    if (*attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD err = ::GetLastError();
        if (err != ERROR_FILE_NOT_FOUND)
            return systemFailure(err, path);
        *exists = false;
        return {};
    }
    *exists = true;
    if (*attributes & FILE_ATTRIBUTE_DIRECTORY)
        return failure(FileError::PathFileAccess, path, QStringLiteral("Is a folder"));
    return {};
}

// A pipe, a console or a printer in the file's place is never read nor replaced.
FileError requireDisk(HANDLE file, const QString &path)
{
    if (::GetFileType(file) != FILE_TYPE_DISK)
        return failure(FileError::PathFileAccess, path,
                       QStringLiteral("Not a plain file: a device"));
    return {};
}

// A write that never reached its rename leaves its temporary file; the next write of the same
// file clears it away. Best effort: what cannot be removed stays, as it would have anyway.
void removeLeftovers(const QString &folder, const QString &fileName)
{
    const QString prefix = temporaryPrefix(fileName);
    WIN32_FIND_DATAW found;
    const std::wstring pattern = systemName(folder + QLatin1Char('/') + prefix + QLatin1Char('*'));
    const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        if (!isTemporaryOf(name, prefix) ||
            (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            continue;
        const std::wstring leftover = systemName(folder + QLatin1Char('/') + name);
        ::SetFileAttributesW(leftover.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(leftover.c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// The attributes a file of the user's carries, which its replacement takes over: hidden stays
// hidden. Read-only never gets this far, and the rest are the system's.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

} // namespace

FileError ensureFile(const QString &path)
{
    if (FileError e = checkFolder(path); e.failed())
        return e;
    // Whatever stands there already is left alone; the read that follows says what is wrong.
    const Handle file(::CreateFileW(systemName(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD err = ::GetLastError();
        return err == ERROR_FILE_EXISTS || err == ERROR_ALREADY_EXISTS ? FileError{}
                                                                       : systemFailure(err, path);
    }
    return {};
}

FileError readBytes(const QString &path, QByteArray &bytes)
{
    bool exists = false;
    DWORD attributes = 0;
    if (FileError e = inspect(path, &exists, &attributes); e.failed())
        return e;
    if (!exists)
        return failure(FileError::FileNotFound, path, QStringLiteral("File not found"));
    // Others may go on reading and writing it, as the game does with its own file.
    const Handle file(::CreateFileW(systemName(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return systemFailure(::GetLastError(), path);
    if (FileError e = requireDisk(file.h, path); e.failed())
        return e;
    LARGE_INTEGER size = {};
    if (!::GetFileSizeEx(file.h, &size))
        return systemFailure(::GetLastError(), path);
    if (size.QuadPart > kMaxFileSize)
        return tooLarge(path);
    QByteArray read;
    for (;;) {
        // A byte past the limit tells a file at the limit from a bigger one that grew meanwhile.
        const qsizetype room = qMin<qsizetype>(qsizetype(kMaxFileSize) + 1 - read.size(),
                                               read.isEmpty() ? size.QuadPart + 1 : 64 * 1024);
        if (room <= 0)
            return tooLarge(path);
        const qsizetype before = read.size();
        read.resize(before + room);
        DWORD got = 0;
        if (!::ReadFile(file.h, read.data() + before, DWORD(room), &got, nullptr))
            return systemFailure(::GetLastError(), path);
        read.resize(before + qsizetype(got));
        if (got == 0)
            break;
    }
    if (read.size() > kMaxFileSize)
        return tooLarge(path);
    bytes = read;
    return {};
}

FileError writeBytes(const QString &path, const QByteArray &bytes)
{
    bool exists = false;
    DWORD attributes = 0;
    if (FileError e = inspect(path, &exists, &attributes); e.failed())
        return e;
    const std::wstring target = systemName(path);
    if (exists) {
        // The rename would replace a read-only file, or one the user may not write; the refusal
        // is the one an open for writing gives, with the system's reason.
        const Handle old(::CreateFileW(target.c_str(), GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!old.valid())
            return systemFailure(::GetLastError(), path);
        if (FileError e = requireDisk(old.h, path); e.failed())
            return e;
    }

    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    removeLeftovers(folder, info.fileName());

    QString temporary;
    HANDLE created = INVALID_HANDLE_VALUE;
    for (int attempt = 0; created == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
        temporary = folder + QLatin1Char('/') + temporaryPrefix(info.fileName()) + randomSuffix();
        created = ::CreateFileW(systemName(temporary).c_str(), GENERIC_WRITE, 0, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS)
            return systemFailure(::GetLastError(), folder);
    }
    if (created == INVALID_HANDLE_VALUE)
        return systemFailure(ERROR_FILE_EXISTS, folder);
    const std::wstring temporaryName = systemName(temporary);

    FileError error;
    {
        const Handle file(created);
        for (qsizetype done = 0; error.ok() && done < bytes.size();) {
            DWORD written = 0;
            const DWORD chunk = DWORD(qMin<qsizetype>(bytes.size() - done, 1 << 30));
            if (!::WriteFile(file.h, bytes.constData() + done, chunk, &written, nullptr))
                error = systemFailure(::GetLastError(), path);
            done += written;
        }
        if (error.ok() && !::FlushFileBuffers(file.h))
            error = systemFailure(::GetLastError(), path);
    }
    if (error.ok() && exists && (attributes & kKeptAttributes) &&
        !::SetFileAttributesW(temporaryName.c_str(), attributes & kKeptAttributes))
        error = systemFailure(::GetLastError(), path);
    // One step that the file system makes whole or not at all, written through to the disk.
    if (error.ok() && !::MoveFileExW(temporaryName.c_str(), target.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = systemFailure(::GetLastError(), path);
    if (error.failed()) {
        ::SetFileAttributesW(temporaryName.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(temporaryName.c_str());
    }
    return error;
}

FileError makeFolder(const QString &path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Each folder from the top down, so the one that fails is the one named. The first is the
    // drive's root ("C:/") or a share's ("//server/share"), which is there or not at all.
    qsizetype slash = absolute.indexOf(QLatin1Char('/'), absolute.startsWith(QLatin1String("//"))
                                                             ? absolute.indexOf(u'/', 2) + 1
                                                             : 0);
    for (slash = absolute.indexOf(QLatin1Char('/'), slash + 1);;) {
        const QString folder = slash < 0 ? absolute : absolute.left(slash);
        const std::wstring name = systemName(folder);
        if (!::CreateDirectoryW(name.c_str(), nullptr)) {
            const DWORD err = ::GetLastError();
            if (err != ERROR_ALREADY_EXISTS && err != ERROR_ACCESS_DENIED)
                return systemFailure(err, folder);
            const DWORD attributes = ::GetFileAttributesW(name.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES)
                return systemFailure(err, folder);
            if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
                return systemFailure(ERROR_DIRECTORY, folder);
        }
        if (slash < 0)
            return {};
        slash = absolute.indexOf(QLatin1Char('/'), slash + 1);
    }
}

#endif

QString describe(const FileError &error)
{
    return QStringLiteral("%1 (%2)").arg(error.reason, QDir::toNativeSeparators(error.path));
}
