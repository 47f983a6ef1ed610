#include "platform/filelock.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#ifdef Q_OS_UNIX
#include "platform/posixfiles.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include "platform/windowsfiles.h"
#endif

namespace
{

using Clock = std::chrono::steady_clock;

FileError busy(const QString &path)
{
    FileError error{FileError::PermissionDenied, path,
                    QStringLiteral("Another program is changing this file; try again in a moment")};
    error.refusal = FileError::Refusal::Locked;
    return error;
}

// Polls, often: a lock held by another copy is held for a millisecond or so, and a copy that
// looked again only now and then would lose the file to one that takes it again at once.
void waitABit(int attempt, Clock::time_point deadline)
{
    const auto step = std::chrono::microseconds(qMin(200 << qMin(attempt, 3), 1000));
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
    std::this_thread::sleep_for(qMax(std::chrono::microseconds(0), qMin(step, left)));
}

// How often the file may turn out to have been replaced, between being found and being locked,
// before the lock gives up; each time another program has just written it. The wait ends first,
// unless it is none.
constexpr int kMostReplacements = 10000;

} // namespace

#ifdef Q_OS_UNIX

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

} // namespace

struct FileLock::State {
    QString path;
    Place place;
    Fd file; // open for writing; holds the lock
    bool created = false;
    bool wrote = false;
    bool hasRead = false;
    struct stat read = {};
    std::unique_ptr<Posix::ChangeWatch> watch;
};

