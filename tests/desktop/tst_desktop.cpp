// The program as a desktop citizen: its command line, what it does with no display, and the
// identity it gives the desktop, checked against the packaging files that carry the same facts.

#include "app/commandline.h"
#include "product.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// An environment of "NAME=value" pairs and nothing else.
QProcessEnvironment environmentOf(const QStringList &pairs)
{
    QProcessEnvironment env;
    for (const QString &pair : pairs)
        env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    return env;
}

} // namespace

class TestDesktop : public QObject
{
    Q_OBJECT
private slots:
    void commandLine_data();
    void commandLine();
    void missingDisplay_data();
    void missingDisplay();
    void windowSystemFailureLine_data();
    void windowSystemFailureLine();
    void platformChosen_data();
    void platformChosen();
    void runningProgram_data();
    void runningProgram();
    void desktopEntryMatchesTheWindow();
    void packagingFilesCarryTheProjectVersion();
};

void TestDesktop::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("startProgram");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // a regular expression the output must match whole
    QTest::addColumn<QString>("error");  // the same for the error line
    QTest::addColumn<QString>("gameFolder");

    const QString version = "tinctor "_L1 + QString::fromLatin1(kVersion) + "\n"_L1;
    const QString usage =
        u"Usage: tinctor \\[options\\]\\n(.|\\n)*-v, --version(.|\\n)*-g, --game-folder <path>(.|\\n)*"_s;
    QTest::newRow("nothing") << QStringList{} << true << 0 << QString() << QString() << QString();
    QTest::newRow("--version") << QStringList{u"--version"_s} << false << 0
                               << QRegularExpression::escape(version) << QString() << QString();
    QTest::newRow("-v") << QStringList{u"-v"_s} << false << 0 << QRegularExpression::escape(version)
                        << QString() << QString();
    QTest::newRow("--help") << QStringList{u"--help"_s} << false << 0 << usage << QString()
                            << QString();
    QTest::newRow("-h") << QStringList{u"-h"_s} << false << 0 << usage << QString() << QString();
    QTest::newRow("help wins over version") << QStringList{u"--version"_s, u"--help"_s} << false
                                            << 0 << usage << QString() << QString();
    QTest::newRow("Qt's own options pass")
        << QStringList{u"-platform"_s, u"offscreen"_s, u"-session"_s, u"1a2b"_s, u"-reverse"_s}
        << true << 0 << QString() << QString() << QString();
    // Every refusal points to --help, which tells what is taken.
    QTest::newRow("unknown option")
        << QStringList{u"--colour"_s} << false << 1 << QString()
        << u"tinctor: Unknown option 'colour'; see tinctor --help\\."_s << QString();
    QTest::newRow("unknown options")
        << QStringList{u"--colour"_s, u"-x"_s} << false << 1 << QString()
        << u"tinctor: Unknown options: colour, x; see tinctor --help\\."_s << QString();
    QTest::newRow("Qt option without its value")
        << QStringList{u"-platform"_s} << false << 1 << QString()
        << u"tinctor: Missing value after '-platform'; see tinctor --help\\."_s << QString();
    QTest::newRow("a file name")
        << QStringList{u"war2.ini"_s} << false << 1 << QString()
        << u"tinctor: unexpected argument 'war2\\.ini'; see tinctor --help\\."_s << QString();
    QTest::newRow("a stray argument after --version")
        << QStringList{u"--version"_s, u"x"_s} << false << 1 << QString()
        << u"tinctor: unexpected argument 'x'; see tinctor --help\\."_s << QString();
    // A game folder for one run, in each way Qt's parser takes a value.
    QTest::newRow("--game-folder")
        << QStringList{u"--game-folder"_s, u"/home/me/.wine-war2/drive_c/WAR2"_s} << true << 0
        << QString() << QString() << u"/home/me/.wine-war2/drive_c/WAR2"_s;
    QTest::newRow("--game-folder=") << QStringList{u"--game-folder=C:\\War2"_s} << true << 0
                                    << QString() << QString() << u"C:\\War2"_s;
    QTest::newRow("-g") << QStringList{u"-g"_s, u"game folder"_s} << true << 0 << QString()
                        << QString() << u"game folder"_s;
    QTest::newRow("--game-folder without a folder")
        << QStringList{u"--game-folder"_s} << false << 1 << QString()
        << u"tinctor: Missing value after '--game-folder'; see tinctor --help\\."_s << QString();
    QTest::newRow("--game-folder empty")
        << QStringList{u"-g"_s, QString()} << false << 1 << QString()
        << u"tinctor: --game-folder needs a folder; see tinctor --help\\."_s << QString();
    QTest::newRow("--game-folder and a stray argument")
        << QStringList{u"-g"_s, u"/games/WAR2"_s, u"WAR2"_s} << false << 1 << QString()
        << u"tinctor: unexpected argument 'WAR2'; see tinctor --help\\."_s << QString();
