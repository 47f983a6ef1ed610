#include "app/previewstrip.h"

#include "name/codepage.h"
#include "name/codetables.h"
#include "platform/fonts.h"
#include "platform/twips.h"

#include <QLabel>

PreviewStrip::PreviewStrip(QWidget *parent) : PictureBox(parent)
{
    setBackgroundColor(kDarkRedGround);
    for (int i = 0; i < kPreviewCells; ++i) {
        auto *cell = new QLabel(this);
        cell->setObjectName(QStringLiteral("lbl%1").arg(i + 1));
        cell->setTextFormat(Qt::PlainText);
        cell->setFont(timesNewRoman(9.75));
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
}
