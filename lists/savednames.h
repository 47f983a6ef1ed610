#pragma once

#include "platform/files.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The user's own names and their file war2name.dat: 24-byte records back to back, each the display
// text (11 bytes), the code text (11 bytes) and the name count ("5 "), space padded and cut to
// their widths. The table lists at most 999 of them, in file order.
//
// Every change is written to the file before the table takes it, so a failed write leaves the
// table matching the file on disk. Records past the 999th (from a file this program did not
// write) are never listed, but Remove carries them over so they are not destroyed.
class SavedNames
{
public:
    static constexpr int kRecordLength = 24;
    static constexpr int kDisplayLength = 11;
    static constexpr int kCodeLength = 11;
    static constexpr int kCountLength = 2;
    static constexpr int kCapacity = 999;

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
    static Name nameOf(const QByteArray &record);

    int count() const { return int(m_records.size()); }
    bool isFull() const { return count() >= kCapacity; }
    const QList<QByteArray> &records() const { return m_records; }
    QByteArray record(int index) const { return m_records.value(index); }

    // Fills the table with the file's complete records; an incomplete last record is ignored.
    // *unlistedRecords gets how many complete records lie past the 999th. On failure the table is
    // left as it was.
    FileError load(const QString &path, int *unlistedRecords = nullptr);

    // Appends the name and writes records 1 to count over the start of the file; whatever the file
    // held after them stays. A full table changes nothing and sets *full.
    FileError add(const QString &path, const QByteArray &display, const QByteArray &code, int count,
                  bool *full = nullptr);

    // Takes out the record at index (from 0) and rewrites the file as the remaining records,
    // followed by any complete records the file held past the listed ones. An index outside the
    // table changes nothing.
    FileError remove(const QString &path, int index);

    // Empties the file and the table. The file is rewritten empty, as Add and Remove rewrite it, so
    // it keeps its attributes, a link stays a link with its target emptied, and a file that may not
    // be written is refused; the table then stays as it was, since the file still holds those
    // names. A missing file (or folder) is no failure, and no file is made.
    FileError clear(const QString &path);

private:
    QList<QByteArray> m_records;
};
