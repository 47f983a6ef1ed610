#pragma once

#include "platform/filefailure.h"
#include "platform/files.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The user's own names and their file war2name.dat: 24-byte records back to back, each the display
// text (11 bytes), the code text (11 bytes) and the name count ("5 "), space padded and cut to
// their widths. The table lists at most 999 of them, in file order.
//
// Every change works on the file as it is on disk when it runs (another copy of the program or an
// editor may have changed it since it was listed): it reads the file under its lock, applies only
// the user's change, writes the result atomically, and the table then holds what the file holds.
// A failed read or write leaves the table as it was. Records past the 999th (from a file this
// program did not write) are never listed, but every change carries them over.
class SavedNames
{
public:
    static constexpr int kRecordLength = 24;
    static constexpr int kDisplayLength = 11;
    static constexpr int kCodeLength = 11;
    static constexpr int kCountLength = 2;
    static constexpr int kCapacity = 999;

    // What a change did. On failure, whether the file could not be read or not be written, and
    // the system's error; nothing was written then.
    struct Change {
        FileError error;
        FileFailure::Action action = FileFailure::Action::Write;
        // Add: the file already holds 999 names. Nothing was written; the table shows the file.
        bool full = false;
        // Remove: the record is no longer where it was shown. Nothing was written; the table
        // shows the file.
        bool gone = false;

        bool ok() const { return error.ok(); }
        bool failed() const { return !ok(); }
    };

    // A name as it comes back from its record, padding gone.
    struct Name {
        QByteArray display;
        QByteArray code;
        int count = 0;
    };

    static QByteArray makeRecord(const QByteArray &display, const QByteArray &code, int count);
    static QByteArray displayField(const QByteArray &record);
    static QByteArray codeField(const QByteArray &record);
    // The count field as a number. A field that holds no number (not written by this program)
    // counts as the length of the display field without its trailing spaces.
    static int storedCount(const QByteArray &record);
    // The code text never holds a CR or LF (a file this program did not write may): it would break
    // the name line of war2.ini in two.
    static Name nameOf(const QByteArray &record);

    int count() const { return int(m_records.size()); }
    bool isFull() const { return count() >= kCapacity; }
    const QList<QByteArray> &records() const { return m_records; }
    QByteArray record(int index) const { return m_records.value(index); }

    // Fills the table with the file's complete records; an incomplete last record is ignored.
    // *unlistedRecords gets how many complete records lie past the 999th. On failure the table is
    // left as it was.
    FileError load(const QString &path, int *unlistedRecords = nullptr);

    // Writes the name as the record after the file's complete records, over whatever bytes were
    // there; bytes past it stay. A missing file is made. A file of 999 names or more is full.
    Change add(const QString &path, const QByteArray &display, const QByteArray &code, int count);

    // Takes out the record listed at index (from 0), the one with the bytes shown there, and
    // rewrites the file as its other complete records. When the file no longer holds that record
    // at that place, nothing is removed (gone). An index outside the table changes nothing.
    Change remove(const QString &path, int index);

    // Empties the file and the table. The file is rewritten empty, as Add and Remove rewrite it, so
    // it keeps its attributes, a link stays a link with its target emptied, and a file that may not
    // be written is refused; the table then stays as it was, since the file still holds those
    // names. A missing file (or folder) is no failure, and no file is made.
    FileError clear(const QString &path);

private:
    QList<QByteArray> m_records;
};
