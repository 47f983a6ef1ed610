#pragma once

#include "platform/files.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// The lock on one file for the length of a read-change-write, so that two copies of the program
// on one game folder never read, change and write the same file at the same time, and the file
// itself, read and replaced through the lock.
//
// The lock is the file's own: a lock on one byte far past its end, on the file opened for
// writing, so that every copy of the program agrees on it whatever its environment (a runtime
// folder or none, another user), no one who may not write the file can take it, and nothing of
// it is left anywhere. Where the file is missing, nothing is made at its name until a command
// has written it whole: the lock is then a byte of a file beside it (".<name>.tinctor-lock"),
// which only whoever may write the folder can make, and which goes with the lock. A copy that
// is killed loses its lock with its life; a lock file it leaves goes with the leftovers of its
// writes (sweepLeftovers). Taking it waits up to timeoutMs for another copy to finish, then says
// the file is busy.
//
// Whoever may merely read the file can hold a read lock over that byte, which no copy of the
// program ever takes: where only read locks stand in the way, no copy holds the file, and the
// command goes on without the lock, the check before the rename keeping it safe.
//
// Windows will not rename a file over one that any program holds open, so there the lock is a
// byte of a hidden file beside it (".<name>.tinctor-lock"), which goes with the last handle on
// it, and a missing file is not made for it.
class FileLock
{
public:
    static constexpr int kWaitMs = 2000;

    explicit FileLock(const QString &path, int timeoutMs = kWaitMs);
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;
    // Releases the lock; a missing file's lock file goes with it.
    ~FileLock();

    // Ok while the lock is held; else why it could not be taken, naming the file.
    const FileError &error() const { return m_error; }
    // Where taking it failed: looking for the file (what stands there is no plain file, or a
    // link that is not followed), opening it for writing (this user may not write it, or its
    // folder takes no new file), or waiting for another program to let it go.
    enum class Stage { Looking, Opening, Waiting };
    Stage failedAt() const { return m_failedAt; }
    // The file was there before the lock was taken.
    bool existed() const;

    // The file as it is now (missing: empty), read through the lock; a read during which
    // another program changed the file is made again. *stamp gets the file as read.
    FileError read(QByteArray *bytes, FileStamp *stamp = nullptr);

    // Replaces the whole file in one step: the new contents go to a temporary file in the same
    // folder, named ".<file name>.tinctor-" and six letters or digits, which is renamed over the
    // old one, so a failure leaves the old file whole; the folder is synced after the rename. The
    // new file keeps the old one's owner and group (as far as the process may set them), its mode
    // and its extended attributes. A file reached through a symbolic link stays a link; its target
    // is rewritten. A file the process may not write is refused even where the folder would allow
    // the rename. Once the rename is done the file is written: a folder that could not be synced
    // is told in unsynced, not as a failure. With checkRead, only while the file is still the one
    // read() found, untouched: a file that another program wrote, replaced or removed since is
    // left alone (Changed), for the caller to read it again.
    FileWritten replace(const QByteArray &bytes, bool checkRead);

    // Removes the temporary files left by writes of this file that never came to their rename.
    void sweepLeftovers();

    // The same for each of these files whose lock can be had at once, without waiting, a missing
    // file's included; a lock file left by a copy that was killed goes once its lock can be had.
    static void sweepLeftovers(const QStringList &paths);

private:
    struct State;
    std::unique_ptr<State> m_state;
    FileError m_error;
    Stage m_failedAt = Stage::Looking;
};
