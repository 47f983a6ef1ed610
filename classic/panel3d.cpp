#include "classic/panel3d.h"
#include "classic/colours.h"

#include "classic/bevel.h"

#include <QMouseEvent>
#include <QPainter>

Panel3D::Panel3D(QWidget *parent) : QWidget(parent) {}

void Panel3D::setBackgroundColour(const QColor &colour)
{
    m_background = colour;
    update();
}

void Panel3D::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_background);
    // The panel's edge is a single light and shadow line inside its rectangle.
    drawEdge(p, rect(), Classic::kWhite, Classic::kDarkGrey);
}

void Panel3D::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    event->accept();
}

void Panel3D::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (wasPressed && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        emit clicked();
    event->accept();
}
