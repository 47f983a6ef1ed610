#include "windows/splashwindow.h"

#include "assets/artwork.h"
#include "platform/fonts.h"
#include "platform/panel3d.h"
#include "platform/twips.h"
#include "product.h"
#include "windows/windowparts.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>

#include <utility>

SplashWindow::SplashWindow()
    : SecondaryWindow(QStringLiteral("frmSplash"), QStringLiteral("Splash"), 6240, 3240,
                      Frame::None)
{
    SSPanel1 = addPanel(this, QStringLiteral("SSPanel1"), QColor(192, 192, 192), 0, 0, 6255, 3255);

    Picture1 = new QLabel(SSPanel1);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setPixmap(artPixmap(Art::Splash, devicePixelRatioF()));
    fillBackground(Picture1, buttonFace());
    placeTwips(Picture1, 120, 120, 6015, 3015);

    const QColor yellow(255, 255, 0);
    Label3 = addLabel(Picture1, QStringLiteral("Label3"),
                      QStringLiteral("Version ") + QString::fromLatin1(kShortVersion), 4800, 0,
                      1095, 255);
    setTextColour(Label3, yellow);
    Label1 = addLabel(Picture1, QStringLiteral("Label1"),
                      QStringLiteral("Programmed by: ") + QString::fromUtf8(kAuthorName), 0, 2160,
                      6015, 375);
    Label1->setFont(msSansSerif(12));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setTextColour(Label1, yellow);

    connect(SSPanel1, &Panel3D::clicked, this, &SplashWindow::Splash_Click);
    // The picture and the labels on it answer a click just like the panel under them.
    for (QLabel *part : {Picture1, Label3, Label1})
        part->installEventFilter(this);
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
        Splash_Click();
    return true;
}

// Closing the splash through the window manager must not leave the program with no window.
void SplashWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (isVisible())
        Splash_Click();
}

void SplashWindow::Splash_Click()
{
    emit showMainWindow();
    hide();
}
