#pragma once

#include <QColor>
#include <QString>

class Panel3D;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// Building blocks shared by the secondary windows. Positions are in twips within the parent.

// A static label: plain text from its top-left corner, wrapping at word boundaries within its
// box like the classic forms label. It is transparent; Classic::fillBackground() makes it opaque.
QLabel *addLabel(QWidget *parent, const QString &objectName, const QString &text, int left, int top,
                 int width, int height);

// A standard push button (classic/pushbutton.h): never a default button, Enter and the space bar
// press it when it has the focus, its access key clicks it at once.
QPushButton *addButton(QWidget *parent, const QString &objectName, const QString &caption, int left,
                       int top, int width, int height);

// A 3-D panel without caption, in the given colour, holding other controls.
Panel3D *addPanel(QWidget *parent, const QString &objectName, const QColor &colour, int left,
                  int top, int width, int height);

// A one-pixel black line from left to right (both ends included) at the given top.
QFrame *addHorizontalLine(QWidget *parent, const QString &objectName, int left, int right, int top);

// The boxes were laid out for the classic bitmap font, which runs a little narrower than its
// substitute; where a label's text would need more lines than its box holds (and so lose its end),
// its font is condensed just enough to fit, by its stretch alone. With OneStretch every text of
// the window takes the narrowest stretch any of them needs, so that they read as one font. Call
// once the window's labels have their fonts.
enum class LabelFit { EachLabel, OneStretch };
void condenseLabelsToFit(QWidget *window, LabelFit fit = LabelFit::EachLabel);

// Puts a window in the middle of the primary screen: left = (screen width - width) / 2 and
// top = (screen height - height) / 2.
void centreOnScreen(QWidget *window);
