#pragma once

#include "platform/files.h"

#include <QByteArray>
#include <QList>
#include <array>

// The program's copy of war2.ini: slot k holds line k without its terminator (slot 0 is never
// used). The file is not parsed; it is a fixed layout of 35 lines whose line 22 is the name line.
// Lines are bytes: the name line carries the game's colour and glyph codes.
class LineTable
{
public:
    static constexpr int kLines = 35;
    static constexpr int kNameLine = 22;

    // The lines of a file with the line ends it has: a file that holds a CR LF anywhere is split at
    // CR LF only, and a lone CR or LF inside a line is part of that line; a file without CR LF is
    // split at LF, and one with neither at CR. Bytes after the last line end make one more line.
    static QList<QByteArray> splitFileLines(const QByteArray &bytes);

    // Empty for a slot no read has reached, and for k outside 1..35.
    QByteArray slot(int k) const;

    // Fills slots 1, 2, ... with the lines of a file's bytes; slots past its last line keep what
    // they held. Only 35 lines fit. Returns how many lines past the 35th hold something, counting
    // to the last of them: empty lines at the end of a longer file are no loss.
    int fill(const QByteArray &bytes);
    // fill() from the file at path. On failure the table is left as it was.
    FileError load(const QString &path, int *linesBeyond = nullptr);

    // The 35 lines as Save writes them: the table around "name=" + code at line 22. A CR or LF in
    // code would end the line early and push the rest of the file down, so it is left out.
    QList<QByteArray> linesWithName(const QByteArray &code) const;
    // The 35 lines as Back-Up and Restore write them.
    QList<QByteArray> lines35() const;
    // The file those lines make: each followed by CR LF.
    static QByteArray fileBytes(const QList<QByteArray> &lines);
    // What the current-name label shows: "Current " and line 22 as it is.
    QByteArray currentNameCaption() const;

private:
    std::array<QByteArray, kLines + 1> m_slots;
};
