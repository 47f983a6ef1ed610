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

    // Empty for a slot no read has reached, and for k outside 1..35.
    QByteArray slot(int k) const;

    // Fills slots 1, 2, ... with the file's lines; slots past its last line keep what they held.
    // Only 35 lines fit: *linesBeyond gets how many more the file had. On failure the table is
    // left as it was.
    FileError load(const QString &path, int *linesBeyond = nullptr);

    // The 35 lines as Save writes them: the table around "name=" + code at line 22.
    QList<QByteArray> linesWithName(const QByteArray &code) const;
    // The 35 lines as Back-Up and Restore write them.
    QList<QByteArray> lines35() const;
    // What the current-name label shows: "Current " and line 22 as it is.
    QByteArray currentNameCaption() const;

private:
    std::array<QByteArray, kLines + 1> m_slots;
};
