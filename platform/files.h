#pragma once

#include <QByteArray>
#include <QList>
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

// Creates an empty file when there is none; an existing file is left as it is. The folder is not
// created: a missing folder is PathNotFound.
FileError ensureFile(const QString &path);

// Lines without their terminators. CR LF ends a line, and so does a lone LF or a lone CR; the last
// line may lack a terminator. The file must exist.
FileError readLines(const QString &path, QList<QByteArray> &lines);
QList<QByteArray> splitLines(const QByteArray &bytes);

// Writes every line followed by CR LF, replacing the whole file in one step: the new contents go
// to a temporary file that is renamed over the old one, so a failure leaves the old file whole.
// A file reached through a symbolic link stays a link; its target is rewritten.
FileError writeLines(const QString &path, const QList<QByteArray> &lines);

FileError readBytes(const QString &path, QByteArray &bytes);
FileError writeBytes(const QString &path, const QByteArray &bytes);

// Fixed-length records back to back; bytes after the last complete record go to *trailing.
FileError readRecords(const QString &path, int recordLength, QList<QByteArray> &records,
                      QByteArray *trailing = nullptr);

// A missing file is FileNotFound.
FileError removeFile(const QString &path);

// "the reason (path)", for messages.
QString describe(const FileError &error);
