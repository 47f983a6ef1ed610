#pragma once

#include <QPushButton>

// A push button whose access key clicks it at once. Qt's buttons answer their access key with
// animateClick(), which shows the button pressed and clicks it only about 100 ms later; keys
// typed in between reach the focused control first, so "K", Alt+Y, "d" typed quickly would
// compose "K", "d", yellow. Every button of the program with an access key is one of these.
class PushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit PushButton(const QString &caption = QString(), QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
};
