#include "platform/lockedrewrite.h"

#include "platform/filelock.h"

#include <chrono>
#include <thread>

namespace
{

using Action = FileFailure::Action;
using Clock = std::chrono::steady_clock;
using Result = FileWritten::Result;

// How often a file that another program wrote while it was being changed is read and changed
// again before the command gives up on it.
constexpr int kAttempts = 8;

FileResult failed(Action step, const QString &fileName, const FileError &error)
{
    if (error.ok())
        return std::nullopt;
    return FileFailure{step, fileName, error};
}

// A file that cannot be locked is named by what could not be done to it: what stands in its place
// cannot be read (or, where nothing is read, written) as the file, one that this user may not
// write cannot be written, and one that another program holds cannot be opened now.
Action stepOf(FileLock::Stage stage, bool reading)
{
    switch (stage) {
    case FileLock::Stage::Looking:
        return reading ? Action::Read : Action::Write;
    case FileLock::Stage::Opening:
        return Action::Write;
    case FileLock::Stage::Waiting:
        break;
    }
    return Action::Open;
}

FileError keepsChanging(const QString &path)
{
    FileError error{FileError::PathFileAccess, path,
                    QStringLiteral("Another program kept changing the file")};
    error.refusal = FileError::Refusal::KeepsChanging;
    return error;
}

// The one read-change-write; without change, the file is replaced by bytes unread.
FileResult rewrite(const QString &path, const QString &fileName, const FileChange *change,
                   const QByteArray &bytes, FileWritten *written)
{
    FileWritten ignored;
    FileWritten &done = written ? *written : ignored;
    done = FileWritten();
    // One wait for the lock, however often the file has to be taken up again: a command never
    // holds the program up for longer.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(FileLock::kWaitMs);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (attempt > 0) {
            if (Clock::now() >= deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1 << attempt));
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        FileLock lock(path, int(qMax<qint64>(0, left.count())));
        if (lock.error().failed())
            return failed(stepOf(lock.failedAt(), change != nullptr), fileName, lock.error());
        if (attempt == 0)
            lock.sweepLeftovers();
        std::optional<QByteArray> changed = bytes;
        if (change) {
            FileNow now;
            if (FileError e = lock.read(&now.bytes, &done.stamp); e.failed())
                return failed(Action::Read, fileName, e);
            now.exists = lock.existed();
            changed = (*change)(now);
            if (!changed)
                return std::nullopt;
        }
        const FileWritten replaced = lock.replace(*changed, change != nullptr);
        switch (replaced.result) {
        case Result::Done:
            done = replaced;
            return std::nullopt;
        case Result::Failed:
            return failed(Action::Write, fileName, replaced.error);
        case Result::Changed:
        case Result::Unwritten:
            break;
        }
    }
    return failed(Action::Write, fileName, keepsChanging(path));
}

} // namespace

FileError readNow(const QString &path, FileNow &file, FileStamp *stamp)
{
    file = FileNow();
    const FileError error = readBytes(path, file.bytes, stamp);
    if (error.number == FileError::FileNotFound) {
        if (stamp)
            *stamp = FileStamp();
        return {};
    }
    if (error.failed())
        return error;
    file.exists = true;
    return {};
}

FileResult rewriteLocked(const QString &path, const QString &fileName, const FileChange &change,
                         FileWritten *written)
{
    return rewrite(path, fileName, &change, {}, written);
}

FileResult replaceLocked(const QString &path, const QString &fileName, const QByteArray &bytes,
                         FileWritten *written)
{
    return rewrite(path, fileName, nullptr, bytes, written);
}

void sweepLeftovers(const QStringList &paths)
{
    FileLock::sweepLeftovers(paths);
}
