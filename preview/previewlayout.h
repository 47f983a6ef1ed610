#pragma once

#include <QByteArray>
#include <QColor>

#include <array>
#include <optional>

// Where the preview strip puts each character of a name, walked in its code text as the game reads
// it. Every other byte is a character with a cell of its own, in the colour of the last colour
// code before it, shown as the name box shows that code; a colour code takes a position of the
// name but no room, pulling the later cells one pitch to the left; the clear code hides its cell
// and all after it. A typed "®" is a character: only the code itself is a colour.
inline constexpr int kPreviewCells = 11;
inline constexpr int kCellPitchTwips = 180;
inline constexpr int kCellWidthTwips = 195;
inline constexpr int kCellHeightTwips = 255;

struct PreviewCell {
    std::optional<unsigned char> text; // the display byte shown, none for an empty cell
    QColor colour;
    int left = 0; // twips from the strip's left edge
    bool visible = true;

    bool operator==(const PreviewCell &) const = default;
};

using PreviewCells = std::array<PreviewCell, kPreviewCells>;

// Empty, yellow, visible cells at their own places: the state before every preview.
PreviewCells resetPreviewCells();

// The cells for the first `count` characters of a name's code text. A count of 0 or less gives the
// reset cells; characters past the end of the code text count as empty.
PreviewCells layoutPreview(const QByteArray &code, int count);
