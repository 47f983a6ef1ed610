#include "app/program.h"
#include "classic/classiclook.h"
#include "classic/picturebox.h"
#include "gamecfg/gamepaths.h"
#include "name/codepage.h"
#include "platform/files.h"
#include "product.h"
#include "session/messages.h"
#include "tests/support/filekinds.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testfiles.h"
#include "tests/support/testhelpers.h"
#include "tests/support/typedpaths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>

#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace
{

const QString kPrompt = QStringLiteral("Please Enter The Path Of Your WarCraft 2.");
const QString kRestart = QStringLiteral("You must restart the Tinctor now.");
const QString kBackslash = QStringLiteral("Please Don't have a '\\' at the end of your Path");
const QString kError76 = QStringLiteral(
    "ERROR 76: That path does not exist! you must select the corect path. You can do this by "
    "clicking on OPTIONS then CHANGE PATH.");
const QString kSaved = QStringLiteral(" Your War2.ini has been updated... If you have any problems "
                                      "restore your War2.ini if you Backed it up.");

// On Windows the first run looks in C:\War2 and C:\Games before the program-files folders, which
// the test points at its own: a folder of the machine's there would be found first.
bool machineFoldersComeFirst()
{
#ifdef Q_OS_WIN
    return QFileInfo(QStringLiteral("C:/War2")).isDir() ||
           QFileInfo(QStringLiteral("C:/Games")).isDir();
#else
    return false;
#endif
}

QList<QByteArray> numberedLines(int count)
{
    QList<QByteArray> lines;
    for (int k = 1; k <= count; ++k)
        lines.append("line" + QByteArray::number(k));
    return lines;
}

// In the order start-up centres them.
QList<QWidget *> allWindows(Program &p)
{
    return {&p.mainWindow(),  &p.helpWindow(),   &p.optionsWindow(),
            &p.aboutWindow(), &p.splashWindow(), &p.whatsNewWindow()};
}

// Notes, at every box the program shows, which windows were on the screen at that moment, and
// whether the path file was there: a program killed while the box is up leaves the file so.
class WatchingDialogs : public ScriptedDialogs
{
public:
    Program *program = nullptr;
    QString pathFile;
    QStringList screens;
    QList<bool> pathFileThere;
    // Runs while a message box is up, before it is answered.
    std::function<void(const QString &text)> whileShown;

    Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons,
                   Answer defaultButton) override
    {
        note();
        if (whileShown)
            whileShown(text);
        return ScriptedDialogs::message(text, title, icon, buttons, defaultButton);
    }
    QString input(const QString &prompt, const QString &title,
                  const QString &defaultAnswer) override
    {
        note();
        return ScriptedDialogs::input(prompt, title, defaultAnswer);
    }

private:
    void note()
    {
        QStringList shown;
        for (QWidget *w : allWindows(*program)) {
            if (w->isVisible())
                shown.append(w->objectName());
        }
        screens.append(shown.join(QLatin1Char(' ')));
        pathFileThere.append(QFileInfo::exists(pathFile));
    }
};

// Notes, at the first paint of the splash or of a part of it, which windows of the program exist.
class PaintOrder : public QObject
{
public:
    bool splashPainted = false;
    QStringList windowsAtFirstSplashPaint;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !splashPainted && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window()->objectName() == u"frmSplash") {
            splashPainted = true;
            windowsAtFirstSplashPaint = programWindows();
        }
        return QObject::eventFilter(watched, event);
    }

public:
    static QStringList programWindows()
    {
        QStringList names;
        for (const QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->objectName().isEmpty())
                names.append(w->objectName());
        }
        names.sort();
        return names;
    }
};

} // namespace

// Starting the program through its real windows: the first run, a missing game folder, other
// failures, and a start that loads the game files, then Save.
class TestGuiStartUp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { applyClassicLook(); }
    void init();
    void cleanup();

    void windowsExistCentredAndHidden();
    void splashIsPaintedBeforeTheOtherWindowsAreBuilt();
    void firstRun_data();
    void firstRun();
    void firstRunWithAnUnwritableConfigFolder_data();
    void firstRunWithAnUnwritableConfigFolder();
    void firstRunLooksForTheGameUntilAPathIsStored_data();
    void firstRunLooksForTheGameUntilAPathIsStored();
    void firstRunOffersTheGameFoundThenLoadsIt();
    void firstRunLooksForTheGameWhileTheNoticeIsUp();
    void missingGameFolder();
    void otherFailureStopsLoadingWithAMessage_data();
    void otherFailureStopsLoadingWithAMessage();
    void splashStaysUntilClicked();
    void gameNamePicturesAreDrawnWhenSeen();
    void loadsThroughWineAndSaves_data();
    void loadsThroughWineAndSaves();
    void savesWhatIsTyped();
    void folderForThisRunLeavesThePathFile_data();
    void folderForThisRunLeavesThePathFile();

