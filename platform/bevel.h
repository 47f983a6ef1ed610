#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

enum class Bevel { Raised, Sunken };

// The classic 3-D edge: light on the top and left, shadow on the bottom and right.
inline void drawBevel(QPainter &p, const QRect &r, Bevel bevel, int width)
{
    const QColor light = bevel == Bevel::Raised ? QColor(255, 255, 255) : QColor(128, 128, 128);
    const QColor dark = bevel == Bevel::Raised ? QColor(128, 128, 128) : QColor(255, 255, 255);
    p.save();
    p.setPen(QColor(0, 0, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    for (int i = 1; i <= width; ++i) {
        const QRect e = r.adjusted(i, i, -i - 1, -i - 1);
        p.setPen(light);
        p.drawLine(e.topLeft(), e.topRight());
        p.drawLine(e.topLeft(), e.bottomLeft());
        p.setPen(dark);
        p.drawLine(e.bottomLeft(), e.bottomRight());
        p.drawLine(e.topRight(), e.bottomRight());
    }
    p.restore();
}
