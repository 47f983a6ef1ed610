#include "app/program.h"
#include "app/qtdialogs.h"
#include "assets/artwork.h"
#include "classic/classiclook.h"
#include "classic/messageboxes.h"
#include "classic/picturebox.h"
#include "name/codepage.h"
#include "platform/files.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testfiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

const QString kBackedUp = u"Your War2.ini has been Backed-Up as war2ini.clr."_s;
const QString kRestored = u"Your war2.ini has been Restored!"_s;
const QString kSaved = u" Your War2.ini has been updated... If you have any problems restore "
                       "your War2.ini if you Backed it up."_s;
const QString kRestart = u"You must restart the Tinctor now."_s;
const QString kPrompt = u"Please Enter The Path Of Your WarCraft 2."_s;

// The program with the real dialogues, started on the test's game folder and showing its main
// window and its options window.
struct RealProgram {
    QtDialogs dialogs;
    Program program{dialogs};

    bool start()
    {
        dialogs.setParent(&program.mainWindow());
        if (!program.start())
            return false;
        program.splashWindow().hide();
        program.mainWindow().show();
        program.optionsWindow().showInFront();
        return true;
    }
};

} // namespace

// The main window's toolbar, its mnemonics and Picture5, and the options window's commands, on a
// program started with a game folder.
class TestGuiCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { applyClassicLook(); }
    void init();
    void cleanup();

    void toolbarShowsOneWindow_data();
    void toolbarShowsOneWindow();
    void mnemonics_data();
    void mnemonics();
    void exitEndsAtOnceAndWritesNothing_data();
    void exitEndsAtOnceAndWritesNothing();
    void pokingThePeon();

    void goBackHidesOptions();
    void backUpSaveRestore();
    void saveThenBackUp();
    void shortBackupRestoresOverTheTable();
    void restoreWithoutBackup();
    void changePath_data();
    void changePath();
    void endingLeavesTheEventLoop_data();
    void endingLeavesTheEventLoop();
    void boxBelongsToTheWindowInUse_data();
    void boxBelongsToTheWindowInUse();
    void everyCommandIsReachedAndPressedByKeyboard_data();
    void everyCommandIsReachedAndPressedByKeyboard();
    void aClickOnTheGameNamesScrollBarGivesItTheKeys();
    void everyWindowAndBoxCarriesTheProgramIcon();
    void pathPromptShowsTheStartOfItsAnswer();

private:
    QString game(const QString &file = QString()) const
    {
        return m_dir->path() + u"/game"_s + (file.isEmpty() ? QString() : u"/"_s + file);
    }
    QString pathFile() const { return pathFileIn(m_dir->path() + u"/config"_s); }
    QByteArray bytesOf(const QString &path);
    // Every file below the temporary folder with its bytes.
    QMap<QString, QByteArray> allFiles();
    template <typename T = QAbstractButton> T *mainChild(const QString &name)
    {
        return found<T>(&m_program->mainWindow(), name);
    }
    template <typename T = QAbstractButton> T *optionsChild(const QString &name)
    {
        return found<T>(&m_program->optionsWindow(), name);
    }
    template <typename T> static T *found(QWidget *window, const QString &name)
    {
        T *w = window->findChild<T *>(name);
        if (!w)
            qFatal("no control named %s", qPrintable(name));
        return w;
    }
    QWidget *window(const QString &name);
    void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    void typeName(const QString &text);
    void showOptions();

    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<Program> m_program;
};

