#pragma once

#include "platform/files.h"

#include <QLockFile>
#include <QString>

#include <memory>

// A lock on one file for the length of a read-change-write, so that two copies of the program on
// one game folder never read, change and write the same file at the same time. The lock is a
// QLockFile in the user's runtime folder named after the file's full path (the game folder itself
// may be read-only, and a lock there would be left in the player's folder). A lock left by a copy
// that was killed is taken over.
class FileLock
{
public:
    // Waits up to timeoutMs for the lock on path; error() tells whether it was taken.
    explicit FileLock(const QString &path, int timeoutMs = 2000);
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Ok while the lock is held; else why it could not be taken, naming the file.
    const FileError &error() const { return m_error; }

    // Where the lock for path lives: one name for every spelling of the path that reaches the same
    // file, within the runtime folder.
    static QString lockPathFor(const QString &path);

private:
    std::unique_ptr<QLockFile> m_lock;
    FileError m_error;
};
