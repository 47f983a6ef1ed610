#include "app/previewstrip.h"

#include "classic/accessibility.h"
#include "classic/fonts.h"
#include "classic/twips.h"
#include "name/codepage.h"
#include "name/codetables.h"
#include "name/spokenname.h"

#include <QLabel>

namespace
{

// What the cells show, read aloud: the shown characters in runs of their colours, read as the
// name would be.
QString spokenCells(const PreviewCells &cells)
{
    SpokenRuns runs;
    QColor colour = kGameYellow;
    for (const PreviewCell &cell : cells) {
        if (!cell.visible || !cell.text)
            continue;
        if (cell.colour != colour) {
            for (const ColourCode &code : colourCodes()) {
                if (!code.clear && code.colour == cell.colour)
                    runs.setColour(code.code);
            }
            colour = cell.colour;
        }
        runs.add(cp1252ToChar(*cell.text));
    }
    return runs.reading();
}

} // namespace

PreviewStrip::PreviewStrip(QWidget *parent) : PictureBox(parent)
{
    setBackgroundColour(kDarkRedGround);
    setAccessibleName(QStringLiteral("Preview"));
    for (int i = 0; i < kPreviewCells; ++i) {
        auto *cell = new QLabel(this);
        cell->setObjectName(QStringLiteral("lbl%1").arg(i + 1));
        cell->setTextFormat(Qt::PlainText);
        cell->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        cell->setFont(timesNewRoman(9.75));
        // The strip's description reads the name with its colours; a cell alone says nothing.
        keepFromAssistiveTechnology(cell);
        m_cells[i] = cell;
    }
    showCells(resetPreviewCells());
}

void PreviewStrip::showCells(const PreviewCells &cells)
{
    for (int i = 0; i < kPreviewCells; ++i) {
        const PreviewCell &cell = cells[i];
        QLabel *label = m_cells[i];
        label->setText(cell.text ? QString(cp1252ToChar(*cell.text)) : QString());
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, cell.colour);
        label->setPalette(palette);
        placeTwips(label, cell.left, 0, kCellWidthTwips, kCellHeightTwips);
        label->setVisible(cell.visible);
    }
    // The cells' colours are what the preview is for; a screen reader gets them in words.
    setAccessibleDescription(spokenCells(cells));
}
