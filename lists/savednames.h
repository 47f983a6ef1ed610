#pragma once

#include "platform/filefailure.h"
#include "platform/files.h"
#include "platform/lockedrewrite.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

// The user's own names and their file war2name.dat: 24-byte records back to back, each the display
// text (11 bytes), the code text (11 bytes) and the name count ("5 "), space padded and cut to
// their widths. The list shows at most 999 of them, the file's first, in file order; records past
// the 999th (from a file this program did not write) are never listed, but every change carries
// them over. Bytes after the last complete record are no name.
//
// A value of this class is the list as the file last gave it: its records kept as the file's own
// bytes, one block, not one allocation a record. Every command works on the file as it is on disk
// when it runs (another copy of the program or an editor may have changed it since it was
// listed): it reads the file under its lock, applies only the user's change by the pure
// functions below, writes the result atomically, and the list then holds what the file holds.
// A failed read or write leaves the list as it was.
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

    // What a command did to the list, so that a view of it can follow exactly.
    struct Change {
        enum class Kind {
            None,     // the list is as it was
            Inserted, // one record put in at row
            Removed,  // the record at row taken out; with unlisted records, the next one
                      // listed moves up into the last row
            Reset,    // anything else: the file had changed under the list
        };
        FileResult failure; // nothing was written, and the list is as it was
        Kind kind = Kind::None;
        int row = -1;
        // Add: the file already holds 999 names. Nothing was written.
        bool full = false;
        // Remove: the record is no longer where it was shown. Nothing was written.
        bool gone = false;
        // What the command did to the file.
        FileWritten written = {};
    };

    // The record layout.
    static QByteArray makeRecord(const QByteArray &display, const QByteArray &code, int count);
    static QByteArray displayField(QByteArrayView record);
    // The name as it was added: as many characters of the display and the code fields as the
    // count field says, and no more than the fields hold. A count field that holds no number (not
    // written by this program) counts the display field without its trailing spaces. The code text
    // never holds a CR or LF (a file this program did not write may): it would break the name
    // line of war2.ini in two.
    static Name nameOf(QByteArrayView record);

    // The file's bytes, pure: what Add and Remove make of them. Add puts the record after the
    // file's complete records, over the incomplete one that may follow them; nothing when the
    // file already holds 999 names or more. Remove takes out the record at index when it
    // holds the bytes shown there, and keeps the other complete records; nothing when it does not.
    static std::optional<QByteArray> withAdded(QByteArrayView file, QByteArrayView record);
    static std::optional<QByteArray> withRemoved(QByteArrayView file, int index,
                                                 QByteArrayView shown);

    SavedNames() = default;
    // The list of a file's bytes.
    explicit SavedNames(QByteArrayView file);
    // The list of a file of fileSize bytes that begins with start: its first 999 records are
    // all that is looked at.
    SavedNames(QByteArrayView start, qint64 fileSize);

    int count() const { return int(m_listed.size() / kRecordLength); }
    // Complete records past the 999th.
    int unlisted() const { return m_unlisted; }
    // Record index (from 0), or an empty one outside the list.
    QByteArray record(int index) const;
    // The listed records, back to back.
    const QByteArray &listed() const { return m_listed; }

    bool operator==(const SavedNames &other) const = default;

    // The commands on the file at path. Loading reads no more than the listed records; the rest
    // are counted from the file's size. *stamp gets the file as read.
    FileError load(const QString &path, FileStamp *stamp = nullptr);
    Change add(const QString &path, const QByteArray &display, const QByteArray &code, int count);
    // Takes out the record listed at index (from 0), the one with the bytes shown there. An index
    // outside the list changes nothing.
    Change remove(const QString &path, int index);
    // Empties the file and the list. The file is rewritten empty, as Add and Remove rewrite it, so
    // it keeps its attributes, a link stays a link with its target emptied, and a file that may not
    // be written is refused. A missing file (or folder) is no failure, and no file is made.
    Change clear(const QString &path);

    // How the command names the file in what it reports.
    static inline const QString kFileName = QStringLiteral("war2name.dat");

private:
    // One change of the file under its lock: the list the file held, and the one it left.
    struct Edit;
    static Edit edit(const QString &path, const FileChange &change);

    // The list now is what the file left; kind is what that is to the list as it was, when the
    // file held what the list showed before the command changed it.
    Change changedTo(const SavedNames &found, const SavedNames &left, Change::Kind kind, int row);

    QByteArray m_listed;
    int m_unlisted = 0;
};
