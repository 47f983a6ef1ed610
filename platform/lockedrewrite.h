#pragma once

#include "platform/files.h"

#include <QByteArray>
#include <QString>

#include <functional>

// What a command finds in the file it changes, read at the moment it runs.
struct FileNow {
    QByteArray bytes; // empty when the file is not there
    bool exists = false;
};

// One read-change-write of the file at path, under the file's lock (filelock.h), so that the
// command changes the file as it is on disk now and not as it was when the program last read it:
// reads the file (a missing file reads as empty, not as a failure; a missing folder is
// PathNotFound), hands it to change, and, when change returns true, replaces the file with the
// bytes change left in it, atomically. A file that cannot be read is not written, and neither is
// one whose lock cannot be had. A write that fails because the folder cannot be written says so,
// naming the folder, with the system's reason.
FileError rewriteLocked(const QString &path, const std::function<bool(FileNow &file)> &change);

// The file as it is now, for a command that reads one file and writes another; a missing file
// reads as empty.
FileError readNow(const QString &path, FileNow &file);

// Why a write in the folder of path fails, when it is the folder that cannot be written; ok when
// the folder takes a new file. Checked by making (and removing) a file there, since the folder's
// mode alone does not tell (an administrator writes anywhere, a read-only mount nowhere).
FileError folderWriteFailure(const QString &path);

// Replaces the file at path with bytes under its lock, whatever it holds now; a folder that cannot
// be written is told as above.
FileError replaceLocked(const QString &path, const QByteArray &bytes);
