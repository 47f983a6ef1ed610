#include "classic/button3d.h"
#include "classic/colours.h"

#include "classic/bevel.h"

#include <QPainter>

Button3D::Button3D(const QString &caption, QWidget *parent) : PushButton(caption, parent) {}

void Button3D::setCaptionColour(const QColor &colour)
{
    m_captionColour = colour;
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
    const QColor &faceColour = Classic::kButtonFace;
    p.fillRect(r, faceColour);
    drawBevel(p, r, sunken ? Bevel::Sunken : Bevel::Raised, kBevelWidth);

    // Pressed, the face's contents move one pixel down and to the right.
    const int shift = sunken ? 1 : 0;
    const int inset = kBevelWidth + 1;
    const QRect face = r.adjusted(inset, inset, -inset, -inset).translated(shift, shift);

    const QString caption = text();
    QRect captionRect = face;
    if (!m_picture.isNull()) {
        const QSize pic = m_picture.deviceIndependentSize().toSize();
        const int captionHeight = caption.isEmpty() ? 0 : fontMetrics().height();
        const int top = face.top() + (face.height() - pic.height() - captionHeight) / 2;
        const int left = face.left() + (face.width() - pic.width()) / 2;
        // A picture larger than the face loses its margin, never the bevel.
        p.save();
        p.setClipRect(face.intersected(r.adjusted(inset, inset, -inset, -inset)));
        p.drawPixmap(QPoint(left, top), m_picture);
        p.restore();
        captionRect = QRect(face.left(), top + pic.height(), face.width(), captionHeight);
    }
    if (!caption.isEmpty()) {
        p.setFont(font());
        p.setPen(isEnabled() ? m_captionColour : Classic::kDarkGrey);
        p.drawText(captionRect, Qt::AlignCenter | Qt::TextShowMnemonic, caption);
    }
    if (hasFocus())
        drawFocusDots(p, this, face.adjusted(1, 1, -1, -1), faceColour);
}
