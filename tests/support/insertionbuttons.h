#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// Every insertion button of the main window as the user meets it: its control, the caption it
// bears, the game code it adds and the character the name box shows for it (a code page 1252
// byte). Typed in on its own, apart from the program's tables, so that a changed code or caption
// in the program shows as a difference here.
struct InsertionButton {
    const char *control;
    const char16_t *caption;
    int code;
    int display;
};

inline constexpr std::array<InsertionButton, 50> kButtonsAsShown = {{
    // Colour buttons.
    {"cmdYellow", u"&Yellow", 0x02, 0xBC},
    {"cmdRed", u"&Red", 0x03, 0xAE},
    {"cmdWhite", u"&White", 0x04, 0xBB},
    {"cmdGray", u"&Gray", 0x05, 0xBD},
    {"cmdBlack", u"&Black", 0x06, 0xBE},
    {"cmdClear", u"&Clear", 0x0C, 0xA9},
    // Glyph keys: the caption is the character shown.
    {"Command9", u"\u00C7", 0x80, 0xC7},
    {"Command10", u"\u00FC", 0x81, 0xFC},
    {"Command11", u"\u00E9", 0x82, 0xE9},
    {"Command12", u"\u00E2", 0x83, 0xE2},
    {"Command13", u"\u00E4", 0x84, 0xE4},
    {"Command14", u"\u00E0", 0x85, 0xE0},
    {"Command1", u"\u00E5", 0x86, 0xE5},
    {"Command2", u"\u00E7", 0x87, 0xE7},
    {"Command3", u"\u00EA", 0x88, 0xEA},
    {"Command4", u"\u00EB", 0x89, 0xEB},
    {"Command5", u"\u00E8", 0x8A, 0xE8},
    {"Command6", u"\u00EF", 0x8B, 0xEF},
    {"Command7", u"\u00EE", 0x8C, 0xEE},
    {"Command15", u"\u00EC", 0x8D, 0xEC},
    {"Command16", u"\u00C4", 0x8E, 0xC4},
    {"Command17", u"\u00C5", 0x8F, 0xC5},
    {"Command18", u"\u00C9", 0x90, 0xC9},
    {"Command19", u"\u00E6", 0x91, 0xE6},
    {"Command20", u"\u00C6", 0x92, 0xC6},
    {"Command21", u"\u00F4", 0x93, 0xF4},
    {"Command22", u"\u00F6", 0x94, 0xF6},
    {"Command23", u"\u00F2", 0x95, 0xF2},
    {"Command24", u"\u00FB", 0x96, 0xFB},
    {"Command25", u"\u00F9", 0x97, 0xF9},
    {"Command26", u"\u00FF", 0x98, 0xFF},
    {"Command27", u"\u00D6", 0x99, 0xD6},
    {"Command28", u"\u00DC", 0x9A, 0xDC},
    {"Command29", u"\u00A2", 0x9B, 0xA2},
    {"Command30", u"\u00A3", 0x9C, 0xA3},
    {"Command31", u"\u00A5", 0x9D, 0xA5},
    {"Command8", u"\u0192", 0x9F, 0x83}, // the byte 0x83 shows as the letter f with a hook
    {"Command33", u"\u00ED", 0xA1, 0xED},
    {"Command34", u"\u00F3", 0xA2, 0xF3},
    {"Command35", u"\u00FA", 0xA3, 0xFA},
    {"Command36", u"\u00F1", 0xA4, 0xF1},
    {"Command37", u"\u00D1", 0xA5, 0xD1},
    {"Command38", u"\u00AA", 0xA6, 0xAA},
    {"Command39", u"\u00BA", 0xA7, 0xBA},
    {"Command41", u"\u00BF", 0xA8, 0xBF},
    {"Command40", u"\u00DF", 0xE1, 0xDF},
    // Picture keys: no caption, a picture instead.
    {"SSCommand2", u"", 0xB0, 0xB0},
    {"SSCommand4", u"", 0xB1, 0xB1},
    {"SSCommand3", u"", 0xB2, 0xB2},
    {"SSCommand1", u"", 0xB3, 0xB3},
}};

// The button that shows this character, if any.
inline const InsertionButton *buttonShowing(int display)
{
    for (const InsertionButton &b : kButtonsAsShown) {
        if (b.display == display)
            return &b;
    }
    return nullptr;
}

// The button that adds this code, if any.
inline const InsertionButton *buttonAdding(int code)
{
    for (const InsertionButton &b : kButtonsAsShown) {
        if (b.code == code)
            return &b;
    }
    return nullptr;
}

// Each byte of a text through the buttons' table: a byte `find` gives a button for becomes that
// button's `to`, any other stays as it is.
inline QByteArray throughButtons(const QByteArray &text, const InsertionButton *(*find)(int),
                                 int InsertionButton::*to)
{
    QByteArray out;
    for (char c : text) {
        const InsertionButton *button = find(static_cast<unsigned char>(c));
        out.append(button ? char(button->*to) : c);
    }
    return out;
}

// The code text of a display text composed as a user would: each character that a button shows
// is that button's code, any other is typed and stands for itself.
inline QByteArray composedCode(const QByteArray &display)
{
    return throughButtons(display, buttonShowing, &InsertionButton::code);
}

// The display text that shows a code text: each code a button adds as that button's character,
// any other byte as itself.
inline QByteArray shownCode(const QByteArray &code)
{
    return throughButtons(code, buttonAdding, &InsertionButton::display);
}
