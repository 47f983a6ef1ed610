#include "app/insertionkeypad.h"

#include "assets/artwork.h"
#include "classic/button3d.h"
#include "classic/fonts.h"
#include "classic/twips.h"
#include "name/codepage.h"
#include "name/codetables.h"
#include "name/spokenname.h"

#include <QRegion>

namespace
{

// The keypad's corner in the window and its size, in twips: from the colour buttons' left edge
// and the glyph keys' top to the glyph keys' right edge and the picture keys' bottom.
constexpr int kLeft = 120;
constexpr int kTop = 1440;
constexpr int kWidth = 6135 - kLeft;
constexpr int kHeight = 4215 - kTop;

// A screen reader reads each key by the name in its table and then the description; a glyph
// key's name is "Insert" and its character.
struct ColourButton {
    const char *objectName;
    const char *caption;
    const char *accessibleName;
    int left;
    int top;
    QRgb captionColour;
    unsigned char code;
};

constexpr ColourButton kColourButtons[] = {
    {"cmdWhite", "&White", "Insert white", 120, 1920, qRgb(255, 255, 255), 4},
    {"cmdGray", "&Gray", "Insert gray", 1560, 1920, qRgb(128, 128, 128), 5},
    {"cmdYellow", "&Yellow", "Insert yellow", 120, 2280, qRgb(255, 255, 0), 2},
    {"cmdBlack", "&Black", "Insert black", 1560, 2280, qRgb(0, 0, 0), 6},
    {"cmdRed", "&Red", "Insert red", 120, 2640, qRgb(255, 0, 0), 3},
    {"cmdClear", "&Clear", "Insert clear", 1560, 2640, qRgb(0, 128, 128), 12},
};

// The glyph keys' grid; each key's caption is the character its code shows in the name box.
struct GlyphKey {
    const char *objectName;
    int left;
    int top;
    unsigned char code;
};

constexpr GlyphKey kGlyphKeys[] = {
    {"Command9", 3600, 1440, 0x80},  {"Command10", 3960, 1440, 0x81},
    {"Command11", 4320, 1440, 0x82}, {"Command12", 4680, 1440, 0x83},
    {"Command13", 5040, 1440, 0x84}, {"Command14", 5400, 1440, 0x85},
    {"Command1", 5760, 1440, 0x86},  {"Command2", 3600, 1800, 0x87},
    {"Command3", 3960, 1800, 0x88},  {"Command4", 4320, 1800, 0x89},
    {"Command5", 4680, 1800, 0x8A},  {"Command6", 5040, 1800, 0x8B},
    {"Command7", 5400, 1800, 0x8C},  {"Command15", 5760, 1800, 0x8D},
    {"Command16", 3600, 2160, 0x8E}, {"Command17", 3960, 2160, 0x8F},
    {"Command18", 4320, 2160, 0x90}, {"Command21", 4680, 2160, 0x93},
    {"Command22", 5040, 2160, 0x94}, {"Command23", 5400, 2160, 0x95},
    {"Command24", 5760, 2160, 0x96}, {"Command25", 3600, 2520, 0x97},
    {"Command26", 3960, 2520, 0x98}, {"Command27", 4320, 2520, 0x99},
    {"Command28", 4680, 2520, 0x9A}, {"Command33", 5040, 2520, 0xA1},
    {"Command34", 5400, 2520, 0xA2}, {"Command35", 5760, 2520, 0xA3},
    {"Command36", 3600, 2880, 0xA4}, {"Command37", 3960, 2880, 0xA5},
    {"Command29", 4680, 3000, 0x9B}, {"Command19", 5040, 3000, 0x91},
    {"Command20", 5400, 3000, 0x92}, {"Command30", 5760, 3000, 0x9C},
    {"Command31", 3600, 3360, 0x9D}, {"Command38", 3960, 3360, 0xA6},
    {"Command39", 4320, 3360, 0xA7}, {"Command41", 4680, 3360, 0xA8},
    {"Command40", 5040, 3360, 0xE1}, {"Command8", 5400, 3360, 0x9F},
};

// Two keys show their characters in a serif face of their own.
constexpr unsigned char kSerifKeyCodes[] = {0xA6, 0xA7};

struct PictureKey {
    const char *objectName;
    const char *accessibleName; // the key shows only its picture
    int left;
    Art picture;
    unsigned char code;
};

constexpr PictureKey kPictureKeys[] = {
    {"SSCommand1", "Insert picture: disc", 3600, Art::KeyDisc, 0xB3},
    {"SSCommand2", "Insert picture: folder", 4080, Art::KeyFolder, 0xB0},
    {"SSCommand3", "Insert picture: drive slot on a connector", 4560, Art::KeySlotConnector, 0xB2},
    {"SSCommand4", "Insert picture: drive slot", 5040, Art::KeySlot, 0xB1},
};

// A code every key of the keypad inserts must be one the name knows.
const InsertionCode &knownCode(unsigned char code)
{
    const InsertionCode *known = insertionCode(code);
    if (!known)
        qFatal("an insertion key has the code %d, which no name table holds", int(code));
    return *known;
}

} // namespace

