// What the game files cost the program when they are big, or when another program keeps writing
// them, each measured in a process of its own:
//
// - memory: the peak resident memory of the whole program (offscreen) at start-up on a war2.ini
//   of 60 MiB of line feeds, and during one Save of it after start-up, against the bound of four
//   times the file's size and 50 MiB;
// - the watcher: the processor time an idle copy spends while this program rewrites its war2.ini
//   1 700 times a second, for a file of 1 KiB and one of 10 MiB, as a share of one core.
//
// Run by `make bench` after the other benchmarks; prints one line a measurement and ends with
// status 1 when a peak is past its bound.
#include "app/program.h"
#include "bench/answeringdialogs.h"
#include "bench/benchfolder.h"
#include "classic/classiclook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <cstdio>

#include <sys/resource.h>

namespace
{

constexpr qint64 kMiB = 1024 * 1024;
constexpr qint64 kBigIni = 60 * kMiB;
constexpr int kWritesPerSecond = 1700;
constexpr int kWatchSeconds = 5;

QTextStream out(stdout);

// The process's peak resident memory since it began, or since the last resetPeak().
qint64 peakBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

QByteArray lineFeeds(qint64 size)
{
    return QByteArray(qsizetype(size), '\n');
}

// A war2.ini of about size bytes of plain lines, as a file a program keeps rewriting might be.
QByteArray settings(qint64 size)
{
    QByteArray bytes;
    for (int k = 1; bytes.size() < size; ++k)
        bytes += k == 22 ? QByteArray("name=Player\r\n")
                         : "setting" + QByteArray::number(k) + "=" + QByteArray(40, 'x') + "\r\n";
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// The child: the program started on a game folder, as the user starts it, then what the scenario
// asks. Prints its figures on one line.
int runChild(const QStringList &args)
{
    const QString scenario = args.value(0);
    const QString config = args.value(1);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    int argc = 1;
    char name[] = "tinctor_filesbench";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    applyClassicLook();
    AnsweringDialogs dialogs;
    Program program(dialogs);
    if (!program.start() || dialogs.failures() > 0)
        return 2;
    program.mainWindow().show();
    QApplication::processEvents();
    const qint64 startUp = peakBytes();

    if (scenario == QLatin1String("save")) {
        if (!resetPeak())
            return 3;
        auto *save = program.mainWindow().findChild<QAbstractButton *>(QStringLiteral("cmdSave"));
        if (!save)
            return 4;
        save->click();
        QApplication::processEvents();
        if (dialogs.failures() > 0)
            return 5;
        out << peakBytes() << '\n';
        return 0;
    }
    if (scenario == QLatin1String("idle")) {
        // Ready to be watched: the rewriting starts now.
        out << "ready\n";
        out.flush();
        const double before = cpuSeconds();
        // Not quit(), which asks the windows first and which the main window may refuse.
        QTimer::singleShot(kWatchSeconds * 1000, &app, [] { QCoreApplication::exit(0); });
        app.exec();
        out << cpuSeconds() - before << '\n';
        return 0;
    }
    out << startUp << '\n';
    return 0;
}

QString runAsChild(const QString &scenario, const QString &config, QProcess *child = nullptr)
{
    QProcess own;
    QProcess &process = child ? *child : own;
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--child"), scenario, config});
    if (child)
        return QString();
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QStringLiteral("failed (%1)").arg(process.exitCode());
    return QString::fromLatin1(process.readAllStandardOutput().trimmed());
}

double megabytes(qint64 bytes)
{
    return double(bytes) / double(kMiB);
}

// Peak memory at start-up and over one Save, on a war2.ini of 60 MiB of line feeds.
bool measureMemory()
{
    const BenchFolder folder(999);
    const QString ini = folder.gamePath() + QStringLiteral("/war2.ini");
    if (!folder.isValid() || !writeFile(ini, lineFeeds(kBigIni)))
        return false;
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    const qint64 bound = 4 * kBigIni + 50 * kMiB;
    bool within = true;
    for (const char *scenario : {"startup", "save"}) {
        const QString peak = runAsChild(QString::fromLatin1(scenario), config);
        bool number = false;
        const qint64 bytes = peak.toLongLong(&number);
        within = within && number && bytes <= bound;
        out << QStringLiteral("memory, %1 on a war2.ini of 60 MiB of line feeds: peak %2 MiB "
                              "(bound: 4 times the file and 50 MiB, %3 MiB)%4\n")
                   .arg(QString::fromLatin1(scenario) == QLatin1String("save")
                            ? QStringLiteral("one Save")
                            : QStringLiteral("start-up"),
                        number ? QString::number(megabytes(bytes), 'f', 1) : peak,
                        QString::number(megabytes(bound), 'f', 0),
                        number && bytes <= bound ? QString() : QStringLiteral(" PAST THE BOUND"));
        out.flush();
    }
    return within;
}

// An idle copy while war2.ini of size bytes is rewritten in place 1 700 times a second.
void measureWatcher(qint64 size)
{
    const BenchFolder folder(999);
    const QString ini = folder.gamePath() + QStringLiteral("/war2.ini");
    const QByteArray bytes = settings(size);
    if (!folder.isValid() || !writeFile(ini, bytes))
        return;
    QProcess idle;
    runAsChild(QStringLiteral("idle"), qEnvironmentVariable("XDG_CONFIG_HOME"), &idle);
    if (!idle.waitForReadyRead(60000) || !idle.readLine().startsWith("ready"))
        return;
    QElapsedTimer writing;
    writing.start();
    qint64 writes = 0;
    const qint64 until = (kWatchSeconds - 1) * 1000;
    while (writing.elapsed() < until) {
        // As many as are due by now, never faster than the pace.
        while (writes * 1000 < writing.elapsed() * kWritesPerSecond && writing.elapsed() < until)
            writes += writeFile(ini, bytes) ? 1 : 0;
        QThread::usleep(200);
    }
    const double seconds = double(writing.elapsed()) / 1000;
    idle.waitForFinished(60000);
    const double cpu = idle.readAll().trimmed().toDouble();
    out << QStringLiteral("watcher, a war2.ini of %1 rewritten %2 times a second: the idle copy "
                          "spends %3% of a core\n")
               .arg(size >= kMiB ? QStringLiteral("%1 MiB").arg(size / kMiB)
                                 : QStringLiteral("%1 KiB").arg(size / 1024))
               .arg(qRound(double(writes) / seconds))
               .arg(cpu / double(kWatchSeconds) * 100, 0, 'f', 1);
    out.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 2 && qstrcmp(argv[1], "--child") == 0) {
        QStringList args;
        for (int i = 2; i < argc; ++i)
            args.append(QString::fromLocal8Bit(argv[i]));
        return runChild(args);
    }
    QCoreApplication app(argc, argv);
    const bool within = measureMemory();
    measureWatcher(1024);
    measureWatcher(10 * kMiB);
    return within ? 0 : 1;
}
