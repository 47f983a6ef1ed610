#include "forms/helpwindow.h"
#include "classic/colours.h"
#include "name/codetables.h"

#include "assets/artwork.h"
#include "classic/fonts.h"
#include "classic/picturebox.h"
#include "classic/twips.h"
#include "forms/windowparts.h"
#include "product.h"

#include <QLabel>
#include <QPushButton>

HelpWindow::HelpWindow()
    : SecondaryWindow(QStringLiteral("frmHelp"), QStringLiteral("Help"), 6015, 5415,
                      Frame::TitleBar)
{
    Classic::fillBackground(this, Classic::kButtonFace);
    addTexts();
    addColourWords();

    PictureBox *picture3 = addPicture(QStringLiteral("Picture3"), 4920, Art::HelpSlot,
                                      QStringLiteral("Picture: drive slot"));
    PictureBox *picture4 = addPicture(QStringLiteral("Picture4"), 5160, Art::HelpSlotConnector,
                                      QStringLiteral("Picture: drive slot on a connector"));
    PictureBox *picture1 = addPicture(QStringLiteral("Picture1"), 5400, Art::HelpDisc,
                                      QStringLiteral("Picture: disc"));
    PictureBox *picture2 = addPicture(QStringLiteral("Picture2"), 5640, Art::HelpFolder,
                                      QStringLiteral("Picture: folder"));

    QPushButton *back =
        addButton(this, QStringLiteral("Command1"), QStringLiteral("Back"), 2400, 4920, 1215, 375);
    connect(back, &QPushButton::clicked, this, &QWidget::hide);

    setTabOrder(back, picture4);
    setTabOrder(picture4, picture3);
    setTabOrder(picture3, picture2);
    setTabOrder(picture2, picture1);
    setTabOrder(picture1, back);
    back->setFocus();
}

void HelpWindow::addTexts()
{
    QLabel *title =
        addLabel(this, QStringLiteral("Label3"),
                 QStringLiteral("Help for Tinctor V. ") + QString::fromLatin1(kShortVersion), 480,
                 240, 5055, 495);
    title->setFont(msSansSerif(13.5, false));
    title->setFrameStyle(QFrame::Box | QFrame::Plain);
    Classic::setTextColour(title, Classic::kBlack);
    Classic::fillBackground(title, Classic::kButtonFace);

    QLabel *note =
        addLabel(this, QStringLiteral("Label2_1"),
                 QStringLiteral("All colors and symbols will be added to the end of your "
                                "current name.   NOTE: your name can only be 11 "
                                "characters long including the color symbols!"),
                 120, 960, 5895, 615);
    Classic::setTextColour(note, Classic::kBlack);

    addLabel(this, QStringLiteral("Label1"),
             QStringLiteral("first  - enter any letter, or number or symbol.  When you hit a color "
                            "button all text after that letter will change until you change it "
                            "again ... You may have any amount of colors you wish, however ,   "
                            "these are the only colors you can use."),
             480, 1680, 4455, 975);

    Classic::fillBackground(
        addLabel(this, QStringLiteral("Label10"),
                 QStringLiteral("If it were clear, you couldnt see it, could you? :)"), 4440, 2760,
                 1455, 615),
        Classic::kButtonFace);
    Classic::fillBackground(
        addLabel(this, QStringLiteral("Label4"),
                 QStringLiteral("You can also use these images... just click on them"), 480, 3480,
                 5295, 255),
        Classic::kButtonFace);
    Classic::fillBackground(
        addLabel(this, QStringLiteral("Label11"),
                 QStringLiteral("Game names are previously made names that you dont have "
                                "to make.  We put these here because they are quite "
                                "commonly used."),
                 240, 3840, 5655, 495),
        Classic::kButtonFace);

    QLabel *contact =
        addLabel(this, QStringLiteral("Label2_0"),
                 QStringLiteral("If you have any more questions E-Mail me at ") +
                     QString::fromUtf8(kAuthorEmail) + QStringLiteral("  No junk mail please."),
                 240, 4320, 5655, 495);
    Classic::setTextColour(contact, Classic::kRed);
}

// The colour words stand in a zigzag row, each in the colour it names: the four the colour buttons
// give in the game, and the clear one, which cannot be seen, in cyan.
void HelpWindow::addColourWords()
{
    struct Word {
        const char *name;
        const char *text;
        int left, top, width;
        QColor colour;
    };
    const Word words[] = {
        {"Label5", "WHITE", 480, 2880, 735, Classic::kWhite},
        {"Label6", "RED", 1320, 3120, 495, Classic::kRed},
        {"Label7", "BLACK", 2040, 2880, 735, Classic::kBlack},
        {"Label8", "GRAY", 2880, 3120, 735, Classic::kDarkGrey},
        {"Label9", "CLEAR", 3720, 2880, 615, Classic::kCyan},
    };
    for (const Word &word : words) {
        QLabel *label =
            addLabel(this, QString::fromLatin1(word.name), QString::fromLatin1(word.text),
                     word.left, word.top, word.width, 255);
        Classic::setTextColour(label, word.colour);
        Classic::fillBackground(label, Classic::kButtonFace);
    }
}

// A picture box of 255 x 255 twips at the end of the "You can also use these images" line: the
// glyph at its top-left on the dark red ground of the game's names. It only illustrates the
// picture key, so nothing answers its click; it takes the focus by Tab and shows it.
PictureBox *HelpWindow::addPicture(const QString &objectName, int left, Art art,
                                   const QString &accessibleName)
{
    auto *picture = new PictureBox(this);
    picture->setObjectName(objectName);
    picture->setAccessibleName(accessibleName);
    picture->setAccessibleDescription(QStringLiteral("One of the picture keys' glyphs"));
    picture->setPicture(artPixmap(art, devicePixelRatioF()));
    picture->setBackgroundColour(kDarkRedGround);
    placeTwips(picture, left, 3480, 255, 255);
    return picture;
}
