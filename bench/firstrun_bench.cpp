// The first run in a Wine prefix of many folders: from the program's start to its path prompt,
// which waits for the search for the game folder. The prompt must come within half a second
// however big the prefix, so besides the mean the worst run is reported.
#include "app/program.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace
{

using Clock = std::chrono::steady_clock;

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
        offered = defaultAnswer;
        return QString();
    }
    void beep() override {}
    void endProgram() override { m_ended = true; }
    bool programEnded() const { return m_ended; }

    Clock::time_point promptShown;
    QString offered;

private:
    bool m_ended = false;
};

// A home folder whose ~/.wine holds `folders` folders below drive_c, three levels deep, and the
// game, when wanted, in the last of them that the search would reach.
class ManyFolderHome
{
public:
    ManyFolderHome(int folders, bool withGame)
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
        if (m_valid && withGame) {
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
    const bool withGame = state.range(1) != 0;
    const ManyFolderHome home(folders, withGame);
    if (!home.isValid())
        return state.SkipWithError("the prefix could not be set up");

    double worstSeconds = 0;
    double totalSeconds = 0;
    bool offeredTheGame = true;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(home.pathFile());
        state.ResumeTiming();
        PromptTimingDialogs dialogs;
        const Clock::time_point start = Clock::now();
        auto program = std::make_unique<Program>(dialogs);
        program->start();
        const double seconds = std::chrono::duration<double>(dialogs.promptShown - start).count();
        state.SetIterationTime(seconds);
        worstSeconds = std::max(worstSeconds, seconds);
        totalSeconds += seconds;
        offeredTheGame = offeredTheGame && dialogs.offered != QStringLiteral("C:\\War2");
    }
    state.counters["worst_ms"] = worstSeconds * 1000;
    state.counters["mean_ms"] = totalSeconds / double(state.iterations()) * 1000;
    state.counters["found"] = offeredTheGame ? 1 : 0;
}

} // namespace

// Folders in the prefix, and whether the game is in the last of them.
BENCHMARK(BM_FirstRunPrompt)
    ->Args({5000, 1})
    ->Args({50000, 0})
    ->Args({50000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
