// war2name.dat under a random run of Add, Remove and Clear All, in memory, from whatever a file may
// hold: each step changes only what it was asked to, and the list is the file's first records.
#include "fuzz/fuzzsupport.h"
#include "lists/savednames.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace
{

constexpr int kRecord = SavedNames::kRecordLength;

void add(FuzzedDataProvider &input, QByteArray &file)
{
    const QByteArray display = bytesOf(input.ConsumeRandomLengthString(14));
    const QByteArray code = bytesOf(input.ConsumeRandomLengthString(14));
    const int count = input.ConsumeIntegralInRange(0, 11);
    const QByteArray record = SavedNames::makeRecord(display, code, count);
    require(record.size() == kRecord, "a record is 24 bytes");
    require(SavedNames::nameOf(record).count == count, "the record gives back the count");

    const QList<QByteArray> inFile = referenceRecords(file);
    const std::optional<QByteArray> added = SavedNames::withAdded(file, record);
    require(added.has_value() == (inFile.size() < SavedNames::kCapacity),
            "only a file of 999 names or more is full");
    if (!added)
        return;
    // The new record goes over whatever incomplete record followed the names.
    require(*added == joined(inFile) + record, "Add puts the one record after the file's names");
    file = *added;
}

void remove(FuzzedDataProvider &input, QByteArray &file)
{
    const QList<QByteArray> inFile = referenceRecords(file);
    if (inFile.isEmpty())
        return;
    const int index = input.ConsumeIntegralInRange(0, int(inFile.size()) - 1);
    const std::optional<QByteArray> removed = SavedNames::withRemoved(file, index, inFile[index]);
    require(removed.has_value(), "a record where it was shown is removed");
    QList<QByteArray> expected = inFile;
    expected.removeAt(index);
    // The other complete records stay, those never listed too; a cut record at the end goes.
    require(*removed == joined(expected), "Remove takes out the one record");
    file = *removed;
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

    for (int step = 0; step < 12 && input.remaining_bytes() > 0; ++step) {
        switch (input.ConsumeIntegralInRange(0, 4)) {
        case 0:
        case 1:
            add(input, file);
            break;
        case 2:
        case 3:
            remove(input, file);
            break;
        default:
            file.clear();
            break;
        }
        const SavedNames names(file);
        require(names.listed() == joined(referenceRecords(file).mid(0, SavedNames::kCapacity)),
                "the list is the file's first records");
    }
    return 0;
}
