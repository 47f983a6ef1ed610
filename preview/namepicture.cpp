#include "preview/namepicture.h"

#include "name/codepage.h"
#include "name/codetables.h"

#include <QFontMetrics>
#include <QPainter>

namespace
{

constexpr int kLetteringPixels = 13; // 9.75 pt at 96 dots per inch
constexpr int kSmallestLettering = 6;

QString shown(const PreviewCell &cell)
{
    return cell.text ? QString(cp1252ToChar(*cell.text)) : QString();
}

bool drawn(const PreviewCell &cell)
{
    return cell.visible && cell.text.has_value();
}

// The pixels a character covers when drawn from the origin, found by drawing it: hinting and
// the unsmoothed lettering decide them, not the font's outline.
QRect inkOf(const QFont &font, const QString &text)
{
    const int room = font.pixelSize() * 3;
    QImage scratch(room, room, QImage::Format_RGB32);
    scratch.fill(Qt::black);
    const QPoint origin(room / 3, room * 2 / 3);
    {
        QPainter p(&scratch);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(origin, text);
    }
    QRect ink;
    for (int y = 0; y < scratch.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x) {
            if (line[x] != 0xFF000000)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink.translated(-origin);
}

} // namespace

QFont NamePicture::lettering(int pixelSize)
{
    QFont font;
    // The program maps Times New Roman onto its metric twin, which it carries where it does not
    // come with the system; named first, the twin wins over a Times New Roman of the machine's.
    font.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("Times New Roman")});
    font.setPixelSize(qMax(1, pixelSize));
    font.setBold(true);
    // The game's lettering is plain pixels; smoothing would only blur it at this size.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

NamePicture::NamePicture(const QByteArray &code, QSize size)
    : m_cells(layoutPreview(code, int(code.size()))), m_size(size)
{
}

NamePicture::Layout NamePicture::layoutAt(int pixelSize, qreal devicePixelRatio) const
{
    Layout layout;
    layout.font = lettering(pixelSize);
    const QFontMetrics metrics(layout.font);
    const int height = qRound(m_size.height() * devicePixelRatio);
    layout.baseline = (height - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
    const int gap = spacing(devicePixelRatio);
    // The name starts one pixel in from the box's left edge.
    int next = gap;
    for (const PreviewCell &cell : m_cells) {
        QRect ink;
        int origin = next;
        if (drawn(cell)) {
            const QString text = shown(cell);
            const QRect own = inkOf(layout.font, text);
            if (own.isEmpty()) {
                // A blank: the room of the font's own blank, then the gap.
                next += metrics.horizontalAdvance(text) + gap;
            } else {
                origin = next - own.left();
                ink = own.translated(origin, layout.baseline);
                next = ink.right() + 1 + gap;
            }
        }
        layout.ink.append(ink);
        layout.originX.append(origin);
    }
    return layout;
}

NamePicture::Layout NamePicture::layout(qreal devicePixelRatio) const
{
    const QRect box(QPoint(0, 0), m_size * devicePixelRatio);
    auto fits = [&box](const Layout &l) {
        for (const QRect &ink : l.ink) {
            if (!ink.isEmpty() && !box.contains(ink))
                return false;
        }
        return true;
    };
    int pixels = qRound(kLetteringPixels * devicePixelRatio);
    Layout l = layoutAt(pixels, devicePixelRatio);
    while (!fits(l) && pixels > kSmallestLettering) {
        --pixels;
        l = layoutAt(pixels, devicePixelRatio);
    }
    return l;
}

QList<QRect> NamePicture::glyphRects(qreal devicePixelRatio) const
{
    return layout(devicePixelRatio).ink;
}

QImage NamePicture::image(qreal devicePixelRatio) const
{
    const Layout l = layout(devicePixelRatio);
    // Drawn in device pixels, so that each letter lands on the pixels it was measured on.
    QImage picture(m_size * devicePixelRatio, QImage::Format_RGB32);
    picture.fill(kDarkRedGround);
    {
        QPainter painter(&picture);
        painter.setFont(l.font);
        const QRect box = picture.rect();
        for (int i = 0; i < kPreviewCells; ++i) {
            if (l.ink[i].isEmpty())
                continue;
            // Each letter keeps to its own pixels, whatever the font's rasteriser does at the box.
            painter.setClipRect(l.ink[i].intersected(box));
            painter.setPen(m_cells[i].colour);
            painter.drawText(QPoint(l.originX[i], l.baseline), shown(m_cells[i]));
        }
    }
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}
