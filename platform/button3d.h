#pragma once

#include <QPixmap>
#include <QPushButton>

// A push button with a raised bevel, a caption colour and an optional picture above the caption.
// The caption's "&" marks its access letter, as on any push button.
class Button3D : public QPushButton
{
    Q_OBJECT
public:
    explicit Button3D(const QString &caption = QString(), QWidget *parent = nullptr);

    void setCaptionColor(const QColor &color);
    QColor captionColor() const { return m_captionColor; }
    void setPicture(const QPixmap &picture);
    QPixmap picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_captionColor = Qt::black;
    QPixmap m_picture;
};