void TestGuiCommands::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    setConfigurationHome(m_dir->path() + u"/config"_s);
    qputenv("WINEPREFIX", QFile::encodeName(m_dir->path() + u"/wine"_s));
    QVERIFY(QDir().mkpath(game()));
    QVERIFY(QDir().mkpath(QFileInfo(pathFile()).absolutePath()));
    QVERIFY(writeAll(game(u"war2.ini"_s), crlfLines(gameIni())));
    QVERIFY(writeAll(pathFile(), QFile::encodeName(game()) + "\r\n"));

    m_dialogs.clear();
    m_program = std::make_unique<Program>(m_dialogs);
    QVERIFY(m_program->start());
    QCOMPARE(m_dialogs.events(), QStringList());
    SplashWindow &splash = m_program->splashWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QTest::mouseClick(splash.findChild<QWidget *>(u"SSPanel1"_s), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(&m_program->mainWindow()));
    QCOMPARE(mainChild<QLabel>(u"cname"_s)->text(), u"Current name=Old"_s);
}

void TestGuiCommands::cleanup()
{
    m_program.reset();
    QVERIFY2(!m_dialogs.hasPendingAnswers(), "an answer was scripted but never asked for");
    m_dir.reset();
}

QByteArray TestGuiCommands::bytesOf(const QString &path)
{
    QByteArray bytes;
    if (const FileError e = readBytes(path, bytes); e.failed())
        qWarning("%s", qPrintable(describe(e)));
    return bytes;
}

QMap<QString, QByteArray> TestGuiCommands::allFiles()
{
    QMap<QString, QByteArray> files;
    QDirIterator it(m_dir->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, bytesOf(path));
    }
    return files;
}

QWidget *TestGuiCommands::window(const QString &name)
{
    for (QWidget *w : {static_cast<QWidget *>(&m_program->helpWindow()),
                       static_cast<QWidget *>(&m_program->optionsWindow()),
                       static_cast<QWidget *>(&m_program->aboutWindow()),
                       static_cast<QWidget *>(&m_program->whatsNewWindow())}) {
        if (w->objectName() == name)
            return w;
    }
    qFatal("no window named %s", qPrintable(name));
}

void TestGuiCommands::typeName(const QString &text)
{
    auto *nameBox = mainChild<QLineEdit>(u"txtname"_s);
    nameBox->clear();
    QTest::keyClicks(nameBox, text);
    QCOMPARE(mainChild<QLabel>(u"lbltemp"_s)->text(), text);
}

void TestGuiCommands::showOptions()
{
    click(mainChild(u"cmdOption"_s));
    QVERIFY(m_program->optionsWindow().isVisible());
}

void TestGuiCommands::toolbarShowsOneWindow_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");

    QTest::newRow("options") << u"cmdOption"_s << u"frmOptions"_s;
    QTest::newRow("help") << u"cmdHelp"_s << u"frmHelp"_s;
    QTest::newRow("about") << u"cmdAbout"_s << u"frmAbout"_s;
    QTest::newRow("whats new") << u"cmdWhatNew"_s << u"frmnew"_s;
}

// A second click brings the one window to the front; the main window stays shown and usable.
void TestGuiCommands::toolbarShowsOneWindow()
{
    QFETCH(QString, button);
    QFETCH(QString, window);
    click(mainChild(button));
    click(mainChild(button));

    QStringList shown;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            shown.append(w->objectName());
    }
    shown.sort();
    QStringList expected{window, u"tinct130"_s};
    expected.sort();
    QCOMPARE(shown, expected);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(m_dialogs.events(), QStringList());
    typeName(u"Still"_s);
}

void TestGuiCommands::mnemonics_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("window"); // empty: the program ends

    QTest::newRow("Alt+O") << Qt::Key_O << u"frmOptions"_s;
    QTest::newRow("Alt+H") << Qt::Key_H << u"frmHelp"_s;
    QTest::newRow("Alt+A") << Qt::Key_A << u"frmAbout"_s;
    QTest::newRow("Alt+N") << Qt::Key_N << u"frmnew"_s;
    QTest::newRow("Alt+X") << Qt::Key_X << QString();
}

