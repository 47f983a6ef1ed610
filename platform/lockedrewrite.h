#pragma once

#include "platform/filefailure.h"
#include "platform/files.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// What a command finds in the file it changes, read at the moment it runs.
struct FileNow {
    QByteArray bytes; // empty when the file is not there
    bool exists = false;
};

// What a command makes of the file as it finds it: the bytes to write, or nothing to leave the
// file as it is.
using FileChange = std::function<std::optional<QByteArray>(const FileNow &now)>;

// Every command that changes a file goes through here, so that it changes the file as it is on
// disk now and not as it was when the program last read it, and never at the same time as
// another copy of the program: under the file's lock (filelock.h) it reads the file (a missing
// file reads as empty, not as a failure; a missing folder is PathNotFound), hands it to change,
// and replaces the file atomically with the bytes change gives back. A file that cannot be read
// is not written, and neither is one whose lock cannot be had. A write that fails because the
// folder cannot be written says so, naming the folder, with the system's reason.
//
// A failure names the step that failed (the lock is the file's opening, then the read, the
// write) and the file as fileName, the way the command speaks of it.
FileResult rewriteLocked(const QString &path, const QString &fileName, const FileChange &change);

// The same for a command that replaces the file whatever it holds: nothing is read.
FileResult replaceLocked(const QString &path, const QString &fileName, const QByteArray &bytes);

// The file as it is now, for a command that reads one file and writes another; a missing file
// reads as empty.
FileError readNow(const QString &path, FileNow &file);
