#pragma once

#include "classic/pushbutton.h"

#include <QPixmap>

// A push button with a raised bevel, a caption colour and an optional picture above the caption,
// both inside the face. The caption's "&" marks its access letter, which clicks it at once.
class Button3D : public PushButton
{
    Q_OBJECT
public:
    explicit Button3D(const QString &caption = QString(), QWidget *parent = nullptr);

    void setCaptionColor(const QColor &color);
    QColor captionColor() const { return m_captionColor; }
    void setPicture(const QPixmap &picture);
    QPixmap picture() const { return m_picture; }

    // The light and shadow rings inside the black frame.
    static constexpr int kBevelWidth = 2;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_captionColor = Qt::black;
    QPixmap m_picture;
};
