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

    void setCaptionColour(const QColor &colour);
    QColor captionColour() const { return m_captionColour; }
    void setPicture(const QPixmap &picture);
    QPixmap picture() const { return m_picture; }

    // The light and shadow rings inside the black frame.
    static constexpr int kBevelWidth = 2;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_captionColour = Qt::black;
    QPixmap m_picture;
};
