// The list and file commands of a started program, each clicked through its real button and
// followed by the paint it causes: Add with 998 names listed, Remove in a full list, Save, Back-Up,
// and PreView of an 11-character coloured name; and loading a file of 100 000 saved names. A frame
// is 16 ms; frame_% says how much of one a command takes.
#include "app/program.h"
#include "bench/answeringdialogs.h"
#include "bench/benchfolder.h"
#include "gamecfg/linetable.h"
#include "gamecfg/textlines.h"
#include "lists/gamenames.h"
#include "lists/savednames.h"
#include "platform/files.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListView>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

namespace
{

using Clock = std::chrono::steady_clock;

constexpr double kFrameSeconds = 0.016;

// A program started on a game folder of its own, its main window shown as after the splash.
class Running
{
public:
    explicit Running(int savedNames) : m_folder(savedNames)
    {
        if (!m_folder.isValid())
            return;
        m_program = std::make_unique<Program>(m_dialogs);
        if (!m_program->start() || m_dialogs.failures() > 0)
            return;
        main().show();
        QApplication::processEvents();
        m_ready = list() != nullptr && list()->model()->rowCount() == savedNames;
    }

    bool ready() const { return m_ready && m_dialogs.failures() == 0; }
    QWidget &main() { return m_program->mainWindow(); }
    QListView *list() { return main().findChild<QListView *>(QStringLiteral("combo1")); }
    void click(QWidget &window, const char *button)
    {
        if (auto *b = window.findChild<QAbstractButton *>(QLatin1String(button)))
            b->click();
        else
            m_missing = true;
    }
    void click(const char *button) { click(main(), button); }
    bool missingButton() const { return m_missing; }
    void selectEntry(int row)
    {
        list()->selectionModel()->select(list()->model()->index(row, 0),
                                         QItemSelectionModel::ClearAndSelect);
    }
    // The 11-character coloured game name, set as a click on its picture sets it.
    void chooseLongGameName()
    {
        const GameName &name = gameNames()[0];
        m_program->mainWindow().present(
            m_program->session().setName({name.display, name.code, name.count}));
    }
    const QByteArray &code() { return m_program->session().name().code(); }
    Program &program() { return *m_program; }
    QString gameFile(const QString &name) const { return m_folder.gamePath() + u'/' + name; }
    QList<QByteArray> linesOf(const QString &name) const
    {
        QByteArray bytes;
        return readBytes(gameFile(name), bytes).failed() ? QList<QByteArray>() : splitLines(bytes);
    }

private:
    BenchFolder m_folder;
    AnsweringDialogs m_dialogs;
    std::unique_ptr<Program> m_program;
    bool m_ready = false;
    bool m_missing = false;
};

double timed(const std::function<void()> &command)
{
    const Clock::time_point start = Clock::now();
    command();
    QApplication::processEvents();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void reportFrameShare(benchmark::State &state, double seconds)
{
    state.counters["frame_%"] = seconds / double(state.iterations()) / kFrameSeconds * 100;
}

// Runs command timed, then undo untimed, in every iteration; check says whether the command did
// its work.
void measure(benchmark::State &state, Running &run, const std::function<void()> &prepare,
             const std::function<void()> &command, const std::function<bool()> &check,
             const std::function<void()> &undo)
{
    if (!run.ready())
        return state.SkipWithError("the program did not start on its game folder");
    double total = 0;
    for (auto _ : state) {
        prepare();
        QApplication::processEvents();
        const double seconds = timed(command);
        if (!check() || run.missingButton() || !run.ready())
            return state.SkipWithError("the command did not do its work");
        state.SetIterationTime(seconds);
        total += seconds;
        undo();
        QApplication::processEvents();
    }
    reportFrameShare(state, total);
}

void BM_AddWith998Listed(benchmark::State &state)
{
    Running run(998);
    run.chooseLongGameName();
    measure(
        state, run, [] {}, [&] { run.click("Command47"); },
        [&] { return run.list()->model()->rowCount() == 999; },
        [&] {
            run.selectEntry(998);
            run.click("cmdRemName");
        });
}

void BM_RemoveInFullList(benchmark::State &state)
{
    Running run(999);
    measure(
        state, run, [&] { run.selectEntry(499); }, [&] { run.click("cmdRemName"); },
        [&] { return run.list()->model()->rowCount() == 998; }, [&] { run.click("Command47"); });
}

// Each Save must write war2.ini anew: the file is put back between iterations.
void BM_Save(benchmark::State &state)
{
    Running run(999);
    run.chooseLongGameName();
    const QString war2ini = run.gameFile(QStringLiteral("war2.ini"));
    QByteArray before;
    if (readBytes(war2ini, before).failed())
        state.SkipWithError("war2.ini does not read");
    measure(
        state, run, [] {}, [&] { run.click("cmdSave"); },
        [&] {
            const QList<QByteArray> lines = run.linesOf(QStringLiteral("war2.ini"));
            return lines.size() == LineTable::kLines &&
                   lines[LineTable::kNameLine - 1] == "name=" + run.code();
        },
        [&] {
            if (writeBytes(war2ini, before).failed())
                state.SkipWithError("war2.ini could not be put back");
        });
}

void BM_BackUp(benchmark::State &state)
{
    Running run(999);
    const QString backup = run.gameFile(QStringLiteral("war2ini.clr"));
    measure(
        state, run, [] {}, [&] { run.click(run.program().optionsWindow(), "Command1"); },
        [&] {
            return run.linesOf(QStringLiteral("war2ini.clr")) ==
                   run.linesOf(QStringLiteral("war2.ini"));
        },
        [&] { QFile::remove(backup); });
}

// PreView must show the strip's cells again each time: they are hidden between iterations.
void BM_PreViewLongColouredName(benchmark::State &state)
{
    Running run(999);
    run.chooseLongGameName();
    const auto cells = [&] {
        QList<QLabel *> strip;
        for (int i = 1; i <= 11; ++i)
            strip.append(run.main().findChild<QLabel *>(QStringLiteral("lbl%1").arg(i)));
        return strip;
    }();
    const auto shownCells = [&] {
        int shown = 0;
        for (const QLabel *cell : cells)
            shown += cell && cell->isVisible() && !cell->text().isEmpty() ? 1 : 0;
        return shown;
    };
    measure(
        state, run, [] {}, [&] { run.click("cmdPreviwe"); }, [&] { return shownCells() > 0; },
        [&] {
            for (QLabel *cell : cells)
                cell->hide();
        });
}

// A war2name.dat of 100 000 names loaded into the table: the 999 it lists, the rest counted.
void BM_LoadHundredThousandSavedNames(benchmark::State &state)
{
    const BenchFolder folder(100000);
    const QString path = folder.gamePath() + QStringLiteral("/war2name.dat");
    if (!folder.isValid())
        return state.SkipWithError("the game folder could not be set up");
    for (auto _ : state) {
        SavedNames names;
        if (names.load(path).failed() || names.count() != SavedNames::kCapacity ||
            names.unlisted() != 100000 - SavedNames::kCapacity)
            return state.SkipWithError("the names did not load");
        benchmark::DoNotOptimize(names);
    }
}

} // namespace

BENCHMARK(BM_LoadHundredThousandSavedNames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddWith998Listed)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoveInFullList)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BackUp)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreViewLongColouredName)->UseManualTime()->Unit(benchmark::kMicrosecond);
