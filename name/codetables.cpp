#include "name/codetables.h"

namespace
{

using K = CodeKind;

constexpr std::array<InsertionCode, kInsertionButtons> kCodes = {{
    {K::Colour, 2, 0xBC},     {K::Colour, 3, 0xAE},     {K::Colour, 4, 0xBB},
    {K::Colour, 5, 0xBD},     {K::Colour, 6, 0xBE},     {K::Colour, 12, 0xA9},
    {K::Glyph, 0x80, 0xC7},   {K::Glyph, 0x81, 0xFC},   {K::Glyph, 0x82, 0xE9},
    {K::Glyph, 0x83, 0xE2},   {K::Glyph, 0x84, 0xE4},   {K::Glyph, 0x85, 0xE0},
    {K::Glyph, 0x86, 0xE5},   {K::Glyph, 0x87, 0xE7},   {K::Glyph, 0x88, 0xEA},
    {K::Glyph, 0x89, 0xEB},   {K::Glyph, 0x8A, 0xE8},   {K::Glyph, 0x8B, 0xEF},
    {K::Glyph, 0x8C, 0xEE},   {K::Glyph, 0x8D, 0xEC},   {K::Glyph, 0x8E, 0xC4},
    {K::Glyph, 0x8F, 0xC5},   {K::Glyph, 0x90, 0xC9},   {K::Glyph, 0x91, 0xE6},
    {K::Glyph, 0x92, 0xC6},   {K::Glyph, 0x93, 0xF4},   {K::Glyph, 0x94, 0xF6},
    {K::Glyph, 0x95, 0xF2},   {K::Glyph, 0x96, 0xFB},   {K::Glyph, 0x97, 0xF9},
    {K::Glyph, 0x98, 0xFF},   {K::Glyph, 0x99, 0xD6},   {K::Glyph, 0x9A, 0xDC},
    {K::Glyph, 0x9B, 0xA2},   {K::Glyph, 0x9C, 0xA3},   {K::Glyph, 0x9D, 0xA5},
    {K::Glyph, 0x9F, 0x83},   {K::Glyph, 0xA1, 0xED},   {K::Glyph, 0xA2, 0xF3},
    {K::Glyph, 0xA3, 0xFA},   {K::Glyph, 0xA4, 0xF1},   {K::Glyph, 0xA5, 0xD1},
    {K::Glyph, 0xA6, 0xAA},   {K::Glyph, 0xA7, 0xBA},   {K::Glyph, 0xA8, 0xBF},
    {K::Glyph, 0xE1, 0xDF},   {K::Picture, 0xB0, 0xB0}, {K::Picture, 0xB1, 0xB1},
    {K::Picture, 0xB2, 0xB2}, {K::Picture, 0xB3, 0xB3},
}};

} // namespace

const std::array<InsertionCode, kInsertionButtons> &insertionCodes()
{
    return kCodes;
}

const InsertionCode *insertionCode(unsigned char code)
{
    for (const InsertionCode &c : kCodes) {
        if (c.code == code)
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

const ColourCode *colourForCode(unsigned char code)
{
    for (const ColourCode &c : colourCodes()) {
        if (c.code == code)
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
