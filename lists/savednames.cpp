#include "lists/savednames.h"

#include "platform/filelock.h"
#include "platform/lockedrewrite.h"

#include <utility>

namespace
{

QByteArray field(const QByteArray &bytes, int width)
{
    return bytes.left(width).leftJustified(width, ' ');
}

QList<QByteArray> completeRecords(const QByteArray &bytes)
{
    QList<QByteArray> records;
    const qsizetype complete = bytes.size() / SavedNames::kRecordLength;
    records.reserve(complete);
    for (qsizetype i = 0; i < complete; ++i)
        records.append(bytes.mid(i * SavedNames::kRecordLength, SavedNames::kRecordLength));
    return records;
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
    QByteArray code = codeField(record).left(n);
    code.replace('\r', QByteArray()).replace('\n', QByteArray());
    return {display, code, int(display.size())};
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

SavedNames::Change SavedNames::add(const QString &path, const QByteArray &display,
                                   const QByteArray &code, int count)
{
    Change change;
    QList<QByteArray> listed;
    bool read = false;
    change.error = rewriteLocked(path, [&](FileNow &file) {
        read = true;
        const QList<QByteArray> inFile = completeRecords(file.bytes);
        listed = inFile.mid(0, kCapacity);
        if (inFile.size() >= kCapacity) {
            change.full = true;
            return false;
        }
        const qsizetype at = inFile.size() * kRecordLength;
        file.bytes = file.bytes.left(at) + makeRecord(display, code, count) +
                     file.bytes.mid(at + kRecordLength);
        return true;
    });
    if (change.failed()) {
        change.action = read ? FileFailure::Action::Write : FileFailure::Action::Read;
        return change;
    }
    if (!change.full)
        listed.append(makeRecord(display, code, count));
    m_records = listed;
    return change;
}

SavedNames::Change SavedNames::remove(const QString &path, int index)
{
    Change change;
    if (index < 0 || index >= count())
        return change;
    const QByteArray shown = m_records.at(index);
    QList<QByteArray> kept;
    bool read = false;
    change.error = rewriteLocked(path, [&](FileNow &file) {
        read = true;
        kept = completeRecords(file.bytes);
        if (kept.value(index) != shown) {
            change.gone = true;
            return false;
        }
        kept.removeAt(index);
        file.bytes = joinedRecords(kept);
        return true;
    });
    if (change.failed()) {
        change.action = read ? FileFailure::Action::Write : FileFailure::Action::Read;
        return change;
    }
    m_records = kept.mid(0, kCapacity);
    return change;
}

FileError SavedNames::clear(const QString &path)
{
    const FileLock lock(path);
    if (lock.error().failed())
        return lock.error();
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
