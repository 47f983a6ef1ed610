#include "classic/pushbutton.h"

#include <QShortcutEvent>

PushButton::PushButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent) {}

bool PushButton::event(QEvent *event)
{
    // A button's only shortcut is its access key. When two controls of the window share the
    // letter, Qt's own handling moves the focus between them instead, and that is kept.
    if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent *>(event)->isAmbiguous()) {
        click();
        return true;
    }
    return QPushButton::event(event);
}