private:
    QString pathFile() const { return pathFileIn(m_dir->path() + QStringLiteral("/config")); }
    QString wine() const { return m_dir->path() + QStringLiteral("/wine"); }
    QString driveC() const { return wine() + QStringLiteral("/drive_c"); }
    // A folder on drive C as the test types it (typedpaths.h), and as the path file holds it.
    QString typed(const QString &onC) const { return onDriveC(onC, driveC()); }
    QByteArray pathFileLine(const QString &onC) const
    {
        return encodeTypedPath(typed(onC)) + "\r\n";
    }
    // The game folder C:\War2, spelt WAR2 on the disk as an old install may have it.
    QString gameFolder() const { return driveC() + QStringLiteral("/WAR2"); }
    void startProgram();
    void writePathFile(const QByteArray &bytes);
    void makeGameFolder(const QByteArray &war2ini);
    template <typename T = QWidget> T *child(const QString &name)
    {
        return namedChild<T>(&m_program->mainWindow(), name);
    }
    void clickSplash();

    std::unique_ptr<QTemporaryDir> m_dir;
    WatchingDialogs m_dialogs;
    std::unique_ptr<Program> m_program;
    QByteArray m_programFiles[2];

#ifdef Q_OS_WIN
private slots:
    void earlierInstallsPathFileAnswers();
#endif
};

void TestGuiStartUp::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The first run looks for the game in the home folder's Wine prefixes.
    qputenv("HOME", QFile::encodeName(m_dir->path()));
    setConfigurationHome(m_dir->path() + QStringLiteral("/config"));
    qputenv("WINEPREFIX", QFile::encodeName(wine()));
    // Wine keeps each drive as a link in dosdevices, relative to the prefix.
    QVERIFY(QDir().mkpath(wine() + QStringLiteral("/drive_c")));
    QVERIFY(QDir().mkpath(wine() + QStringLiteral("/dosdevices")));
    QVERIFY(QFile::link(QStringLiteral("../drive_c"), wine() + QStringLiteral("/dosdevices/c:")));
#ifdef Q_OS_WIN
    // The first run looks for the game in the program-files folders too: here the test's drive C
    // (C:\War2 and C:\Games are the machine's).
    m_programFiles[0] = qgetenv("ProgramFiles(x86)");
    m_programFiles[1] = qgetenv("ProgramFiles");
    qputenv("ProgramFiles(x86)", typed(QStringLiteral("C:\\Games")).toLocal8Bit());
    qputenv("ProgramFiles", typed(QStringLiteral("C:\\Program Files")).toLocal8Bit());
#endif
    m_dialogs.clear();
    m_dialogs.screens.clear();
    m_dialogs.pathFileThere.clear();
    m_dialogs.pathFile = pathFile();
    m_dialogs.whileShown = nullptr;
    startProgram();
}

// The program as it starts, with the test's path file in place of the machine's.
void TestGuiStartUp::startProgram()
{
    m_program = std::make_unique<Program>(m_dialogs,
                                          PathFile(pathFile(), earlierPathFileIn(m_dir->path())));
    m_dialogs.program = m_program.get();
}

void TestGuiStartUp::cleanup()
{
    m_program.reset();
#ifdef Q_OS_WIN
    qputenv("ProgramFiles(x86)", m_programFiles[0]);
    qputenv("ProgramFiles", m_programFiles[1]);
#endif
    QVERIFY2(!m_dialogs.hasPendingAnswers(), "an answer was scripted but never asked for");
    m_dir.reset();
}

void TestGuiStartUp::writePathFile(const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(pathFile()).absolutePath()));
    QVERIFY(writeAll(pathFile(), bytes));
}

void TestGuiStartUp::makeGameFolder(const QByteArray &war2ini)
{
    QVERIFY(QDir().mkpath(gameFolder()));
    QVERIFY(writeAll(gameFolder() + QStringLiteral("/WAR2.INI"), war2ini));
    writePathFile(pathFileLine(QStringLiteral("C:\\War2")));
}

void TestGuiStartUp::clickSplash()
{
    SplashWindow &splash = m_program->splashWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QTest::mouseClick(splash.findChild<QWidget *>(QStringLiteral("Picture1")), Qt::LeftButton);
    QVERIFY(m_program->mainWindow().isVisible());
    QVERIFY(!splash.isVisible());
}

void TestGuiStartUp::windowsExistCentredAndHidden()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QList<QWidget *> windows = allWindows(*m_program);
    for (QWidget *w : windows) {
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
        QVERIFY2(w->isWindow(), qPrintable(w->objectName()));
    }
    writePathFile(pathFileLine(QStringLiteral("C:\\Nowhere")));
    m_dialogs.answerMessage(Dialogs::Answer::Ok);
    QVERIFY(m_program->start());
    for (QWidget *w : windows) {
        const QPoint centred((screen.width() - w->width()) / 2,
                             (screen.height() - w->height()) / 2);
        QCOMPARE(w->pos(), centred);
        QCOMPARE(w->isVisible(), w == &m_program->splashWindow());
    }
    QVERIFY(m_program->splashWindow().windowFlags() & Qt::FramelessWindowHint);
}

