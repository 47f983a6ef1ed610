#pragma once

#include <QColor>

#include <array>
#include <optional>

// The game's codes that the insertion buttons put into a name, with the character each one shows
// as in the name box (a code page 1252 byte).
enum class CodeKind { Colour, Glyph, Picture };

struct InsertionCode {
    CodeKind kind;
    unsigned char code;    // the byte the game reads
    unsigned char display; // the byte the name box shows
};

inline constexpr int kInsertionButtons = 50;
const std::array<InsertionCode, kInsertionButtons> &insertionCodes();
// The entry of a code a button inserts; none for any other byte.
const InsertionCode *insertionCode(unsigned char code);

// Colour codes: each colours the text after it; the clear code hides it.
struct ColourCode {
    unsigned char code;
    unsigned char display;
    QColor colour;
    bool clear;
};

inline constexpr unsigned char kYellowCode = 2;
inline constexpr unsigned char kClearCode = 12;
inline const QColor kGameYellow(255, 255, 0);
inline const QColor kDarkRedGround(128, 0, 0);

const std::array<ColourCode, 6> &colourCodes();
// The colour code that is this byte of a code text, if it is one.
const ColourCode *colourForCode(unsigned char code);

// What the name box shows for a game code. Codes of no button (plain characters) show as the
// same byte.
unsigned char displayForCode(unsigned char code);

// The game allows this many characters in a name, colour codes included.
inline constexpr int kMaxNameLength = 11;
