#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPoint>
#include <QString>

// Reading a control's edges from its picture, in logical pixels: an edge drawn in logical pixels
// covers every device pixel of each, whatever the picture's device pixel ratio.

using Colours = QList<QColor>;

// The colours a control shows from each of its sides inwards, one per logical pixel.
struct EdgeRings {
    Colours left;
    Colours top;
    Colours right;
    Colours bottom;
};

// Every device pixel of the logical pixel (x, y), in the image's colours.
inline Colours devicePixels(const QImage &image, int x, int y)
{
    const int ratio = qRound(image.devicePixelRatio());
    Colours pixels;
    for (int dy = 0; dy < ratio; ++dy)
        for (int dx = 0; dx < ratio; ++dx)
            pixels << image.pixelColor(x * ratio + dx, y * ratio + dy);
    return pixels;
}

// The rings read across the middle of each edge, every device pixel of each: what differs first,
// or an empty text when all match.
inline QString ringMismatch(const QImage &image, const EdgeRings &rings)
{
    const QSize size = image.deviceIndependentSize().toSize();
    const int midX = size.width() / 2;
    const int midY = size.height() / 2;
    struct Edge {
        const char *name;
        QPoint start;
        QPoint step;
        const Colours &rings;
    };
    const Edge edges[] = {
        {"left", QPoint(0, midY), QPoint(1, 0), rings.left},
        {"top", QPoint(midX, 0), QPoint(0, 1), rings.top},
        {"right", QPoint(size.width() - 1, midY), QPoint(-1, 0), rings.right},
        {"bottom", QPoint(midX, size.height() - 1), QPoint(0, -1), rings.bottom},
    };
    for (const Edge &edge : edges) {
        for (int i = 0; i < edge.rings.size(); ++i) {
            const QPoint at = edge.start + edge.step * i;
            for (const QColor &pixel : devicePixels(image, at.x(), at.y())) {
                if (pixel != edge.rings[i])
                    return QStringLiteral("%1 edge, ring %2: %3 where %4 belongs")
                        .arg(QLatin1String(edge.name))
                        .arg(i)
                        .arg(pixel.name(), edge.rings[i].name());
            }
        }
    }
    return QString();
}

// The same rings on the top and left, and the same on the bottom and right.
inline QString ringMismatch(const QImage &image, const Colours &topLeft, const Colours &bottomRight)
{
    return ringMismatch(image, EdgeRings{topLeft, topLeft, bottomRight, bottomRight});
}

// How many device pixel rows a text in black covers drawn on its own on the ground, with room all
// round, at the ratio.
inline int inkHeight(const QFont &font, const QString &text, qreal ratio, const QColor &ground)
{
    const QFontMetrics metrics(font);
    const QSize room(metrics.horizontalAdvance(text) + 2 * metrics.height(), 3 * metrics.height());
    QImage image(room * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(ground);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(QPoint(0, 0), room), Qt::AlignCenter | Qt::TextShowMnemonic, text);
    p.end();
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != ground.rgb()) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}