// The marked letters work from the name box, where the focus is after start-up, and at once.
void TestGuiCommands::mnemonics()
{
    QFETCH(Qt::Key, key);
    QFETCH(QString, window);
    auto *nameBox = mainChild<QLineEdit>(u"txtname"_s);
    QCOMPARE(QApplication::focusWidget(), nameBox);
    QTest::keyClick(nameBox, key, Qt::AltModifier);
    if (window.isEmpty())
        QCOMPARE(m_dialogs.events(), QStringList{u"end"_s});
    else
        QVERIFY(this->window(window)->isVisible());
    QCOMPARE(nameBox->text(), QString());
}

void TestGuiCommands::exitEndsAtOnceAndWritesNothing_data()
{
    QTest::addColumn<QStringList>("shownFirst");

    QTest::newRow("main window only") << QStringList();
    QTest::newRow("options shown") << QStringList{u"cmdOption"_s};
    QTest::newRow("every window shown")
        << QStringList{u"cmdOption"_s, u"cmdHelp"_s, u"cmdAbout"_s, u"cmdWhatNew"_s};
}

// No question, no Save on the way out, whatever is on the screen.
void TestGuiCommands::exitEndsAtOnceAndWritesNothing()
{
    QFETCH(QStringList, shownFirst);
    typeName(u"Unsaved"_s);
    for (const QString &button : shownFirst)
        click(mainChild(button));
    const QMap<QString, QByteArray> before = allFiles();

    click(mainChild(u"CmdExit"_s));
    QCOMPARE(m_dialogs.events(), QStringList{u"end"_s});
    QCOMPARE(allFiles(), before);
}

void TestGuiCommands::pokingThePeon()
{
    typeName(u"Ab"_s);
    QTest::mouseClick(mainChild<QWidget>(u"Picture5"_s), Qt::LeftButton);

    QCOMPARE(m_dialogs.events(), (QStringList{u"beep"_s, u"message:STOP POKING ME!!!"_s}));
    const ScriptedDialogs::Shown &box = m_dialogs.shown().at(0);
    QCOMPARE(box.title, u":)"_s);
    QCOMPARE(box.icon, Dialogs::Icon::None);
    QCOMPARE(box.buttons, Dialogs::Buttons::Ok);
    QCOMPARE(mainChild<QLabel>(u"lbltemp"_s)->text(), u"Ab"_s);
    QCOMPARE(mainChild<QLabel>(u"Carenum"_s)->text(), u"2"_s);
}

void TestGuiCommands::goBackHidesOptions()
{
    showOptions();
    const QMap<QString, QByteArray> before = allFiles();
    click(optionsChild(u"Command3"_s));
    QVERIFY(!m_program->optionsWindow().isVisible());
    QVERIFY(m_program->mainWindow().isVisible());
    QCOMPARE(allFiles(), before);
    QCOMPARE(m_dialogs.events(), QStringList());
}

// The backup brings back the old name line in the file and in the current name; the next Save
// writes the restored lines around the name being edited.
void TestGuiCommands::backUpSaveRestore()
{
    const QByteArray original = bytesOf(game(u"war2.ini"_s));
    showOptions();
    click(optionsChild(u"Command1"_s));
    QCOMPARE(bytesOf(game(u"war2ini.clr"_s)), original);

    typeName(u"New"_s);
    click(mainChild(u"cmdSave"_s));
    QList<QByteArray> saved = gameIni();
    saved[21] = "name=New";
    QCOMPARE(bytesOf(game(u"war2.ini"_s)), crlfLines(saved));

    click(optionsChild(u"Command2"_s));
    QCOMPARE(bytesOf(game(u"war2.ini"_s)), original);
    QCOMPARE(mainChild<QLabel>(u"cname"_s)->text(), u"Current name=Old"_s);
    QVERIFY(m_program->optionsWindow().isVisible());

    click(mainChild(u"cmdSave"_s));
    QCOMPARE(bytesOf(game(u"war2.ini"_s)), crlfLines(saved));
    QCOMPARE(m_dialogs.messageTexts(), (QStringList{kBackedUp, kSaved, kRestored, kSaved}));
    const QStringList titles{u"Back-Up"_s, u"Save"_s, u"Restore"_s, u"Save"_s};
    for (int i = 0; i < titles.size(); ++i) {
        QCOMPARE(m_dialogs.shown().at(i).title, titles.at(i));
        QCOMPARE(m_dialogs.shown().at(i).icon, Dialogs::Icon::None);
    }
}

