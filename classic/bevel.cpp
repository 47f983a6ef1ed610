#include "classic/bevel.h"

#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>

void drawFocusDots(QPainter &p, const QWidget *widget, const QRect &r, const QColor &ground)
{
    QStyleOptionFocusRect focus;
    focus.initFrom(widget);
    focus.rect = r;
    focus.backgroundColor = ground;
    widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, widget);
}
