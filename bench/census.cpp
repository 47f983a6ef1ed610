#include "bench/census.h"

#include "app/program.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>

namespace
{

QList<QWidget *> windowsOf(Program &program)
{
    return {&program.mainWindow(),  &program.helpWindow(),   &program.optionsWindow(),
            &program.aboutWindow(), &program.splashWindow(), &program.whatsNewWindow()};
}

Counterpart counterpartOf(const QWidget *w)
{
    const QRect place(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        return {Counterpart::Kind::Button, b->text(), place};
    if (const auto *l = qobject_cast<const QLabel *>(w))
        return {Counterpart::Kind::Label, l->text(), place};
    if (const auto *e = qobject_cast<const QLineEdit *>(w))
        return {Counterpart::Kind::LineEdit, e->text(), place};
    if (qobject_cast<const QListView *>(w))
        return {Counterpart::Kind::List, QString(), place};
    if (qobject_cast<const QScrollBar *>(w))
        return {Counterpart::Kind::ScrollBar, QString(), place};
    return {Counterpart::Kind::Plain, QString(), place};
}

// Qt's own parts of a compound widget (a list's viewport and scroll bars) come with the stock
// widget too, so they are not counted again.
bool isPartOfACompound(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<const QListView *>(p) || qobject_cast<const QLineEdit *>(p))
            return true;
    }
    return qobject_cast<const QListView *>(w->parentWidget()) != nullptr;
}

} // namespace

std::vector<Counterpart> census(Program &program)
{
    std::vector<Counterpart> widgets;
    for (QWidget *window : windowsOf(program)) {
        if (window != &program.mainWindow())
            widgets.push_back(
                {Counterpart::Kind::Plain, QString(), QRect(QPoint(), window->size())});
        for (const QWidget *w : window->findChildren<QWidget *>()) {
            if (!isPartOfACompound(w))
                widgets.push_back(counterpartOf(w));
        }
    }
    return widgets;
}
