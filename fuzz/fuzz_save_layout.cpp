// Save on any war2.ini with any name, in memory: every line of the file kept, past the 35th too,
// each ended by CR LF, at least 35 lines, line 22 the name line; a second Save with another name
// changes line 22 and nothing else, and is what one Save with that name makes of the file.
#include "fuzz/fuzzsupport.h"
#include "gamecfg/war2ini.h"
#include "name/namestate.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace
{

// Any bytes a name can hold: every byte but the line ends, which the name state keeps out.
QByteArray codeFrom(FuzzedDataProvider &input)
{
    return withoutLineBreaks(bytesOf(input.ConsumeRandomLengthString(12)));
}

void checkSaved(const QByteArray &saved, const QList<QByteArray> &lines, const QByteArray &code)
{
    const QList<QByteArray> pieces = crlfPieces(saved);
    const qsizetype count = qMax<qsizetype>(lines.size(), War2Ini::kLayoutLines);
    require(pieces.size() == count + 1 && pieces.last().isEmpty(),
            "Save writes every line and at least 35, each ended by CR LF");
    for (qsizetype k = 1; k <= count; ++k) {
        if (k == War2Ini::kNameLine)
            require(pieces[k - 1] == "name=" + code, "line 22 is the name line, on one line");
        else
            require(pieces[k - 1] == lines.value(k - 1), "every other line is the file's");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const QByteArray first = codeFrom(input);
    const QByteArray second = codeFrom(input);
    const QByteArray ini = bytesOf(input.ConsumeRemainingBytesAsString());
    const QList<QByteArray> lines = referenceLines(ini);

    const QByteArray once = War2Ini::withName(ini, first);
    checkSaved(once, lines, first);
    const QByteArray twice = War2Ini::withName(once, second);
    QList<QByteArray> expected = crlfPieces(once);
    expected.removeLast();
    checkSaved(twice, expected, second);
    require(twice == War2Ini::withName(ini, second), "a second Save is a Save of the file");
    return 0;
}
