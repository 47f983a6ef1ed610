#include "assets/artrender.h"

#include <QPainter>
#include <QSvgRenderer>

QImage renderSvg(const QString &svgFile, QSize pixels)
{
    QSvgRenderer renderer(svgFile);
    if (!renderer.isValid() || pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

QImage renderProgramIcon(const QString &svgFile, int side)
{
    constexpr int designed = 32;
    if (side >= designed)
        return renderSvg(svgFile, {side, side});
    // Straight rendering at 16 would drop every other pixel row of the design; averaging the
    // 32-pixel drawing down keeps its parts visible.
    const QImage drawn = renderSvg(svgFile, {designed, designed});
    if (drawn.isNull())
        return {};
    return drawn.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage inDisplayFormat(const QImage &image)
{
    const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < premultiplied.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(premultiplied.constScanLine(y));
        for (int x = 0; x < premultiplied.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return premultiplied;
        }
    }
    return premultiplied.convertToFormat(QImage::Format_RGB32);
}
