#pragma once

#include "gamecfg/war2ini.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>

// The program's copy of the first 35 lines of war2.ini as last read: slot k holds line k
// without its end (slot 0 is never used), empty where the file has no such line. It is what the
// current-name label shows; every command reads the file itself.
class LineTable
{
public:
    static constexpr int kLines = War2Ini::kLayoutLines;
    static constexpr int kNameLine = War2Ini::kNameLine;

    LineTable() = default;
    // The first 35 lines of a file's bytes; the rest is not looked at.
    explicit LineTable(QByteArrayView bytes);

    // Empty for a slot the file does not reach, and for k outside 1..35.
    QByteArray slot(int k) const;

    // What the current-name label shows: "Current " and line 22 as it is.
    QByteArray currentNameCaption() const;

    bool operator==(const LineTable &other) const = default;

private:
    std::array<QByteArray, kLines + 1> m_slots;
};
