#include "preview/previewlayout.h"

#include "name/codetables.h"

PreviewCells resetPreviewCells()
{
    PreviewCells cells;
    for (int i = 0; i < kPreviewCells; ++i)
        cells[i] = PreviewCell{std::nullopt, kGameYellow, i * kCellPitchTwips, true};
    return cells;
}

namespace
{

void applyColour(PreviewCells &cells, int position, const QColor &colour)
{
    for (int i = position; i < kPreviewCells; ++i)
        cells[i].colour = colour;
    // The code itself takes no room, so what follows closes up on it.
    for (int i = position + 1; i < kPreviewCells; ++i)
        cells[i].left -= kCellPitchTwips;
}

void hideFrom(PreviewCells &cells, int position)
{
    for (int i = position; i < kPreviewCells; ++i)
        cells[i].visible = false;
}

} // namespace

PreviewCells layoutPreview(const QByteArray &code, int count)
{
    PreviewCells cells = resetPreviewCells();
    const int positions = qMin(count, kPreviewCells);
    for (int p = 0; p < positions; ++p) {
        if (p >= code.size())
            break;
        const auto c = static_cast<unsigned char>(code[p]);
        if (const ColourCode *colour = colourForCode(c)) {
            if (colour->clear)
                hideFrom(cells, p);
            else
                applyColour(cells, p, colour->colour);
        } else {
            cells[p].text = displayForCode(c);
        }
    }
    return cells;
}
