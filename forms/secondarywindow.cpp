#include "forms/secondarywindow.h"

#include "classic/accessibility.h"
#include "classic/fonts.h"
#include "classic/twips.h"
#include "forms/windowparts.h"

#include <QCloseEvent>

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
    // Secondary windows that the main window opens and that go away by their own button.
    offerAsWindow(this, WindowRole::Dialog);
    setObjectName(objectName);
    setWindowTitle(caption);
    setFont(msSansSerif(8.25));
    setFixedSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    centreOnScreen(this);
}

// Fitting the texts lays each of them out several times; a window that is never opened in a run
// need not pay for it at start-up.
void SecondaryWindow::fitLabels()
{
    if (!m_labelsFitted) {
        condenseLabelsToFit(this, m_oneStretch ? LabelFit::OneStretch : LabelFit::EachLabel);
        m_labelsFitted = true;
    }
}

void SecondaryWindow::showEvent(QShowEvent *event)
{
    if (!m_fitAtFirstPaint)
        fitLabels();
    QWidget::showEvent(event);
}

// The window is painted before the controls on it, so they are painted fitted.
void SecondaryWindow::paintEvent(QPaintEvent *event)
{
    fitLabels();
    QWidget::paintEvent(event);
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
