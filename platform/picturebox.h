#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

// A box with a background colour and a picture drawn at its top-left corner; reports clicks.
class PictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const { return m_background; }
    void setPicture(const QPixmap &picture);
    QPixmap picture() const { return m_picture; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QColor m_background = QColor(192, 192, 192);
    QPixmap m_picture;
    bool m_pressed = false;
};
