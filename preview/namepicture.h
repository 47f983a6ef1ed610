#pragma once

#include "preview/previewlayout.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>

// A name drawn as the preview strip shows it, for a picture box of its own: the same walk gives
// each character its cell and colour, so a picture and the preview of the same name agree. The
// cells shrink, with their lettering, when the name would not fit the box.
class NamePicture
{
public:
    NamePicture(const QByteArray &display, QSize size);

    const PreviewCells &cells() const { return m_cells; }
    // Cell i in logical pixels of the picture.
    QRect cellRect(int i) const;
    QFont font() const { return m_font; }
    double scale() const { return m_scale; }

    // The picture at a device pixel ratio; its logical size is the box's.
    QImage image(qreal devicePixelRatio = 1.0) const;

    // The lettering of the preview cells, Times New Roman bold 9.75 pt at 96 dots per inch,
    // optionally scaled down.
    static QFont cellFont(double scale = 1.0);

private:
    double naturalWidth() const;

    PreviewCells m_cells;
    QSize m_size;
    double m_scale = 1.0;
    QFont m_font;
};
