#include "classic/pushbutton.h"

#include <QKeyEvent>
#include <QShortcutEvent>

PushButton::PushButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    setAutoDefault(false);
}

bool PushButton::isEnterKey(const QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    return enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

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

void PushButton::keyPressEvent(QKeyEvent *event)
{
    if (!isEnterKey(event)) {
        QPushButton::keyPressEvent(event);
        return;
    }
    // Once per press, as the space bar: a held Enter would otherwise press Save again as soon as
    // its message box had been answered, and so on for as long as it is held.
    if (!event->isAutoRepeat())
        click();
    event->accept();
}