#ifdef Q_OS_WIN
    // Windows has no X display, nor any other to choose.
    QTest::newRow("-display") << QStringList{u"-display"_s, u"foo"_s} << false << 1 << QString()
                              << u"tinctor: Unknown option 'display'; see tinctor --help\\."_s
                              << QString();
    QTest::newRow("--display") << QStringList{u"--display"_s, u"foo"_s} << false << 1 << QString()
                               << u"tinctor: Unknown option 'display'; see tinctor --help\\."_s
                               << QString();
#else
    QTest::newRow("-display") << QStringList{u"-display"_s, u":3"_s} << true << 0 << QString()
                              << QString() << QString();
#endif
}

void TestDesktop::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, startProgram);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, error);
    QFETCH(QString, gameFolder);

    arguments.prepend(u"/usr/bin/tinctor"_s);
    const CommandLineOutcome outcome = readCommandLine(arguments);
    QCOMPARE(outcome.startProgram, startProgram);
    QCOMPARE(outcome.gameFolder, gameFolder);
    if (!startProgram)
        QCOMPARE(outcome.exitCode, exitCode);
    const auto matchesWhole = [](const QString &pattern, const QString &text) {
        return pattern.isEmpty() ? text.isEmpty()
                                 : QRegularExpression(QRegularExpression::anchoredPattern(pattern))
                                       .match(text)
                                       .hasMatch();
    };
    QVERIFY2(matchesWhole(output, outcome.output), qPrintable(outcome.output));
    QVERIFY2(matchesWhole(error, outcome.error), qPrintable(outcome.error));
    QVERIFY(!outcome.error.contains(QLatin1Char('\n')));
    // The help speaks of the window systems of the system it runs on.
#ifdef Q_OS_WIN
    for (const char *other : {"xcb", "ayland", "X display", "X11", "-display"})
        QVERIFY2(!outcome.output.contains(QLatin1String(other)), qPrintable(outcome.output));
#endif
}

void TestDesktop::missingDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("missing");

    QTest::newRow("nothing at all") << QStringList{} << QStringList{} << true;
    QTest::newRow("empty DISPLAY") << QStringList{} << QStringList{u"DISPLAY="_s} << true;
    QTest::newRow("X11") << QStringList{} << QStringList{u"DISPLAY=:0"_s} << false;
    QTest::newRow("Wayland") << QStringList{} << QStringList{u"WAYLAND_DISPLAY=wayland-0"_s}
                             << false;
    QTest::newRow("Qt platform chosen")
        << QStringList{} << QStringList{u"QT_QPA_PLATFORM=offscreen"_s} << false;
    QTest::newRow("-platform") << QStringList{u"-platform"_s, u"offscreen"_s} << QStringList{}
                               << false;
    QTest::newRow("--platform") << QStringList{u"--platform"_s, u"vnc"_s} << QStringList{} << false;
    QTest::newRow("-display") << QStringList{u"-display"_s, u":3"_s} << QStringList{} << false;
}

void TestDesktop::missingDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(bool, missing);

    QProcessEnvironment env = environmentOf(environment);
    env.insert(u"HOME"_s, u"/nonexistent"_s);
    arguments.prepend(u"tinctor"_s);
    const QString message = missingDisplayMessage(arguments, env);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    QCOMPARE(!message.isEmpty(), missing);
    if (missing) {
        QVERIFY(message.startsWith("tinctor: no display"_L1));
        QVERIFY(!message.contains(QLatin1Char('\n')));
    }
