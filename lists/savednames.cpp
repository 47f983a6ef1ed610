#include "lists/savednames.h"

#include "platform/lockedrewrite.h"

#include <limits>

namespace
{

QByteArray field(QByteArrayView bytes, int width)
{
    return bytes.first(qMin<qsizetype>(bytes.size(), width))
        .toByteArray()
        .leftJustified(width, ' ');
}

bool isDecimal(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

int storedCount(QByteArrayView record)
{
    const QByteArray bytes = record.toByteArray();
    const QByteArray stored =
        bytes.mid(SavedNames::kDisplayLength + SavedNames::kCodeLength, SavedNames::kCountLength)
            .trimmed();
    if (isDecimal(stored))
        return stored.toInt();
    QByteArray display = bytes.mid(0, SavedNames::kDisplayLength);
    while (display.endsWith(' '))
        display.chop(1);
    return int(display.size());
}

qsizetype completeRecords(QByteArrayView file)
{
    return file.size() / SavedNames::kRecordLength;
}

} // namespace

QByteArray SavedNames::makeRecord(const QByteArray &display, const QByteArray &code, int count)
{
    return field(display, kDisplayLength) + field(code, kCodeLength) +
           field(QByteArray::number(count), kCountLength);
}

QByteArray SavedNames::displayField(QByteArrayView record)
{
    return record.toByteArray().mid(0, kDisplayLength);
}

SavedNames::Name SavedNames::nameOf(QByteArrayView record)
{
    const QByteArray bytes = record.toByteArray();
    const int n = storedCount(bytes);
    const QByteArray display = bytes.mid(0, kDisplayLength).left(n);
    return {display, bytes.mid(kDisplayLength, kCodeLength).left(n), int(display.size())};
}

std::optional<QByteArray> SavedNames::withAdded(QByteArrayView file, QByteArrayView record)
{
    const qsizetype complete = completeRecords(file);
    if (complete >= kCapacity)
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve((complete + 1) * kRecordLength);
    bytes.append(file.first(complete * kRecordLength));
    bytes.append(record);
    return bytes;
}

std::optional<QByteArray> SavedNames::withRemoved(QByteArrayView file, int index,
                                                  QByteArrayView shown)
{
    const qsizetype complete = completeRecords(file);
    if (index < 0 || index >= complete ||
        file.sliced(index * qsizetype(kRecordLength), kRecordLength) != shown)
        return std::nullopt;
    const qsizetype at = index * qsizetype(kRecordLength);
    QByteArray bytes;
    bytes.reserve((complete - 1) * kRecordLength);
    bytes.append(file.first(at));
    bytes.append(file.sliced(at + kRecordLength, (complete - index - 1) * kRecordLength));
    return bytes;
}

SavedNames::SavedNames(QByteArrayView file)
{
    // Only the listed records are kept; the rest of a long file is only counted.
    const qsizetype complete = completeRecords(file);
    const qsizetype listed = qMin<qsizetype>(complete, kCapacity);
    m_listed = file.first(listed * kRecordLength).toByteArray();
    m_unlisted = int(complete - listed);
}

SavedNames::SavedNames(QByteArrayView start, qint64 fileSize)
{
    const qint64 complete = fileSize / kRecordLength;
    const qsizetype listed =
        qsizetype(qMin<qint64>(qMin<qint64>(complete, kCapacity), start.size() / kRecordLength));
    m_listed = start.first(listed * kRecordLength).toByteArray();
    m_unlisted = int(qMin<qint64>(complete - listed, std::numeric_limits<int>::max()));
}

QByteArray SavedNames::record(int index) const
{
    if (index < 0 || index >= count())
        return QByteArray();
    return m_listed.sliced(index * qsizetype(kRecordLength), kRecordLength);
}

FileError SavedNames::load(const QString &path, FileStamp *stamp)
{
    QByteArray start;
    FileStamp read;
    if (FileError e = readStart(path, qint64(kCapacity) * kRecordLength, start, &read); e.failed())
        return e;
    *this = SavedNames(start, read.size);
    if (stamp)
        *stamp = read;
    return {};
}

SavedNames::Change SavedNames::changedTo(const SavedNames &found, const SavedNames &left,
                                         Change::Kind kind, int row)
{
    Change change;
    if (found != *this)
        kind = *this == left ? Change::Kind::None : Change::Kind::Reset;
    change.kind = kind;
    change.row = kind == Change::Kind::Inserted || kind == Change::Kind::Removed ? row : -1;
    *this = left;
    return change;
}

struct SavedNames::Edit {
    FileResult failure;
    SavedNames found;
    SavedNames left;
    bool edited = false;
    FileWritten written;
};

SavedNames::Edit SavedNames::edit(const QString &path, const FileChange &change)
{
    Edit edit;
    edit.failure = rewriteLocked(
        path, kFileName,
        [&](const FileNow &now) {
            edit.found = SavedNames(now.bytes);
            std::optional<QByteArray> changed = change(now);
            edit.edited = changed.has_value();
            edit.left = changed ? SavedNames(*changed) : edit.found;
            return changed;
        },
        &edit.written);
    return edit;
}

SavedNames::Change SavedNames::add(const QString &path, const QByteArray &display,
                                   const QByteArray &code, int count)
{
    const QByteArray record = makeRecord(display, code, count);
    const Edit edit =
        SavedNames::edit(path, [&](const FileNow &now) { return withAdded(now.bytes, record); });
    if (edit.failure)
        return Change{edit.failure};
    Change change =
        changedTo(edit.found, edit.left, edit.edited ? Change::Kind::Inserted : Change::Kind::None,
                  edit.found.count());
    change.full = !edit.edited;
    change.written = edit.written;
    return change;
}

SavedNames::Change SavedNames::remove(const QString &path, int index)
{
    if (index < 0 || index >= count())
        return Change{};
    const QByteArray shown = record(index);
    const Edit edit = SavedNames::edit(
        path, [&](const FileNow &now) { return withRemoved(now.bytes, index, shown); });
    if (edit.failure)
        return Change{edit.failure};
    Change change = changedTo(edit.found, edit.left,
                              edit.edited ? Change::Kind::Removed : Change::Kind::None, index);
    change.gone = !edit.edited;
    change.written = edit.written;
    return change;
}

SavedNames::Change SavedNames::clear(const QString &path)
{
    // A missing file stays missing: there is nothing to empty.
    Edit edit = SavedNames::edit(path, [](const FileNow &now) {
        return now.exists ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
    });
    // With no game folder there is no file left to hold these names.
    if (edit.failure && edit.failure->error.number == FileError::PathNotFound)
        edit.failure.reset();
    if (edit.failure)
        return Change{edit.failure};
    Change change = changedTo(*this, SavedNames(), Change::Kind::Reset, -1);
    change.written = edit.written;
    return change;
}
