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

    Number number = None;
    QString path;
    QString reason;

    bool ok() const { return number == None; }
    bool failed() const { return number != None; }
};

// No file of the game's or of this program's comes near this size. A bigger one, or one that never
// ends, is refused with "File too large" before it can fill the memory.
inline constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

// Every function here works on plain files only, reached directly or through symbolic links. A
// folder, a named pipe, a device or a socket in the file's place is refused without being opened
// for reading or replaced, and so is a link that leads to no file or round in a circle.

// Creates an empty file when there is none; whatever stands there already is left as it is, for
// the read that follows to judge. The folder is not created: a missing folder is PathNotFound.
FileError ensureFile(const QString &path);

FileError readBytes(const QString &path, QByteArray &bytes);

// Replaces the whole file in one step: the new contents go to a temporary file in the same folder,
// named ".<file name>.tinctor-" and six letters or digits, which is renamed over the old one, so a
// failure leaves the old file whole; the folder is synced after the rename. The new file keeps the
// old one's owner and group (as far as the process may set them), its mode and its extended
// attributes. A file reached through a symbolic link stays a link; its target is rewritten. A file
// the process may not write is refused even where the folder would allow the rename. A temporary
// file left by an earlier write of the same file that never finished is removed.
FileError writeBytes(const QString &path, const QByteArray &bytes);

// Makes the folder and the missing ones above it. A failure names the folder that could not be
// made, with the system's reason.
FileError makeFolder(const QString &path);

// "the reason (path)", for messages.
QString describe(const FileError &error);
