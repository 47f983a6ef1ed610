#pragma once

#include "session/dialogs.h"

class QWidget;

// The real dialogues: the classic message boxes, the input box and the system beep.
class QtDialogs : public Dialogs
{
public:
    // Boxes are owned by the active window, or by parent when no window of the program is active.
    explicit QtDialogs(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons,
                   Answer defaultButton) override;
    QString input(const QString &prompt, const QString &title,
                  const QString &defaultAnswer) override;
    void beep() override;
    void endProgram() override;

private:
    QWidget *owner() const;

    QWidget *m_parent;
};