// The user waits for nothing but the splash: the other windows are built once it has been
// painted, and the game files are loaded after that, all within start().
void TestGuiStartUp::splashIsPaintedBeforeTheOtherWindowsAreBuilt()
{
    QList<QByteArray> lines = numberedLines(35);
    lines[21] = "name=Loaded";
    makeGameFolder(crlfLines(lines));
    QCOMPARE(PaintOrder::programWindows(), QStringList{u"frmSplash"_s});

    PaintOrder order;
    qApp->installEventFilter(&order);
    const bool running = m_program->start();
    qApp->removeEventFilter(&order);

    QVERIFY(running);
    QVERIFY2(order.splashPainted, "start-up went on before the splash was painted");
    QCOMPARE(order.windowsAtFirstSplashPaint, QStringList{u"frmSplash"_s});
    const QStringList all{u"frmAbout"_s,  u"frmHelp"_s, u"frmOptions"_s,
                          u"frmSplash"_s, u"frmnew"_s,  u"tinct130"_s};
    QCOMPARE(PaintOrder::programWindows(), all);
    QCOMPARE(child<QLabel>(QStringLiteral("cname"))->text(), QStringLiteral("Current name=Loaded"));
    QVERIFY(m_program->splashWindow().isVisible());
    QVERIFY(!m_program->mainWindow().isVisible());
}

void TestGuiStartUp::firstRun_data()
{
    QTest::addColumn<QByteArray>("before"); // the path file, or no file at all
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("after");    // the same
    QTest::addColumn<QString>("lastMessage"); // after the prompt, if any

    const QByteArray none("(none)");
    QTest::newRow("default answer")
        << none << u"C:\\War2"_s << QByteArray("C:\\War2\r\n") << kRestart;
    QTest::newRow("spaces kept") << none << u" D:\\Games\\War2 "_s
                                 << QByteArray(" D:\\Games\\War2 \r\n") << kRestart;
    QTest::newRow("drive alone") << none << u"C:"_s << QByteArray("C:\r\n") << kRestart;
    QTest::newRow("empty last line asks again") << QByteArray("C:\\War2\r\n\r\n") << u"E:\\War2"_s
                                                << QByteArray("E:\\War2\r\n") << kRestart;
    QTest::newRow("cancel writes nothing") << none << QString() << none << QString();
    QTest::newRow("cancel keeps the old file")
        << QByteArray("C:\\Old\r\n\r\n") << QString() << QByteArray("C:\\Old\r\n\r\n") << QString();
    QTest::newRow("trailing backslash refused") << none << u"C:\\War2\\"_s << none << kBackslash;
}

// The splash comes up first and stays; the notice, the prompt and the restart message follow
// over it, and the program ends whatever the answer, without loading any game file. Nothing is
// written before an answer has been accepted, so a program killed at the notice or the prompt,
// or refused an answer, leaves no path file behind.
void TestGuiStartUp::firstRun()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, answer);
    QFETCH(QByteArray, after);
    QFETCH(QString, lastMessage);
    if (before != "(none)")
        writePathFile(before);
    m_dialogs.answerInput(answer);

    QVERIFY(!m_program->start());

    QStringList expected{QStringLiteral("message:") +
                             wordingOf(NoticeReport{Notice::Freeware}).text,
                         QStringLiteral("input:") + kPrompt};
    if (!lastMessage.isEmpty())
        expected.append(QStringLiteral("message:") + lastMessage);
    expected.append(QStringLiteral("end"));
    QCOMPARE(m_dialogs.events(), expected);
    for (const QString &screen : std::as_const(m_dialogs.screens))
        QCOMPARE(screen, QStringLiteral("frmSplash"));

    const ScriptedDialogs::Shown &notice = m_dialogs.shown().at(0);
    QVERIFY(notice.text.contains(QString::fromUtf8(kAuthorName)));
    QCOMPARE(notice.title, QString());
    QCOMPARE(notice.icon, Dialogs::Icon::None);
    const ScriptedDialogs::Shown &prompt = m_dialogs.shown().at(1);
    QCOMPARE(prompt.title, QStringLiteral("Path"));
    QCOMPARE(prompt.defaultAnswer, QStringLiteral("C:\\War2"));
    if (lastMessage == kRestart) {
        QCOMPARE(m_dialogs.shown().at(2).title, QStringLiteral("Seting Path"));
        QCOMPARE(m_dialogs.shown().at(2).icon, Dialogs::Icon::None);
    }

    QCOMPARE(m_dialogs.pathFileThere.mid(0, 2), QList<bool>(2, before != "(none)"));
    if (after == "(none)") {
        QVERIFY(!QFileInfo::exists(pathFile()));
        QVERIFY(!QFileInfo::exists(QFileInfo(pathFile()).absolutePath()));
    } else {
        QByteArray written;
        QVERIFY(readBytes(pathFile(), written).ok());
        QCOMPARE(written, after);
    }
    QCOMPARE(child<QLabel>(QStringLiteral("Carenum"))->text(), QStringLiteral("0"));
    QVERIFY(QDir(wine() + QStringLiteral("/drive_c")).isEmpty());
}

