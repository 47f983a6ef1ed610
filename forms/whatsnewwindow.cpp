#include "forms/whatsnewwindow.h"
#include "classic/colours.h"

#include "forms/windowparts.h"
#include "product.h"

#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QStringList>

WhatsNewWindow::WhatsNewWindow()
    : SecondaryWindow(QStringLiteral("frmnew"), QStringLiteral("Whats New ?"), 5895, 7590,
                      Frame::TitleBar)
{
    Classic::fillBackground(this, Classic::kButtonFace);
    Classic::setTextColour(this, Qt::black);

    QLabel *request = addLabel(this, QStringLiteral("Label6"),
                               QStringLiteral("Please E-Mail any error, however small, to ") +
                                   QString::fromUtf8(kAuthorEmail),
                               120, 120, 5535, 375);
    Classic::setTextColour(request, Classic::kNavy);
    Classic::fillBackground(request, Classic::kButtonFace);

    addVersionBlocks();
    fitLabelsAsOneFont();

    QPushButton *back = addButton(this, QStringLiteral("Command1"), QStringLiteral("&Go Back"),
                                  2520, 7140, 1215, 375);
    connect(back, &QPushButton::clicked, this, &QWidget::hide);
    back->setFocus();
}

// One label per version, each of its strings on a line of its own; the lines between the
// blocks run from left 180 to left 5820.
void WhatsNewWindow::addVersionBlocks()
{
    struct Block {
        const char *name;
        QRect twips;
        QStringList lines;
    };
    const Block blocks[] = {
        {"Label7", {180, 600, 855, 255}, {QStringLiteral("Version 1.3")}},
        {"Label8", {180, 840, 2535, 195}, {QStringLiteral("--- I Added a beter start-up screen.")}},
        {"Label9", {180, 1020, 2535, 195}, {QStringLiteral("--- I made an icon for the program.")}},
        {"Label10", {180, 1200, 1635, 255}, {QStringLiteral("--- Fixed most spelling")}},
        {"Label11", {180, 1380, 2235, 195}, {QStringLiteral("--- Rearanged alot of stuff")}},
        {"Label12", {180, 1560, 2175, 255}, {QStringLiteral("--- Fixed some code ERRORS")}},
        {"Label13", {180, 1740, 2055, 195}, {QStringLiteral("--- Added more game names")}},
        {"Label5",
         {180, 2220, 5415, 735},
         {QStringLiteral("Version 1.2"), QStringLiteral("--- I fixed the yellow key"),
          QStringLiteral("--- I fixed that error of previewing a saved name.")}},
        {"Label4",
         {180, 3060, 5415, 495},
         {QStringLiteral("Version   1.11"), QStringLiteral("--- Fixed Back-Up error   thats all")}},
        {"Label2",
         {180, 3660, 5415, 1455},
         {QStringLiteral("Version   1.1"), QStringLiteral("--- ReAdded the peon for Beserk :)"),
          QStringLiteral("--- Added the tool bar"),
          QStringLiteral("--- Added color to the program"),
          QStringLiteral("--- Added Color PreView"), QStringLiteral("---Enlarged the keys"),
          QStringLiteral("--- Made it so you don't see the bars but insted you see the real "
                         "letter.")}},
        {"Label1",
         {180, 5220, 5535, 1215},
         {QStringLiteral("Version   1.02"), QStringLiteral("--- Fixed the '\u00DF' key"),
          QStringLiteral("--- Made it so you don't nead to enter the path of your war2 all the "
                         "time."),
          QStringLiteral("--- Fixed the back-up error (if you changed your name then saved then "
                         "backed"),
          QStringLiteral("up it would only save your war2.ini as it was when you started the"),
          QStringLiteral("program")}},
        {"Label3",
         {180, 6540, 5655, 735},
         {QStringLiteral("--- Version  1.01"),
          QStringLiteral("--- Added all the common war 2 games as names"),
          QStringLiteral("--- Added Curent name")}},
    };
    for (const Block &block : blocks) {
        QLabel *label =
            addLabel(this, QString::fromLatin1(block.name), block.lines.join(u'\n'),
                     block.twips.x(), block.twips.y(), block.twips.width(), block.twips.height());
        Classic::fillBackground(label, Classic::kButtonFace);
    }

    const struct {
        const char *name;
        int top;
    } lines[] = {
        {"Line5", 2100}, {"Line4", 2940}, {"Line3", 3540}, {"Line2", 5100}, {"Line1", 6420}};
    for (const auto &line : lines)
        addHorizontalLine(this, QString::fromLatin1(line.name), 180, 5820, line.top);
}
