// The first run in a Wine prefix of many folders: from the program's start to its path prompt,
// which waits for the search for the game folder if that has not ended yet, and the longest the
// GUI thread went without handling its events on the way (a timer that should fire every
// millisecond tells). The freeware notice is answered at once, so the search has no time of its
// own before the prompt. Besides the mean the worst run is reported.
#include "app/program.h"
#include "session/dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace
{

using Clock = std::chrono::steady_clock;

// The longest time between two ticks of the GUI thread: its timer's, and the moments the caller
// marks.
class StallClock
{
public:
    StallClock()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(1);
    }
    void tick()
    {
        const Clock::time_point now = Clock::now();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    double longestMilliseconds() const
    {
        return std::chrono::duration<double, std::milli>(m_longest).count();
    }

private:
    QTimer m_timer;
    Clock::time_point m_last = Clock::now();
    Clock::duration m_longest{};
};

// Answers the freeware notice at once and notes when the prompt came up, with what it offered;
// the prompt is refused, so nothing is stored and the next run is a first run again.
class PromptTimingDialogs : public Dialogs
{
public:
    Answer message(const QString &, const QString &, Icon, Buttons, Answer) override
    {
        return Answer::Ok;
    }
    QString input(const QString &, const QString &, const QString &defaultAnswer) override
    {
        promptShown = Clock::now();
        // A real prompt handles events from here on.
        if (stalls)
            stalls->tick();
        offered = defaultAnswer;
        return QString();
    }
    void beep() override {}
    void endProgram() override { m_ended = true; }
    bool programEnded() const { return m_ended; }

    Clock::time_point promptShown;
    QString offered;
    StallClock *stalls = nullptr;

private:
    bool m_ended = false;
};

// Where the game is in the prefix.
enum class Game { Nowhere, LastFolderOfTheWalk, WhereInstallersPutIt };

// A home folder whose ~/.wine holds `folders` folders below drive_c, three levels deep, and the
// game, when wanted, in the last of them that a walk through every folder would reach, or among
// them in Program Files, where the search looks first.
class ManyFolderHome
{
public:
    ManyFolderHome(int folders, Game game)
    {
        const QString driveC = m_dir.filePath(QStringLiteral(".wine/drive_c"));
        QDir dir;
        m_valid = m_dir.isValid() && dir.mkpath(driveC) &&
                  dir.mkpath(m_dir.filePath(QStringLiteral(".wine/dosdevices"))) &&
                  QFile::link(QStringLiteral("../drive_c"),
                              m_dir.filePath(QStringLiteral(".wine/dosdevices/c:")));
        const int perLevel = std::max(1, static_cast<int>(std::cbrt(folders)));
        QString last;
        for (int made = 0; m_valid && made < folders; ++made) {
            last = QStringLiteral("%1/%2/%3/%4")
                       .arg(driveC)
                       .arg(made / (perLevel * perLevel), 4, 10, QLatin1Char('0'))
                       .arg(made / perLevel % perLevel, 4, 10, QLatin1Char('0'))
                       .arg(made % perLevel, 4, 10, QLatin1Char('0'));
            m_valid = dir.mkpath(last);
        }
        if (m_valid && game == Game::WhereInstallersPutIt) {
            last = driveC + QStringLiteral("/Program Files/Warcraft II");
            m_valid = dir.mkpath(last);
        }
        if (m_valid && game != Game::Nowhere) {
            QFile ini(last + QStringLiteral("/WAR2.INI"));
            m_valid = ini.open(QIODevice::WriteOnly);
        }
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_dir.path()));
        qunsetenv("WINEPREFIX");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    }
    ~ManyFolderHome() { qputenv("HOME", m_oldHome); }

    bool isValid() const { return m_valid; }
    QString pathFile() const
    {
        return m_dir.filePath(QStringLiteral("config/tinctor/war2path.dat"));
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
    bool m_valid = false;
};

void BM_FirstRunPrompt(benchmark::State &state)
{
    const int folders = static_cast<int>(state.range(0));
    const auto game = Game(state.range(1));
    const ManyFolderHome home(folders, game);
    if (!home.isValid())
        return state.SkipWithError("the prefix could not be set up");

    double worstSeconds = 0;
    double totalSeconds = 0;
    double longestStall = 0;
    bool offeredTheGame = true;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(home.pathFile());
        state.ResumeTiming();
        PromptTimingDialogs dialogs;
        const Clock::time_point start = Clock::now();
        StallClock stalls;
        dialogs.stalls = &stalls;
        auto program = std::make_unique<Program>(dialogs);
        program->start();
        const double seconds = std::chrono::duration<double>(dialogs.promptShown - start).count();
        longestStall = std::max(longestStall, stalls.longestMilliseconds());
        state.SetIterationTime(seconds);
        worstSeconds = std::max(worstSeconds, seconds);
        totalSeconds += seconds;
        offeredTheGame = offeredTheGame && dialogs.offered != QStringLiteral("C:\\War2");
    }
    state.counters["worst_ms"] = worstSeconds * 1000;
    state.counters["mean_ms"] = totalSeconds / double(state.iterations()) * 1000;
    state.counters["found"] = offeredTheGame ? 1 : 0;
    state.counters["stall_ms"] = longestStall;
}

} // namespace

// Folders in the prefix, and where the game is (Game).
BENCHMARK(BM_FirstRunPrompt)
    ->Args({5000, int(Game::LastFolderOfTheWalk)})
    ->Args({50000, int(Game::Nowhere)})
    ->Args({50000, int(Game::LastFolderOfTheWalk)})
    ->Args({50000, int(Game::WhereInstallersPutIt)})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
