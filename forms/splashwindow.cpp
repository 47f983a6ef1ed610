#include "forms/splashwindow.h"
#include "classic/colours.h"

#include "assets/artwork.h"
#include "classic/accessibility.h"
#include "classic/fonts.h"
#include "classic/panel3d.h"
#include "classic/twips.h"
#include "forms/windowparts.h"
#include "product.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <utility>

SplashWindow::SplashWindow()
    : SecondaryWindow(QStringLiteral("frmSplash"), QStringLiteral("Splash"), 6240, 3240,
                      Frame::None)
{
    offerAsWindow(this, WindowRole::Window);
    fitLabelsAtFirstPaint();
    Panel3D *panel =
        addPanel(this, QStringLiteral("SSPanel1"), Classic::kButtonFace, 0, 0, 6255, 3255);

    auto *picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("Picture1"));
    // The whole splash answers a click; a screen reader needs to be told what it is and how on.
    const QString goOn = QStringLiteral("Click, or press Enter, Space or Escape, to go on");
    panel->setAccessibleName(QStringLiteral("Tinctor start-up picture"));
    panel->setAccessibleDescription(goOn);
    picture->setAccessibleName(QStringLiteral("Tinctor"));
    picture->setAccessibleDescription(goOn);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setPixmap(artPixmap(Art::Splash, devicePixelRatioF()));
    Classic::fillBackground(picture, Classic::kButtonFace);
    placeTwips(picture, 120, 120, 6015, 3015);

    const QColor yellow(255, 255, 0);
    QLabel *version = addLabel(picture, QStringLiteral("Label3"),
                               QStringLiteral("Version ") + QString::fromLatin1(kShortVersion),
                               4800, 0, 1095, 255);
    Classic::setTextColour(version, yellow);
    QLabel *author = addLabel(picture, QStringLiteral("Label1"),
                              QStringLiteral("Programmed by: ") + QString::fromUtf8(kAuthorName), 0,
                              2160, 6015, 375);
    author->setFont(textFonts().at(1));
    author->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Classic::setTextColour(author, yellow);

    connect(panel, &Panel3D::clicked, this, &SplashWindow::dismiss);
    // The picture and the labels on it answer a click just like the panel under them.
    for (QLabel *part : {picture, version, author})
        part->installEventFilter(this);
}

QList<QFont> SplashWindow::textFonts()
{
    // The window's own, which the version shows, and the author line's.
    return {msSansSerif(8.25), msSansSerif(12)};
}

// A click is a left press and release over the same part, as on the panel.
bool SplashWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return SecondaryWindow::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return true;
    const auto *part = static_cast<QWidget *>(watched);
    if (event->type() == QEvent::MouseButtonPress)
        m_pressedPart = part;
    else if (std::exchange(m_pressedPart, nullptr) == part &&
             part->rect().contains(mouse->position().toPoint()))
        dismiss();
    return true;
}

// Closing the splash through the window manager must not leave the program with no window.
void SplashWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (isVisible())
        dismiss();
}

// A keyboard user has no picture to click: the keys that answer a message box answer the splash.
// A key held down since before the splash came up only repeats, and does not count.
void SplashWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Escape:
        if (!event->isAutoRepeat()) {
            dismiss();
            return;
        }
        break;
    default:
        break;
    }
    SecondaryWindow::keyPressEvent(event);
}

void SplashWindow::dismiss()
{
    emit mainWindowRequested();
    hide();
}
