#include "classic/qtdialogs.h"

#include "classic/fonts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QIcon>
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

// A box is a window of its own and takes nothing from the window it belongs to, so it is given the
// windows' font itself; the desktop's icons on OK, Cancel, Yes and No are taken off again.
static void classicBoxLook(QDialog *box)
{
    box->setFont(msSansSerif(8.25));
    for (QAbstractButton *button : box->findChildren<QAbstractButton *>())
        button->setIcon(QIcon());
    for (QDialogButtonBox *row : box->findChildren<QDialogButtonBox *>())
        row->setCenterButtons(true);
}

std::unique_ptr<QMessageBox> QtDialogs::makeMessageBox(const QString &text, const QString &title,
                                                       Icon icon, Buttons buttons, QWidget *parent)
{
    auto box = std::make_unique<QMessageBox>(
        icon == Icon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon,
        title.isEmpty() ? applicationTitle() : title, text,
        buttons == Buttons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
    // Names and file contents may look like markup; show them as they are.
    box->setTextFormat(Qt::PlainText);
    classicBoxLook(box.get());
    return box;
}

std::unique_ptr<QInputDialog> QtDialogs::makeInputBox(const QString &prompt, const QString &title,
                                                      const QString &defaultAnswer, QWidget *parent)
{
    auto box = std::make_unique<QInputDialog>(parent);
    box->setInputMode(QInputDialog::TextInput);
    box->setWindowTitle(title);
    box->setLabelText(prompt);
    box->setTextValue(defaultAnswer);
    // The buttons exist once the box has been laid out for its mode.
    box->ensurePolished();
    box->adjustSize();
    classicBoxLook(box.get());
    return box;
}

Dialogs::Answer QtDialogs::message(const QString &text, const QString &title, Icon icon,
                                   Buttons buttons, Answer defaultButton)
{
    const auto box = makeMessageBox(text, title, icon, buttons, owner());
    if (buttons == Buttons::YesNo)
        box->setDefaultButton(defaultButton == Answer::No ? QMessageBox::No : QMessageBox::Yes);
    const int pressed = box->exec();
    if (buttons == Buttons::YesNo)
        return pressed == QMessageBox::Yes ? Answer::Yes : Answer::No;
    return Answer::Ok;
}

QString QtDialogs::input(const QString &prompt, const QString &title, const QString &defaultAnswer)
{
    const auto box = makeInputBox(prompt, title, defaultAnswer, owner());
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
