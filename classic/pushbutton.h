#pragma once

#include <QPushButton>

// A push button whose access key clicks it at once, and which Enter presses as the space bar
// does, in any window. Qt's buttons answer their access key with animateClick(), which shows the
// button pressed and clicks it only about 100 ms later; keys typed in between reach the focused
// control first, so "K", Alt+Y, "d" typed quickly would compose "K", "d", yellow. And outside a
// dialogue Qt's buttons pass Enter on unless one of them is a default button, which none of ours
// is: Enter means the button that has the focus. Every button of the program is one of these.
class PushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit PushButton(const QString &caption = QString(), QWidget *parent = nullptr);

    // Return, or Enter on the keypad, without Shift, Ctrl or Alt.
    static bool isEnterKey(const QKeyEvent *event);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