// The first run asks for the path even where it cannot be stored; the failure to store it then
// names the folder and the reason, and the program ends as it does after a path is set.
void TestGuiStartUp::firstRunWithAnUnwritableConfigFolder_data()
{
    QTest::addColumn<QString>("blocker");
    QTest::newRow("configuration home is a file") << "file";
#ifdef Q_OS_UNIX
    QTest::newRow("configuration home read-only") << "read-only";
#endif
}

void TestGuiStartUp::firstRunWithAnUnwritableConfigFolder()
{
    QFETCH(QString, blocker);
    const QString home = m_dir->path() + QStringLiteral("/config");
    QString refused; // the folder the message must name
    QString reason;
    if (blocker == QLatin1String("file")) {
        QVERIFY(writeAll(home, "not a folder"));
        refused = home;
#ifdef Q_OS_UNIX
        reason = QString::fromLocal8Bit(std::strerror(ENOTDIR));
#endif
    } else {
#ifdef Q_OS_UNIX
        if (::geteuid() == 0)
            QSKIP("root may write a read-only folder");
        QVERIFY(QDir().mkpath(home));
        QVERIFY(QFile::setPermissions(home, QFile::ReadOwner | QFile::ExeOwner));
        refused = home + QStringLiteral("/tinctor");
        reason = QString::fromLocal8Bit(std::strerror(EACCES));
#endif
    }
    m_dialogs.answerInput(QStringLiteral("C:\\War2"));

    const bool goesOn = m_program->start();
    QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!goesOn);

    QCOMPARE(m_dialogs.events().size(), 4);
    QCOMPARE(m_dialogs.events().at(1), QStringLiteral("input:") + kPrompt);
    const ScriptedDialogs::Shown &report = m_dialogs.shown().at(2);
    QCOMPARE(report.icon, Dialogs::Icon::Stop);
    QVERIFY2(report.text.contains(QStringLiteral("war2path.dat")), qPrintable(report.text));
    QVERIFY2(report.text.contains(QDir::toNativeSeparators(refused)), qPrintable(report.text));
    QVERIFY2(report.text.contains(reason), qPrintable(report.text));
    QVERIFY(m_dialogs.programEnded());
    QVERIFY(QDir(wine() + QStringLiteral("/drive_c")).isEmpty());
}

void TestGuiStartUp::firstRunLooksForTheGameUntilAPathIsStored_data()
{
    QTest::addColumn<QByteArray>("before"); // the path file, or no file at all
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("offered");

    const QString found = QStringLiteral("C:\\Games\\WAR2");
    QTest::newRow("no path file, Cancel: the game found")
        << QByteArray("(none)") << QString() << found;
    QTest::newRow("no path file, trailing backslash: the game found")
        << QByteArray("(none)") << QStringLiteral("C:\\Games\\WAR2\\") << found;
    // A file that names no path was written by hand, not by an answer to the prompt.
    QTest::newRow("empty path file: the plain default")
        << QByteArray() << QString() << QStringLiteral("C:\\War2");
    QTest::newRow("empty last line: the plain default")
        << QByteArray("C:\\Old\r\n\r\n") << QString() << QStringLiteral("C:\\War2");
}

// A start with no path file looks for the game, and so does every start after it until an
// answer has been stored: a refused answer, like a program killed before the answer, leaves no
// file. The prompt's texts stay as they are; only its pre-filled answer changes.
void TestGuiStartUp::firstRunLooksForTheGameUntilAPathIsStored()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, answer);
    QFETCH(QString, offered);
    if (machineFoldersComeFirst())
        QSKIP("this machine has a C:\\War2 or C:\\Games, which are searched first");
    const QString game = driveC() + QStringLiteral("/Games/WAR2");
    QVERIFY(QDir().mkpath(game));
    QVERIFY(writeAll(game + QStringLiteral("/WAR2.INI"), crlfLines(numberedLines(35))));
    if (before != "(none)")
        writePathFile(before);

    for (int run = 1; run <= 2; ++run) {
        m_program.reset();
        m_dialogs.clear();
        startProgram();
        m_dialogs.answerInput(answer);

        QVERIFY(!m_program->start());

        QCOMPARE(m_dialogs.events().mid(0, 2),
                 (QStringList{QStringLiteral("message:") +
                                  wordingOf(NoticeReport{Notice::Freeware}).text,
                              QStringLiteral("input:") + kPrompt}));
        QCOMPARE(m_dialogs.events().last(), QStringLiteral("end"));
        const ScriptedDialogs::Shown &prompt = m_dialogs.shown().at(1);
        QCOMPARE(prompt.title, QStringLiteral("Path"));
        // The plain default is the same text everywhere; a folder found is on the test's drive C.
        QVERIFY2(prompt.defaultAnswer == (offered == u"C:\\War2" ? offered : typed(offered)),
                 qPrintable(QString::number(run)));
        QCOMPARE(QFileInfo::exists(pathFile()), before != "(none)");
    }
}

