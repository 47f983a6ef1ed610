#include "classic/picturebox.h"

#include "classic/bevel.h"

#include <QKeyEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget *parent) : Panel3D(parent)
{
    setFocusPolicy(Qt::TabFocus);
}

void PictureBox::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    // Flat, unlike a panel: the picture fills the box up to its edges.
    QPainter p(this);
    p.fillRect(rect(), backgroundColor());
    if (!m_picture.isNull())
        p.drawPixmap(0, 0, m_picture);
    if (hasFocus())
        drawFocusDots(p, this, rect(), backgroundColor());
}

void PictureBox::keyPressEvent(QKeyEvent *event)
{
    // Reached by Tab, a picture answers the space bar as a button would.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        emit clicked();
        return;
    }
    Panel3D::keyPressEvent(event);
}
