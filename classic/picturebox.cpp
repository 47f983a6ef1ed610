#include "classic/picturebox.h"

#include "classic/accessibility.h"
#include "classic/bevel.h"
#include "classic/pushbutton.h"

#include <QKeyEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget *parent) : Panel3D(parent)
{
    installAccessibleInterfaces();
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
    p.fillRect(rect(), backgroundColour());
    if (!m_picture.isNull())
        p.drawPixmap(0, 0, m_picture);
    if (hasFocus())
        drawFocusDots(p, this, rect(), backgroundColour());
}

void PictureBox::press()
{
    if (m_pressable)
        emit clicked();
}

void PictureBox::keyPressEvent(QKeyEvent *event)
{
    // Reached by Tab, a pressable picture answers Enter and the space bar as a push button does,
    // once however long the key is held.
    const bool pressKey = event->key() == Qt::Key_Space || PushButton::isEnterKey(event);
    if (m_pressable && pressKey) {
        if (!event->isAutoRepeat())
            press();
        event->accept();
        return;
    }
    Panel3D::keyPressEvent(event);
}
