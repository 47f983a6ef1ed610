// war2name.dat under a random run of Add, Remove and Clear All on the file, as the list runs
// them, from whatever a file may hold and with another program rewriting it between the steps:
// after each step the file holds what the step should leave, the list is the file's first
// records, and what the step says it did to the list is exactly what it did.
#include "fuzz/fuzzsupport.h"
#include "lists/savednames.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace
{

constexpr int kRecord = SavedNames::kRecordLength;
using Kind = SavedNames::Change::Kind;

QByteArray fileFrom(FuzzedDataProvider &input)
{
    // A file of more than 999 names is reached by repeating a short one.
    const int copies = input.ConsumeIntegralInRange(1, 1100);
    const QByteArray unit = bytesOf(input.ConsumeRandomLengthString(256));
    return unit.repeated(
        qMax(1, int(qMin<qsizetype>(copies, 1100 * kRecord / qMax<qsizetype>(1, unit.size())))));
}

// The list a view shows, moved on by what the step said it did.
QList<QByteArray> followed(QList<QByteArray> shown, const SavedNames::Change &change,
                           const SavedNames &now)
{
    switch (change.kind) {
    case Kind::None:
        break;
    case Kind::Inserted:
        shown.insert(change.row, now.record(change.row));
        break;
    case Kind::Removed:
        shown.removeAt(change.row);
        if (now.count() > shown.size())
            shown.append(now.record(now.count() - 1));
        break;
    case Kind::Reset:
        shown = referenceRecords(now.listed());
        break;
    }
    return shown;
}

void checkStep(const QString &path, const SavedNames &before, const SavedNames &after,
               const SavedNames::Change &change, const QByteArray &file)
{
    require(!change.failure, "the step goes through on a plain file");
    require(readScratch(path) == file, "the file holds what the step should leave");
    require(after == SavedNames(file), "the list is the file's first records");
    require(followed(referenceRecords(before.listed()), change, after) ==
                referenceRecords(after.listed()),
            "what the step says it did to the list is what it did");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    QByteArray file = fileFrom(input);
    const QString path = scratchPath(QStringLiteral("war2name.dat"));
    writeScratch(path, file);

    SavedNames names;
    require(names.load(path).ok(), "an existing war2name.dat loads");
    for (int step = 0; step < 12 && input.remaining_bytes() > 0; ++step) {
        const SavedNames before = names;
        SavedNames::Change change;
        switch (input.ConsumeIntegralInRange(0, 5)) {
        case 0:
        case 1: {
            const QByteArray display = bytesOf(input.ConsumeRandomLengthString(14));
            const int count = input.ConsumeIntegralInRange(0, 11);
            change = names.add(path, display, display, count);
            const std::optional<QByteArray> added =
                SavedNames::withAdded(file, SavedNames::makeRecord(display, display, count));
            require(change.full == !added, "only a file of 999 names is full");
            if (added)
                file = *added;
            break;
        }
        case 2:
        case 3: {
            if (names.count() == 0)
                continue;
            const int index = input.ConsumeIntegralInRange(0, names.count() - 1);
            const std::optional<QByteArray> removed =
                SavedNames::withRemoved(file, index, names.record(index));
            change = names.remove(path, index);
            require(change.gone == !removed, "a record no longer where it was shown stays");
            if (removed)
                file = *removed;
            break;
        }
        case 4:
            change = names.clear(path);
            file.clear();
            break;
        default:
            // Another copy of the program, or an editor, writes the file meanwhile.
            file = fileFrom(input);
            writeScratch(path, file);
            continue;
        }
        checkStep(path, before, names, change, file);
    }
    return 0;
}
