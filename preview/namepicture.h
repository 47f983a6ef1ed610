#pragma once

#include "preview/previewlayout.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

// A name drawn as the game letters it, for a picture box of its own: each character in the
// colour the preview walk gives it, the letters set one after another with the same narrow gap
// of ground between the ink of neighbours, never touching, the whole name at the left of the box
// and in it. The lettering is the preview's own; it is made smaller only for a box too narrow for
// the name.
class NamePicture
{
public:
    // The name by its code text, as the game reads it.
    NamePicture(const QByteArray &code, QSize size);

    const PreviewCells &cells() const { return m_cells; }
    QSize size() const { return m_size; }

    // The ink of each cell's character, in device pixels of image(devicePixelRatio); empty for a
    // cell that draws nothing (an empty, hidden or blank cell).
    QList<QRect> glyphRects(qreal devicePixelRatio = 1.0) const;
    // The ground between the ink of two neighbouring letters, in device pixels.
    static int spacing(qreal devicePixelRatio) { return qMax(1, qRound(devicePixelRatio)); }

    // The picture at a device pixel ratio; its logical size is the box's.
    QImage image(qreal devicePixelRatio = 1.0) const;

    // The lettering of the preview cells, Times New Roman bold 9.75 pt at 96 dots per inch, in
    // pixels of the given size.
    static QFont lettering(int pixelSize);

private:
    struct Layout {
        QFont font;
        int baseline = 0;
        QList<QRect> ink;   // per cell, device pixels; empty when nothing is drawn
        QList<int> originX; // where each cell's character is drawn from
    };
    Layout layout(qreal devicePixelRatio) const;
    Layout layoutAt(int pixelSize, qreal devicePixelRatio) const;

    PreviewCells m_cells;
    QSize m_size;
};
