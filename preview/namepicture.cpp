#include "preview/namepicture.h"

#include "name/codepage.h"
#include "name/codetables.h"

#include <QPainter>

#include <cmath>

namespace
{

constexpr double kTwipsPerPixel = 15.0;
constexpr int kCellFontPixels = 13; // 9.75 pt at 96 dots per inch

double pixels(int twips)
{
    return twips / kTwipsPerPixel;
}

QString shown(const PreviewCell &cell)
{
    return cell.text ? QString(cp1252ToChar(*cell.text)) : QString();
}

bool drawn(const PreviewCell &cell)
{
    return cell.visible && cell.text.has_value();
}

} // namespace

QFont NamePicture::cellFont(double scale)
{
    QFont font;
    // The program maps Times New Roman onto its metric twin; naming the twin as well keeps the
    // pictures right where that mapping is not installed.
    font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")});
    font.setPixelSize(qMax(1, int(std::floor(kCellFontPixels * scale))));
    font.setBold(true);
    // The game's lettering is plain pixels; smoothing would only blur it at this size.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

NamePicture::NamePicture(const QByteArray &display, QSize size)
    : m_cells(layoutPreview(display, int(display.size()))), m_size(size), m_font(cellFont())
{
    const double width = naturalWidth();
    const double height = pixels(kCellHeightTwips);
    m_scale = qMin(1.0, qMin(size.width() / width, size.height() / height));
    if (m_scale < 1.0)
        m_font = cellFont(m_scale);
}

// The width the drawn cells need at full size; each character is clipped to its cell.
double NamePicture::naturalWidth() const
{
    double right = 1.0;
    for (const PreviewCell &cell : m_cells) {
        if (drawn(cell))
            right = qMax(right, pixels(cell.left + kCellWidthTwips));
    }
    return right;
}

QRect NamePicture::cellRect(int i) const
{
    const double height = pixels(kCellHeightTwips) * m_scale;
    const int top = int(std::floor((m_size.height() - height) / 2.0));
    return QRect(int(std::lround(pixels(m_cells[i].left) * m_scale)), top,
                 int(std::lround(pixels(kCellWidthTwips) * m_scale)), int(std::lround(height)));
}

QImage NamePicture::image(qreal devicePixelRatio) const
{
    QImage picture(m_size * devicePixelRatio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(kDarkRedGround);

    QPainter painter(&picture);
    painter.setFont(m_font);
    // Cells are drawn in order, each clipped to itself, as the strip's labels stack.
    for (int i = 0; i < kPreviewCells; ++i) {
        const PreviewCell &cell = m_cells[i];
        if (!drawn(cell))
            continue;
        painter.setClipRect(cellRect(i));
        painter.setPen(cell.colour);
        painter.drawText(cellRect(i), Qt::AlignLeft | Qt::AlignVCenter, shown(cell));
    }
    return picture;
}
