#include "platform/filelock.h"

#include "platform/lockwait.h"
#include "platform/posixfiles.h"
#include "platform/temporarynames.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

using LockWait::busy;
using LockWait::Clock;
using LockWait::kMostReplacements;
using LockWait::waitABit;

namespace
{

using Posix::Fd;
using Posix::Place;

// Far past the end of any file, so the lock stands in no one's way who locks the contents.
constexpr off_t kLockByte = off_t(1) << 62;

#ifdef F_OFD_SETLK
// Locks of the open file itself, not of the process, so that the program's other reads of the
// same file (another descriptor) cannot let it go.
constexpr int kSetLock = F_OFD_SETLK;
constexpr int kGetLock = F_OFD_GETLK;
#else
constexpr int kSetLock = F_SETLK;
constexpr int kGetLock = F_GETLK;
#endif

enum class Locking { Held, Unneeded, Busy, Failed };

Locking lockByte(int fd, Clock::time_point deadline, int *err)
{
    struct flock wanted = {};
    wanted.l_type = F_WRLCK;
    wanted.l_whence = SEEK_SET;
    wanted.l_start = kLockByte;
    wanted.l_len = 1;
    for (int attempt = 0;; ++attempt) {
        struct flock lock = wanted;
        if (::fcntl(fd, kSetLock, &lock) == 0)
            return Locking::Held;
        *err = errno;
        if (*err == EINTR)
            continue;
        // A file system that keeps no locks: the check before the rename is all there is.
        if (*err == ENOLCK || *err == EINVAL || *err == EOVERFLOW || *err == EOPNOTSUPP)
            return Locking::Unneeded;
        if (*err != EAGAIN && *err != EACCES)
            return Locking::Failed;
        // No copy of the program takes a read lock; where only read locks stand in the way, no
        // copy holds the file, and a reader who holds one for ever must not stop every command.
        struct flock holder = wanted;
        if (::fcntl(fd, kGetLock, &holder) == 0) {
            if (holder.l_type == F_UNLCK)
                continue;
            if (holder.l_type == F_RDLCK)
                return Locking::Unneeded;
        }
        if (Clock::now() >= deadline)
            return Locking::Busy;
        waitABit(attempt, deadline);
    }
}

FileError cannotCreate(int err, const Place &place, const QString &path)
{
    FileError error = Posix::systemFailure(err, path);
    if (err == EACCES || err == EPERM || err == EROFS) {
        error.path = place.folderPath;
        error.reason = QStringLiteral("The folder cannot be written: %1").arg(error.reason);
    }
    return error;
}

// A missing file is locked through a file beside it, so that nothing stands at the file's own
// name until a command has written it whole: a placeholder there, left by a copy killed before
// its rename, would be an empty file for the next command to take as the file.
QByteArray lockNameOf(const QByteArray &name)
{
    return TemporaryNames::prefixOf(name) + TemporaryNames::kLockSuffix;
}

bool isThere(const Place &place, const QByteArray &name, const struct stat &st)
{
    struct stat there = {};
    return ::fstatat(place.folder.get(), name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
           Posix::sameFile(there, st);
}

// A leftover of name's: a temporary file, or a lock file that a copy killed while it held it
// left behind, which goes only once its lock can be had (else a copy is making the file now).
void removeLeftover(int folderFd, const QByteArray &name, const QByteArray &entry)
{
    if (entry != lockNameOf(name)) {
        Posix::removeLeftover(folderFd, entry);
        return;
    }
    const Fd lockFile(::openat(folderFd, entry.constData(),
                               O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st = {};
    int err = 0;
    if (lockFile.valid() && ::fstat(lockFile.get(), &st) == 0 && S_ISREG(st.st_mode) &&
        lockByte(lockFile.get(), Clock::now(), &err) == Locking::Held) {
        struct stat there = {};
        if (::fstatat(folderFd, entry.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
            Posix::sameFile(there, st))
            ::unlinkat(folderFd, entry.constData(), 0);
    }
}

bool isMissing(const Place &place)
{
    struct stat there = {};
    return ::fstatat(place.folder.get(), place.name.constData(), &there, AT_SYMLINK_NOFOLLOW) !=
               0 &&
           errno == ENOENT;
}

} // namespace

struct FileLock::State {
    QString path;
    Place place;
    Fd file;     // open for writing; holds the lock where the file exists
    Fd lockFile; // where it is missing: the file beside it that holds the lock
    bool hasRead = false;
    struct stat read = {};
    std::unique_ptr<Posix::ChangeWatch> watch;
};

FileLock::FileLock(const QString &path, int timeoutMs) : m_state(std::make_unique<State>())
{
    State &s = *m_state;
    s.path = path;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (int attempt = 0;; ++attempt) {
        // What stands there changed since it was looked at: look again, for a while.
        const bool mayLookAgain =
            attempt < kMostReplacements && (attempt < 10 || Clock::now() < deadline);
        Place place;
        if (FileError e = Posix::locate(path, &place); e.failed()) {
            m_error = e;
            return;
        }
        const bool exists = place.exists;
        const QByteArray name = exists ? place.name : lockNameOf(place.name);
        // Opened without blocking, so a pipe that took the file's place since it was looked at
        // cannot hold the program up; the check below refuses it.
        const int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        Fd file(
            ::openat(place.folder.get(), name.constData(), exists ? flags : flags | O_CREAT, 0666));
        if (!file.valid()) {
            const int err = errno;
            if ((err == ENOENT || err == ELOOP || err == EINTR) && mayLookAgain)
                continue;
            // Another user's copy is making the file: its lock file is theirs to write.
            struct stat theirs = {};
            if (!exists && err == EACCES &&
                ::fstatat(place.folder.get(), name.constData(), &theirs, AT_SYMLINK_NOFOLLOW) ==
                    0) {
                if (Clock::now() < deadline) {
                    waitABit(attempt, deadline);
                    continue;
                }
                m_error = busy(path);
                m_failedAt = Stage::Waiting;
                return;
            }
            m_error = exists ? Posix::systemFailure(err, path) : cannotCreate(err, place, path);
            m_failedAt = Stage::Opening;
            return;
        }
        struct stat st = {};
        if (::fstat(file.get(), &st) != 0) {
            m_error = Posix::systemFailure(errno, path);
            return;
        }
        if (FileError e = Posix::requirePlain(st, path); e.failed()) {
            m_error = e;
            return;
        }
        // Any user's copy that may make the file must be able to take its lock, even from a lock
        // file a copy of this user's left behind when it was killed.
        if (!exists && st.st_uid == ::geteuid() && (st.st_mode & 0666) != 0666)
            ::fchmod(file.get(), 0666);

        int err = 0;
        const Locking locking = lockByte(file.get(), deadline, &err);
        if (locking == Locking::Busy || locking == Locking::Failed) {
            m_error = locking == Locking::Busy ? busy(path) : Posix::systemFailure(err, path);
            m_failedAt = Stage::Waiting;
            return;
        }
        // A copy that held the lock may have replaced the file meanwhile, or made the missing
        // one and taken its lock file away: the lock is then on a file that is no longer there,
        // and what is there now is locked instead. A lock file whose file has been made since
        // goes, while its lock is held.
        const bool stillThere = isThere(place, name, st);
        if (stillThere && !exists && !isMissing(place))
            ::unlinkat(place.folder.get(), name.constData(), 0);
        else if (stillThere) {
            s.place = std::move(place);
            (exists ? s.file : s.lockFile) = std::move(file);
            return;
        }
        if (mayLookAgain)
            continue;
        m_error = busy(path);
        m_failedAt = Stage::Waiting;
        return;
    }
}

FileLock::~FileLock()
{
    State &s = *m_state;
    // Taken away while its lock is held, so that a copy waiting for it looks again and finds the
    // file made, or takes the lock anew.
    if (s.lockFile.valid()) {
        struct stat st = {};
        const QByteArray name = lockNameOf(s.place.name);
        if (::fstat(s.lockFile.get(), &st) == 0 && isThere(s.place, name, st))
            ::unlinkat(s.place.folder.get(), name.constData(), 0);
    }
}

bool FileLock::existed() const
{
    return m_state->file.valid();
}

FileError FileLock::read(QByteArray *bytes, FileStamp *stamp)
{
    State &s = *m_state;
    if (m_error.failed())
        return m_error;
    if (!s.file.valid()) {
        bytes->clear();
        s.hasRead = true;
        if (stamp)
            *stamp = FileStamp();
        return {};
    }
    if (!s.watch)
        s.watch = std::make_unique<Posix::ChangeWatch>(s.file.get());
    if (FileError e =
            Posix::readSteadily(s.file.get(), s.path, bytes, &s.read, s.watch.get(), true);
        e.failed())
        return e;
    s.hasRead = true;
    if (stamp)
        *stamp = Posix::stampOf(s.read);
    return {};
}

FileWritten FileLock::replace(const QByteArray &bytes, bool checkRead)
{
    State &s = *m_state;
    if (m_error.failed() || (!s.file.valid() && !s.lockFile.valid())) {
        FileWritten refused;
        refused.result = FileWritten::Result::Failed;
        refused.error = m_error.failed() ? m_error : Posix::systemFailure(ENOENT, s.path);
        return refused;
    }
    const auto stillAsRead = [&] {
        if (!checkRead || !s.hasRead)
            return true;
        if (!s.file.valid())
            return isMissing(s.place);
        if (s.watch && s.watch->sawChange())
            return false;
        struct stat now = {};
        struct stat there = {};
        return ::fstat(s.file.get(), &now) == 0 && Posix::sameState(now, s.read) &&
               ::fstatat(s.place.folder.get(), s.place.name.constData(), &there,
                         AT_SYMLINK_NOFOLLOW) == 0 &&
               Posix::sameFile(there, now);
    };
    return Posix::replace(s.place, s.file.get(), bytes, s.path, stillAsRead);
}

void FileLock::sweepLeftovers()
{
    State &s = *m_state;
    if (m_error.failed() || !s.place.folder.valid())
        return;
    const int folder = s.place.folder.get();
    for (const QByteArray &entry : Posix::findLeftovers(folder, {s.place.name}).value(s.place.name))
        removeLeftover(folder, s.place.name, entry);
}

void FileLock::sweepLeftovers(const QStringList &paths)
{
    // One look at each folder, however many of the files it holds; only a file that has
    // leftovers there is locked, and they go only while its lock is held, so no other copy can be
    // in the middle of writing one of them.
    struct Folder {
        Place place; // of the first file found in it
        struct stat st = {};
        QList<QByteArray> names;
        QStringList paths;
    };
    std::vector<Folder> folders;
    for (const QString &path : paths) {
        Place place;
        struct stat st = {};
        if (Posix::locate(path, &place).failed() || ::fstat(place.folder.get(), &st) != 0)
            continue;
        const auto same = std::find_if(folders.begin(), folders.end(),
                                       [&](const Folder &f) { return Posix::sameFile(f.st, st); });
        if (same != folders.end()) {
            same->names.append(place.name);
            same->paths.append(path);
            continue;
        }
        const QByteArray name = place.name;
        folders.push_back({std::move(place), st, {name}, {path}});
    }
    for (const Folder &f : folders) {
        const QHash<QByteArray, QList<QByteArray>> found =
            Posix::findLeftovers(f.place.folder.get(), f.names);
        for (qsizetype i = 0; i < f.names.size(); ++i) {
            const QList<QByteArray> entries = found.value(f.names.at(i));
            if (entries.isEmpty())
                continue;
            // A missing file is locked too: a copy may be making it.
            const FileLock lock(f.paths.at(i), 0);
            const State &s = *lock.m_state;
            struct stat locked = {};
            if (lock.error().failed() || ::fstat(s.place.folder.get(), &locked) != 0 ||
                !Posix::sameFile(f.st, locked))
                continue;
            for (const QByteArray &entry : entries)
                removeLeftover(f.place.folder.get(), f.names.at(i), entry);
        }
    }
}
