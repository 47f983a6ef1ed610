#pragma once

#include <QByteArray>
#include <QColor>

#include <array>
#include <optional>

// Where the preview strip puts each character of a name. Every ordinary character has a cell of
// its own in the colour of the last colour code before it; a colour code takes a position of the
// name but no room, pulling the later cells one pitch to the left; the clear code hides its cell
// and all after it.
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

// The cells for the first `count` characters of a display text (code page 1252 bytes). A count of
// 0 or less gives the reset cells; characters past the end of the text count as empty.
PreviewCells layoutPreview(const QByteArray &display, int count);
