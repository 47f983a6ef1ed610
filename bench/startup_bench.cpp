// Start-up: the splash shown and painted, the other five windows built, war2.ini (35 lines) and
// war2name.dat (999 names) loaded and the main window painted once, against the stock program
// doing the same with the same windows of stock widgets (bench/counterpart.h). Both run in every
// iteration, so the ratio compares figures of the same moment. Every timed start-up is a cold one
// of the program's own work: the windows are built anew and the pixmap cache, where Qt's style
// keeps what it has drawn, is emptied first, for the floor too. Only what any Qt program loads
// once per process (fonts, plugins) is warm, as in a second start; wholestart measures whole
// processes.
#include "app/program.h"
#include "bench/answeringdialogs.h"
#include "bench/benchfolder.h"
#include "bench/census.h"

#include <QListView>
#include <QPixmapCache>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

constexpr int kSavedNames = 999;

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
    if (const auto *list = program->mainWindow().findChild<QListView *>(QStringLiteral("combo1")))
        result.listed = list->model()->rowCount();
    return result;
}

StartUp startFloor(const QByteArray &plans, const QString &gameFolder)
{
    const Clock::time_point start = Clock::now();
    auto program = std::make_unique<StockProgram>(plans);
    const bool started = program->start(gameFolder);
    program->mainWindow()->grab();
    return {secondsSince(start), program->listed(), !started};
}

void BM_StartUp(benchmark::State &state)
{
    const BenchFolder folder(kSavedNames);
    if (!folder.isValid())
        return state.SkipWithError("the game folder could not be set up");
    QByteArray plans;
    {
        AnsweringDialogs dialogs;
        Program program(dialogs);
        plans = toLines(census(program));
    }
    // One untimed round of each, so neither pays alone for loading fonts and plugins.
    startProgram();
    startFloor(plans, folder.gamePath());

    double programSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        QPixmapCache::clear();
        const StartUp run = startProgram();
        if (run.failed || run.listed != kSavedNames)
            return state.SkipWithError("start-up did not load the game files and 999 names");
        state.SetIterationTime(run.seconds);
        programSeconds += run.seconds;
        QPixmapCache::clear();
        const StartUp floor = startFloor(plans, folder.gamePath());
        if (floor.failed || floor.listed != kSavedNames)
            return state.SkipWithError("the floor did not list the 999 names");
        floorSeconds += floor.seconds;
    }
    const double iterations = double(state.iterations());
    state.counters["floor_ms"] = floorSeconds / iterations * 1000;
    state.counters["ratio"] = programSeconds / floorSeconds;
}

} // namespace

BENCHMARK(BM_StartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