// The backup is taken from war2.ini as it is now, not as it was loaded.
void TestGuiCommands::saveThenBackUp()
{
    typeName(u"Fresh"_s);
    click(mainChild(u"cmdSave"_s));
    showOptions();
    click(optionsChild(u"Command1"_s));
    QList<QByteArray> expected = gameIni();
    expected[21] = "name=Fresh";
    QCOMPARE(bytesOf(game(u"war2ini.clr"_s)), crlfLines(expected));
    QCOMPARE(m_dialogs.messageTexts(), (QStringList{kSaved, kBackedUp}));
}

// A backup written by hand with 2 lines (the lone LF is part of the second, as the file has CR LF
// line ends): they replace lines 1 and 2, war2.ini's own lines stay in the others, and the current
// name comes from its line 22.
void TestGuiCommands::shortBackupRestoresOverTheTable()
{
    QVERIFY(writeAll(game(u"WAR2INI.CLR"_s), "a\r\nb\nc"));
    showOptions();
    click(optionsChild(u"Command2"_s));
    QList<QByteArray> expected = gameIni();
    expected[0] = "a";
    expected[1] = "b\nc";
    QCOMPARE(bytesOf(game(u"war2.ini"_s)), crlfLines(expected));
    QCOMPARE(mainChild<QLabel>(u"cname"_s)->text(), u"Current name=Old"_s);
    QCOMPARE(m_dialogs.messageTexts(), QStringList{kRestored});
}

void TestGuiCommands::restoreWithoutBackup()
{
    // Lone LF ends and no final terminator: any rewrite would show.
    const QByteArray handEdited("line1\nname=Hand");
    QVERIFY(writeAll(game(u"war2.ini"_s), handEdited));
    showOptions();
    click(optionsChild(u"Command2"_s));

    QCOMPARE(bytesOf(game(u"war2.ini"_s)), handEdited);
    QVERIFY(!QFileInfo::exists(game(u"war2ini.clr"_s)));
    QCOMPARE(m_dialogs.shown().size(), 1);
    const ScriptedDialogs::Shown &report = m_dialogs.shown().at(0);
    QCOMPARE(report.icon, Dialogs::Icon::Stop);
    QCOMPARE(report.title, u"Restore"_s);
    QVERIFY2(report.text.contains(u"war2ini.clr"_s), qPrintable(report.text));
    QCOMPARE(mainChild<QLabel>(u"cname"_s)->text(), u"Current name=Old"_s);
}

void TestGuiCommands::changePath_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("pathFileAfter"); // empty: unchanged
    QTest::addColumn<QStringList>("events");

    QTest::newRow("accepted") << u"D:\\Games\\War2"_s << QByteArray("D:\\Games\\War2\r\n")
                              << QStringList{u"input:"_s + kPrompt, u"message:"_s + kRestart,
                                             u"end"_s};
    QTest::newRow("cancel") << QString() << QByteArray()
                            << QStringList{u"input:"_s + kPrompt, u"end"_s};
    QTest::newRow("trailing backslash")
        << u"C:\\War2\\"_s << QByteArray()
        << QStringList{u"input:"_s + kPrompt,
                       u"message:Please Don't have a '\\' at the end of your Path"_s, u"end"_s};
}

