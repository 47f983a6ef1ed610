// war2.ini as the game or another program left it, in memory: split at its own line ends, the
// table its first 35 lines, and the lines the program writes reading back as the same lines.
#include "fuzz/fuzzsupport.h"
#include "gamecfg/linetable.h"
#include "gamecfg/textlines.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = bytesOf(data, size);
    const QList<QByteArray> lines = referenceLines(bytes);
    require(splitLines(bytes) == lines, "the file splits at its own line ends");
    require(splitLines(bytes, LineTable::kLines) == lines.mid(0, LineTable::kLines),
            "a split that stops early gives the first lines");

    const LineTable table(bytes);
    for (int k = 0; k <= LineTable::kLines + 1; ++k)
        require(table.slot(k) == (k >= 1 && k <= LineTable::kLines ? lines.value(k - 1) : ""),
                "slot k is line k of the file, empty past its end");
    require(table.currentNameCaption() == "Current " + lines.value(LineTable::kNameLine - 1),
            "the current name is line 22 as it is");

    const QByteArray written = joinLines(lines);
    require(crlfPieces(written) == lines + QList<QByteArray>{QByteArray()},
            "the program writes each line followed by CR LF");
    require(splitLines(written) == lines, "what the program writes reads back as the same lines");
    require(LineTable(written) == table, "and gives the same table");
    return 0;
}
