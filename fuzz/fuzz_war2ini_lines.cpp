// war2.ini as the game or another program left it, read into the 35-line table that Save, Back-Up
// and Restore write out again, and saved with a new name line.
#include "fuzz/fuzzsupport.h"
#include "gamecfg/gamefiles.h"
#include "gamecfg/gamefolder.h"
#include "gamecfg/linetable.h"

#include <QDir>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>

namespace
{

// The line end of the file: CR LF where it has one, else LF where it has one, else CR.
QByteArray lineEndOf(const QByteArray &bytes)
{
    if (bytes.contains("\r\n"))
        return "\r\n";
    return bytes.contains('\n') ? "\n" : "\r";
}

// Lines in the file: each line end closes one, and bytes after the last make one more.
int linesIn(const QByteArray &bytes)
{
    const QByteArray end = lineEndOf(bytes);
    const int ends = int(bytes.count(end));
    return ends + (!bytes.isEmpty() && !bytes.endsWith(end) ? 1 : 0);
}

// The file's lines from 36 on, after the line end that closes line 35.
QByteArray pastLine35(const QByteArray &bytes)
{
    const QByteArray end = lineEndOf(bytes);
    qsizetype at = 0;
    for (int k = 0; k < LineTable::kLines && at >= 0; ++k) {
        at = bytes.indexOf(end, at);
        if (at >= 0)
            at += end.size();
    }
    return at < 0 ? QByteArray() : bytes.mid(at);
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
    const QByteArray end = lineEndOf(bytes);
    const int lines = linesIn(bytes);
    const int kept = qMin(lines, int(LineTable::kLines));

    // The slots, each followed by the file's line end, are the file's first bytes.
    QByteArray rebuilt;
    for (int k = 1; k <= kept; ++k) {
        const QByteArray slot = table.slot(k);
        require(!slot.contains(end), "a slot holds no line end of its file");
        rebuilt += slot + end;
    }
    require(rebuilt.startsWith(bytes) || bytes.startsWith(rebuilt),
            "the slots are the file's lines in order, byte for byte");
    require(lines > kept || rebuilt.size() - bytes.size() <= end.size(),
            "a file of up to 35 lines is kept whole");

    // Past line 35 only lines with something in them count; empty ones are no loss.
    const QByteArray rest = pastLine35(bytes);
    const bool restHolds =
        !rest.isEmpty() && QByteArray(rest).replace(end, QByteArray()).size() > 0;
    require((linesBeyond > 0) == restHolds, "content past line 35 is told, empty lines are not");
    require(linesBeyond <= lines - kept, "no more lines are told than the file has past 35");
    for (int k = kept + 1; k <= LineTable::kLines; ++k)
        require(table.slot(k) == earlierTable().slot(k), "slots past the file keep what they held");
}

// Save changes line 22 of the file as it is on disk, and nothing else of its first 35 lines.
void checkSave(const QByteArray &bytes, const LineTable &read)
{
    const QString ini = scratchPath(QStringLiteral("game/war2.ini"));
    static const bool folderMade = QDir().mkpath(QFileInfo(ini).absolutePath());
    require(folderMade, "the game folder can be made");
    writeScratch(ini, bytes);
    const QByteArray code("\x03Fuzz\x80");
    LineTable table;
    const FileResult failure =
        GameFiles(GameFolder(QFileInfo(ini).absolutePath()), table).save(code);
    require(!failure, "a readable war2.ini can be saved");

    QByteArray saved;
    require(readBytes(ini, saved).ok(), "the saved file reads");
    require(saved.endsWith("\r\n") && saved.count("\r\n") == LineTable::kLines,
            "a saved war2.ini has exactly 35 lines, each ended by CR LF");
    const int kept = qMin(linesIn(bytes), int(LineTable::kLines));
    qsizetype at = 0;
    for (int k = 1; k <= LineTable::kLines; ++k) {
        const qsizetype end = saved.indexOf("\r\n", at);
        const QByteArray line = saved.mid(at, end - at);
        at = end + 2;
        if (k == LineTable::kNameLine)
            require(line == "name=" + code, "line 22 is the name line");
        else if (k <= kept)
            require(line == read.slot(k), "every other line of the file survives byte for byte");
        else
            require(line.isEmpty(), "lines past the end of the file are empty");
    }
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
    checkSave(bytes, table);
    return 0;
}
