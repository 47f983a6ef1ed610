#pragma once

#include "classic/panel3d.h"

#include <QPixmap>

// A box with a background colour and a picture drawn at its top-left corner; reports clicks as a
// panel does, and takes the focus by Tab. A pressable one is a button to the keyboard and to
// assistive technology too: Enter and the space bar press it, and a screen reader offers it as a
// push button that can be pressed. The others only show their picture.
class PictureBox : public Panel3D
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    void setPicture(const QPixmap &picture);
    QPixmap picture() const { return m_picture; }

    void setPressable(bool pressable) { m_pressable = pressable; }
    bool isPressable() const { return m_pressable; }
    // What a click, Enter or the space bar does to a pressable box.
    void press();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPixmap m_picture;
    bool m_pressable = false;
};
