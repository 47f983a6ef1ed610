#include "platform/button3d.h"

#include "platform/bevel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

Button3D::Button3D(const QString &caption, QWidget *parent) : PushButton(caption, parent)
{
    setAutoDefault(false);
}

void Button3D::setCaptionColor(const QColor &color)
{
    m_captionColor = color;
    update();
}

void Button3D::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void Button3D::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool sunken = isDown() || isChecked();
    const QRect r = rect();
    p.fillRect(r, QColor(192, 192, 192));
    drawBevel(p, r, sunken ? Bevel::Sunken : Bevel::Raised, 2);

    const int shift = sunken ? 1 : 0;
    QRect face = r.adjusted(3 + shift, 3 + shift, -3 + shift, -3 + shift);

    const QString caption = text();
    QRect captionRect = face;
    if (!m_picture.isNull()) {
        const QSize pic = m_picture.deviceIndependentSize().toSize();
        const int captionHeight = caption.isEmpty() ? 0 : fontMetrics().height();
        const int top = face.top() + (face.height() - pic.height() - captionHeight) / 2;
        const int left = face.left() + (face.width() - pic.width()) / 2;
        p.drawPixmap(QPoint(left, top), m_picture);
        captionRect = QRect(face.left(), top + pic.height(), face.width(), captionHeight);
    }
    if (!caption.isEmpty()) {
        p.setFont(font());
        p.setPen(isEnabled() ? m_captionColor : QColor(128, 128, 128));
        p.drawText(captionRect, Qt::AlignCenter | Qt::TextShowMnemonic, caption);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = face.adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}
