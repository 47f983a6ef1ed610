#include "platform/qtdialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QWidget>

// A box belongs to the window the user is working in, so that the window manager keeps that window
// (the options window, say) in front of the others while the box is up and after it is answered.
QWidget *QtDialogs::owner() const
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    return m_parent;
}

Dialogs::Answer QtDialogs::message(const QString &text, const QString &title, Icon icon,
                                   Buttons buttons, Answer defaultButton)
{
    QMessageBox box(
        icon == Icon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon,
        title.isEmpty() ? applicationTitle() : title, text,
        buttons == Buttons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner());
    // Names and file contents may look like markup; show them as they are.
    box.setTextFormat(Qt::PlainText);
    if (buttons == Buttons::YesNo)
        box.setDefaultButton(defaultButton == Answer::No ? QMessageBox::No : QMessageBox::Yes);
    const int pressed = box.exec();
    if (buttons == Buttons::YesNo)
        return pressed == QMessageBox::Yes ? Answer::Yes : Answer::No;
    return Answer::Ok;
}

QString QtDialogs::input(const QString &prompt, const QString &title, const QString &defaultAnswer)
{
    bool ok = false;
    const QString answer =
        QInputDialog::getText(owner(), title, prompt, QLineEdit::Normal, defaultAnswer, &ok);
    return ok ? answer : QString();
}

void QtDialogs::beep()
{
    QApplication::beep();
}

void QtDialogs::endProgram()
{
    m_ended = true;
    // Before the event loop runs, exit() does nothing; main() looks at programEnded() instead.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        w->hide();
    QApplication::exit(0);
}
