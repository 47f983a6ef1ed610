// Back-Up and Restore of any war2.ini and war2ini.clr, in memory: Back-Up writes every line of
// war2.ini in the 35-line layout; Restore writes the backup's lines over those of war2.ini, whose
// lines past the backup's last stay; restoring a backup just made gives that backup.
#include "fuzz/fuzzsupport.h"
#include "gamecfg/war2ini.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace
{

QList<QByteArray> linesWritten(const QByteArray &bytes)
{
    QList<QByteArray> pieces = crlfPieces(bytes);
    require(!pieces.isEmpty() && pieces.last().isEmpty(), "every line is ended by CR LF");
    pieces.removeLast();
    return pieces;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const QByteArray backup = bytesOf(input.ConsumeRandomLengthString(2000));
    const QByteArray ini = bytesOf(input.ConsumeRemainingBytesAsString());
    const QList<QByteArray> iniLines = referenceLines(ini);
    const QList<QByteArray> backupLines = referenceLines(backup);

    const QByteArray backedUp = War2Ini::backupOf(ini);
    const QList<QByteArray> copied = linesWritten(backedUp);
    require(copied.size() == qMax<qsizetype>(iniLines.size(), War2Ini::kLayoutLines),
            "Back-Up writes every line, and at least 35");
    for (qsizetype k = 0; k < copied.size(); ++k)
        require(copied[k] == iniLines.value(k), "each line of the backup is war2.ini's");
    require(War2Ini::backupOf(backedUp) == backedUp, "a backup of a backup is the same");

    const QList<QByteArray> restored = linesWritten(War2Ini::restored(ini, backup));
    require(restored.size() ==
                std::max({iniLines.size(), backupLines.size(), qsizetype(War2Ini::kLayoutLines)}),
            "Restore writes every line of both, and at least 35");
    for (qsizetype k = 0; k < restored.size(); ++k)
        require(restored[k] == (k < backupLines.size() ? backupLines[k] : iniLines.value(k)),
                "the backup's lines over war2.ini's");
    if (referenceLines(backup).size() <= copied.size())
        require(War2Ini::restored(backup, backedUp) == backedUp,
                "restoring a fresh backup over a file of no more lines gives it back");
    return 0;
}
