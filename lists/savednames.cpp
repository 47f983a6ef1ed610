#include "lists/savednames.h"

#include <utility>

namespace
{

QByteArray field(const QByteArray &bytes, int width)
{
    return bytes.left(width).leftJustified(width, ' ');
}

// What the file holds now; a file that is not there yet holds nothing.
FileError readCurrent(const QString &path, QByteArray &bytes)
{
    bytes.clear();
    const FileError error = readBytes(path, bytes);
    if (error.number == FileError::FileNotFound)
        return {};
    return error;
}

bool isDecimal(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

QByteArray joinedRecords(const QList<QByteArray> &records)
{
    QByteArray bytes;
    for (const QByteArray &record : records)
        bytes += record;
    return bytes;
}

} // namespace

QByteArray SavedNames::makeRecord(const QByteArray &display, const QByteArray &code, int count)
{
    return field(display, kDisplayLength) + field(code, kCodeLength) +
           field(QByteArray::number(count), kCountLength);
}

QByteArray SavedNames::displayField(const QByteArray &record)
{
    return record.mid(0, kDisplayLength);
}

QByteArray SavedNames::codeField(const QByteArray &record)
{
    return record.mid(kDisplayLength, kCodeLength);
}

int SavedNames::storedCount(const QByteArray &record)
{
    const QByteArray stored = record.mid(kDisplayLength + kCodeLength, kCountLength).trimmed();
    if (isDecimal(stored))
        return stored.toInt();
    QByteArray display = displayField(record);
    while (display.endsWith(' '))
        display.chop(1);
    return int(display.size());
}

SavedNames::Name SavedNames::nameOf(const QByteArray &record)
{
    const int n = storedCount(record);
    const QByteArray display = displayField(record).left(n);
    return {display, codeField(record).left(n), int(display.size())};
}

FileError SavedNames::load(const QString &path, int *unlistedRecords)
{
    QByteArray bytes;
    if (FileError e = readBytes(path, bytes); e.failed())
        return e;
    // Only the records the table lists are cut out; the rest of a long file is only counted.
    const qsizetype complete = bytes.size() / kRecordLength;
    const qsizetype listed = qMin<qsizetype>(complete, kCapacity);
    QList<QByteArray> records;
    records.reserve(listed);
    for (qsizetype i = 0; i < listed; ++i)
        records.append(bytes.mid(i * kRecordLength, kRecordLength));
    m_records = std::move(records);
    if (unlistedRecords)
        *unlistedRecords = int(complete - listed);
    return {};
}

FileError SavedNames::add(const QString &path, const QByteArray &display, const QByteArray &code,
                          int count, bool *full)
{
    if (full)
        *full = isFull();
    if (isFull())
        return {};
    QByteArray old;
    if (FileError e = readCurrent(path, old); e.failed())
        return e;
    QList<QByteArray> records = m_records;
    records.append(makeRecord(display, code, count));
    QByteArray bytes = joinedRecords(records);
    // Whatever the file holds after the listed names stays. Where that includes whole names that
    // were never listed (a file of more than 999), the new name goes in before them rather than
    // over the first of them.
    const qsizetype listedBytes = qsizetype(this->count()) * kRecordLength;
    const bool unlistedNames = old.size() - listedBytes >= kRecordLength;
    bytes += old.mid(unlistedNames ? listedBytes : bytes.size());
    if (FileError e = writeBytes(path, bytes); e.failed())
        return e;
    m_records = records;
    return {};
}

FileError SavedNames::remove(const QString &path, int index)
{
    if (index < 0 || index >= count())
        return {};
    QByteArray old;
    if (FileError e = readCurrent(path, old); e.failed())
        return e;
    // Records past the listed ones were never shown, so the user cannot have meant to drop them.
    QByteArray unlisted = old.mid(qsizetype(count()) * kRecordLength);
    unlisted.truncate(unlisted.size() - unlisted.size() % kRecordLength);
    QList<QByteArray> records = m_records;
    records.removeAt(index);
    if (FileError e = writeBytes(path, joinedRecords(records) + unlisted); e.failed())
        return e;
    m_records = records;
    return {};
}

FileError SavedNames::clear(const QString &path)
{
    QByteArray old;
    const FileError read = readBytes(path, old);
    if (read.number == FileError::FileNotFound || read.number == FileError::PathNotFound) {
        m_records.clear();
        return {};
    }
    if (read.failed())
        return read;
    if (FileError e = writeBytes(path, {}); e.failed())
        return e;
    m_records.clear();
    return {};
}