// Every answer ends the program; only an accepted path replaces the path file, and the game's
// files are not touched.
void TestGuiCommands::changePath()
{
    QFETCH(QString, answer);
    QFETCH(QByteArray, pathFileAfter);
    QFETCH(QStringList, events);
    typeName(u"Unsaved"_s);
    QMap<QString, QByteArray> expected = allFiles();
    if (!pathFileAfter.isEmpty())
        expected[pathFile()] = pathFileAfter;
    showOptions();
    m_dialogs.answerInput(answer);
    click(optionsChild(u"Command4"_s));

    QCOMPARE(m_dialogs.events(), events);
    QCOMPARE(m_dialogs.shown().at(0).title, u"Path"_s);
    QCOMPARE(m_dialogs.shown().at(0).defaultAnswer, u"C:\\War2"_s);
    QCOMPARE(allFiles(), expected);
}

void TestGuiCommands::endingLeavesTheEventLoop_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("options"); // the button is on the options window

    QTest::newRow("Exit") << u"CmdExit"_s << false;
    QTest::newRow("Change path, Cancel") << u"Command4"_s << true;
}

// With the real dialogues: the click ends the running event loop straight away, every window goes
// from the screen, and no file changes.
void TestGuiCommands::endingLeavesTheEventLoop()
{
    QFETCH(QString, button);
    QFETCH(bool, options);
    m_program.reset();
    RealProgram real;
    QVERIFY(real.start());
    Program &program = real.program;
    const QMap<QString, QByteArray> before = allFiles();

    QWidget *window = options ? static_cast<QWidget *>(&program.optionsWindow())
                              : static_cast<QWidget *>(&program.mainWindow());
    auto *target = found<QAbstractButton>(window, button);
    QTimer::singleShot(0, target, [target] { target->click(); });
    // The path prompt is answered with Cancel as soon as it is up.
    QTimer prompt;
    connect(&prompt, &QTimer::timeout, this, [] {
        if (auto *input = qobject_cast<QInputDialog *>(QApplication::activeModalWidget()))
            input->reject();
    });
    prompt.start(20);
    // A watchdog of this test's own: it goes with the test, so it cannot end a later test's loop.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, this, [] { QCoreApplication::exit(1); });
    watchdog.start(10000);
    QCOMPARE(QApplication::exec(), 0);

    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    QCOMPARE(allFiles(), before);
}

void TestGuiCommands::boxBelongsToTheWindowInUse_data()
{
    QTest::addColumn<bool>("options"); // the button is on the options window
    QTest::addColumn<QString>("button");

    QTest::newRow("Back-Up") << true << u"Command1"_s;
    QTest::newRow("Save") << false << u"cmdSave"_s;
}

// A box is owned by the window whose button was pressed, so that window stays in front of the
// main window while the box is up and after it is answered.
void TestGuiCommands::boxBelongsToTheWindowInUse()
{
    QFETCH(bool, options);
    QFETCH(QString, button);
    m_program.reset();
    RealProgram real;
    QVERIFY(real.start());
    QWidget *window = options ? static_cast<QWidget *>(&real.program.optionsWindow())
                              : static_cast<QWidget *>(&real.program.mainWindow());
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));

    // The timer is the test's own, so its look at the box, which writes to this test's locals,
    // cannot come after the test has returned.
    QWidget *owner = nullptr;
    QTimer lookAtTheBox;
    lookAtTheBox.setSingleShot(true);
    connect(&lookAtTheBox, &QTimer::timeout, this, [&owner] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        owner = box->parentWidget();
        box->close();
    });
    lookAtTheBox.start(0);
    found<QAbstractButton>(window, button)->click();
    QCOMPARE(owner, window);
    QVERIFY(real.program.optionsWindow().isVisible());
}

void TestGuiCommands::everyCommandIsReachedAndPressedByKeyboard_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("key");

    for (const char *window : {"tinct130", "frmOptions", "frmHelp", "frmAbout", "frmnew"}) {
        QTest::addRow("%s, Enter", window) << QString::fromLatin1(window) << int(Qt::Key_Return);
        QTest::addRow("%s, Space", window) << QString::fromLatin1(window) << int(Qt::Key_Space);
    }
}

