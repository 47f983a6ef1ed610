#pragma once

#include "classic/picturebox.h"
#include "preview/previewlayout.h"

#include <array>

class QLabel;

// The dark red strip that shows the name as the game colours it: eleven character cells, each
// with its text, colour, place and visibility as the preview walk gives them.
class PreviewStrip : public PictureBox
{
    Q_OBJECT
public:
    explicit PreviewStrip(QWidget *parent = nullptr);

    void showCells(const PreviewCells &cells);

private:
    std::array<QLabel *, kPreviewCells> m_cells{};
};
