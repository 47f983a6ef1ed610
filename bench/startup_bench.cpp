// Start-up: the six windows built, war2.ini (35 lines) and war2name.dat (999 names) loaded and the
// main window painted once, against a bare window holding as many stock Qt widgets, painted once.
// Both run in every iteration, so the ratio compares figures of the same moment.
#include "app/program.h"
#include "bench/benchfolder.h"
#include "fuzz/answeringdialogs.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

constexpr int kSavedNames = 999;

// A widget of the program as the baseline copies it: the nearest stock class, its text, and its
// place within its window.
struct Counterpart {
    enum class Kind { Button, Label, LineEdit, List, ScrollBar, Plain } kind;
    QString text;
    QRect place;
};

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
    if (qobject_cast<const QListWidget *>(w))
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
        if (qobject_cast<const QListWidget *>(p) || qobject_cast<const QLineEdit *>(p))
            return true;
    }
    return qobject_cast<const QListWidget *>(w->parentWidget()) != nullptr;
}

// Every widget of the six windows, and the five windows besides the main one as plain widgets.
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

QWidget *makeStock(const Counterpart &c, QWidget *parent)
{
    QWidget *w = nullptr;
    switch (c.kind) {
    case Counterpart::Kind::Button:
        w = new QPushButton(c.text, parent);
        break;
    case Counterpart::Kind::Label:
        w = new QLabel(c.text, parent);
        break;
    case Counterpart::Kind::LineEdit:
        w = new QLineEdit(c.text, parent);
        break;
    case Counterpart::Kind::List:
        w = new QListWidget(parent);
        break;
    case Counterpart::Kind::ScrollBar:
        w = new QScrollBar(Qt::Horizontal, parent);
        break;
    case Counterpart::Kind::Plain:
        w = new QWidget(parent);
        break;
    }
    w->setGeometry(c.place);
    return w;
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct StartUp {
    double seconds = 0;
    int listed = 0;
    bool failed = false;
};

StartUp startProgram()
{
    AnsweringDialogs dialogs;
    const Clock::time_point start = Clock::now();
    auto program = std::make_unique<Program>(dialogs);
    const bool running = program->start();
    program->mainWindow().grab();
    StartUp result{secondsSince(start), 0, !running || dialogs.failures() > 0};
    if (const auto *list = program->mainWindow().findChild<QListWidget *>("combo1"))
        result.listed = list->count();
    return result;
}

double paintBaseline(const std::vector<Counterpart> &widgets, QSize size)
{
    const Clock::time_point start = Clock::now();
    auto window = std::make_unique<QWidget>();
    window->resize(size);
    for (const Counterpart &c : widgets)
        makeStock(c, window.get());
    window->grab();
    return secondsSince(start);
}

void BM_StartUp(benchmark::State &state)
{
    const BenchFolder folder(kSavedNames);
    if (!folder.isValid())
        return state.SkipWithError("the game folder could not be set up");
    std::vector<Counterpart> widgets;
    QSize mainSize;
    {
        AnsweringDialogs dialogs;
        Program program(dialogs);
        widgets = census(program);
        mainSize = program.mainWindow().size();
    }
    // One untimed round of each, so neither pays alone for loading fonts and plugins.
    startProgram();
    paintBaseline(widgets, mainSize);

    double programSeconds = 0;
    double baselineSeconds = 0;
    for (auto _ : state) {
        const StartUp run = startProgram();
        if (run.failed || run.listed != kSavedNames)
            return state.SkipWithError("start-up did not load the game files and 999 names");
        state.SetIterationTime(run.seconds);
        programSeconds += run.seconds;
        baselineSeconds += paintBaseline(widgets, mainSize);
    }
    const double iterations = double(state.iterations());
    state.counters["widgets"] = double(widgets.size());
    state.counters["baseline_ms"] = baselineSeconds / iterations * 1000;
    state.counters["ratio"] = programSeconds / baselineSeconds;
}

} // namespace

BENCHMARK(BM_StartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