InsertionKeypad::InsertionKeypad(QWidget *parent) : QWidget(parent)
{
    placeTwips(this, kLeft, kTop, kWidth, kHeight);
    QRegion keys;
    // Keys are placed by their twips in the window, so the tables read as the window's layout.
    auto addKey = [this, &keys](QAbstractButton *key, const char *objectName, int left, int top,
                                int width, int height, unsigned char code) {
        key->setObjectName(QLatin1String(objectName));
        key->setFocusPolicy(Qt::TabFocus);
        key->setGeometry(twipsRect(left, top, width, height)
                             .translated(-twipsToPixels(kLeft), -twipsToPixels(kTop)));
        keys += key->geometry();
        connect(key, &QAbstractButton::clicked, this, [this, code] { emit codeChosen(code); });
    };

    for (const ColourButton &c : kColourButtons) {
        knownCode(c.code);
        auto *button = new Button3D(QString::fromLatin1(c.caption), this);
        button->setCaptionColour(QColor(c.captionColour));
        button->setAccessibleName(QString::fromLatin1(c.accessibleName));
        button->setAccessibleDescription(
            c.code == kClearCode
                ? QStringLiteral("A colour code: what follows it is hidden")
                : QStringLiteral("A colour code: what follows it shows in ") + colourName(c.code));
        addKey(button, c.objectName, c.left, c.top, 1335, 375, c.code);
    }
    for (const GlyphKey &g : kGlyphKeys) {
        const InsertionCode &code = knownCode(g.code);
        auto *key = new PushButton(QString(cp1252ToChar(code.display)), this);
        key->setAccessibleName(QStringLiteral("Insert ") + key->text());
        const bool serif = std::find(std::begin(kSerifKeyCodes), std::end(kSerifKeyCodes),
                                     g.code) != std::end(kSerifKeyCodes);
        key->setFont(serif ? msSerif(13.5) : timesNewRoman(14.25));
        addKey(key, g.objectName, g.left, g.top, 375, 375, g.code);
    }
    for (const PictureKey &p : kPictureKeys) {
        knownCode(p.code);
        auto *key = new Button3D(QString(), this);
        key->setPicture(artPixmap(p.picture, devicePixelRatioF()));
        key->setAccessibleName(QString::fromLatin1(p.accessibleName));
        key->setAccessibleDescription(
            QStringLiteral("A picture glyph: the game shows the picture, the name box another "
                           "character"));
        addKey(key, p.objectName, p.left, 3720, 495, 495, p.code);
    }
    // Between its buttons the keypad is not there: clicks and paint go to the window beneath.
    setMask(keys);
}
