// The program on a real Wayland compositor: weston, headless, started by the test. The checks
// that need the compositor run in a child process of this test, on Qt's Wayland platform.

#include "app/program.h"
#include "classic/classiclook.h"
#include "platform/files.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testfiles.h"
#include "tests/support/testhelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// Set in the child's environment: it runs the checks of UnderWayland instead.
constexpr char kChildVariable[] = "TINCTOR_TEST_UNDER_WAYLAND";
const QString kSocket = u"tinctor-test-0"_s;

// A game folder and the path file naming it, below folder, and the environment that finds them.
bool makeGame(const QString &folder)
{
    const QString game = folder + u"/game"_s;
    const QString pathFile = folder + u"/config/tinctor/war2path.dat"_s;
    return QDir().mkpath(game) && QDir().mkpath(QFileInfo(pathFile).absolutePath()) &&
           writeAll(game + u"/war2.ini"_s, crlfLines(gameIni())) &&
           writeAll(pathFile, QFile::encodeName(game) + "\r\n");
}

} // namespace

// Run in the child, on the compositor: the windows come up on it, and Save writes the name.
class UnderWayland : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { applyClassicLook(); }
    void windowsShowAndSaveWorks();
};

void UnderWayland::windowsShowAndSaveWorks()
{
    QCOMPARE(QGuiApplication::platformName(), u"wayland"_s);
    const QString folder = qEnvironmentVariable("HOME");
    QVERIFY(makeGame(folder));

    ScriptedDialogs dialogs;
    Program program(dialogs);
    QVERIFY(program.start());
    QCOMPARE(dialogs.events(), QStringList());
    SplashWindow &splash = program.splashWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QTest::mouseClick(splash.findChild<QWidget *>(u"SSPanel1"_s), Qt::LeftButton);
    MainWindow &main = program.mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(!splash.isVisible());
    QCOMPARE(namedChild<QLabel>(&main, u"cname"_s)->text(), u"Current name=Old"_s);

    auto *nameBox = namedChild<QLineEdit>(&main, u"txtname"_s);
    QTest::keyClicks(nameBox, u"Way"_s);
    QTest::mouseClick(namedChild<QAbstractButton>(&main, u"cmdRed"_s), Qt::LeftButton);
    QTest::keyClicks(nameBox, u"land"_s);
    QTest::mouseClick(namedChild<QAbstractButton>(&main, u"cmdSave"_s), Qt::LeftButton);
    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.shown().at(0).title, u"Save"_s);
    QList<QByteArray> saved = gameIni();
    saved[21] = "name=Way\x03land";
    QByteArray written;
    QVERIFY(readBytes(folder + u"/game/war2.ini"_s, written).ok());
    QCOMPARE(written, crlfLines(saved));

    // The toolbar's windows come up on the compositor too.
    for (const char *button : {"cmdOption", "cmdHelp", "cmdAbout", "cmdWhatNew"})
        QTest::mouseClick(namedChild<QAbstractButton>(&main, QLatin1String(button)),
                          Qt::LeftButton);
    for (QWidget *w :
         std::initializer_list<QWidget *>{&program.optionsWindow(), &program.helpWindow(),
                                          &program.aboutWindow(), &program.whatsNewWindow()})
        QVERIFY2(QTest::qWaitForWindowExposed(w), qPrintable(w->objectName()));
}

// Starts weston, headless, and runs the program on it: the test's own checks in a child process,
// and the program itself with nothing but the Wayland display to go by.
class TestGuiWayland : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windowsShowAndSaveWorks();
    void programChoosesTheOnlyDisplayThereIs();

private:
    QProcessEnvironment childEnvironment() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_weston;
};

