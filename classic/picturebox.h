#pragma once

#include "classic/panel3d.h"

#include <QPixmap>

// A box with a background colour and a picture drawn at its top-left corner; reports clicks as a
// panel does, and takes the focus by Tab.
class PictureBox : public Panel3D
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    void setPicture(const QPixmap &picture);
    QPixmap picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPixmap m_picture;
};
