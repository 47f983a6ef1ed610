#pragma once

#include <QWidget>

// What the five secondary windows share: a fixed client area given in twips, a frame that the
// user cannot resize, centring on the screen when created, and living for the whole run. They
// are only shown and hidden, so closing one through its frame hides it like its own button.
// None of their buttons is a default button; Enter presses the button that has the focus
// (classic/pushbutton.h).
class SecondaryWindow : public QWidget
{
    Q_OBJECT
public:
    enum class Frame { TitleBar, None };

    SecondaryWindow(const QString &objectName, const QString &caption, int widthTwips,
                    int heightTwips, Frame frame);

public slots:
    // Shows the window without blocking, or brings it to the front if it is already shown.
    void showInFront();

protected:
    // Every text of the window is narrowed alike where one of them must be, as in a window whose
    // texts are all one font.
    void fitLabelsAsOneFont() { m_oneStretch = true; }
    // The texts are fitted as the window is first painted, not before it is shown: a window that
    // must be on the screen at once loads its fonts only once, to paint them.
    void fitLabelsAtFirstPaint() { m_fitAtFirstPaint = true; }

    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void fitLabels();

    bool m_labelsFitted = false;
    bool m_oneStretch = false;
    bool m_fitAtFirstPaint = false;
};
