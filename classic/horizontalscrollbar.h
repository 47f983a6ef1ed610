#pragma once

#include <QScrollBar>

// A horizontal scroll bar whose keys go the way its arrows do: Right, Down and Page Down move
// it as its right arrow does, Left, Up and Page Up as its left arrow. Qt's scroll bars invert
// the keys so that a vertical one moves down with Down, which sends a horizontal one back
// with Right. Tab and a click give it the focus.
class HorizontalScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit HorizontalScrollBar(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
