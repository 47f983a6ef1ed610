#pragma once

#include <QWidget>

// What the five secondary windows share: a fixed client area given in twips, a frame that the
// user cannot resize, centring on the screen when created, and living for the whole run. They
// are only shown and hidden, so closing one through its frame hides it like its own button.
class SecondaryWindow : public QWidget
{
    Q_OBJECT
public:
    enum class Frame { TitleBar, None };

    SecondaryWindow(const QString &objectName, const QString &caption, int widthTwips,
                    int heightTwips, Frame frame);

protected:
    void closeEvent(QCloseEvent *event) override;
};
