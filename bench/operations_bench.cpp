// The list and file commands of a started program, each clicked through its real button and
// followed by the paint it causes: Add with 998 names listed, Remove in a full list (of 999 names,
// of 100 000, and beside a war2.ini of 64 MiB), Save, Back-Up, Restore and Clear All, each
// against its floor, one atomic write of the same bytes by stock Qt; PreView of an 11-character
// coloured name; and loading a file of 100 000 saved names. A frame is 16 ms; frame_% says how
// much of one a command takes.
#include "app/program.h"
#include "bench/answeringdialogs.h"
#include "bench/benchfolder.h"
#include "gamecfg/linetable.h"
#include "gamecfg/textlines.h"
#include "lists/gamenames.h"
#include "lists/savednames.h"
#include "platform/files.h"
#include "platform/lockedrewrite.h"
#include "session/session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QSaveFile>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace
{

using Clock = std::chrono::steady_clock;

constexpr double kFrameSeconds = 0.016;

// The processor time of the whole process, its threads together, user and system, in seconds.
double processorSeconds()
{
    timespec now = {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Handles events for a while: long enough for the session's watcher to have gathered what a
// write set off and looked at the files (Session::kRereadDelayMs).
void handleEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

constexpr int kWatcherMs = Session::kRereadDelayMs + 40;
// Between iterations: what the undo set off is read and shown again before anything is measured.
constexpr int kSettleMs = 2 * Session::kRereadDelayMs + 100;

// The floor of a command: stock Qt writing the same bytes atomically and durably, as a careful
// program does: QSaveFile (a temporary file, synced and renamed over the old one), then the
// folder synced so that the rename survives a crash.
bool atomicWrite(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = folder >= 0 && ::fsync(folder) == 0;
    if (folder >= 0)
        ::close(folder);
    return synced;
}

// A program started on a game folder of its own, its main window shown as after the splash.
class Running
{
public:
    explicit Running(int savedNames, qint64 iniBytes = 0) : m_folder(savedNames, iniBytes)
    {
        if (!m_folder.isValid())
            return;
        // No caret blinks meanwhile: its repaints would land in one measurement or another.
        m_flashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        m_program = std::make_unique<Program>(m_dialogs);
        if (!m_program->start() || m_dialogs.failures() > 0)
            return;
        main().show();
        QApplication::processEvents();
        m_ready = list() != nullptr &&
                  list()->model()->rowCount() == qMin(savedNames, SavedNames::kCapacity);
    }
    ~Running()
    {
        if (m_flashTime >= 0)
            QApplication::setCursorFlashTime(m_flashTime);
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
    QString spareFile(const QString &name) const { return m_folder.sparePath() + u'/' + name; }
    QByteArray bytesOf(const QString &name) const
    {
        QByteArray bytes;
        return readBytes(gameFile(name), bytes).failed() ? QByteArray() : bytes;
    }
    QList<QByteArray> linesOf(const QString &name) const { return splitLines(bytesOf(name)); }
    // Puts a game file back as it was before the command, for the next iteration.
    void putBack(benchmark::State &state, const QString &name, const QByteArray &bytes) const
    {
        if (replaceLocked(gameFile(name), name, bytes))
            state.SkipWithError("a game file could not be put back");
    }

private:
    BenchFolder m_folder;
    AnsweringDialogs m_dialogs;
    std::unique_ptr<Program> m_program;
    int m_flashTime = -1;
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

// A file command against its floor, in the same iterations, taking turns at going first. The
// command is clicked through its real button; its processor time is that of the whole process
// from the click until the watcher has handled what the command's write set off, the repaint it
// causes included. The floor writes the bytes the command left in its file to a file of the same
// name in the spare folder, its time taken over the same span of handled events. An idle span of
// the same length, nothing done in it, is measured in the same iterations too, and taken off
// both: what an idle program spends meanwhile is neither's. The reported time is the command's
// processor time; floor_us is the floor's, idle_us what was taken off each, ratio the command's
// over the floor's, wall_us the command's own time from the click to its repaint.
struct FileCommand {
    QString file; // the file the command writes
    std::function<void()> prepare = [] {};
    std::function<void()> command;
    std::function<bool()> check;
    std::function<void()> undo;
};

// Apart, so that a profiler can be told to count the command's span alone.
[[gnu::noinline]] double commandSpan(const std::function<void()> &command, double *wall)
{
    const double start = processorSeconds();
    *wall = timed(command);
    handleEventsFor(kWatcherMs);
    return processorSeconds() - start;
}

void measureAgainstFloor(benchmark::State &state, Running &run, const FileCommand &c)
{
    if (!run.ready())
        return state.SkipWithError("the program did not start on its game folder");
    const QString floorFile = run.spareFile(c.file);
    double command = 0;
    double floor = 0;
    double idle = 0;
    double wall = 0;
    int turn = 0;
    const auto runFloor = [&](const QByteArray &bytes) {
        const double start = processorSeconds();
        const bool wrote = atomicWrite(floorFile, bytes);
        handleEventsFor(kWatcherMs);
        floor += processorSeconds() - start;
        return wrote;
    };
    const auto runIdle = [&] {
        const double start = processorSeconds();
        handleEventsFor(kWatcherMs);
        idle += processorSeconds() - start;
    };
    QByteArray lastWritten = run.bytesOf(c.file);
    for (auto _ : state) {
        handleEventsFor(kSettleMs);
        c.prepare();
        QApplication::processEvents();
        // The floor and the idle span before the command in two of three iterations, one of them
        // after it in the other two.
        const int order = turn++ % 3;
        if (order != 2 && !runFloor(lastWritten))
            return state.SkipWithError("the floor could not write its file");
        if (order == 0)
            runIdle();
        double seconds = 0;
        const double spent = commandSpan(c.command, &seconds);
        if (!c.check() || run.missingButton() || !run.ready())
            return state.SkipWithError("the command did not do its work");
        lastWritten = run.bytesOf(c.file);
        if (order == 2 && !runFloor(lastWritten))
            return state.SkipWithError("the floor could not write its file");
        if (order != 0)
            runIdle();
        state.SetIterationTime(qMax(0.0, spent - idle / turn));
        command += spent;
        wall += seconds;
        c.undo();
    }
    const double n = double(state.iterations());
    state.counters["floor_us"] = (floor - idle) / n * 1e6;
    state.counters["idle_us"] = idle / n * 1e6;
    state.counters["wall_us"] = wall / n * 1e6;
    state.counters["ratio"] = floor > idle ? (command - idle) / (floor - idle) : 0;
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

const QString kNames = QStringLiteral("war2name.dat");
const QString kIni = QStringLiteral("war2.ini");
const QString kBackup = QStringLiteral("war2ini.clr");

void BM_AddWith998Listed(benchmark::State &state)
{
    Running run(998);
    run.chooseLongGameName();
    measureAgainstFloor(state, run,
                        {kNames, [] {}, [&] { run.click("Command47"); },
                         [&] { return run.list()->model()->rowCount() == 999; },
                         [&] {
                             run.selectEntry(998);
                             run.click("cmdRemName");
                         }});
}

// Remove at row 499 of a full list; the file holds state.range(0) names, and is put back after
// each Remove. With range(1), war2.ini is 64 MiB, which Remove never has to read.
void BM_Remove(benchmark::State &state)
{
    const int names = int(state.range(0));
    Running run(names, state.range(1) ? kMaxFileSize : 0);
    const QByteArray before = run.bytesOf(kNames);
    measureAgainstFloor(state, run,
                        {kNames, [&] { run.selectEntry(499); }, [&] { run.click("cmdRemName"); },
                         [&] { return run.bytesOf(kNames).size() == before.size() - 24; },
                         [&] { run.putBack(state, kNames, before); }});
}

// Each Save must write war2.ini anew: the file is put back between iterations.
void BM_Save(benchmark::State &state)
{
    Running run(999);
    run.chooseLongGameName();
    const QByteArray before = run.bytesOf(kIni);
    measureAgainstFloor(state, run,
                        {kIni, [] {}, [&] { run.click("cmdSave"); },
                         [&] {
                             const QList<QByteArray> lines = run.linesOf(kIni);
                             return lines.size() == LineTable::kLines &&
                                    lines[LineTable::kNameLine - 1] == "name=" + run.code();
                         },
                         [&] { run.putBack(state, kIni, before); }});
}

void BM_BackUp(benchmark::State &state)
{
    Running run(999);
    measureAgainstFloor(state, run,
                        {kBackup, [] {},
                         [&] { run.click(run.program().optionsWindow(), "Command1"); },
                         [&] { return run.linesOf(kBackup) == run.linesOf(kIni); },
                         [&] { QFile::remove(run.gameFile(kBackup)); }});
}

// war2.ini from its backup, which differs from it in the name line.
void BM_Restore(benchmark::State &state)
{
    Running run(999);
    QList<QByteArray> lines = run.linesOf(kIni);
    lines[LineTable::kNameLine - 1] = "name=\x04Restored";
    const QByteArray before = run.bytesOf(kIni);
    if (replaceLocked(run.gameFile(kBackup), kBackup, joinLines(lines)))
        return state.SkipWithError("the backup could not be written");
    measureAgainstFloor(state, run,
                        {kIni, [] {}, [&] { run.click(run.program().optionsWindow(), "Command2"); },
                         [&] { return run.linesOf(kIni) == lines; },
                         [&] { run.putBack(state, kIni, before); }});
}

// Clear All on a full list, answered Yes; the names are put back after each.
void BM_ClearAll(benchmark::State &state)
{
    Running run(999);
    const QByteArray before = run.bytesOf(kNames);
    measureAgainstFloor(
        state, run,
        {kNames, [] {}, [&] { run.click("cmdClearAllNames"); },
         [&] { return run.list()->model()->rowCount() == 0 && run.bytesOf(kNames).isEmpty(); },
         [&] { run.putBack(state, kNames, before); }});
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
// Each iteration waits for the watcher four times; a few dozen make a steady figure.
BENCHMARK(BM_AddWith998Listed)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK(BM_Remove)
    ->ArgNames({"names", "bigIni"})
    ->Args({999, 0})
    ->Args({100000, 0})
    ->Args({999, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(30);
BENCHMARK(BM_Save)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK(BM_BackUp)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK(BM_Restore)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK(BM_ClearAll)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK(BM_PreViewLongColouredName)->UseManualTime()->Unit(benchmark::kMicrosecond);
