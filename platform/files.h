#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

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
        HardLink,      // a file of more than one name in a folder others may write, which another
                       // user may have linked there to have this program copy it
        MadeUp,        // no stored file: the system makes up what it holds as it is read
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

// What one write of a file came to.
struct FileWritten {
    enum class Result {
        Unwritten, // nothing was asked to be written
        Done,      // the file holds the bytes
        Changed,   // another program changed the file since it was read: nothing was written
        Failed,    // nothing was written; error says why
    };
    Result result = Result::Unwritten;
    FileError error;
    FileError unsynced; // Done, but the folder could not be synced: the change is made, yet a
                        // crash of the system might still undo it
    FileStamp stamp;    // the file as the write left it, written or not

    bool wrote() const { return result == Result::Done; }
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
// keeps changing is refused (Refusal::KeepsChanging), and so is one whose bytes never match its
// size though nothing changes it, which the system makes up as it is read (Refusal::MadeUp).
// *stamp gets the file as read.
FileError readBytes(const QString &path, QByteArray &bytes, FileStamp *stamp = nullptr);
// How long a file changed a moment ago must stay as read before readSettled takes it.
inline constexpr std::chrono::milliseconds kSettleTime{10};
// How far behind the write a file system's stamp on a file may be: it stamps from a clock that
// ticks coarsely (by a few milliseconds on Linux), or keeps whole seconds only (FAT keeps two).
inline constexpr std::chrono::milliseconds kStampLag{50};
inline constexpr std::chrono::seconds kWholeSecondsStampLag{2};

// The same, for a read whose bytes go into a file: a program that writes in place empties the
// file and writes it again, maybe in pieces, so a file whose contents changed a moment ago may be
// one it is still writing (an empty one included). Such a file is taken only once it has stayed
// as read, its stamp and its bytes, for kSettleTime by the program's own clock; one that never
// does is refused (Refusal::KeepsChanging). A file whose stamp is older than kSettleTime and the
// lag its stamp may have is read at once.
FileError readSettled(const QString &path, QByteArray &bytes, FileStamp *stamp = nullptr);
// No more than the file's first most bytes, read as readBytes reads; the stamp's size is the
// whole file's.
FileError readStart(const QString &path, qint64 most, QByteArray &bytes, FileStamp *stamp);

// The file as it stands now; exists is false where there is none, or none that may be reached.
FileStamp stampOf(const QString &path);

// Makes the folder and the missing ones above it. A failure names the folder that could not be
// made, with the system's reason.
FileError makeFolder(const QString &path);

// "the reason (path)", for messages.
QString describe(const FileError &error);
