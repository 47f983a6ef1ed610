// war2name.dat as this program, another one or a damaged disk left it: loaded into the list,
// each record chosen as the name being edited, and a name removed again.
#include "fuzz/fuzzsupport.h"
#include "lists/savednames.h"
#include "name/namestate.h"

#include <QList>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace
{

constexpr int kRecord = SavedNames::kRecordLength;

QList<QByteArray> completeRecords(const QByteArray &bytes)
{
    QList<QByteArray> records;
    for (qsizetype at = 0; at + kRecord <= bytes.size(); at += kRecord)
        records.append(bytes.mid(at, kRecord));
    return records;
}

// Files of more than 999 names come from elsewhere; the input says how often its bytes repeat, so
// such files are reached without inputs of 24 kB.
QByteArray fileFrom(FuzzedDataProvider &input)
{
    constexpr qsizetype kLargest = 1100 * kRecord;
    int copies = input.ConsumeIntegralInRange(1, 1100);
    const std::string unit = input.ConsumeRemainingBytesAsString();
    const QByteArray once(unit.data(), qsizetype(unit.size()));
    copies = int(
        qMin<qsizetype>(copies, qMax<qsizetype>(1, kLargest / qMax<qsizetype>(1, once.size()))));
    return once.repeated(copies);
}

void checkLoaded(const QList<QByteArray> &inFile, const SavedNames &names, int unlisted)
{
    const int listed = qMin(int(inFile.size()), SavedNames::kCapacity);
    require(names.count() == listed, "the list holds the file's first 999 complete records");
    require(unlisted == inFile.size() - listed, "records past the 999th are counted");
    for (int i = 0; i < listed; ++i)
        require(names.record(i) == inFile[i], "a listed record is the file's record");
}

// What Select makes of a record, as the name being edited.
void checkSelected(const QByteArray &record)
{
    const SavedNames::Name name = SavedNames::nameOf(record);
    require(name.display.size() <= SavedNames::kDisplayLength, "the display text fits its field");
    require(name.count == name.display.size(), "the count is the display's length");
    QByteArray codeAsStored = SavedNames::codeField(record).left(name.count);
    require(!name.code.contains('\r') && !name.code.contains('\n'),
            "the code text holds no line end that would split war2.ini's name line");
    require(codeAsStored.replace('\r', QByteArray()).replace('\n', QByteArray()) == name.code,
            "the code text is its field's bytes, line ends left out");
    require(SavedNames::displayField(record).startsWith(name.display),
            "the display text comes from its field");

    NameState state;
    require(!state.setWhole(name.display, name.count, name.code), "a saved name fits the name box");
}

// Remove loses the one record and nothing else, not even the records the list does not show.
void checkRemove(const QString &path, const QList<QByteArray> &inFile, SavedNames &names, int index)
{
    const SavedNames::Change change = names.remove(path, index);
    require(change.ok() && !change.gone, "a listed name can be removed");
    QList<QByteArray> expected = inFile;
    expected.removeAt(index);
    QByteArray written;
    require(readBytes(path, written).ok(), "the written file reads");
    require(written.size() % kRecord == 0, "a remove writes whole records");
    require(completeRecords(written) == expected, "a remove keeps every other record in order");
    require(names.records() == expected.mid(0, SavedNames::kCapacity),
            "the list is the file's first 999 records after a remove");

    // Another copy puts a name in front meanwhile: the entry shown first is no longer first in
    // the file, so removing it removes nothing, and the list shows the file again.
    if (names.count() == 0)
        return;
    QByteArray front = names.record(0);
    front[0] = char(front[0] ^ 1);
    writeScratch(path, front + written);
    const SavedNames::Change stale = names.remove(path, 0);
    require(stale.ok() && stale.gone, "a record no longer where it was shown is not removed");
    QByteArray after;
    require(readBytes(path, after).ok(), "the file reads after a remove that found nothing");
    require(after == front + written, "a remove that found nothing writes nothing");
    require(names.records() == completeRecords(after).mid(0, SavedNames::kCapacity),
            "the list shows the file as it is");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int removeAt = input.ConsumeIntegralInRange(0, 1100);
    const QByteArray bytes = fileFrom(input);
    const QString path = scratchPath(QStringLiteral("war2name.dat"));
    writeScratch(path, bytes);

    SavedNames names;
    int unlisted = -1;
    require(names.load(path, &unlisted).ok(), "an existing war2name.dat loads");
    const QList<QByteArray> inFile = completeRecords(bytes);
    checkLoaded(inFile, names, unlisted);
    for (const QByteArray &record : names.records())
        checkSelected(record);
    if (names.count() > 0)
        checkRemove(path, inFile, names, removeAt % names.count());
    return 0;
}
