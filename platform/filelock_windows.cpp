#include "platform/filelock.h"

#include "platform/lockwait.h"
#include "platform/windowsfiles.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

using LockWait::busy;
using LockWait::Clock;
using LockWait::kMostReplacements;
using LockWait::waitABit;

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

FileLock::FileLock(const QString &path, int timeoutMs) : m_state(std::make_unique<State>())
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

FileWritten FileLock::replace(const QByteArray &bytes, bool checkRead)
{
    using Result = FileWritten::Result;
    State &s = *m_state;
    FileWritten replaced;
    replaced.result = Result::Failed;
    if (m_error.failed()) {
        replaced.error = m_error;
        return replaced;
    }
    // Written, replaced or removed by a program that takes no lock since it was read.
    if (checkRead && s.hasRead && stampOf(s.path) != s.read) {
        replaced.result = Result::Changed;
        return replaced;
    }
    // A file that another program holds open cannot be replaced until it lets go; it is tried
    // again for a moment, as long as it is still the file that was read.
    const Clock::time_point giveUpAt =
        Clock::now() + std::chrono::milliseconds(Windows::kHeldOpenWaitMs);
    bool inUse = false;
    replaced.error = Windows::replaceFile(s.path, bytes, &inUse);
    for (int attempt = 0; inUse && Clock::now() < giveUpAt; ++attempt) {
        if (checkRead && s.hasRead && stampOf(s.path) != s.read) {
            replaced.error = {};
            replaced.result = Result::Changed;
            return replaced;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(qMin(1 << attempt, 50)));
        replaced.error = Windows::replaceFile(s.path, bytes, &inUse);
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
        FileLock lock(path, 0);
        if (lock.error().ok())
            lock.sweepLeftovers();
    }
}
