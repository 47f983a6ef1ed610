#include "platform/posixfiles.h"

#include "platform/settling.h"
#include "platform/temporarynames.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <linux/openat2.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#endif

namespace Posix
{

namespace
{

// A descriptor that only names a place, for walking and for the *at() calls; it needs no right
// to read what it names.
#ifdef O_PATH
constexpr int kPlaceOnly = O_PATH;
#else
constexpr int kPlaceOnly = O_RDONLY;
#endif

// As the kernel: a path that goes through more links than this goes round in a circle.
constexpr int kMostLinks = 40;
constexpr int kReadAttempts = 10;

template <typename Call> int retried(const Call &call)
{
    int result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

FileError failure(FileError::Number number, const QString &path, const QString &reason)
{
    return FileError{number, path, reason};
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

FileError pathNotFound(const QString &path)
{
    return failure(FileError::PathNotFound, path, QStringLiteral("Path not found"));
}

QString joined(const QString &folder, const QByteArray &name)
{
    const QString entry = QFile::decodeName(name);
    return folder.endsWith(QLatin1Char('/')) ? folder + entry : folder + QLatin1Char('/') + entry;
}

QString parentOf(const QString &folder)
{
    if (folder == QLatin1String("/"))
        return folder;
    const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : folder.left(slash);
}

QString userName(uid_t uid)
{
    passwd entry = {};
    passwd *found = nullptr;
    QByteArray buffer(16384, '\0');
    if (::getpwuid_r(uid, &entry, buffer.data(), size_t(buffer.size()), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

// The kernel's rule for links in shared folders (protected_symlinks), applied everywhere: a link
// of this user's is theirs to follow; another's only when it belongs to the folder's owner, who
// alone can have put it where no one else may add or replace an entry. The kernel lets any link
// in a folder without the sticky bit through; a game folder everyone may write is exactly where
// another user plants one.
bool mayFollow(const struct stat &link, const struct stat &folder)
{
    if (link.st_uid == ::geteuid())
        return true;
    if (link.st_uid != folder.st_uid)
        return false;
    return (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (folder.st_mode & S_ISVTX) != 0;
}

FileError unsafeLink(const QString &link, uid_t owner)
{
    FileError error = failure(FileError::PermissionDenied, link,
                              QStringLiteral("Symbolic link of another user's (%1) that may have "
                                             "been put there to redirect the file")
                                  .arg(userName(owner)));
    error.refusal = FileError::Refusal::UnsafeLink;
    error.owner = userName(owner);
    return error;
}

FileError danglingLink(const QString &path, const QByteArray &target)
{
    return failure(FileError::PathFileAccess, path,
                   QStringLiteral("Symbolic link to a file that does not exist: %1")
                       .arg(QDir::toNativeSeparators(QFile::decodeName(target))));
}

// The text of the link open as fd, which names the link itself.
bool readLinkText(int folderFd, const QByteArray &name, int linkFd, QByteArray *text)
{
    for (qsizetype size = 256; size <= 65536; size *= 4) {
        text->resize(size);
#ifdef O_PATH
        Q_UNUSED(folderFd);
        Q_UNUSED(name);
        const ssize_t got = ::readlinkat(linkFd, "", text->data(), size_t(size));
#else
        Q_UNUSED(linkFd);
        const ssize_t got = ::readlinkat(folderFd, name.constData(), text->data(), size_t(size));
#endif
        if (got < 0)
            return false;
        if (got < size) {
            text->resize(got);
            return true;
        }
    }
    errno = ENAMETOOLONG;
    return false;
}

QList<QByteArray> componentsOf(const QByteArray &path)
{
    QList<QByteArray> parts;
    for (const QByteArray &part : path.split('/')) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts;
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

#ifdef Q_OS_LINUX
// Extended attributes carry what the file system has no field for (Wine keeps a file's DOS
// attributes, such as hidden, in user.DOSATTRIB). The user's own must come along; the system's
// (a security label, for one) may be refused to a process that did not set them.
FileError copyAttributes(int fromFd, int toFd, const QString &path)
{
    QByteArray names;
    for (;;) {
        const ssize_t size = ::flistxattr(fromFd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? FileError{} : systemFailure(errno, path);
        names.resize(size);
        const ssize_t got = ::flistxattr(fromFd, names.data(), size_t(names.size()));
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
            const ssize_t size = ::fgetxattr(fromFd, name.constData(), nullptr, 0);
            if (size < 0)
                break;
            value.resize(size);
            got = ::fgetxattr(fromFd, name.constData(), value.data(), size_t(value.size()));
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
FileError keepWhatTheFileCarries(int likeFd, int fd, const QString &path)
{
    struct stat old = {};
    struct stat now = {};
    if (::fstat(likeFd, &old) != 0 || ::fstat(fd, &now) != 0)
        return systemFailure(errno, path);
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            if (errno != EPERM)
                return systemFailure(errno, path);
            if (::fchown(fd, uid_t(-1), old.st_gid) != 0 && errno != EPERM)
                return systemFailure(errno, path);
        }
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
        // Set-user and set-group bits are the ones a process may be refused.
        if (errno != EPERM || ::fchmod(fd, old.st_mode & 0777) != 0)
            return systemFailure(errno, path);
    }
#ifdef Q_OS_LINUX
    return copyAttributes(likeFd, fd, path);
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

// Where the folder takes no new file, the folder is what the user must hear of.
FileError folderFailure(int err, const QString &folderPath)
{
    if (err != EACCES && err != EPERM && err != EROFS)
        return systemFailure(err, folderPath);
    return failure(FileError::PermissionDenied, folderPath,
                   QStringLiteral("The folder cannot be written: %1")
                       .arg(QString::fromLocal8Bit(std::strerror(err))));
}

// After the rename the new name lives in the folder; syncing it makes the rename survive a crash.
FileError syncFolder(int folderFd, const QString &folderPath)
{
    const Fd folder(
        retried([&] { return ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (!folder.valid())
        return systemFailure(errno, folderPath);
    if (::fsync(folder.get()) == 0)
        return {};
    const int err = errno;
    // Some file systems cannot sync a folder at all; the rename is then as durable as they make it.
    if (err == EINVAL || err == ENOTSUP)
        return {};
    return systemFailure(err, folderPath);
}

// Whether the file, last changed as st says, may be one another program is still writing in
// place (platform/settling.h): its contents are what changed last, a moment ago by its stamp.
bool mayBeBeingWritten(const struct stat &st)
{
    timespec now = {};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0)
        return true;
    const auto age = std::chrono::seconds(now.tv_sec - st.st_ctim.tv_sec) +
                     std::chrono::nanoseconds(now.tv_nsec - st.st_ctim.tv_nsec);
    const bool contentsLast =
        st.st_mtim.tv_sec == st.st_ctim.tv_sec && st.st_mtim.tv_nsec == st.st_ctim.tv_nsec;
    return Settling::mayBeBeingWritten(contentsLast, st.st_ctim.tv_nsec == 0, age);
}

// What one pass over the file from its start found.
struct Pass {
    QByteArray data;
    bool whole = false; // as many bytes as its size said, and none past them
};

// Up to wanted bytes from the start; most as readSteadily takes it.
FileError readPass(int fd, qint64 wanted, qint64 most, const QString &path, Pass *pass)
{
    // One buffer of the size the file gives: a file of the limit's size takes its size in
    // memory, and no more.
    QByteArray data(qsizetype(wanted), Qt::Uninitialized);
    qint64 got = 0;
    while (got < wanted) {
        const ssize_t n = ::pread(fd, data.data() + got, size_t(wanted - got), off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return systemFailure(errno, path);
        if (n == 0)
            break;
        got += n;
    }
    // A byte past the end tells a file that grew while it was read.
    bool grew = false;
    if (got == wanted && wanted < (most < 0 ? kMaxFileSize + 1 : most)) {
        char probe;
        const ssize_t n = retried([&] { return int(::pread(fd, &probe, 1, off_t(got))); });
        grew = n > 0;
    }
    data.truncate(qsizetype(got));
    pass->data = std::move(data);
    pass->whole = got == wanted && !grew;
    return {};
}

FileError keepsChanging(const QString &path)
{
    FileError error = failure(FileError::PathFileAccess, path,
                              QStringLiteral("The file kept changing while it was read"));
    error.refusal = FileError::Refusal::KeepsChanging;
    return error;
}

FileError madeUp(const QString &path)
{
    FileError error = failure(FileError::PathFileAccess, path,
                              QStringLiteral("Not a stored file: the system makes up what it "
                                             "holds as it is read"));
    error.refusal = FileError::Refusal::MadeUp;
    return error;
}

void pause(int attempt)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(qMin(1 << attempt, 16)));
}

} // namespace

void Fd::reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

FileError systemFailure(int err, const QString &path)
{
    return failure(numberOf(err), path, QString::fromLocal8Bit(std::strerror(err)));
}

FileError tooLarge(const QString &path)
{
    return failure(FileError::PathFileAccess, path, QString::fromLocal8Bit(std::strerror(EFBIG)));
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

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool sameState(const struct stat &a, const struct stat &b)
{
    return sameFile(a, b) && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
           a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

FileStamp stampOf(const struct stat &st)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    stamp.size = qint64(st.st_size);
    stamp.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return stamp;
}

namespace
{

// Where the kernel lets anyone link another's file (fs.protected_hardlinks=0), another user who
// may write the folder can put a second name of the player's private file there, as a game file,
// for a command to copy its bytes into a file they can read. A file with one name only is the
// folder's own; in a folder no one else may write, no one else can have added a name.
FileError refuseSharedHardLink(int folderFd, const struct stat &st, const QString &entry)
{
    if (st.st_nlink <= 1)
        return {};
    struct stat folder = {};
    if (::fstat(folderFd, &folder) != 0)
        return systemFailure(errno, entry);
    if ((folder.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return {};
    FileError error = failure(FileError::PermissionDenied, entry,
                              QStringLiteral("Hard link in a folder others may write: the file "
                                             "has another name that another user may have given "
                                             "it"));
    error.refusal = FileError::Refusal::HardLink;
    return error;
}

// The walk's end: the plain file at name in folder, or why what stands there is refused.
FileError arriveAt(Fd folder, const QByteArray &name, const QString &folderPath,
                   const struct stat &st, const QString &path, Place *place)
{
    if (FileError e = requirePlain(st, path); e.failed())
        return e;
    if (FileError e = refuseSharedHardLink(folder.get(), st, joined(folderPath, name)); e.failed())
        return e;
    *place = Place{std::move(folder), name, folderPath, true, st};
    return {};
}

#if defined(Q_OS_LINUX) && defined(SYS_openat2)
// The folder of a path without a link anywhere on the way opened in one call: the system refuses
// the open where it would have to follow one, and the walk name by name then judges each. Only a
// path of plain names ("." and ".." are left to the walk), so that the folder's path is the
// names as they stand. Nothing is found unless the system answers, and the file at the end is
// looked at as the walk looks at it; whatever calls for a judgement (a link, a failure) is left to
// the walk. False: the walk must find it.
bool locateWithoutLinks(const QString &path, const QList<QByteArray> &parts, Place *place,
                        FileError *error)
{
    static std::atomic<bool> unsupported = false;
    if (unsupported.load(std::memory_order_relaxed) || parts.size() < 2)
        return false;
    QByteArray folderPath;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QByteArray &part = parts.at(i);
        if (part == "." || part == "..")
            return false;
        folderPath += '/' + part;
    }
    const QByteArray &name = parts.last();
    if (name == "." || name == "..")
        return false;
    open_how how = {};
    how.flags = kPlaceOnly | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    Fd folder(retried([&] {
        return int(::syscall(SYS_openat2, AT_FDCWD, folderPath.constData(), &how, sizeof how));
    }));
    if (!folder.valid()) {
        if (errno == ENOSYS) // a system without it, or a sandbox that keeps it from the program
            unsupported.store(true, std::memory_order_relaxed);
        return false;
    }
    struct stat st = {};
    if (::fstatat(folder.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            return false;
        *place = Place{std::move(folder), name, QFile::decodeName(folderPath), false, {}};
        return true;
    }
    if (S_ISLNK(st.st_mode))
        return false;
    *error = arriveAt(std::move(folder), name, QFile::decodeName(folderPath), st, path, place);
    return true;
}
#else
bool locateWithoutLinks(const QString &, const QList<QByteArray> &, Place *, FileError *)
{
    return false;
}
#endif

Fd openRoot()
{
    return Fd(retried([] { return ::open("/", kPlaceOnly | O_DIRECTORY | O_CLOEXEC); }));
}

// One walk of a path from the root, a name at a time: the folder it stands in, open, with its
// path, the names still to go, and the links it went through.
class Walk
{
public:
    Walk(const QString &path, QList<QByteArray> names) : m_path(path), m_pending(std::move(names))
    {
    }

    FileError to(Place *place)
    {
        if (FileError e = startAtRoot(); e.failed())
            return e;
        while (!m_pending.isEmpty()) {
            const QByteArray name = m_pending.takeFirst();
            const bool last = m_pending.isEmpty();
            if (name == "." || name == "..") {
                if (FileError e = stayOrGoUp(name); e.failed())
                    return e;
                if (last)
                    return systemFailure(EISDIR, m_path);
                continue;
            }
            struct stat st = {};
            if (::fstatat(m_folder.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                return notThere(errno, name, last, place);
            if (S_ISLNK(st.st_mode)) {
                if (FileError e = followLink(name, last); e.failed())
                    return e;
            } else if (last) {
                return arriveAt(std::move(m_folder), name, m_where, st, m_path, place);
            } else if (FileError e = enterFolder(name, st); e.failed()) {
                return e;
            }
        }
        return systemFailure(EISDIR, m_path);
    }

private:
    FileError startAtRoot()
    {
        m_folder = openRoot();
        if (!m_folder.valid())
            return systemFailure(errno, m_path);
        m_where = QStringLiteral("/");
        return {};
    }

    FileError stayOrGoUp(const QByteArray &name)
    {
        if (name == ".")
            return {};
        m_folder = Fd(retried(
            [&] { return ::openat(m_folder.get(), "..", kPlaceOnly | O_DIRECTORY | O_CLOEXEC); }));
        if (!m_folder.valid())
            return systemFailure(errno, m_path);
        m_where = parentOf(m_where);
        return {};
    }

    // Nothing at name. Only the file at the end may be missing, and not behind a link: no file
    // is ever made through one.
    FileError notThere(int err, const QByteArray &name, bool last, Place *place)
    {
        const bool missing = err == ENOENT || err == ENOTDIR;
        if (!m_endLink.isNull() && missing)
            return danglingLink(m_path, m_endLink);
        if (err == ENOENT && last) {
            *place = Place{std::move(m_folder), name, m_where, false, {}};
            return {};
        }
        return missing ? pathNotFound(m_path) : systemFailure(err, m_path);
    }

    // Once it is judged safe, the link's text takes its place among the names to go.
    FileError followLink(const QByteArray &name, bool last)
    {
        // The link's owner and its text are read through one descriptor of the link, so that
        // both are the same link's even if it is swapped meanwhile.
        const Fd link(retried([&] {
            return ::openat(m_folder.get(), name.constData(), kPlaceOnly | O_NOFOLLOW | O_CLOEXEC);
        }));
        struct stat st = {};
        struct stat folder = {};
        if (!link.valid() || ::fstat(link.get(), &st) != 0 || ::fstat(m_folder.get(), &folder) != 0)
            return systemFailure(errno, m_path);
        if (!S_ISLNK(st.st_mode)) // replaced since it was looked at: look again
            return lookAgain(name);
        if (!mayFollow(st, folder))
            return unsafeLink(joined(m_where, name), st.st_uid);
        if (++m_links > kMostLinks)
            return systemFailure(ELOOP, m_path);
        QByteArray target;
        if (!readLinkText(m_folder.get(), name, link.get(), &target))
            return systemFailure(errno, m_path);
        if (target.isEmpty())
            return systemFailure(ENOENT, m_path);
        if (last)
            m_endLink = target;
        m_pending = componentsOf(target) + m_pending;
        if (target.startsWith('/')) {
            if (FileError e = startAtRoot(); e.failed())
                return e;
        }
        if (m_pending.isEmpty()) // a link to "/"
            return systemFailure(EISDIR, m_path);
        return {};
    }

    FileError enterFolder(const QByteArray &name, const struct stat &st)
    {
        if (!S_ISDIR(st.st_mode))
            return m_endLink.isNull() ? pathNotFound(m_path) : danglingLink(m_path, m_endLink);
        Fd next(retried([&] {
            return ::openat(m_folder.get(), name.constData(),
                            kPlaceOnly | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }));
        if (!next.valid()) {
            // Replaced by a link or a file since it was looked at: look again.
            if (errno == ELOOP || errno == ENOTDIR)
                return lookAgain(name);
            return systemFailure(errno, m_path);
        }
        m_folder = std::move(next);
        m_where = joined(m_where, name);
        return {};
    }

    // What stands at name changed between two looks; each time counts as a link, so that a
    // place swapped for ever cannot hold the walk.
    FileError lookAgain(const QByteArray &name)
    {
        if (++m_links > kMostLinks)
            return systemFailure(ELOOP, m_path);
        m_pending.prepend(name);
        return {};
    }

    const QString &m_path;
    QList<QByteArray> m_pending;
    Fd m_folder;
    QString m_where;
    int m_links = 0;
    // Once a link stood at the end, what is missing from there on is its target.
    QByteArray m_endLink;
};

} // namespace

FileError locate(const QString &path, Place *place)
{
    QByteArray absolute = QFile::encodeName(path);
    if (!absolute.startsWith('/'))
        absolute = QFile::encodeName(QDir::currentPath()) + '/' + absolute;
    QList<QByteArray> names = componentsOf(absolute);
    if (FileError e; locateWithoutLinks(path, names, place, &e))
        return e;
    return Walk(path, std::move(names)).to(place);
}

namespace
{

#ifdef Q_OS_LINUX
// The process's one source of change notices. An instance of its own for each read would cost
// the system a wait of milliseconds when it is closed; a watch comes and goes in microseconds.
// Two watches of one file are one watch to the system, counted here.
class ChangeNotices
{
public:
    static ChangeNotices &instance()
    {
        static ChangeNotices notices;
        return notices;
    }

    int add(int fd)
    {
        const std::lock_guard<std::mutex> locked(m_mutex);
        if (!m_fd.valid())
            return -1;
        // Through the descriptor's own name, so the watch is on the file that was opened and
        // not on whatever the path names by now.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        const int watch = ::inotify_add_watch(m_fd.get(), self.constData(), IN_MODIFY | IN_ATTRIB);
        if (watch >= 0)
            ++m_watches[watch].users;
        return watch;
    }

    void remove(int watch)
    {
        const std::lock_guard<std::mutex> locked(m_mutex);
        const auto found = m_watches.find(watch);
        if (found == m_watches.end() || --found->users > 0)
            return;
        m_watches.erase(found);
        ::inotify_rm_watch(m_fd.get(), watch);
    }

    // How many notices the watch has had so far.
    quint64 notices(int watch)
    {
        const std::lock_guard<std::mutex> locked(m_mutex);
        drain();
        return m_watches.value(watch).notices;
    }

private:
    ChangeNotices() : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

    void drain()
    {
        alignas(inotify_event) char events[4096];
        for (;;) {
            const ssize_t got = ::read(m_fd.get(), events, sizeof events);
            if (got <= 0)
                return;
            for (ssize_t at = 0; at < got;) {
                inotify_event event;
                std::memcpy(&event, events + at, sizeof event);
                const auto found = m_watches.find(event.wd);
                if (found != m_watches.end())
                    ++found->notices;
                at += ssize_t(sizeof event) + ssize_t(event.len);
            }
        }
    }

    struct Watch {
        int users = 0;
        quint64 notices = 0;
    };
    std::mutex m_mutex;
    Fd m_fd;
    QHash<int, Watch> m_watches;
};
#endif

} // namespace

ChangeWatch::ChangeWatch(int fd)
{
#ifdef Q_OS_LINUX
    m_watch = ChangeNotices::instance().add(fd);
    clear();
#else
    Q_UNUSED(fd);
#endif
}

ChangeWatch::~ChangeWatch()
{
#ifdef Q_OS_LINUX
    if (m_watch >= 0)
        ChangeNotices::instance().remove(m_watch);
#endif
}

void ChangeWatch::clear()
{
#ifdef Q_OS_LINUX
    if (m_watch >= 0)
        m_seenUpTo = ChangeNotices::instance().notices(m_watch);
#endif
}

bool ChangeWatch::sawChange()
{
#ifdef Q_OS_LINUX
    return m_watch >= 0 && ChangeNotices::instance().notices(m_watch) > m_seenUpTo;
#else
    return false;
#endif
}

FileError readSteadily(int fd, const QString &path, QByteArray *bytes, struct stat *read,
                       ChangeWatch *watch, bool settle, qint64 most)
{
    // Passes whose stamp stayed as it was while their bytes disagreed with the size: a file the
    // system makes up as it is read (a file of /proc, say), not one that another program writes.
    int madeUpPasses = 0;
    for (int attempt = 0;; ++attempt) {
        if (watch)
            watch->clear();
        struct stat before = {};
        if (::fstat(fd, &before) != 0)
            return systemFailure(errno, path);
        if (FileError e = requirePlain(before, path); e.failed())
            return e;
        if (most < 0 && before.st_size > kMaxFileSize)
            return tooLarge(path);
        const qint64 wanted =
            most < 0 ? qint64(before.st_size) : qMin<qint64>(most, before.st_size);
        Pass pass;
        if (FileError e = readPass(fd, wanted, most, path, &pass); e.failed())
            return e;
        struct stat after = {};
        if (::fstat(fd, &after) != 0)
            return systemFailure(errno, path);
        const auto readAt = Settling::Clock::now();
        const bool untouched = sameState(before, after) && !(watch && watch->sawChange());
        bool steady = untouched && pass.whole;
        madeUpPasses = untouched && !pass.whole ? madeUpPasses + 1 : 0;
        if (madeUpPasses >= 2)
            return madeUp(path);
        // A program that writes in place empties the file and writes it again, maybe in pieces:
        // a file changed a moment ago may be one it is still writing. It is taken once it has
        // stayed as read, its stamp, its change notices and its bytes, for the settle time by the
        // program's own clock: the file system stamps the file from a coarser one, which may lag
        // by most of that time.
        if (steady && settle && mayBeBeingWritten(after)) {
            std::this_thread::sleep_until(readAt + kSettleTime);
            struct stat later = {};
            Pass again;
            steady = ::fstat(fd, &later) == 0 && sameState(after, later) &&
                     readPass(fd, wanted, most, path, &again).ok() && again.whole &&
                     again.data == pass.data && ::fstat(fd, &later) == 0 &&
                     sameState(after, later) && !(watch && watch->sawChange());
        }
        if (steady) {
            *bytes = std::move(pass.data);
            *read = after;
            return {};
        }
        if (attempt + 1 >= kReadAttempts)
            return keepsChanging(path);
        pause(attempt);
    }
}

void takeFolderOwnership(int fd, int folderFd)
{
    struct stat folder = {};
    struct stat file = {};
    if (::fstat(folderFd, &folder) != 0 || ::fstat(fd, &file) != 0)
        return;
    if (file.st_uid == folder.st_uid && file.st_gid == folder.st_gid)
        return;
    if (::fchown(fd, folder.st_uid, folder.st_gid) != 0) [[maybe_unused]]
        const int groupOnly = ::fchown(fd, uid_t(-1), folder.st_gid);
}

FileWritten replace(const Place &place, int like, const QByteArray &bytes, const QString &path,
                    const std::function<bool()> &stillAsRead)
{
    ignoreFileSizeSignal();
    using Result = FileWritten::Result;
    FileWritten result;
    result.result = Result::Failed;
    const int folder = place.folder.get();
    // Our own name in the file's folder, so the rename stays on one file system and a leftover
    // is known for what it is. Until it has the old file's mode it is the owner's alone.
    const QByteArray prefix = TemporaryNames::prefixOf(place.name);
    QByteArray temporary;
    Fd fd;
    for (int attempt = 0; !fd.valid() && attempt < 100; ++attempt) {
        temporary = prefix + TemporaryNames::randomSuffix();
        fd = Fd(retried([&] {
            return ::openat(folder, temporary.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                            like >= 0 ? 0600 : 0666);
        }));
        if (!fd.valid() && errno != EEXIST) {
            result.error = folderFailure(errno, place.folderPath);
            return result;
        }
    }
    if (!fd.valid()) {
        result.error = systemFailure(EEXIST, place.folderPath);
        return result;
    }

    FileError error;
    if (like >= 0)
        error = keepWhatTheFileCarries(like, fd.get(), path);
    else
        takeFolderOwnership(fd.get(), folder);
    if (error.ok())
        error = writeAll(fd.get(), bytes, path);
    if (error.ok() && ::fsync(fd.get()) != 0)
        error = systemFailure(errno, path);
    if (::close(fd.release()) != 0 && error.ok())
        error = systemFailure(errno, path);
    if (error.ok() && !stillAsRead()) {
        ::unlinkat(folder, temporary.constData(), 0);
        result.result = Result::Changed;
        return result;
    }
    if (error.ok() &&
        ::renameat(folder, temporary.constData(), folder, place.name.constData()) != 0) {
        const int err = errno;
        if (err == ENOENT) {
            // Our temporary file was cleared away: another copy took the file's lock after the
            // file was replaced under this one. The file has changed; the caller starts again.
            result.result = Result::Changed;
            return result;
        }
        error = err == EACCES || err == EPERM ? folderFailure(err, place.folderPath)
                                              : systemFailure(err, path);
    }
    if (error.failed()) {
        ::unlinkat(folder, temporary.constData(), 0);
        result.error = error;
        return result;
    }
    result.result = Result::Done;
    struct stat st = {};
    if (::fstatat(folder, place.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        result.stamp = stampOf(st);
    result.unsynced = syncFolder(folder, place.folderPath);
    return result;
}

QHash<QByteArray, QList<QByteArray>> findLeftovers(int folderFd, const QList<QByteArray> &fileNames)
{
    QHash<QByteArray, QList<QByteArray>> found;
    const int listing =
        retried([&] { return ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (listing < 0)
        return found;
    DIR *dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return found;
    }
    QList<QByteArray> prefixes;
    for (const QByteArray &name : fileNames)
        prefixes.append(TemporaryNames::prefixOf(name));
    while (const dirent *d = ::readdir(dir)) {
        const QByteArray entry(d->d_name);
        for (qsizetype i = 0; i < prefixes.size(); ++i) {
            if (TemporaryNames::isTemporaryOf(entry, prefixes.at(i)) ||
                entry == prefixes.at(i) + TemporaryNames::kLockSuffix)
                found[fileNames.at(i)].append(entry);
        }
    }
    ::closedir(dir);
    return found;
}

void removeLeftover(int folderFd, const QByteArray &entry)
{
    struct stat st = {};
    if (::fstatat(folderFd, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode))
        ::unlinkat(folderFd, entry.constData(), 0);
}

} // namespace Posix