void TestGuiWayland::init()
{
    const QString weston = QStandardPaths::findExecutable(u"weston"_s);
    if (weston.isEmpty())
        QSKIP("weston is not installed (tools/test-packages.txt lists it)");
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Wayland wants its runtime folder to be the user's alone.
    QVERIFY(QFile::setPermissions(m_dir->path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_RUNTIME_DIR"_s, m_dir->path());
    env.remove(u"WAYLAND_DISPLAY"_s);
    env.remove(u"DISPLAY"_s);
    m_weston.setProcessEnvironment(env);
    m_weston.setProcessChannelMode(QProcess::MergedChannels);
    m_weston.start(weston,
                   {u"--backend=headless-backend.so"_s, u"--socket="_s + kSocket,
                    u"--idle-time=0"_s, u"--no-config"_s, u"--width=1024"_s, u"--height=768"_s});
    if (!m_weston.waitForStarted(10000))
        QSKIP("weston does not start here");
    const QString socket = m_dir->path() + u"/"_s + kSocket;
    QDeadlineTimer deadline(15000);
    while (!QFileInfo::exists(socket) && m_weston.state() == QProcess::Running &&
           !deadline.hasExpired())
        m_weston.waitForReadyRead(100);
    if (!QFileInfo::exists(socket)) {
        const QByteArray said = m_weston.readAll().right(600);
        m_weston.kill();
        m_weston.waitForFinished();
        QSKIP(qPrintable(u"weston cannot run headless here: "_s + QString::fromLocal8Bit(said)));
    }
}

void TestGuiWayland::cleanup()
{
    if (m_weston.state() != QProcess::NotRunning) {
        m_weston.terminate();
        if (!m_weston.waitForFinished(5000)) {
            m_weston.kill();
            m_weston.waitForFinished();
        }
    }
    m_dir.reset();
}

QProcessEnvironment TestGuiWayland::childEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &variable : {u"DISPLAY"_s, u"QT_QPA_PLATFORM"_s, u"XDG_SESSION_TYPE"_s})
        env.remove(variable);
    env.insert(u"XDG_RUNTIME_DIR"_s, m_dir->path());
    env.insert(u"WAYLAND_DISPLAY"_s, kSocket);
    const QString home = m_dir->path() + u"/home"_s;
    QDir().mkpath(home);
    env.insert(u"HOME"_s, home);
    env.insert(u"XDG_CONFIG_HOME"_s, home + u"/config"_s);
    return env;
}

void TestGuiWayland::windowsShowAndSaveWorks()
{
    QProcess child;
    QProcessEnvironment env = childEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"wayland"_s);
    // A headless compositor has no seat, no keyboard, and Qt's Wayland input method then fails
    // on the first key the test sends; a desktop session always has one. The compose input
    // method, which a desktop may choose as well, needs none.
    env.insert(u"QT_IM_MODULE"_s, u"compose"_s);
    env.insert(QString::fromLatin1(kChildVariable), u"1"_s);
    // Under LeakSanitizer: Qt unloads its Wayland plugins at the end, and the quick unwinder
    // stops at their unloaded code, short of the library that the suppressions name.
    if (env.contains(u"LSAN_OPTIONS"_s))
        env.insert(u"LSAN_OPTIONS"_s, env.value(u"LSAN_OPTIONS"_s) + u":fast_unwind_on_malloc=0"_s);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    const bool finished = child.waitForFinished(60000);
    const QString said = QString::fromLocal8Bit(child.readAll());
    if (!finished)
        child.kill();
    QVERIFY2(finished, qPrintable(said));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(said));
    QVERIFY2(said.contains(u"PASS   : UnderWayland::windowsShowAndSaveWorks()"_s),
             qPrintable(said));
}

// Started with only the Wayland display set, as from a compositor with no X server beside it,
// the program comes up there and stays, waiting for the user.
void TestGuiWayland::programChoosesTheOnlyDisplayThereIs()
{
    QProcessEnvironment env = childEnvironment();
    QVERIFY(makeGame(env.value(u"HOME"_s)));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(TINCTOR_BINARY), {});
    QVERIFY(program.waitForStarted());
    const bool ended = program.waitForFinished(3000);
    const QString said = QString::fromLocal8Bit(program.readAll());
    program.kill();
    program.waitForFinished();
    QVERIFY2(!ended, qPrintable(u"the program ended: "_s + said));
    QVERIFY2(!said.contains(u"tinctor:"_s), qPrintable(said));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        UnderWayland underWayland;
        return QTest::qExec(&underWayland, argc, argv);
    }
    TestGuiWayland test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gui_wayland.moc"