#else
    Q_UNUSED(missing);
    QVERIFY(message.isEmpty());
#endif
}

void TestDesktop::windowSystemFailureLine_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("earlier"); // Qt's messages before its fatal one
    QTest::addColumn<QString>("line");

    QTest::newRow("X display unreachable")
        << QStringList{u"DISPLAY=:77"_s}
        << QStringList{u"XDG_RUNTIME_DIR not set"_s, u"could not connect to display :77"_s}
        << u"tinctor: cannot reach the display :77; start Tinctor from a desktop session."_s;
    QTest::newRow("no X display")
        << QStringList{} << QStringList{u"could not connect to display "_s}
        << u"tinctor: cannot reach the display (DISPLAY is not set); start Tinctor from a "
           "desktop session."_s;
    // Only a Wayland display, and Qt's Wayland plugin is not installed: that is what is wrong,
    // not the X display that is not set.
    QTest::newRow("Wayland without its plugin")
        << QStringList{u"WAYLAND_DISPLAY=wayland-0"_s}
        << QStringList{u"Could not find the Qt platform plugin \"wayland\" in \"\""_s}
        << u"tinctor: cannot open a window on the Wayland display wayland-0: Qt's Wayland "
           "platform plugin is not installed (the package qt6-wayland), and no X display is "
           "set."_s;
    QTest::newRow("Wayland display unreachable")
        << QStringList{u"WAYLAND_DISPLAY=wayland-9"_s}
        << QStringList{u"Failed to create wl_display (No such file or directory)"_s,
                       u"Could not load the Qt platform plugin \"wayland\" in \"\" even though "
                       "it was found."_s}
        << u"tinctor: cannot reach the Wayland display wayland-9; start Tinctor from a desktop "
           "session."_s;
    // Anything else is Qt's own first line, so a missing plugin is not blamed on the display.
    QTest::newRow("anything else")
        << QStringList{u"DISPLAY=:77"_s} << QStringList{}
        << u"tinctor: cannot open a window: This application failed to start because no Qt "
           "platform plugin could be initialized."_s;
}

void TestDesktop::windowSystemFailureLine()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, earlier);
    QFETCH(QString, line);

    const QProcessEnvironment env = environmentOf(environment);
    const QString fatal = u"This application failed to start because no Qt platform plugin "
                          "could be initialized.\n\nAvailable platform plugins are: xcb."_s;
    QCOMPARE(WindowSystemGuard::failureLine(earlier, fatal, env), line);
}

void TestDesktop::platformChosen_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("platform");

    QTest::newRow("Wayland alone")
        << QStringList{} << QStringList{u"WAYLAND_DISPLAY=wayland-0"_s} << u"wayland"_s;
    QTest::newRow("Wayland and X")
        << QStringList{} << QStringList{u"WAYLAND_DISPLAY=wayland-0"_s, u"DISPLAY=:0"_s}
        << QString();
    QTest::newRow("X alone") << QStringList{} << QStringList{u"DISPLAY=:0"_s} << QString();
    QTest::newRow("nothing") << QStringList{} << QStringList{} << QString();
    QTest::newRow("Qt platform chosen")
        << QStringList{} << QStringList{u"WAYLAND_DISPLAY=w"_s, u"QT_QPA_PLATFORM=xcb"_s}
        << QString();
    QTest::newRow("-platform") << QStringList{u"-platform"_s, u"offscreen"_s}
                               << QStringList{u"WAYLAND_DISPLAY=w"_s} << QString();
    QTest::newRow("-display") << QStringList{u"-display"_s, u":3"_s}
                              << QStringList{u"WAYLAND_DISPLAY=w"_s} << QString();
}

// Where the only display is a Wayland one, the program asks Qt for Wayland instead of letting it
// try X11 first; whatever the user or the session chose is left alone.
void TestDesktop::platformChosen()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, platform);

    const QProcessEnvironment env = environmentOf(environment);
    arguments.prepend(u"tinctor"_s);
