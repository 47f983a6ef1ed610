#include "app/gamenamespanel.h"

#include "classic/horizontalscrollbar.h"
#include "classic/picturebox.h"
#include "classic/twips.h"
#include "name/codetables.h"
#include "name/spokenname.h"
#include "preview/namepicture.h"

#include <QLabel>
#include <QScrollBar>

namespace
{

// The panel's corner in the window and its size, in twips.
constexpr int kLeft = 3900;
constexpr int kTop = 4680;

// Controls are placed by their twips in the window, so the table reads as the window's layout.
void place(QWidget *control, int left, int top, int width, int height)
{
    placeTwips(control, left - kLeft, top - kTop, width, height);
}

} // namespace

GameNamesPanel::GameNamesPanel(QWidget *parent) : QWidget(parent)
{
    placeTwips(this, kLeft, kTop, 5895 - kLeft, 5595 - kTop);

    auto *caption = new QLabel(QStringLiteral("Game Names:"), this);
    caption->setObjectName(QStringLiteral("Label4"));
    caption->setTextFormat(Qt::PlainText);
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    place(caption, 4080, 4680, 1755, 255);

    for (int i = 0; i < kGameNames; ++i) {
        auto *picture = new PictureBox(this);
        picture->setObjectName(QStringLiteral("picGame%1").arg(i + 1));
        // Only one picture shows at a time: its name says which, its description what it shows.
        picture->setAccessibleName(QStringLiteral("Game name %1 of %2").arg(i + 1).arg(kGameNames));
        picture->setAccessibleDescription(spokenName(gameNames()[i].code));
        picture->setPressable(true);
        picture->setBackgroundColour(kDarkRedGround);
        // The box fills itself, so the pictures it covers are not painted at all.
        picture->setAttribute(Qt::WA_OpaquePaintEvent);
        place(picture, 4020, 4980, 1755, 315);
        const int n = i + 1;
        connect(picture, &PictureBox::clicked, this, [this, n] { emit gameNameChosen(n); });
        m_pictures[i] = picture;
    }
    // Until the scroll bar first moves, pictures 1, 8 and 9 are shown with 1 in front.
    for (int i = 1; i < 7; ++i)
        m_pictures[i]->hide();
    m_pictures[0]->raise();

    m_scrollBar = new HorizontalScrollBar(this);
    m_scrollBar->setObjectName(QStringLiteral("HScroll1"));
    m_scrollBar->setAccessibleName(QStringLiteral("Game names"));
    m_scrollBar->setAccessibleDescription(
        QStringLiteral("Chooses which of the nine game names is shown above"));
    m_scrollBar->setRange(1, kGameNames);
    m_scrollBar->setSingleStep(1);
    m_scrollBar->setPageStep(1);
    m_scrollBar->setValue(1);
    place(m_scrollBar, 3900, 5340, 1995, 255);
    connect(m_scrollBar, &QScrollBar::valueChanged, this,
            &GameNamesPanel::showPictureOfScrollValue);
}

void GameNamesPanel::showEvent(QShowEvent *event)
{
    drawPictureInFront();
    QWidget::showEvent(event);
}

void GameNamesPanel::showPictureOfScrollValue()
{
    for (PictureBox *picture : m_pictures)
        picture->hide();
    m_pictures[m_scrollBar->value() - 1]->show();
    if (isVisible())
        drawPictureInFront();
}

void GameNamesPanel::drawPictureInFront()
{
    // Each picture is drawn when the user first sees it: a run seldom looks at all nine, the
    // first run never shows the window at all, and pictures 8 and 9 lie behind picture 1 until
    // the scroll bar first moves.
    const int i = m_scrollBar->value() - 1;
    PictureBox *box = m_pictures[i];
    const qreal ratio = devicePixelRatioF();
    if (box->picture().isNull() || box->picture().devicePixelRatio() != ratio) {
        const NamePicture picture(gameNames()[i].code, box->size());
        box->setPicture(QPixmap::fromImage(picture.image(ratio)));
    }
}
