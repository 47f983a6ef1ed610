#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

class QWidget;

enum class Bevel { Raised, Sunken };

// Edges are filled as rectangles of whole logical pixels rather than stroked: a pen's line
// straddles the device pixels when the device pixel ratio is 2, half of it falling outside the
// control and leaving a fringe of the ground inside.

// A single light line on the top and left and a shadow line on the bottom and right, inside r;
// the shadow takes the top-right and bottom-left corners, as on the classic desktop.
inline void drawEdge(QPainter &p, const QRect &r, const QColor &light, const QColor &dark)
{
    p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), light);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), light);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), dark);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), dark);
}

// The classic 3-D button edge: a black frame, then width rings of light on the top and left and
// shadow on the bottom and right (swapped when sunken).
inline void drawBevel(QPainter &p, const QRect &r, Bevel bevel, int width)
{
    const QColor white(255, 255, 255);
    const QColor grey(128, 128, 128);
    const QColor light = bevel == Bevel::Raised ? white : grey;
    const QColor dark = bevel == Bevel::Raised ? grey : white;
    const QColor black(0, 0, 0);
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), black);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), black);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), black);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), black);
    for (int i = 1; i <= width; ++i)
        drawEdge(p, r.adjusted(i, i, -i, -i), light, dark);
}

// The dotted rectangle of the control that has the keyboard focus, drawn by the style on the
// given ground.
void drawFocusDots(QPainter &p, const QWidget *widget, const QRect &r, const QColor &ground);
