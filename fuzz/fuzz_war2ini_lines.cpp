// war2.ini as the game or another program left it, read into the 35-line table that Save, Back-Up
// and Restore write out again.
#include "fuzz/fuzzsupport.h"
#include "gamecfg/linetable.h"

#include <cstddef>
#include <cstdint>

namespace
{

// Lines in the file: every CR LF, lone CR or lone LF ends one, and bytes after the last end make
// one more.
int linesIn(const QByteArray &bytes)
{
    int lines = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && bytes.mid(i + 1, 1) != "\n"))
            ++lines;
    }
    const bool openLast = !bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r');
    return lines + (openLast ? 1 : 0);
}

QByteArray withoutLineEnds(QByteArray bytes)
{
    return bytes.replace('\r', QByteArray()).replace('\n', QByteArray());
}

// A table that already holds lines from an earlier read, to see which slots a shorter file keeps.
const LineTable &earlierTable()
{
    static const LineTable table = [] {
        QByteArray full;
        for (int k = 1; k <= LineTable::kLines; ++k)
            full += "earlier line " + QByteArray::number(k) + "\r\n";
        const QString path = scratchPath(QStringLiteral("earlier.ini"));
        writeScratch(path, full);
        LineTable loaded;
        require(loaded.load(path).ok(), "the earlier table loads");
        return loaded;
    }();
    return table;
}

void checkLoaded(const QByteArray &bytes, const LineTable &table, int linesBeyond)
{
    const int lines = linesIn(bytes);
    const int kept = qMin(lines, int(LineTable::kLines));
    require(linesBeyond == lines - kept, "lines past the 35th are counted, the rest are kept");

    QByteArray joined;
    for (int k = 1; k <= kept; ++k) {
        const QByteArray slot = table.slot(k);
        require(!slot.contains('\r') && !slot.contains('\n'), "a slot holds no line end");
        joined += slot;
    }
    require(withoutLineEnds(bytes).startsWith(joined), "the slots are the file's lines in order");
    require(lines > kept || joined == withoutLineEnds(bytes), "a file of 35 lines is kept whole");
    for (int k = kept + 1; k <= LineTable::kLines; ++k)
        require(table.slot(k) == earlierTable().slot(k), "slots past the file keep what they held");
}

// What Back-Up writes and Restore reads back must be the same table.
void checkRoundTrip(const LineTable &table)
{
    const QString copy = scratchPath(QStringLiteral("war2ini.clr"));
    require(writeLines(copy, table.lines35()).ok(), "the table can be written");
    LineTable again;
    int linesBeyond = -1;
    require(again.load(copy, &linesBeyond).ok(), "the written table loads");
    require(linesBeyond == 0, "the written table has 35 lines");
    for (int k = 1; k <= LineTable::kLines; ++k)
        require(again.slot(k) == table.slot(k), "a written line reads back unchanged");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = bytesOf(data, size);
    const QString path = scratchPath(QStringLiteral("war2.ini"));
    writeScratch(path, bytes);

    LineTable table = earlierTable();
    int linesBeyond = -1;
    require(table.load(path, &linesBeyond).ok(), "an existing war2.ini loads");
    checkLoaded(bytes, table, linesBeyond);
    checkRoundTrip(table);
    return 0;
}
