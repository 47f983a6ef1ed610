#pragma once

#include "lists/savednames.h"
#include "tests/support/confighome.h"

// Real files for the tests: whole-file reads and writes, war2.ini contents, and a file size limit
// that makes a write fail on purpose.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The lines as the program writes them, each ended by CR LF.
inline QByteArray crlfLines(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// 35 lines "line1" ... "line35" with the name line "name=Old" in its place.
inline QList<QByteArray> gameIni()
{
    QList<QByteArray> lines;
    for (int k = 1; k <= 35; ++k)
        lines.append("line" + QByteArray::number(k));
    lines[21] = "name=Old";
    return lines;
}

// Saved names n = first .. last, each displayed and coded as "Name<n>".
inline QByteArray numberedRecords(int first, int last)
{
    QByteArray bytes;
    for (int n = first; n <= last; ++n) {
        const QByteArray name = "Name" + QByteArray::number(n);
        bytes += SavedNames::makeRecord(name, name, int(name.size()));
    }
    return bytes;
}

// The records of war2name.dat the list shows: the file's first 999 complete ones.
inline QByteArray listedRecords(const QByteArray &bytes)
{
    const qsizetype complete = bytes.size() / SavedNames::kRecordLength;
    return bytes.left(qMin<qsizetype>(complete, SavedNames::kCapacity) * SavedNames::kRecordLength);
}

// What a failed command reports, for a test's message.
inline QString failureText(const FileResult &failure)
{
    return failure ? describe(failure->error) : QString();
}

#ifdef Q_OS_UNIX
#include <sys/resource.h>

// While it lives, no file of this process may grow past `limit` bytes: the system refuses the
// write with "File too large", as it would on a full disk, whatever the user's rights. Reading is
// unaffected, so a failure can be made to strike at the write itself. The signal the system sends
// with the refusal is left as it is: the program's own writes must survive it.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit lowered = m_old;
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old{};
};
#endif