FileLock::FileLock(const QString &path, int timeoutMs, Missing missing)
    : m_state(std::make_unique<State>())
{
    State &s = *m_state;
    s.path = path;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (int attempt = 0;; ++attempt) {
        Place place;
        if (FileError e = Posix::locate(path, &place); e.failed()) {
            m_error = e;
            return;
        }
        if (!place.exists && missing == Missing::Leave) {
            s.place = std::move(place);
            return;
        }
        // Opened without blocking, so a pipe that took the file's place since it was looked at
        // cannot hold the program up; the check below refuses it.
        const int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        const bool creating = !place.exists;
        Fd file(::openat(place.folder.get(), place.name.constData(),
                         creating ? flags | O_CREAT | O_EXCL : flags, 0666));
        if (!file.valid()) {
            const int err = errno;
            // What stands there changed since it was looked at: look again.
            if ((err == EEXIST || err == ENOENT || err == ELOOP || err == EINTR) &&
                attempt < kMostReplacements && (attempt < 10 || Clock::now() < deadline))
                continue;
            m_error = creating ? cannotCreate(err, place, path) : Posix::systemFailure(err, path);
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
        if (creating)
            Posix::takeFolderOwnership(file.get(), place.folder.get());

        int err = 0;
        const Locking locking = lockByte(file.get(), deadline, &err);
        if (locking == Locking::Busy || locking == Locking::Failed) {
            m_error = locking == Locking::Busy ? busy(path) : Posix::systemFailure(err, path);
            m_failedAt = Stage::Waiting;
            return;
        }
        // A copy that held the lock may have replaced the file meanwhile: the lock is then on a
        // file that is no longer there, and the one there now is locked instead.
        struct stat there = {};
        if (::fstatat(place.folder.get(), place.name.constData(), &there, AT_SYMLINK_NOFOLLOW) !=
                0 ||
            !Posix::sameFile(there, st)) {
            if (attempt < kMostReplacements && (attempt < 10 || Clock::now() < deadline))
                continue;
            m_error = busy(path);
            m_failedAt = Stage::Waiting;
            return;
        }
        s.place = std::move(place);
        s.file = std::move(file);
        s.created = creating;
        return;
    }
}

FileLock::~FileLock()
{
    State &s = *m_state;
    if (!s.file.valid() || !s.created || s.wrote)
        return;
    // Made for the lock and left as it was made: it goes again, while the lock is held, so that
    // the command leaves no file behind that was not there.
    struct stat st = {};
    struct stat there = {};
    if (::fstat(s.file.get(), &st) == 0 && st.st_size == 0 &&
        ::fstatat(s.place.folder.get(), s.place.name.constData(), &there, AT_SYMLINK_NOFOLLOW) ==
            0 &&
        Posix::sameFile(st, there))
        ::unlinkat(s.place.folder.get(), s.place.name.constData(), 0);
}

bool FileLock::existed() const
{
    return m_state->file.valid() && !m_state->created;
}

FileError FileLock::read(QByteArray *bytes, FileStamp *stamp)
{
    State &s = *m_state;
    if (m_error.failed())
        return m_error;
    if (!s.file.valid()) {
        bytes->clear();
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
    // A file made for the lock goes again unless it is written: to the caller it is not there.
    if (stamp)
        *stamp = s.created ? FileStamp() : Posix::stampOf(s.read);
    return {};
}

FileLock::Replaced FileLock::replace(const QByteArray &bytes, bool checkRead)
{
    using Result = Replaced::Result;
    State &s = *m_state;
    Replaced replaced;
    if (m_error.failed() || !s.file.valid()) {
        replaced.error = m_error.failed() ? m_error : Posix::systemFailure(ENOENT, s.path);
        return replaced;
    }
    const auto stillAsRead = [&] {
        if (!checkRead || !s.hasRead)
            return true;
        if (s.watch && s.watch->sawChange())
            return false;
        struct stat now = {};
        struct stat there = {};
        return ::fstat(s.file.get(), &now) == 0 && Posix::sameState(now, s.read) &&
               ::fstatat(s.place.folder.get(), s.place.name.constData(), &there,
                         AT_SYMLINK_NOFOLLOW) == 0 &&
               Posix::sameFile(there, now);
    };
    const Posix::Replacement done =
        Posix::replace(s.place, s.file.get(), bytes, s.path, stillAsRead);
    if (done.error.failed()) {
        replaced.error = done.error;
        return replaced;
    }
    if (done.changed) {
        replaced.result = Result::Changed;
        return replaced;
    }
    s.wrote = true;
    replaced.result = Result::Done;
    replaced.unsynced = done.unsynced;
    replaced.stamp = done.stamp;
    return replaced;
}

void FileLock::sweepLeftovers()
{
    State &s = *m_state;
    if (m_error.failed() || !s.place.folder.valid())
        return;
    const int folder = s.place.folder.get();
    for (const QByteArray &entry : Posix::findLeftovers(folder, {s.place.name}).value(s.place.name))
        Posix::removeLeftover(folder, entry);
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
            const FileLock lock(f.paths.at(i), 0, Missing::Leave);
            const State &s = *lock.m_state;
            struct stat locked = {};
            if (lock.error().failed() || ::fstat(s.place.folder.get(), &locked) != 0 ||
                !Posix::sameFile(f.st, locked))
                continue;
            for (const QByteArray &entry : entries)
                Posix::removeLeftover(f.place.folder.get(), entry);
        }
    }
}

#elif defined(Q_OS_WIN)

namespace
{

using Windows::systemName;

// Beside the file, hidden, and gone with the last handle that holds it: Windows will not rename a
// file over one that some program holds open, so the lock cannot be the game file's own.
QString lockPathOf(const QString &path)
{
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() +
           QStringLiteral(".tinctor-lock");
}

// Its number on its volume: a file replaced by a rename is another file.
bool sameFile(const FileStamp &a, const FileStamp &b)
{
    return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
}

FileError isAFolder(const QString &path)
{
    return FileError{FileError::PathFileAccess, path, QStringLiteral("Is a folder")};
}

} // namespace

struct FileLock::State {
    QString path;
    HANDLE lock = INVALID_HANDLE_VALUE;
    bool existed = false;
    bool hasRead = false;
    FileStamp read;

    ~State()
    {
        if (lock != INVALID_HANDLE_VALUE)
            ::CloseHandle(lock);
    }
};

