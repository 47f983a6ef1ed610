// war2name.dat as this program, another one or a damaged disk left it, in memory: listed, each
// record chosen as the name being edited, and a name removed again.
#include "fuzz/fuzzsupport.h"
#include "lists/savednames.h"
#include "name/namestate.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace
{

constexpr int kRecord = SavedNames::kRecordLength;

// Files of more than 999 names come from elsewhere; the input says how often its bytes repeat, so
// such files are reached without inputs of 24 kB.
QByteArray fileFrom(FuzzedDataProvider &input)
{
    constexpr qsizetype kLargest = 1100 * kRecord;
    int copies = input.ConsumeIntegralInRange(1, 1100);
    const QByteArray once = bytesOf(input.ConsumeRemainingBytesAsString());
    copies = int(
        qMin<qsizetype>(copies, qMax<qsizetype>(1, kLargest / qMax<qsizetype>(1, once.size()))));
    return once.repeated(copies);
}

void checkListed(const QList<QByteArray> &inFile, const SavedNames &names)
{
    const int listed = qMin(int(inFile.size()), SavedNames::kCapacity);
    require(names.count() == listed, "the list holds the file's first 999 complete records");
    require(names.unlisted() == inFile.size() - listed, "records past the 999th are counted");
    require(names.listed() == joined(inFile.mid(0, listed)), "the list is the file's records");
    for (int i = 0; i < listed; ++i)
        require(names.record(i) == inFile[i], "a listed record is the file's record");
    require(names.record(listed).isEmpty() && names.record(-1).isEmpty(),
            "there is no record outside the list");
}

// What choosing a record makes of it, as the name being edited.
void checkChosen(const QByteArray &record)
{
    const SavedNames::Name name = SavedNames::nameOf(record);
    require(name.display.size() <= SavedNames::kDisplayLength, "the display text fits its field");
    require(name.count == name.display.size(), "the count is the display's length");
    require(record.mid(SavedNames::kDisplayLength, SavedNames::kCodeLength).left(name.count) ==
                name.code,
            "the code text is its field's bytes");
    require(record.startsWith(name.display), "the display text comes from its field");
    require(SavedNames::displayField(record) == record.left(SavedNames::kDisplayLength),
            "the list shows the whole display field");

    NameState state;
    require(!state.setWhole(name.display, name.code), "a saved name fits the name box");
    require(!holdsLineBreak(state.code()),
            "the name holds no line end that would split war2.ini's name line");
    require(state.code() == withoutLineBreaks(name.code),
            "the name is the record's, line ends left out");
}

// Remove loses the one record and nothing else, not even the records the list does not show;
// a record no longer where it was shown is not removed.
void checkRemove(const QByteArray &file, const QList<QByteArray> &inFile, int index)
{
    const std::optional<QByteArray> removed =
        SavedNames::withRemoved(file, index, inFile.at(index));
    require(removed.has_value(), "a record where it was shown is removed");
    QList<QByteArray> expected = inFile;
    expected.removeAt(index);
    require(*removed == joined(expected), "a remove keeps every other complete record in order");

    QByteArray other = inFile.at(index);
    other[0] = char(other[0] ^ 1);
    require(!SavedNames::withRemoved(file, index, other), "another record there is not removed");
    require(!SavedNames::withRemoved(file, int(inFile.size()), inFile.at(index)),
            "nothing is removed past the file's records");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int removeAt = input.ConsumeIntegralInRange(0, 1100);
    const int chosen = input.ConsumeIntegralInRange(0, 1100);
    const QByteArray file = fileFrom(input);
    const QList<QByteArray> inFile = referenceRecords(file);

    const SavedNames names(file);
    checkListed(inFile, names);
    // The first records, the last and one the input picks: choosing all 999 of a long file would
    // make every run a thousand times slower.
    for (int i : {0, 1, 2, names.count() - 1, chosen % qMax(1, names.count())}) {
        if (i >= 0 && i < names.count())
            checkChosen(names.record(i));
    }
    if (!inFile.isEmpty())
        checkRemove(file, inFile, removeAt % int(inFile.size()));
    return 0;
}
