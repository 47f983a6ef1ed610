// Save on a random war2.ini with a random name: 35 lines each ended by CR LF, line 22 the name
// line, every other line as the table read it, the table untouched; a second Save with another
// name changes line 22 and nothing else.
#include "fuzz/fuzzsupport.h"
#include "gamecfg/gamefiles.h"

#include <QList>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace
{

// A code text as the name box makes it: at most 11 bytes, never a line end.
QByteArray codeFrom(FuzzedDataProvider &input)
{
    QByteArray code = bytesOf(input.ConsumeRandomLengthString(11));
    code.replace('\r', 'r').replace('\n', 'n');
    return code;
}

// The file cut at every CR LF; the last piece is what follows the last one.
QList<QByteArray> crlfPieces(const QByteArray &bytes)
{
    QList<QByteArray> pieces;
    qsizetype start = 0;
    for (qsizetype at = bytes.indexOf("\r\n"); at >= 0; at = bytes.indexOf("\r\n", start)) {
        pieces.append(bytes.mid(start, at - start));
        start = at + 2;
    }
    pieces.append(bytes.mid(start));
    return pieces;
}

QList<QByteArray> checkLayout(const QString &path, const LineTable &table, const QByteArray &code)
{
    const QList<QByteArray> pieces = crlfPieces(readScratch(path));
    require(pieces.size() == LineTable::kLines + 1 && pieces.last().isEmpty(),
            "Save writes 35 lines, each ended by CR LF");
    for (int k = 1; k <= LineTable::kLines; ++k) {
        if (k == LineTable::kNameLine)
            require(pieces[k - 1] == "name=" + code, "line 22 is the name line");
        else
            require(pieces[k - 1] == table.slot(k), "every other line is the table's");
    }
    return pieces;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const QByteArray first = codeFrom(input);
    const QByteArray second = codeFrom(input);
    const QString folder = freshScratchFolder(QStringLiteral("game"));
    const QString ini = folder + QStringLiteral("/war2.ini");
    writeScratch(ini, bytesOf(input.ConsumeRemainingBytesAsString()));

    LineTable table;
    GameFiles files{GameFolder(folder), table};
    require(files.loadAtStartUp().ok(), "an existing war2.ini loads");
    const LineTable read = table;

    require(!files.save(first), "Save writes a plain file");
    require(table.lines35() == read.lines35(), "Save leaves the table alone");
    const QList<QByteArray> once = checkLayout(ini, table, first);
    require(!files.save(second), "a second Save writes too");
    QList<QByteArray> twice = checkLayout(ini, table, second);
    twice[LineTable::kNameLine - 1] = "name=" + first;
    require(twice == once, "a second Save changes line 22 only");
    require(snapshotOf(folder).keys() == QStringList{QStringLiteral("war2.ini")},
            "Save leaves nothing else in the folder");
    return 0;
}
