#pragma once

#include "forms/secondarywindow.h"

#include <QFont>
#include <QList>

// The start-up picture. It stays until clicked anywhere, or until Enter, Space or Escape is
// pressed on it; either asks for the main window and then hides the splash for the rest of the
// run.
class SplashWindow : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit SplashWindow();

    // The fonts of its texts, so they can be loaded ahead of its first paint.
    static QList<QFont> textFonts();

signals:
    // Emitted before the splash hides, so the main window is up when the splash goes.
    void mainWindowRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void dismiss();

    const QWidget *m_pressedPart = nullptr;
};
