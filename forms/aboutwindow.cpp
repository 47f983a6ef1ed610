#include "forms/aboutwindow.h"
#include "classic/colours.h"

#include "classic/fonts.h"
#include "forms/windowparts.h"
#include "product.h"

#include <QLabel>
#include <QPushButton>

AboutWindow::AboutWindow()
    : SecondaryWindow(QStringLiteral("frmAbout"), QStringLiteral("About Tinctor"), 4605, 2850,
                      Frame::TitleBar)
{
    const QColor ground(192, 192, 192);
    Classic::fillBackground(this, ground);
    Classic::setTextColour(this, Qt::black);

    addLabel(this, QStringLiteral("Label1"), QStringLiteral("Tinctor"), 120, 240, 4575, 495)
        ->setFont(msSansSerif(18));
    Classic::fillBackground(addLabel(this, QStringLiteral("Label8"),
                                     QStringLiteral("\"For all your war2 needs.\""), 240, 600, 2295,
                                     255),
                            ground);
    addLabel(this, QStringLiteral("Label2"),
             QStringLiteral("V ") + QString::fromLatin1(kShortVersion), 3840, 720, 735, 255);
    addHorizontalLine(this, QStringLiteral("Line1"), 240, 4440, 1680);
    // The author's name is the product's setting, and the box drawn for the original one is too
    // narrow for it in the letters of its neighbours: the line is as wide as the e-mail and date
    // lines beneath it, which stays clear of the text at its right, rather than being narrowed.
    m_creditLines.append(addLabel(this, QStringLiteral("Label3"),
                                  QStringLiteral("By: ") + QString::fromUtf8(kAuthorName), 240,
                                  1800, 2175, 255));
    addLabel(this, QStringLiteral("Label6"),
             QStringLiteral("Any questions or Comments please E-Mail me"), 2760, 1800, 1815, 735);
    m_creditLines.append(addLabel(this, QStringLiteral("Label4"),
                                  QStringLiteral("E-Mail ") + QString::fromUtf8(kAuthorEmail), 240,
                                  2040, 2175, 255));
    m_creditLines.append(addLabel(this, QStringLiteral("Label5"),
                                  QStringLiteral("Made on  04/24/1997"), 240, 2280, 2175, 255));
    addHorizontalLine(this, QStringLiteral("Line2"), 240, 4440, 2520);

    QPushButton *back =
        addButton(this, QStringLiteral("Command1"), QStringLiteral("Back"), 1800, 2520, 735, 255);
    connect(back, &QPushButton::clicked, this, &QWidget::hide);
    back->setFocus();
}

void AboutWindow::showEvent(QShowEvent *event)
{
    SecondaryWindow::showEvent(event);
    // The three lines read as one block in one font: where the letters of the system run wider
    // than those the boxes were drawn for (Windows rounds each letter to whole pixels) and one
    // line must be narrowed to fit, the others are narrowed with it.
    int narrowest = 100;
    for (const QLabel *line : std::as_const(m_creditLines))
        narrowest = qMin(narrowest, line->font().stretch() ? line->font().stretch() : 100);
    for (QLabel *line : std::as_const(m_creditLines)) {
        QFont font = line->font();
        font.setStretch(narrowest);
        line->setFont(font);
    }
}
