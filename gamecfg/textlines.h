#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// Lines of the program's text files (war2.ini, its backup, the path file), as bytes.
//
// A file is split at the line ends it has: one that holds a CR LF anywhere is split at CR LF
// only, and a lone CR or LF inside a line is part of that line; one without CR LF is split at
// LF, and one with neither at CR. Bytes after the last line end make one more line. The program
// writes every line followed by CR LF.
class LineReader
{
public:
    explicit LineReader(QByteArrayView bytes);

    // The next line without its end, as a view into the bytes; false after the last.
    bool next(QByteArrayView *line);

private:
    QByteArrayView m_bytes;
    QByteArrayView m_end;
    qsizetype m_at = 0;
};

// At most most lines, from the first.
QList<QByteArray> splitLines(QByteArrayView bytes, qsizetype most = -1);

// The line and CR LF, after what is there.
void appendLine(QByteArray &bytes, QByteArrayView line);
QByteArray joinLines(const QList<QByteArray> &lines);