#if defined(Q_OS_WIN)
    // The FreeType font engine, unless a platform is chosen.
    const bool chosen = environment.join(QLatin1Char(' ')).contains(u"QT_QPA_PLATFORM"_s) ||
                        arguments.contains(u"-platform"_s) || arguments.contains(u"-display"_s);
    QCOMPARE(platformToChoose(arguments, env),
             chosen ? QString() : u"windows:fontengine=freetype"_s);
#elif defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    QCOMPARE(platformToChoose(arguments, env), platform);
#else
    QCOMPARE(platformToChoose(arguments, env), QString());
#endif
}

// The real program, started the way a terminal user would, with no desktop around it.
void TestDesktop::runningProgram_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("display"); // DISPLAY, or "wayland:" and WAYLAND_DISPLAY
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // expected at the start of standard output
    QTest::addColumn<QString>("error");  // expected at the start of the one error line

    const QString version = "tinctor "_L1 + QString::fromLatin1(kVersion) + "\n"_L1;
    QTest::newRow("--version") << QStringList{u"--version"_s} << QString() << 0 << version
                               << QString();
    QTest::newRow("--help") << QStringList{u"--help"_s} << QString() << 0
                            << u"Usage: tinctor [options]\n"_s << QString();
    QTest::newRow("no display") << QStringList{} << QString() << 1 << QString()
                                << u"tinctor: no display"_s;
    QTest::newRow("unknown option") << QStringList{u"--bogus"_s} << QString() << 1 << QString()
                                    << u"tinctor: Unknown option 'bogus'; see tinctor --help."_s;
    // A display that names no running X server: Qt's fatal end becomes one line and status 1.
    QTest::newRow("unreachable display")
        << QStringList{} << u":7315"_s << 1 << QString() << u"tinctor: "_s;
    // A Wayland display alone is tried as one, not as an X display that is not set.
    QTest::newRow("unreachable Wayland display")
        << QStringList{} << u"wayland:tinctor-nowhere-0"_s << 1 << QString()
        << u"tinctor: cannot reach the Wayland display tinctor-nowhere-0;"_s;
}

void TestDesktop::runningProgram()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, error);
#ifdef Q_OS_WIN
    if (qstrcmp(QTest::currentDataTag(), "no display") == 0 ||
        qstrcmp(QTest::currentDataTag(), "unreachable display") == 0 ||
        qstrcmp(QTest::currentDataTag(), "unreachable Wayland display") == 0)
        QSKIP("Windows has no display to be missing or unreachable: its window system is always "
              "there");
#endif

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &variable :
         {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s, u"XDG_RUNTIME_DIR"_s})
        env.remove(variable);
    const QTemporaryDir home;
    if (display.startsWith(u"wayland:")) {
        env.insert(u"WAYLAND_DISPLAY"_s, display.mid(8));
        env.insert(u"XDG_RUNTIME_DIR"_s, home.path());
    } else if (!display.isEmpty()) {
        env.insert(u"DISPLAY"_s, display);
    }
    env.insert(u"HOME"_s, home.path());
    env.insert(u"XDG_CONFIG_HOME"_s, home.path());

    QProcess program;
    program.setProcessEnvironment(env);
    program.setProgram(QStringLiteral(TINCTOR_BINARY));
    program.setArguments(arguments);
    program.start();
    QVERIFY(program.waitForStarted());
    QVERIFY2(program.waitForFinished(30000), "the program waited for something");
    QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    QString err = QString::fromLocal8Bit(program.readAllStandardError());
#ifdef Q_OS_WIN
    // The C library ends each line with CR LF there, as the console wants.
    out.replace(u"\r\n"_s, u"\n"_s);
    err.replace(u"\r\n"_s, u"\n"_s);
#endif

    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    QVERIFY2(out.startsWith(output) && (output.isEmpty() == out.isEmpty()), qPrintable(out));
    if (error.isEmpty()) {
        QVERIFY2(err.isEmpty(), qPrintable(err));
    } else {
        QVERIFY2(err.startsWith(error), qPrintable(err));
        QCOMPARE(err.count(QLatin1Char('\n')), 1);
        QVERIFY(err.endsWith(QLatin1Char('\n')));
    }
}

