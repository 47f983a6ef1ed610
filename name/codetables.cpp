#include "name/codetables.h"

#include <QString>

namespace
{

using K = CodeKind;

constexpr std::array<InsertionCode, kInsertionButtons> kCodes = {{
    {"cmdYellow", K::Colour, 2, 0xBC},      {"cmdRed", K::Colour, 3, 0xAE},
    {"cmdWhite", K::Colour, 4, 0xBB},       {"cmdGray", K::Colour, 5, 0xBD},
    {"cmdBlack", K::Colour, 6, 0xBE},       {"cmdClear", K::Colour, 12, 0xA9},
    {"Command9", K::Glyph, 0x80, 0xC7},     {"Command10", K::Glyph, 0x81, 0xFC},
    {"Command11", K::Glyph, 0x82, 0xE9},    {"Command12", K::Glyph, 0x83, 0xE2},
    {"Command13", K::Glyph, 0x84, 0xE4},    {"Command14", K::Glyph, 0x85, 0xE0},
    {"Command1", K::Glyph, 0x86, 0xE5},     {"Command2", K::Glyph, 0x87, 0xE7},
    {"Command3", K::Glyph, 0x88, 0xEA},     {"Command4", K::Glyph, 0x89, 0xEB},
    {"Command5", K::Glyph, 0x8A, 0xE8},     {"Command6", K::Glyph, 0x8B, 0xEF},
    {"Command7", K::Glyph, 0x8C, 0xEE},     {"Command15", K::Glyph, 0x8D, 0xEC},
    {"Command16", K::Glyph, 0x8E, 0xC4},    {"Command17", K::Glyph, 0x8F, 0xC5},
    {"Command18", K::Glyph, 0x90, 0xC9},    {"Command19", K::Glyph, 0x91, 0xE6},
    {"Command20", K::Glyph, 0x92, 0xC6},    {"Command21", K::Glyph, 0x93, 0xF4},
    {"Command22", K::Glyph, 0x94, 0xF6},    {"Command23", K::Glyph, 0x95, 0xF2},
    {"Command24", K::Glyph, 0x96, 0xFB},    {"Command25", K::Glyph, 0x97, 0xF9},
    {"Command26", K::Glyph, 0x98, 0xFF},    {"Command27", K::Glyph, 0x99, 0xD6},
    {"Command28", K::Glyph, 0x9A, 0xDC},    {"Command29", K::Glyph, 0x9B, 0xA2},
    {"Command30", K::Glyph, 0x9C, 0xA3},    {"Command31", K::Glyph, 0x9D, 0xA5},
    {"Command8", K::Glyph, 0x9F, 0x83},     {"Command33", K::Glyph, 0xA1, 0xED},
    {"Command34", K::Glyph, 0xA2, 0xF3},    {"Command35", K::Glyph, 0xA3, 0xFA},
    {"Command36", K::Glyph, 0xA4, 0xF1},    {"Command37", K::Glyph, 0xA5, 0xD1},
    {"Command38", K::Glyph, 0xA6, 0xAA},    {"Command39", K::Glyph, 0xA7, 0xBA},
    {"Command41", K::Glyph, 0xA8, 0xBF},    {"Command40", K::Glyph, 0xE1, 0xDF},
    {"SSCommand2", K::Picture, 0xB0, 0xB0}, {"SSCommand4", K::Picture, 0xB1, 0xB1},
    {"SSCommand3", K::Picture, 0xB2, 0xB2}, {"SSCommand1", K::Picture, 0xB3, 0xB3},
}};

} // namespace

const std::array<InsertionCode, kInsertionButtons> &insertionCodes()
{
    return kCodes;
}

const InsertionCode *insertionCodeFor(QStringView button)
{
    for (const InsertionCode &c : kCodes) {
        if (button == QLatin1String(c.button))
            return &c;
    }
    return nullptr;
}

const std::array<ColourCode, 6> &colourCodes()
{
    static const std::array<ColourCode, 6> colours = {{
        {2, 0xBC, QColor(255, 255, 0), false},
        {3, 0xAE, QColor(255, 0, 0), false},
        {4, 0xBB, QColor(255, 255, 255), false},
        {5, 0xBD, QColor(128, 128, 128), false},
        {6, 0xBE, QColor(0, 0, 0), false},
        {12, 0xA9, QColor(), true},
    }};
    return colours;
}

const ColourCode *colourForDisplay(unsigned char display)
{
    for (const ColourCode &c : colourCodes()) {
        if (c.display == display)
            return &c;
    }
    return nullptr;
}

unsigned char displayForCode(unsigned char code)
{
    for (const InsertionCode &c : kCodes) {
        if (c.code == code)
            return c.display;
    }
    return code;
}

unsigned char codeForDisplay(unsigned char display)
{
    for (const InsertionCode &c : kCodes) {
        if (c.display == display)
            return c.code;
    }
    return display;
}
