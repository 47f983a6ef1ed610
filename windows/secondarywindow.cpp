#include "windows/secondarywindow.h"

#include "classic/fonts.h"
#include "classic/twips.h"
#include "windows/windowparts.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

static Qt::WindowFlags frameFlags(SecondaryWindow::Frame frame)
{
    if (frame == SecondaryWindow::Frame::None)
        return Qt::Window | Qt::FramelessWindowHint;
    // A fixed single border with title and close box only: no minimise, maximise or resizing.
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
}

SecondaryWindow::SecondaryWindow(const QString &objectName, const QString &caption, int widthTwips,
                                 int heightTwips, Frame frame)
    : QWidget(nullptr, frameFlags(frame))
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setFont(msSansSerif(8.25));
    setFixedSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    centreOnScreen(this);
}

void SecondaryWindow::showEvent(QShowEvent *event)
{
    // Fitting the texts lays each of them out several times; a window that is never opened in a
    // run need not pay for it at start-up.
    if (!m_labelsFitted) {
        condenseLabelsToFit(this, m_oneStretch ? LabelFit::OneStretch : LabelFit::EachLabel);
        m_labelsFitted = true;
    }
    QWidget::showEvent(event);
}

void SecondaryWindow::closeEvent(QCloseEvent *event)
{
    hide();
    event->ignore();
}

void SecondaryWindow::showInFront()
{
    show();
    raise();
    activateWindow();
}

// A button that is not a default button passes Enter on, and it arrives here.
void SecondaryWindow::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    auto *button = qobject_cast<QPushButton *>(focusWidget());
    if (enter && button) {
        button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}