FileLock::FileLock(const QString &path, int timeoutMs, Missing missing)
    : m_state(std::make_unique<State>())
{
    State &s = *m_state;
    s.path = path;
    // A missing folder, or a part of the path that is not a folder, is error 76 whatever the file.
    const DWORD folder = ::GetFileAttributesW(systemName(QFileInfo(path).absolutePath()).c_str());
    if (folder == INVALID_FILE_ATTRIBUTES || !(folder & FILE_ATTRIBUTE_DIRECTORY)) {
        m_error = FileError{FileError::PathNotFound, path, QStringLiteral("Path not found")};
        return;
    }
    const DWORD attributes = ::GetFileAttributesW(systemName(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        m_error = isAFolder(path);
        return;
    }
    s.existed = attributes != INVALID_FILE_ATTRIBUTES;
    if (!s.existed) {
        const DWORD err = ::GetLastError();
        if (err != ERROR_FILE_NOT_FOUND) {
            m_error = Windows::systemFailure(err, path);
            return;
        }
        if (missing == Missing::Leave)
            return;
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const std::wstring lockName = systemName(lockPathOf(path));
    for (int attempt = 0;; ++attempt) {
        s.lock =
            ::CreateFileW(lockName.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (s.lock == INVALID_HANDLE_VALUE) {
            const DWORD err = ::GetLastError();
            // The last holder's handle is closing, and the file going with it: look again.
            if (err == ERROR_ACCESS_DENIED && Clock::now() < deadline) {
                waitABit(attempt, deadline);
                continue;
            }
            m_error = Windows::systemFailure(err, QFileInfo(path).absolutePath());
            m_failedAt = Stage::Opening;
            return;
        }
        OVERLAPPED at = {};
        if (::LockFileEx(s.lock, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                         &at)) {
            // The holder before may have closed the last other handle, and the file gone with
            // it: a lock on a file no longer there is no lock. One opened since is another file.
            if (sameFile(Windows::stampOf(s.lock), stampOf(lockPathOf(path))))
                return;
            ::CloseHandle(s.lock);
            s.lock = INVALID_HANDLE_VALUE;
            if (Clock::now() >= deadline && attempt > 10) {
                m_error = busy(path);
                m_failedAt = Stage::Waiting;
                return;
            }
            continue;
        }
        const DWORD err = ::GetLastError();
        ::CloseHandle(s.lock);
        s.lock = INVALID_HANDLE_VALUE;
        if (err != ERROR_LOCK_VIOLATION && err != ERROR_IO_PENDING) {
            m_error = Windows::systemFailure(err, path);
            m_failedAt = Stage::Waiting;
            return;
        }
        if (Clock::now() >= deadline) {
            m_error = busy(path);
            m_failedAt = Stage::Waiting;
            return;
        }
        waitABit(attempt, deadline);
    }
}

FileLock::~FileLock() = default;

bool FileLock::existed() const
{
    return m_state->existed;
}

FileError FileLock::read(QByteArray *bytes, FileStamp *stamp)
{
    State &s = *m_state;
    if (m_error.failed())
        return m_error;
    bytes->clear();
    s.read = FileStamp();
    const FileError error = readSettled(s.path, *bytes, &s.read);
    if (error.failed() && error.number != FileError::FileNotFound)
        return error;
    s.hasRead = true;
    if (stamp)
        *stamp = s.read;
    return {};
}

FileLock::Replaced FileLock::replace(const QByteArray &bytes, bool checkRead)
{
    using Result = Replaced::Result;
    State &s = *m_state;
    Replaced replaced;
    if (m_error.failed()) {
        replaced.error = m_error;
        return replaced;
    }
    // Written, replaced or removed by a program that takes no lock since it was read.
    if (checkRead && s.hasRead && stampOf(s.path) != s.read) {
        replaced.result = Result::Changed;
        return replaced;
    }
    bool inUse = false;
    replaced.error = Windows::replaceFile(s.path, bytes, &inUse);
    if (inUse) {
        replaced.error = {};
        replaced.result = Result::Changed;
        return replaced;
    }
    if (replaced.error.failed())
        return replaced;
    replaced.result = Result::Done;
    replaced.stamp = stampOf(s.path);
    return replaced;
}

void FileLock::sweepLeftovers()
{
    const QFileInfo info(m_state->path);
    if (m_error.ok())
        Windows::removeLeftovers(info.absolutePath(), info.fileName());
}

void FileLock::sweepLeftovers(const QStringList &paths)
{
    for (const QString &path : paths) {
        FileLock lock(path, 0, Missing::Leave);
        if (lock.error().ok())
            lock.sweepLeftovers();
    }
}

#endif
