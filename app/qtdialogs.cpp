#include "app/qtdialogs.h"

#include "classic/messageboxes.h"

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
    const auto box = classicMessageBox(
        text, title.isEmpty() ? applicationTitle() : title,
        icon == Icon::Stop      ? QMessageBox::Critical
        : icon == Icon::Warning ? QMessageBox::Warning
                                : QMessageBox::NoIcon,
        buttons == Buttons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner());
    if (buttons == Buttons::YesNo)
        box->setDefaultButton(defaultButton == Answer::No ? QMessageBox::No : QMessageBox::Yes);
    const int pressed = box->exec();
    if (buttons == Buttons::YesNo)
        return pressed == QMessageBox::Yes ? Answer::Yes : Answer::No;
    return Answer::Ok;
}

QString QtDialogs::input(const QString &prompt, const QString &title, const QString &defaultAnswer)
{
    const auto box = classicInputBox(prompt, title, defaultAnswer, owner());
    return box->exec() == QDialog::Accepted ? box->textValue() : QString();
}

void QtDialogs::beep()
{
    QApplication::beep();
}

void QtDialogs::endProgram()
{
    // Before the event loop runs, exit() does nothing: start-up says the program ended, and
    // main() returns without running the loop.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        w->hide();
    QApplication::exit(0);
}