// As a new user with the game in a Wine prefix: the first run offers its folder as Wine names
// it, accepting stores it, and the next start loads that folder's files. Change path still
// offers the plain default.
void TestGuiStartUp::firstRunOffersTheGameFoundThenLoadsIt()
{
    if (machineFoldersComeFirst())
        QSKIP("this machine has a C:\\War2 or C:\\Games, which are searched first");
    const QString game = driveC() + QStringLiteral("/Games/WAR2");
    QVERIFY(QDir().mkpath(game));
    QList<QByteArray> lines = numberedLines(35);
    lines[21] = "name=Found";
    QVERIFY(writeAll(game + QStringLiteral("/WAR2.INI"), crlfLines(lines)));
    const QString found = typed(QStringLiteral("C:\\Games\\WAR2"));
    m_dialogs.answerInput(found);

    QVERIFY(!m_program->start());
    QCOMPARE(m_dialogs.shown().at(1).defaultAnswer, found);
    QCOMPARE(m_dialogs.messageTexts().last(), kRestart);
    QByteArray written;
    QVERIFY(readBytes(pathFile(), written).ok());
    QCOMPARE(written, pathFileLine(QStringLiteral("C:\\Games\\WAR2")));

    m_program.reset();
    m_dialogs.clear();
    startProgram();
    QVERIFY(m_program->start());
    QCOMPARE(m_dialogs.events(), QStringList());
    QCOMPARE(child<QLabel>(QStringLiteral("war2path"))->text(), found);
    QCOMPARE(child<QLabel>(QStringLiteral("cname"))->text(), QStringLiteral("Current name=Found"));
    // The saved names are kept beside it, in whichever spelling.
    QCOMPARE(QDir(game).entryList({QStringLiteral("war2name.dat")}, QDir::Files).size(), 1);

    clickSplash();
    QTest::mouseClick(child<QAbstractButton>(QStringLiteral("cmdOption")), Qt::LeftButton);
    m_dialogs.answerInput(QString());
    QTest::mouseClick(
        namedChild<QAbstractButton>(&m_program->optionsWindow(), QStringLiteral("Command4")),
        Qt::LeftButton);
    QCOMPARE(m_dialogs.shown().last().text, kPrompt);
    QCOMPARE(m_dialogs.shown().last().defaultAnswer, QStringLiteral("C:\\War2"));
    QByteArray kept;
    QVERIFY(readBytes(pathFile(), kept).ok());
    QCOMPARE(kept, pathFileLine(QStringLiteral("C:\\Games\\WAR2")));
}

// The search starts with the program, not at the prompt: a game folder that is there while the
// freeware notice is read is offered even when it has gone by the time the prompt comes.
void TestGuiStartUp::firstRunLooksForTheGameWhileTheNoticeIsUp()
{
    if (machineFoldersComeFirst())
        QSKIP("this machine has a C:\\War2 or C:\\Games, which are searched first");
    const QString game = driveC() + QStringLiteral("/Games/WAR2");
    QVERIFY(QDir().mkpath(game));
    QVERIFY(writeAll(game + QStringLiteral("/WAR2.INI"), QByteArray()));
    m_dialogs.whileShown = [&game](const QString &) {
        // Reading the notice takes a user far longer than this search of a few folders.
        QTest::qWait(500);
        QDir(game).removeRecursively();
    };
    m_dialogs.answerInput(QString());

    QVERIFY(!m_program->start());
    QVERIFY(!QFileInfo::exists(game));
    QCOMPARE(m_dialogs.events().at(1), QStringLiteral("input:") + kPrompt);
    QCOMPARE(m_dialogs.shown().at(1).defaultAnswer, typed(QStringLiteral("C:\\Games\\WAR2")));
}

