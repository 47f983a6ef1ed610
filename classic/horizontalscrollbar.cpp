#include "classic/horizontalscrollbar.h"

#include <QKeyEvent>

HorizontalScrollBar::HorizontalScrollBar(QWidget *parent) : QScrollBar(Qt::Horizontal, parent)
{
    // Reached by Tab, and by a click anywhere on it, after which its keys work.
    setFocusPolicy(Qt::StrongFocus);
}

void HorizontalScrollBar::keyPressEvent(QKeyEvent *event)
{
    // In a right-to-left layout the right arrow is the one that goes back.
    const SliderAction rightward = isRightToLeft() ? SliderSingleStepSub : SliderSingleStepAdd;
    const SliderAction leftward = isRightToLeft() ? SliderSingleStepAdd : SliderSingleStepSub;
    SliderAction action = SliderNoAction;
    switch (event->key()) {
    case Qt::Key_Right:
        action = rightward;
        break;
    case Qt::Key_Left:
        action = leftward;
        break;
    case Qt::Key_Down:
        action = SliderSingleStepAdd;
        break;
    case Qt::Key_Up:
        action = SliderSingleStepSub;
        break;
    case Qt::Key_PageDown:
        action = SliderPageStepAdd;
        break;
    case Qt::Key_PageUp:
        action = SliderPageStepSub;
        break;
    default:
        QScrollBar::keyPressEvent(event);
        return;
    }
    triggerAction(action);
    event->accept();
}