// A dock ties a window to its launcher by the X11 window class (Qt's application name) or the
// Wayland app id (the desktop file name): both must name the installed entry.
void TestDesktop::desktopEntryMatchesTheWindow()
{
    setApplicationIdentity();
    const QString entryPath = QStringLiteral(TINCTOR_PACKAGING) + "/"_L1 +
                              QString::fromLatin1(kDesktopId) + ".desktop"_L1;
    QVERIFY2(QFile::exists(entryPath), qPrintable(entryPath));
    QFile file(entryPath);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QMap<QString, QString> entry; // the keys of the [Desktop Entry] group
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inMainGroup = line == "[Desktop Entry]"_L1;
        else if (inMainGroup && line.contains(QLatin1Char('=')))
            entry.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
    QCOMPARE(entry.value(u"StartupWMClass"_s), QCoreApplication::applicationName());
    // The launcher shows that the program is starting until its first window is up, which Qt
    // tells the desktop (on X11 and on Wayland).
    QCOMPARE(entry.value(u"StartupNotify"_s), u"true"_s);
    QCOMPARE(QGuiApplication::desktopFileName(), QString::fromLatin1(kDesktopId));
    QCOMPARE(entry.value(u"Exec"_s), QCoreApplication::applicationName());
    QCOMPARE(entry.value(u"Icon"_s), QString::fromLatin1(kDesktopId));
    QCOMPARE(QCoreApplication::applicationVersion(), QString::fromLatin1(kVersion));
}

// The package's changelog and the metainfo's newest release name the version the program
// reports, and the metainfo, as it is installed, the changelog's day and the author the program
// names; a version change that misses one of them fails here.
void TestDesktop::packagingFilesCarryTheProjectVersion()
{
    const QString packaging = QStringLiteral(TINCTOR_PACKAGING);
    QFile changelog(packaging + "/changelog"_L1);
    QVERIFY(changelog.open(QIODevice::ReadOnly));
    const QString entries = QString::fromUtf8(changelog.readAll());
    const QRegularExpression entryLine(u"^tinctor \\(([^)]+)\\) \\w+; urgency=\\w+\\n"_s);
    const QRegularExpressionMatch entry = entryLine.match(entries);
    QVERIFY2(entry.hasMatch(), qPrintable(entries));
    QCOMPARE(entry.captured(1), QString::fromLatin1(kVersion));
    const QRegularExpressionMatch trailer =
        QRegularExpression(u"^ -- .*>  (.*)$"_s, QRegularExpression::MultilineOption)
            .match(entries);
    QVERIFY2(trailer.hasMatch(), qPrintable(entries));
    const QDateTime entryTime = QDateTime::fromString(trailer.captured(1), Qt::RFC2822Date);
    QVERIFY2(entryTime.isValid(), qPrintable(trailer.captured(1)));

#ifdef Q_OS_WIN
    QSKIP("the metainfo is the Debian package's, which the Windows build does not make");
#endif
    QFile metainfo(QStringLiteral(TINCTOR_METAINFO));
    QVERIFY2(metainfo.open(QIODevice::ReadOnly), qPrintable(metainfo.fileName()));
    const QString info = QString::fromUtf8(metainfo.readAll());
    const QRegularExpression release(u"<release version=\"([^\"]+)\" date=\"([^\"]+)\""_s);
    const QRegularExpressionMatch newest = release.match(info);
    QVERIFY2(newest.hasMatch(), qPrintable(info));
    QCOMPARE(newest.captured(1), QString::fromLatin1(kVersion));
    QCOMPARE(newest.captured(2), entryTime.date().toString(Qt::ISODate));
    const QRegularExpressionMatch developer =
        QRegularExpression(u"<developer_name>([^<]*)</developer_name>"_s).match(info);
    QVERIFY2(developer.hasMatch(), qPrintable(info));
    QCOMPARE(developer.captured(1), QString::fromUtf8(kAuthorName));
}

QTEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktop.moc"