// The folder's absence is told once, the rest of the loading is skipped, and the main window
// still works, so the user can reach Change path.
void TestGuiStartUp::missingGameFolder()
{
    writePathFile(pathFileLine(QStringLiteral("C:\\Nowhere")));
    m_dialogs.answerMessage(Dialogs::Answer::Ok);
    QVERIFY(m_program->start());

    QCOMPARE(m_dialogs.events(), QStringList{QStringLiteral("message:") + kError76});
    QCOMPARE(m_dialogs.shown().at(0).icon, Dialogs::Icon::Stop);
    QCOMPARE(m_dialogs.shown().at(0).title, QString());
    QCOMPARE(m_dialogs.screens, QStringList{QStringLiteral("frmSplash")});
    QCOMPARE(child<QLabel>(QStringLiteral("cname"))->text(), QString());
    QCOMPARE(child<QListView>(QStringLiteral("combo1"))->model()->rowCount(), 0);
    QCOMPARE(child<QLabel>(QStringLiteral("war2path"))->text(),
             typed(QStringLiteral("C:\\Nowhere")));

    clickSplash();
    auto *nameBox = child<QLineEdit>(QStringLiteral("txtname"));
    QTest::keyClicks(nameBox, QStringLiteral("Ab"));
    QTest::mouseClick(child<QAbstractButton>(QStringLiteral("cmdRed")), Qt::LeftButton);
    QCOMPARE(child<QLabel>(QStringLiteral("lbltemp"))->text(), QStringLiteral("Ab\x03"));
    QTest::mouseClick(child<QAbstractButton>(QStringLiteral("cmdOption")), Qt::LeftButton);
    QVERIFY(m_program->optionsWindow().isVisible());
    QVERIFY(QDir(wine() + QStringLiteral("/drive_c")).isEmpty());
}

void TestGuiStartUp::otherFailureStopsLoadingWithAMessage_data()
{
    QTest::addColumn<QString>("blocked"); // where the program needs a plain file
    QTest::addColumn<QString>("kind");    // what stands there instead
    QTest::addColumn<bool>("iniLoaded");

    QStringList kinds{QStringLiteral("folder")};
#ifdef Q_OS_UNIX
    kinds = hostileFileKinds();
#endif
    for (const QString &kind : kinds) {
        QTest::addRow("path file, %s", qPrintable(kind))
            << u"config/tinctor/war2path.dat"_s << kind << false;
        QTest::addRow("war2.ini, %s", qPrintable(kind))
            << u"wine/drive_c/WAR2/WAR2.INI"_s << kind << false;
        QTest::addRow("war2name.dat, %s", qPrintable(kind))
            << u"wine/drive_c/WAR2/war2name.dat"_s << kind << true;
    }
}

// A failure that is not a missing folder is shown with the file and the reason, and nothing after
// it is loaded; the program goes on running.
void TestGuiStartUp::otherFailureStopsLoadingWithAMessage()
{
    QFETCH(QString, blocked);
    QFETCH(QString, kind);
    QFETCH(bool, iniLoaded);
    QVERIFY(QDir().mkpath(gameFolder()));
    if (!blocked.endsWith(u"war2path.dat"))
        writePathFile(pathFileLine(QStringLiteral("C:\\War2")));
    const QString place = m_dir->path() + QLatin1Char('/') + blocked;
    QVERIFY(QDir().mkpath(QFileInfo(place).absolutePath()));
#ifdef Q_OS_UNIX
    QVERIFY(makeFileOfKind(kind, place));
    const QString before = kindAt(place);
#else
    QVERIFY(QDir().mkpath(place));
#endif
    if (iniLoaded) {
        QVERIFY(writeAll(gameFolder() + QStringLiteral("/WAR2.INI"), crlfLines(numberedLines(35))));
    }
    m_dialogs.answerMessage(Dialogs::Answer::Ok);
    QVERIFY(m_program->start());

    QCOMPARE(m_dialogs.shown().size(), 1);
    const ScriptedDialogs::Shown &report = m_dialogs.shown().at(0);
    QCOMPARE(report.icon, Dialogs::Icon::Stop);
#ifdef Q_OS_WIN
    // Named as the program spells it, the system having found it in any case.
    const Qt::CaseSensitivity spelling = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity spelling = Qt::CaseSensitive;
#endif
    QVERIFY2(report.text.contains(QFileInfo(blocked).fileName(), spelling),
             qPrintable(report.text));
    QVERIFY2(report.text != kError76, qPrintable(report.text));
    // Loading stopped there: the current name is not shown.
    QCOMPARE(child<QLabel>(QStringLiteral("cname"))->text(), QString());
    QVERIFY(!QFileInfo(gameFolder() + QStringLiteral("/war2name.dat")).isFile());
    QCOMPARE(m_program->splashWindow().isVisible(), true);
#ifdef Q_OS_UNIX
    QCOMPARE(kindAt(place), before);
#endif
}

