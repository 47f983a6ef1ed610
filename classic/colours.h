#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// The colours of the classic 16-colour desktop the windows were drawn for, each named once, and
// the two ways the windows give a control a colour of its own.
namespace Classic
{

inline const QColor kBlack(0, 0, 0);
inline const QColor kWhite(255, 255, 255);
// The face of buttons and panels, and the ground of the lists and the name box.
inline const QColor kButtonFace(192, 192, 192);
// The shadow of the 3-D edges and disabled text.
inline const QColor kDarkGrey(128, 128, 128);
inline const QColor kTeal(0, 128, 128);
inline const QColor kNavy(0, 0, 128);
inline const QColor kBlue(0, 0, 255);
inline const QColor kRed(255, 0, 0);
inline const QColor kYellow(255, 255, 0);
inline const QColor kCyan(0, 255, 255);

// The control's own ground, and only its: push buttons and scroll bars keep the button face.
inline void fillBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

inline void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

} // namespace Classic
