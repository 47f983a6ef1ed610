#pragma once

#include "platform/filefailure.h"
#include "platform/files.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What a command finds in the file it changes, read at the moment it runs.
struct FileNow {
    QByteArray bytes; // empty when the file is not there
    bool exists = false;
};

// What a command makes of the file as it finds it: the bytes to write, or nothing to leave the
// file as it is. It may be asked more than once, each time of the file as it is by then.
using FileChange = std::function<std::optional<QByteArray>(const FileNow &now)>;

// Every command that changes a file goes through here, so that it changes the file as it is on
// disk now and not as it was when the program last read it, and never at the same time as
// another copy of the program: under the file's lock (filelock.h) it reads the file (a missing
// file reads as empty, not as a failure; a missing folder is PathNotFound), hands it to change,
// and replaces the file atomically with the bytes change gives back. A file that cannot be read
// is not written, and neither is one whose lock cannot be had. A write that fails because the
// folder cannot be written says so, naming the folder, with the system's reason.
//
// Programs that take no lock (the game itself, an editor) may write the file meanwhile. A read
// during which the file changed is made again; a file that was written, replaced or removed
// between the read and the last look before the rename is read and changed again, a few times
// over, and then refused as one that keeps changing. What is looked at is the file's stamp and,
// where the system gives them (Linux), its change notices: without them, two writes within one
// tick of the file system's clock that leave the size as it was look like none. A write that
// lands after that last look, in the moment before the rename itself, goes to the old file and
// is lost with it: no system renames only if a file is still untouched. The temporary files that
// writes of this file never brought to their rename go while the lock is held.
//
// A failure names the step that failed (the lock is the file's opening, then the read, the
// write) and the file as fileName, the way the command speaks of it. *written gets what became
// of the file: Done with the file as written, or Unwritten where change left it as it was, with
// the file as read.
FileResult rewriteLocked(const QString &path, const QString &fileName, const FileChange &change,
                         FileWritten *written = nullptr);

// The same for a command that replaces the file whatever it holds: nothing is read.
FileResult replaceLocked(const QString &path, const QString &fileName, const QByteArray &bytes,
                         FileWritten *written = nullptr);

// The file as it is now, for a command that reads one file and writes another; a missing file
// reads as empty.
FileError readNow(const QString &path, FileNow &file, FileStamp *stamp = nullptr);

// The temporary files left by writes of these files that never came to their rename, removed for
// each file whose lock can be had at once.
void sweepLeftovers(const QStringList &paths);