// Nothing but a click on the splash brings up the main window; the focus is then in the name box.
void TestGuiStartUp::splashStaysUntilClicked()
{
    makeGameFolder(QByteArray());
    QVERIFY(m_program->start());
    SplashWindow &splash = m_program->splashWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QTest::qWait(300);
    QVERIFY(splash.isVisible());
    QVERIFY(!m_program->mainWindow().isVisible());

    clickSplash();
    QVERIFY(QTest::qWaitForWindowActive(&m_program->mainWindow()));
    QCOMPARE(QApplication::focusWidget(), child(QStringLiteral("txtname")));
}

// A start that never shows the main window draws none of the game-name pictures; once it shows,
// the picture in front is drawn, and each other one when the scroll bar brings it up.
void TestGuiStartUp::gameNamePicturesAreDrawnWhenSeen()
{
    makeGameFolder(QByteArray());
    QVERIFY(m_program->start());
    const auto drawn = [this] {
        QList<int> pictures;
        for (int n = 1; n <= 9; ++n) {
            if (!child<PictureBox>(QStringLiteral("picGame%1").arg(n))->picture().isNull())
                pictures.append(n);
        }
        return pictures;
    };
    QCOMPARE(drawn(), QList<int>());

    clickSplash();
    QCOMPARE(drawn(), QList<int>{1});
    child<QScrollBar>(QStringLiteral("HScroll1"))->setValue(5);
    QCOMPARE(drawn(), (QList<int>{1, 5}));
    child<QScrollBar>(QStringLiteral("HScroll1"))->setValue(1);
    QCOMPARE(drawn(), (QList<int>{1, 5}));
}

void TestGuiStartUp::loadsThroughWineAndSaves_data()
{
    QTest::addColumn<QList<QByteArray>>("lines");

    QTest::newRow("10 lines") << numberedLines(10);
    QList<QByteArray> named = numberedLines(35);
    named[21] = "name=Old";
    named[4] = "name=NotThisOne";
    QTest::newRow("35 lines") << named;
    QTest::newRow("no file") << QList<QByteArray>{};
}

// C:\War2 reaches drive_c/WAR2/WAR2.INI through the prefix; Save rewrites that same file as 35
// lines around the name, and the current name then shows the name line as saved.
void TestGuiStartUp::loadsThroughWineAndSaves()
{
    QFETCH(QList<QByteArray>, lines);
    QVERIFY(QDir().mkpath(gameFolder()));
    if (!lines.isEmpty())
        makeGameFolder(crlfLines(lines));
    else
        writePathFile(pathFileLine(QStringLiteral("C:\\War2")));
    QVERIFY(m_program->start());
    QCOMPARE(m_dialogs.events(), QStringList());

    QList<QByteArray> table = lines;
    while (table.size() < 35)
        table.append(QByteArray());
    const QString current = QStringLiteral("Current ") + QString::fromLatin1(table.at(21));
    QCOMPARE(child<QLabel>(QStringLiteral("cname"))->text(), current);
    QCOMPARE(child<QLabel>(QStringLiteral("Carenum"))->text(), QStringLiteral("0"));
    // The saved names file is made, empty, in the game folder; the list starts empty.
    // A missing war2.ini is created as every command spells it; an existing one keeps its
    // spelling.
    const QString ini = lines.isEmpty() ? u"war2.ini"_s : u"WAR2.INI"_s;
    const QStringList expectedFiles{ini, u"war2name.dat"_s};
    QCOMPARE(QDir(gameFolder()).entryList(QDir::Files, QDir::Name), expectedFiles);
    QCOMPARE(QFileInfo(gameFolder() + QStringLiteral("/war2name.dat")).size(), 0);
    QCOMPARE(child<QListView>(QStringLiteral("combo1"))->model()->rowCount(), 0);

    clickSplash();
    const QByteArray code("Ab\x03"
                          "c\x80");
    m_program->mainWindow().present(m_program->session().setName({QByteArray("Ab\xae"
                                                                             "c\x80"),
                                                                  code, 5}));
    QTest::mouseClick(child<QAbstractButton>(QStringLiteral("cmdSave")), Qt::LeftButton);

    QCOMPARE(m_dialogs.messageTexts(), QStringList{kSaved});
    QCOMPARE(m_dialogs.shown().at(0).title, QStringLiteral("Save"));
    table[21] = "name=" + code;
    QByteArray saved;
    QVERIFY(readBytes(gameFolder() + QLatin1Char('/') + ini, saved).ok());
    QCOMPARE(saved, crlfLines(table));
    QCOMPARE(QDir(gameFolder()).entryList(QDir::Files, QDir::Name), expectedFiles);
    // The game bytes as they are, shown in code page 1252.
    QCOMPARE(child<QLabel>(QStringLiteral("cname"))->text(),
             decodeCp1252(QByteArray("Current ") + table.at(21)));
}

