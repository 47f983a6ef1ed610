// war2name.dat under a random run of Add, Remove and Clear All, starting from whatever a file may
// hold: after each step the list is the file's first records, the step changed only what it was
// asked to, and a fresh load of the file lists the same names first.
#include "fuzz/fuzzsupport.h"
#include "lists/savednames.h"

#include <QList>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace
{

constexpr int kRecord = SavedNames::kRecordLength;

QByteArray joined(const QList<QByteArray> &records)
{
    QByteArray bytes;
    for (const QByteArray &record : records)
        bytes += record;
    return bytes;
}

QList<QByteArray> completeRecords(const QByteArray &bytes)
{
    QList<QByteArray> records;
    for (qsizetype at = 0; at + kRecord <= bytes.size(); at += kRecord)
        records.append(bytes.mid(at, kRecord));
    return records;
}

// The file as the list and the file agree it should be: the listed records first.
void checkAgree(const QString &path, const SavedNames &names, const QByteArray &file)
{
    require(readScratch(path) == file, "the file holds what the step should leave");
    require(names.records() == completeRecords(file).mid(0, SavedNames::kCapacity),
            "the list is the file's first records");
    SavedNames reloaded;
    int unlisted = 0;
    require(reloaded.load(path, &unlisted).ok(), "the written file loads");
    require(reloaded.records() == names.records(), "a fresh load lists what the list shows");
}

void add(FuzzedDataProvider &input, const QString &path, SavedNames &names, QByteArray &file)
{
    const QByteArray display = bytesOf(input.ConsumeRandomLengthString(14));
    const QByteArray code = bytesOf(input.ConsumeRandomLengthString(14));
    const int count = input.ConsumeIntegralInRange(0, 11);
    const QList<QByteArray> inFile = completeRecords(file);
    const SavedNames::Change change = names.add(path, display, code, count);
    require(change.ok(), "Add writes a plain file");
    require(change.full == (inFile.size() >= SavedNames::kCapacity),
            "only a file of 999 names is full");
    if (change.full) {
        require(names.records() == inFile.mid(0, SavedNames::kCapacity),
                "a full file takes no name");
        return;
    }
    const QByteArray record = SavedNames::makeRecord(display, code, count);
    require(record.size() == kRecord, "a record is 24 bytes");
    require(names.records() == inFile + QList<QByteArray>{record},
            "Add appends the one record after the file's names");
    // The new record goes over whatever bytes followed the names; the bytes past it stay.
    const qsizetype at = inFile.size() * kRecord;
    file = file.left(at) + record + file.mid(at + kRecord);
}

void remove(FuzzedDataProvider &input, const QString &path, SavedNames &names, QByteArray &file)
{
    if (names.count() == 0)
        return;
    const int index = input.ConsumeIntegralInRange(0, names.count() - 1);
    QList<QByteArray> expected = completeRecords(file);
    require(expected.value(index) == names.record(index), "the list shows the file's records");
    expected.removeAt(index);
    const SavedNames::Change change = names.remove(path, index);
    require(change.ok() && !change.gone, "Remove takes a record the file still holds");
    require(names.records() == expected.mid(0, SavedNames::kCapacity),
            "Remove takes out the one record");
    // The other complete records stay, those never listed too; a cut record at the end goes.
    file = joined(expected);
}

void clear(const QString &path, SavedNames &names, QByteArray &file)
{
    require(names.clear(path).ok(), "Clear All empties a plain file");
    require(names.count() == 0, "Clear All empties the list");
    file.clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    // A file of more than 999 names is reached by repeating a short one.
    const int copies = input.ConsumeIntegralInRange(1, 1100);
    const QByteArray unit = bytesOf(input.ConsumeRandomLengthString(256));
    QByteArray file = unit.repeated(
        qMax(1, int(qMin<qsizetype>(copies, 1100 * kRecord / qMax<qsizetype>(1, unit.size())))));
    const QString path = scratchPath(QStringLiteral("war2name.dat"));
    writeScratch(path, file);

    SavedNames names;
    require(names.load(path).ok(), "an existing war2name.dat loads");
    for (int step = 0; step < 12 && input.remaining_bytes() > 0; ++step) {
        switch (input.ConsumeIntegralInRange(0, 4)) {
        case 0:
        case 1:
            add(input, path, names, file);
            break;
        case 2:
        case 3:
            remove(input, path, names, file);
            break;
        default:
            clear(path, names, file);
            break;
        }
        checkAgree(path, names, file);
    }
    return 0;
}
