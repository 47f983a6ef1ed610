#pragma once

#include <QColor>
#include <QWidget>

// A panel with a background colour and a raised edge that holds other controls and reports a
// click anywhere on its own surface.
class Panel3D : public QWidget
{
    Q_OBJECT
public:
    explicit Panel3D(QWidget *parent = nullptr);

    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const { return m_background; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor m_background = QColor(192, 192, 192);
    bool m_pressed = false;
};