void TestGuiStartUp::folderForThisRunLeavesThePathFile_data()
{
    QTest::addColumn<QByteArray>("written"); // "-" for none
    QTest::addColumn<bool>("throughWine");   // the folder typed with its drive letter

    QTest::newRow("no path file, typed with its drive") << QByteArray("-") << true;
    QTest::newRow("no path file, the system's path") << QByteArray("-") << false;
    QTest::newRow("a path file naming a folder that is not there")
        << QByteArray("C:\\Nowhere\r\n") << true;
    QTest::newRow("an empty path file") << QByteArray() << false;
}

// A game folder given for one run (--game-folder) is loaded and saved into without a look at the
// path file: the first run's notice, search and prompt do not come, and the file stays as it was,
// or missing.
void TestGuiStartUp::folderForThisRunLeavesThePathFile()
{
    QFETCH(QByteArray, written);
    QFETCH(bool, throughWine);

    QVERIFY(QDir().mkpath(gameFolder()));
    QVERIFY(writeAll(gameFolder() + u"/WAR2.INI"_s, crlfLines(numberedLines(35))));
    if (written != "-")
        writePathFile(written);
    const QString typedFolder = throughWine ? typed(u"C:\\War2"_s) : gameFolder();
    m_program->useGameFolderForThisRun(typedFolder);
    QVERIFY(m_program->start());
    QCOMPARE(m_dialogs.events(), QStringList());
    QCOMPARE(child<QLabel>(u"war2path"_s)->text(), typedFolder);
    QCOMPARE(child<QLabel>(u"cname"_s)->text(), u"Current line22"_s);
    QVERIFY(QFileInfo::exists(gameFolder() + u"/war2name.dat"_s));

    clickSplash();
    m_program->mainWindow().present(m_program->session().setName({"Dan", "Dan", 3}));
    QTest::mouseClick(child<QAbstractButton>(u"cmdSave"_s), Qt::LeftButton);
    QCOMPARE(m_dialogs.messageTexts(), QStringList{kSaved});
    QByteArray saved;
    QVERIFY(readBytes(gameFolder() + u"/WAR2.INI"_s, saved).ok());
    QCOMPARE(saved.split('\n').at(21), QByteArray("name=Dan\r"));

    if (written == "-") {
        QVERIFY(!QFileInfo::exists(pathFile()));
    } else {
        QByteArray now;
        QVERIFY(readBytes(pathFile(), now).ok());
        QCOMPARE(now, written);
    }
}

// The typical road: letters typed into the name box and a colour button end up in war2.ini.
void TestGuiStartUp::savesWhatIsTyped()
{
    makeGameFolder(crlfLines(numberedLines(10)));
    QVERIFY(m_program->start());
    clickSplash();
    auto *nameBox = child<QLineEdit>(QStringLiteral("txtname"));
    QTest::keyClicks(nameBox, QStringLiteral("Ab"));
    QTest::mouseClick(child<QAbstractButton>(QStringLiteral("cmdRed")), Qt::LeftButton);
    QTest::keyClicks(nameBox, QStringLiteral("c"));
    QCOMPARE(child<QLabel>(QStringLiteral("Carenum"))->text(), QStringLiteral("4"));
    QTest::mouseClick(child<QAbstractButton>(QStringLiteral("cmdSave")), Qt::LeftButton);

    QList<QByteArray> table = numberedLines(10);
    while (table.size() < 35)
        table.append(QByteArray());
    table[21] = "name=Ab\x03"
                "c";
    QByteArray saved;
    QVERIFY(readBytes(gameFolder() + QStringLiteral("/WAR2.INI"), saved).ok());
    QCOMPARE(saved, crlfLines(table));
}

#ifdef Q_OS_WIN
// A machine with an earlier install has c:\war2path.dat and nothing in the user's application
// data: the program starts on the folder it names, without asking, and leaves it to answer again.
void TestGuiStartUp::earlierInstallsPathFileAnswers()
{
    QList<QByteArray> lines = numberedLines(35);
    lines[21] = "name=Earlier";
    makeGameFolder(crlfLines(lines));
    QVERIFY(QFile::rename(pathFile(), earlierPathFileIn(m_dir->path())));

    QVERIFY(m_program->start());
    QCOMPARE(m_dialogs.events(), QStringList());
    QCOMPARE(child<QLabel>(QStringLiteral("war2path"))->text(), typed(QStringLiteral("C:\\War2")));
    QCOMPARE(child<QLabel>(QStringLiteral("cname"))->text(),
             QStringLiteral("Current name=Earlier"));
    QVERIFY(!QFileInfo::exists(pathFile()));
    QByteArray earlier;
    QVERIFY(readBytes(earlierPathFileIn(m_dir->path()), earlier).ok());
    QCOMPARE(earlier, pathFileLine(QStringLiteral("C:\\War2")));
}
#endif

QTEST_MAIN(TestGuiStartUp)
#include "tst_gui_startup.moc"