// As a user without a mouse: Tab goes round the window, and Enter, or the space bar, presses
// each command on the way, the buttons and the pictures that answer a click alike, once.
void TestGuiCommands::everyCommandIsReachedAndPressedByKeyboard()
{
    QFETCH(QString, window);
    QFETCH(int, key);

    QWidget *shown = window == u"tinct130" ? &m_program->mainWindow() : this->window(window);
    MainWindow &main = m_program->mainWindow();
    const auto bringUp = [shown, &main] {
        if (!shown->isVisible()) {
            // As the user comes back to it: from the main window.
            main.activateWindow();
            if (!QTest::qWaitForWindowActive(&main))
                return false;
            shown->show();
        }
        shown->raise();
        shown->activateWindow();
        return QTest::qWaitForWindowActive(shown) && QApplication::activeWindow() == shown;
    };
    QVERIFY(bringUp());

    QMap<QWidget *, QString> commands; // each with the signal a press gives
    for (QWidget *w : shown->findChildren<QWidget *>()) {
        auto *picture = qobject_cast<PictureBox *>(w);
        if ((qobject_cast<QAbstractButton *>(w) || (picture && picture->isPressable())) &&
            w->isVisibleTo(shown))
            commands.insert(w, w->objectName());
    }
    QVERIFY(!commands.isEmpty());

    QStringList pressed;
    QStringList pressedTwice;
    const int rounds = 3 * int(shown->findChildren<QWidget *>().size());
    for (int tab = 0; tab < rounds && pressed.size() < commands.size(); ++tab) {
        QTest::keyClick(shown->windowHandle(), Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        QVERIFY2(focused && shown->isAncestorOf(focused),
                 qPrintable((focused ? focused->objectName() : u"nothing"_s) + u" after "_s +
                            pressed.join(u","_s)));
        if (!commands.contains(focused) || pressed.contains(focused->objectName()))
            continue;
        const QString name = focused->objectName();
        // The two commands that ask first are answered so that nothing is lost.
        if (name == u"cmdClearAllNames")
            m_dialogs.answerMessage(Dialogs::Answer::No);
        if (name == u"Command4" && window == u"frmOptions")
            m_dialogs.answerInput(QString());
        std::unique_ptr<QSignalSpy> clicked;
        if (auto *picture = qobject_cast<PictureBox *>(focused))
            clicked = std::make_unique<QSignalSpy>(picture, &PictureBox::clicked);
        else
            clicked = std::make_unique<QSignalSpy>(static_cast<QAbstractButton *>(focused),
                                                   &QAbstractButton::clicked);
        QTest::keyClick(shown->windowHandle(), Qt::Key(key));
        if (clicked->count() != 1)
            pressedTwice.append(name + u": "_s + QString::number(clicked->count()));
        pressed.append(name);
        // A command may have opened another window or hidden this one; the user comes back.
        QVERIFY2(bringUp(), qPrintable(name));
    }
    QVERIFY2(pressedTwice.isEmpty(), qPrintable(pressedTwice.join(u", "_s)));
    QStringList all = commands.values();
    all.sort();
    pressed.sort();
    QCOMPARE(pressed, all);
}

// A click anywhere on the scroll bar under the game names gives it the keyboard, and its keys
// then flip the pictures; Enter on the picture shown takes its name.
void TestGuiCommands::aClickOnTheGameNamesScrollBarGivesItTheKeys()
{
    MainWindow &main = m_program->mainWindow();
    auto *scroll = mainChild<QScrollBar>(u"HScroll1"_s);
    QCOMPARE(QApplication::focusWidget(), mainChild<QWidget>(u"txtname"_s));
    // On the thumb, which moves nothing.
    const int thumbX = scroll->height() + 4;
    QTest::mouseClick(scroll, Qt::LeftButton, {}, QPoint(thumbX, scroll->height() / 2));
    QCOMPARE(scroll->value(), 1);
    QCOMPARE(QApplication::focusWidget(), scroll);

    QTest::keyClick(main.windowHandle(), Qt::Key_End);
    QCOMPARE(scroll->value(), 9);
    QTest::keyClick(main.windowHandle(), Qt::Key_Home);
    QTest::keyClick(main.windowHandle(), Qt::Key_Right);
    QTest::keyClick(main.windowHandle(), Qt::Key_Right);
    QTest::keyClick(main.windowHandle(), Qt::Key_Left);
    QCOMPARE(scroll->value(), 2);
    QVERIFY(mainChild<QWidget>(u"picGame2"_s)->isVisible());

    mainChild<QWidget>(u"picGame2"_s)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(main.windowHandle(), Qt::Key_Return);
    QCOMPARE(mainChild<QLabel>(u"lbltemp"_s)->text(), decodeCp1252("\x03\x9F\x05R\x8C\x90\xA4"
                                                                   "D\x03$"));
}

// The program's icon is on every window, and on the boxes, which Qt makes without one of their
// own: in their frames and in the task bar.
void TestGuiCommands::everyWindowAndBoxCarriesTheProgramIcon()
{
    const QImage icon = programIcon().pixmap(32, 32).toImage();
    QVERIFY(!icon.isNull());
    const auto carries = [&icon](QWidget *w) {
        return w->windowIcon().pixmap(32, 32).toImage() == icon;
    };
    for (QWidget *w : {static_cast<QWidget *>(&m_program->mainWindow()),
                       static_cast<QWidget *>(&m_program->splashWindow()), window(u"frmOptions"_s),
                       window(u"frmHelp"_s), window(u"frmAbout"_s), window(u"frmnew"_s)})
        QVERIFY2(carries(w), qPrintable(w->objectName()));

    // With the real dialogues: a message box and the path prompt, as they come up.
    m_program.reset();
    RealProgram real;
    QVERIFY(real.start());
    QStringList boxes;
    QTimer lookAtTheBox;
    connect(&lookAtTheBox, &QTimer::timeout, this, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        boxes.append(QLatin1String(box->metaObject()->className()) +
                     (carries(box) && box->windowHandle()->icon().pixmap(32, 32).toImage() == icon
                          ? u" with the icon"_s
                          : u" without"_s));
        if (auto *input = qobject_cast<QInputDialog *>(box))
            input->reject();
        else
            box->close();
    });
    lookAtTheBox.start(10);
    found<QAbstractButton>(&real.program.mainWindow(), u"cmdSave"_s)->click();
    found<QAbstractButton>(&real.program.optionsWindow(), u"Command4"_s)->click();
    lookAtTheBox.stop();
    QCOMPARE(boxes, (QStringList{u"QMessageBox with the icon"_s, u"QInputDialog with the icon"_s}));
}

// The prompt comes up with its answer selected, to be typed over, and the caret at its start, so
// a long path shows where it begins rather than its last letters.
void TestGuiCommands::pathPromptShowsTheStartOfItsAnswer()
{
    const QString path =
        u"Z:\\home\\player\\Games\\Classic strategy\\Warcraft II Battle.net Edition\\WAR2"_s;
    const auto box = classicInputBox(kPrompt, u"Path"_s, path, nullptr);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    auto *field = box->findChild<QLineEdit *>();
    QVERIFY(field);
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(field->selectedText(), path);
    QCOMPARE(field->cursorPosition(), 0);
    // The path is longer than the field: the field shows its start.
    QVERIFY(field->fontMetrics().horizontalAdvance(path) > field->width());
    field->repaint();
    const int caret = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    QVERIFY2(caret < field->width() / 4, qPrintable(QString::number(caret)));
    // Typing replaces it, as before.
    QTest::keyClicks(field, u"D:\\War2"_s);
    QCOMPARE(box->textValue(), u"D:\\War2"_s);
}

QTEST_MAIN(TestGuiCommands)
#include "tst_gui_commands.moc"
