#include "classic/bevel.h"

#include <QPalette>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTransform>
#include <QWidget>

QRect drawPushButtonEdge(QPainter &p, const QRect &r, const QPalette &palette, bool pressed,
                         int outline)
{
    const QColor shadow = palette.color(QPalette::Dark);
    const QColor black = palette.color(QPalette::Shadow);
    // The outline leaves its four corner pixels out, where what lies beneath shows: the 16-bit
    // push button's corners are cut.
    p.fillRect(r.adjusted(1, 0, -1, 0), palette.color(QPalette::Button));
    p.fillRect(r.adjusted(0, 1, 0, -1), palette.color(QPalette::Button));
    p.fillRect(QRect(r.left() + 1, r.top(), r.width() - 2, 1), black);
    p.fillRect(QRect(r.left() + 1, r.bottom(), r.width() - 2, 1), black);
    p.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), black);
    p.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), black);
    QRect inside = r.adjusted(1, 1, -1, -1);
    for (int i = 1; i < outline; ++i) {
        drawOutline(p, inside, black);
        inside.adjust(1, 1, -1, -1);
    }
    const QRect face =
        inside.adjusted(kPushButtonLight, kPushButtonLight, -kPushButtonShadow, -kPushButtonShadow);
    if (pressed) {
        p.fillRect(QRect(inside.left(), inside.top(), inside.width(), 1), shadow);
        p.fillRect(QRect(inside.left(), inside.top(), 1, inside.height()), shadow);
        return face;
    }
    drawEdge(p, inside, palette.color(QPalette::Light), shadow);
    const QRect second = inside.adjusted(1, 1, -1, -1);
    p.fillRect(QRect(second.left(), second.bottom(), second.width(), 1), shadow);
    p.fillRect(QRect(second.right(), second.top(), 1, second.height()), shadow);
    return face;
}

void drawSunkenField(QPainter &p, const QRect &r, const QPalette &palette)
{
    drawEdge(p, r, palette.color(QPalette::Dark), palette.color(QPalette::Light));
    drawEdge(p, r.adjusted(1, 1, -1, -1), palette.color(QPalette::Shadow),
             palette.color(QPalette::Button));
}

namespace
{

// The device pixels that logical pixel n covers along one axis, scaled and moved as given: at a
// ratio such as 1.5 they alternate, two and one.
int devicePixelsOf(int n, qreal scale, qreal offset)
{
    return qRound((n + 1) * scale + offset) - qRound(n * scale + offset);
}

// Moves the ends of a span inwards, a pixel at most, off logical pixels that cover fewer device
// pixels than their inner neighbours, so that dots every other pixel, from one end to the other,
// each cover as many.
void settleOnWholePixels(int &first, int &last, qreal scale, qreal offset)
{
    if (last - first < 4)
        return;
    if (devicePixelsOf(first, scale, offset) < devicePixelsOf(first + 1, scale, offset))
        ++first;
    if (devicePixelsOf(last, scale, offset) < devicePixelsOf(last - 1, scale, offset))
        --last;
}

} // namespace

void drawDottedRect(QPainter &p, const QRect &rect, const QColor &colour)
{
    if (rect.isEmpty())
        return;
    // On a screen of a fractional ratio the dots sit on the logical pixels that cover the most
    // device pixels, so that every dot on every edge is the same size.
    QRect r = rect;
    const QTransform toDevice = p.deviceTransform();
    if (toDevice.type() <= QTransform::TxScale) {
        int left = r.left();
        int right = r.right();
        int top = r.top();
        int bottom = r.bottom();
        settleOnWholePixels(left, right, toDevice.m11(), toDevice.dx());
        settleOnWholePixels(top, bottom, toDevice.m22(), toDevice.dy());
        r = QRect(QPoint(left, top), QPoint(right, bottom));
    }
    // The dots of a corner belong to both its edges: each is visited once, left to right and
    // top to bottom, and a pixel is dotted when its distance from the top-left corner is even.
    const auto dot = [&](int x, int y) {
        if ((x - r.left() + y - r.top()) % 2 == 0)
            p.fillRect(QRect(x, y, 1, 1), colour);
    };
    for (int x = r.left(); x <= r.right(); ++x) {
        dot(x, r.top());
        if (r.bottom() != r.top())
            dot(x, r.bottom());
    }
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        dot(r.left(), y);
        if (r.right() != r.left())
            dot(r.right(), y);
    }
}

void drawFocusDots(QPainter &p, const QWidget *widget, const QRect &r, const QColor &ground)
{
    QStyleOptionFocusRect focus;
    focus.initFrom(widget);
    focus.rect = r;
    focus.backgroundColor = ground;
    widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, widget);
}
