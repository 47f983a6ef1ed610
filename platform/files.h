#pragma once

#include <QByteArray>
#include <QString>

// The file operations the program needs. Contents are bytes and are never transcoded. A failure
// comes back as a value carrying the classic error number and the system's reason, so handlers can
// report it instead of having it thrown through the event loop.
struct [[nodiscard]] FileError {
    // The classic numbers, so a message can name a failure the way the game's players know it.
    enum class Number : int {
        None = 0,
        FileNotFound = 53,
        DeviceIo = 57,
        PermissionDenied = 70,
        PathFileAccess = 75,
        PathNotFound = 76,
    };
    using enum Number;

    // What the program refuses of its own accord where the system would have gone on; each has
    // words of its own in the messages.
    enum class Refusal {
        None,
        UnsafeLink,    // path is a symbolic link of owner's that another user may have planted
        Locked,        // another program holds the file's lock
        KeepsChanging, // another program kept changing the file while it was read or rewritten
        HeldOpen,      // another program holds the file open in a way that shuts this one out
        Empty,         // the file holds nothing to copy
    };

    Number number = None;
    QString path;
    QString reason;
    Refusal refusal = Refusal::None;
    QString owner = {}; // the link's owner, for UnsafeLink

    bool ok() const { return number == None; }
    bool failed() const { return number != None; }
};

// No file of the game's or of this program's comes near this size. A bigger one, or one that never
// ends, is refused with "File too large" before it can fill the memory.
inline constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

// One state of a file: which file stands at the path, its size and its times. A file replaced by
// a rename is another file; one written in place has another size or time (to the clock tick the
// file system keeps).
struct FileStamp {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds
    qint64 changed = 0;

    bool operator==(const FileStamp &) const = default;
};

// Every function here works on plain files only, reached directly or through symbolic links. A
// folder, a named pipe, a device or a socket in the file's place is refused without being opened
// for reading or replaced, and so is a link that leads to no file or round in a circle. A link
// anywhere on the way, the game folder's own included, is followed only where that is safe: it
// belongs to this user, or to the owner of its folder where no one else may change the folder's
// entries; any other is refused (Refusal::UnsafeLink), since another user may have planted it to
// have this program read or overwrite a file of theirs or of the player's.

// Creates an empty file when there is none; whatever stands there already is left as it is, for
// the read that follows to judge. The folder is not created: a missing folder is PathNotFound. A
// file the program makes takes the owner and group of its folder, as far as the process may give
// them (the administrator working in a user's folder leaves the user's files behind).
FileError ensureFile(const QString &path);

// The whole file. A read during which another program changed the file is made again; one that
// keeps changing is refused (Refusal::KeepsChanging). *stamp gets the file as read.
FileError readBytes(const QString &path, QByteArray &bytes, FileStamp *stamp = nullptr);
// The same, for a read whose bytes go into a file: a program that writes in place empties the
// file and writes it again, maybe in pieces, so a file whose contents changed a moment ago may be
// one it is still writing, and is read only once it has been left alone for 10 ms.
FileError readSettled(const QString &path, QByteArray &bytes, FileStamp *stamp = nullptr);
// No more than the file's first most bytes, read as readBytes reads; the stamp's size is the
// whole file's.
FileError readStart(const QString &path, qint64 most, QByteArray &bytes, FileStamp *stamp);

// The file as it stands now; exists is false where there is none, or none that may be reached.
FileStamp stampOf(const QString &path);

// Replaces the whole file in one step, under the file's lock (filelock.h): the new contents go to
// a temporary file in the same folder, named ".<file name>.tinctor-" and six letters or digits,
// which is renamed over the old one, so a failure leaves the old file whole; the folder is synced
// after the rename. The new file keeps the old one's owner and group (as far as the process may
// set them), its mode and its extended attributes. A file reached through a symbolic link stays a
// link; its target is rewritten. A file the process may not write is refused even where the
// folder would allow the rename. A temporary file left by an earlier write of the same file that
// never finished is removed. Once the rename is done the file is written: a folder that could not
// be synced is told in *unsynced, not as a failure.
FileError writeBytes(const QString &path, const QByteArray &bytes, FileError *unsynced = nullptr);

// Makes the folder and the missing ones above it. A failure names the folder that could not be
// made, with the system's reason.
FileError makeFolder(const QString &path);

// "the reason (path)", for messages.
QString describe(const FileError &error);
