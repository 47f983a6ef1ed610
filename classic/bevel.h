#pragma once

#include "classic/colours.h"

#include <QColor>
#include <QPainter>
#include <QRect>

class QPalette;
class QWidget;

enum class Bevel { Raised, Sunken };

// Edges are filled as rectangles of whole logical pixels rather than stroked: a pen's line
// straddles the device pixels when the device pixel ratio is 2, half of it falling outside the
// control and leaving a fringe of the ground inside. Every edge below is so many logical pixels
// thick, whatever the screen's density.

// A one-pixel ring just inside r.
inline void drawOutline(QPainter &p, const QRect &r, const QColor &colour)
{
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), colour);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), colour);
}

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
    const QColor &light = bevel == Bevel::Raised ? Classic::kWhite : Classic::kDarkGrey;
    const QColor &dark = bevel == Bevel::Raised ? Classic::kDarkGrey : Classic::kWhite;
    drawOutline(p, r, Classic::kBlack);
    for (int i = 1; i <= width; ++i)
        drawEdge(p, r.adjusted(i, i, -i, -i), light, dark);
}

// The 16-bit push button, which the scroll bar's arrows and thumb are too: the face filled, a
// black outline (outline lines thick) whose outer line leaves the four corner pixels out, then one
// light line on the top and left and two shadow lines on the bottom and right. Pressed, it shows
// one shadow line on the top and left inside the outline and the face elsewhere. Returns the face
// the caption is centred in, the same whether pressed or not, so a caption moved by the press moves
// from where it stood.
QRect drawPushButtonEdge(QPainter &p, const QRect &r, const QPalette &palette, bool pressed,
                         int outline = 1);

// How far the push button's edge reaches in from each side, with an outline of one line.
inline constexpr int kPushButtonLight = 1;
inline constexpr int kPushButtonShadow = 2;

// The sunken edge of a text box or a list: a shadow line and a black line on the top and left,
// a white line and a face line on the bottom and right.
void drawSunkenField(QPainter &p, const QRect &r, const QPalette &palette);

// A dotted rectangle: every other logical pixel along its edges, from its top-left corner on.
void drawDottedRect(QPainter &p, const QRect &r, const QColor &colour);

// The dotted rectangle of the control that has the keyboard focus, drawn by the style on the
// given ground.
void drawFocusDots(QPainter &p, const QWidget *widget, const QRect &r, const QColor &ground);
