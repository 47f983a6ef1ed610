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

// The file as the list and the file agree it should be: the listed records first.
void checkAgree(const QString &path, const SavedNames &names, const QByteArray &file)
{
    require(readScratch(path) == file, "the file holds what the step should leave");
    require(file.startsWith(joined(names.records())), "the file starts with the listed records");
    SavedNames reloaded;
    int unlisted = 0;
    require(reloaded.load(path, &unlisted).ok(), "the written file loads");
    // It may list more: names the list never showed, or old bytes past the written records.
    require(reloaded.records().mid(0, names.count()) == names.records(),
            "a fresh load lists what the list shows first");
}

void add(FuzzedDataProvider &input, const QString &path, SavedNames &names, QByteArray &file)
{
    const QByteArray display = bytesOf(input.ConsumeRandomLengthString(14));
    const QByteArray code = bytesOf(input.ConsumeRandomLengthString(14));
    const int count = input.ConsumeIntegralInRange(0, 11);
    const QList<QByteArray> before = names.records();
    bool full = false;
    require(names.add(path, display, code, count, &full).ok(), "Add writes a plain file");
    require(full == (before.size() >= SavedNames::kCapacity), "only a list of 999 is full");
    if (full) {
        require(names.records() == before, "a full list takes no name");
        return;
    }
    const QByteArray record = SavedNames::makeRecord(display, code, count);
    require(record.size() == kRecord, "a record is 24 bytes");
    require(names.records() == before + QList<QByteArray>{record}, "Add appends the one record");
    // Whatever followed the listed records stays: whole names that were never listed come after
    // the new one, the rest of the old bytes past what was written stays where it was.
    const qsizetype listed = joined(before).size();
    const QByteArray written = joined(names.records());
    const bool unlistedNames = file.size() - listed >= kRecord;
    file = written + file.mid(unlistedNames ? listed : written.size());
}

void remove(FuzzedDataProvider &input, const QString &path, SavedNames &names, QByteArray &file)
{
    if (names.count() == 0)
        return;
    const int index = input.ConsumeIntegralInRange(0, names.count() - 1);
    QList<QByteArray> expected = names.records();
    const qsizetype listed = joined(expected).size();
    expected.removeAt(index);
    require(names.remove(path, index).ok(), "Remove writes a plain file");
    require(names.records() == expected, "Remove takes out the one record");
    // Names past the listed ones were never shown, so they stay; a cut record past them goes.
    QByteArray unlisted = file.mid(listed);
    unlisted.truncate(unlisted.size() - unlisted.size() % kRecord);
    file = joined(expected) + unlisted;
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
