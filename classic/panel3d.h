#pragma once

#include "classic/colours.h"

#include <QColor>
#include <QWidget>

// A panel with a background colour and a raised edge that holds other controls and reports a
// click anywhere on its own surface.
class Panel3D : public QWidget
{
    Q_OBJECT
public:
    explicit Panel3D(QWidget *parent = nullptr);

    void setBackgroundColour(const QColor &colour);
    QColor backgroundColour() const { return m_background; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor m_background = Classic::kButtonFace;
    bool m_pressed = false;
};
