#include "gamecfg/gamepaths.h"
#include "lists/gamenames.h"
#include "lists/savednames.h"
#include "name/codepage.h"
#include "product.h"
#include "session/messages.h"
#include "session/session.h"
#include "tests/support/confighome.h"
#include "tests/support/filekinds.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testfiles.h"
#include "tests/support/testhelpers.h"
#include "tests/support/typedpaths.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#if QT_CONFIG(itemmodeltester)
#include <QAbstractItemModelTester>
#endif

#include <memory>

#ifdef Q_OS_WIN
#include <cstdio>

#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace
{

const QString kSaved = u" Your War2.ini has been updated... If you have any problems restore "
                       "your War2.ini if you Backed it up."_s;
const QString kBackedUp = u"Your War2.ini has been Backed-Up as war2ini.clr."_s;
const QString kRestored = u"Your war2.ini has been Restored!"_s;
const QString kError76 = u"ERROR 76: That path does not exist! you must select the corect path. "
                         "You can do this by clicking on OPTIONS then CHANGE PATH."_s;
const QString kPrompt = u"Please Enter The Path Of Your WarCraft 2."_s;
const QString kRestart = u"You must restart the Tinctor now."_s;
const QString kTrailingBackslash = u"Please Don't have a '\\' at the end of your Path"_s;
const QString kTooLong = u"Your name can only be 11 characters long!"_s;
const QString kClearNotice = u"This is the color you always see that meses up the hole screen "
                             "(hit the scroll lock key in the game to clear the screen)."_s;
const QString kPictureNotice =
    u"This key isn't suported by windows but in the game it'll look right. :)"_s;
const QString kNothingToPreview =
    u"You must have something in there to preview befor you can preview :)"_s;
const QString kArrayFull = u"The Array is Full Sorry you can not add more names."_s;
const QString kLeftOut = u"Some of those characters cannot be part of a name, so they were left "
                         u"out. A name can hold only letters, figures and signs of Western "
                         u"European languages, all on one line."_s;
const QString kNotTyped = u"That character cannot be part of a name, so it was left out. A name "
                          u"can hold only letters, figures and signs of Western European "
                          u"languages, all on one line."_s;
const QString kNoNameChosen = u"Choose a name in the list first, then click Remove Name."_s;
const QString kNameMoved = u"The list of names had been changed by another program, and it has "
                           "been refreshed. No name was removed: choose the name again to remove "
                           "it."_s;

// Replaces the file in one step, by a rename, as this program and most editors save.
bool replaceByRename(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

Q_DECLARE_METATYPE(Dialogs::Icon)
Q_DECLARE_METATYPE(NameText)

// The session without a widget: every command on real files in a temporary folder, and what the
// user is told of it, in the program's words.
class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void wordingOfEveryNotice_data();
    void wordingOfEveryNotice();

    void startUp_data();
    void startUp();
    void setGameFolder_data();
    void setGameFolder();

    void backUpSaveRestore();
    void fileFailures_data();
    void fileFailures();

    void savedNames();
    void savedNamesModelTellsEveryChange();
    void listFollowsTheFile_data();
    void listFollowsTheFile();
    void currentNameFollowsWar2Ini();
    void removeWorksOnTheFileAsItIsNow_data();
    void removeWorksOnTheFileAsItIsNow();
    void saveAfterTheFolderAppears();
    void oneSpellingOfTheNamesFile_data();
    void oneSpellingOfTheNamesFile();
    void fullListRefusesUntilARemove();
    void clearAllWithoutTheFolderEmptiesTheList();
#ifdef Q_OS_WIN
    void gameFilesAreTheSystemsCopies();
    void refusalInAProtectedFolderSaysWhatToDo();
    void fileHeldOpenIsSaidToBeHeldOpen();
#endif

    void insertionCodes_data();
    void insertionCodes();
    void codesOfNoButtonAddNothing();
    void tooLongShowsTheWholeNameFirst();
    void editsRefusedWhole_data();
    void editsRefusedWhole();
    void pasteLeavesOut_data();
    void pasteLeavesOut();
    void undoRedoEveryNameCommand();
    void gameNames();
    void preview();

private:
    QString game(const QString &file = QString()) const
    {
        return m_dir->path() + u"/game"_s + (file.isEmpty() ? QString() : u"/"_s + file);
    }
    QString pathFile() const
    {
        return m_dir->path() + u"/config/war2path.dat"_s;
    }
    // A session started on the game folder, with its files loaded.
    void start();
    // Shows the outcome as the windows would; the name on screen while each box is up is noted.
    bool show(const Outcome &outcome);

    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<Session> m_session;
    QList<NameText> m_namesOnScreen;
};

void TestSession::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(game()));
    QVERIFY(QDir().mkpath(QFileInfo(pathFile()).absolutePath()));
    m_dialogs.clear();
    m_namesOnScreen.clear();
    m_session = std::make_unique<Session>(PathFile(pathFile(), earlierPathFileIn(m_dir->path())));
}

void TestSession::cleanup()
{
    m_session.reset();
    QVERIFY2(!m_dialogs.hasPendingAnswers(), "an answer was scripted but never asked for");
    m_dir.reset();
}

void TestSession::start()
{
    QVERIFY(writeAll(pathFile(), encodeTypedPath(typedPath(game())) + "\r\n"));
    QVERIFY(m_session->readGameFolder().isDone());
    QCOMPARE(m_session->gameFolder().typedPath(), typedPath(game()));
    QVERIFY(show(m_session->load()));
}

bool TestSession::show(const Outcome &outcome)
{
    return Presenter(m_dialogs).show(outcome,
                                     [this](const NameText &name) { m_namesOnScreen << name; });
}

void TestSession::wordingOfEveryNotice_data()
{
    QTest::addColumn<int>("notice");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<Dialogs::Icon>("icon");

    const auto none = Dialogs::Icon::None;
    const auto stop = Dialogs::Icon::Stop;
    QTest::newRow("saved") << int(Notice::Saved) << kSaved << u"Save"_s << none;
    QTest::newRow("backed up") << int(Notice::BackedUp) << kBackedUp << u"Back-Up"_s << none;
    QTest::newRow("restored") << int(Notice::Restored) << kRestored << u"Restore"_s << none;
    QTest::newRow("too long") << int(Notice::TooLong) << kTooLong << u"Too Long"_s << stop;
    QTest::newRow("left out") << int(Notice::CharactersLeftOut) << kLeftOut << QString() << none;
    QTest::newRow("clear") << int(Notice::ClearColour) << kClearNotice << QString() << none;
    QTest::newRow("picture key") << int(Notice::PictureKey) << kPictureNotice << u"So you know!"_s
                                 << none;
    QTest::newRow("nothing to preview")
        << int(Notice::NothingToPreview) << kNothingToPreview << QString() << none;
    QTest::newRow("list full") << int(Notice::ListFull) << kArrayFull << u"Array Full"_s << stop;
    QTest::newRow("restart") << int(Notice::RestartNeeded) << kRestart << u"Seting Path"_s << none;
    QTest::newRow("trailing backslash")
        << int(Notice::TrailingBackslash) << kTrailingBackslash << QString() << none;
    QTest::newRow("freeware") << int(Notice::Freeware)
                              << u"Tinctor is freeware by "_s + QString::fromUtf8(kAuthorName) +
                                     u". You may use it and give it away, free of charge."_s
                              << QString() << none;
    QTest::newRow("poked") << int(Notice::StopPoking) << u"STOP POKING ME!!!"_s << u":)"_s << none;
}

void TestSession::wordingOfEveryNotice()
{
    QFETCH(int, notice);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(Dialogs::Icon, icon);

    QVERIFY(show(Outcome::notice(Notice(notice))));
    QCOMPARE(m_dialogs.shown().size(), 1);
    const ScriptedDialogs::Shown &box = m_dialogs.shown().first();
    QCOMPARE(box.text, text);
    QCOMPARE(box.title, title);
    QCOMPARE(box.icon, icon);
    QCOMPARE(box.buttons, Dialogs::Buttons::Ok);
}

void TestSession::startUp_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<bool>("loaded");    // the saved names and the current name are in
    QTest::addColumn<QString>("report"); // what the user is told: empty, or a part of the text
    QTest::addColumn<QString>("named");  // a path the report must name, below the folder

    QTest::newRow("all there") << u"ini"_s << true << QString() << QString();
    QTest::newRow("no files yet") << u""_s << true << QString() << QString();
    QTest::newRow("folder missing") << u"no folder"_s << false << kError76 << QString();
    QTest::newRow("war2.ini unreadable")
        << u"ini is a folder"_s << false << u"Tinctor could not open a file it needs: "_s
        << u"game/war2.ini"_s;
    QTest::newRow("war2name.dat unreadable")
        << u"ini, names is a folder"_s << false << u"Tinctor could not open a file it needs: "_s
        << u"game/war2name.dat"_s;
    // Lines past the 35th are no loss: every command keeps them.
    QTest::newRow("40 lines") << u"40 lines"_s << true << QString() << QString();
    QTest::newRow("1001 names") << u"ini, 1001 names"_s << true
                                << u" holds 1001 names. Tinctor lists the first 999; the other 2 "
                                   "stay in the file but are not listed."_s
                                << u"game/war2name.dat"_s;
}

// Loading fills the table, the saved names and the current name, telling what it must; the first
// failure stops it, and a missing folder is the one failure with words of its own.
void TestSession::startUp()
{
    QFETCH(QString, setUp);
    QFETCH(bool, loaded);
    QFETCH(QString, report);
    QFETCH(QString, named);

    QList<QByteArray> lines = gameIni();
    if (setUp.startsWith(u"ini"_s) || setUp == u"40 lines"_s) {
        if (setUp == u"40 lines"_s) {
            for (int k = 36; k <= 40; ++k)
                lines.append("line" + QByteArray::number(k));
        }
        QVERIFY(writeAll(game(u"war2.ini"_s), crlfLines(lines)));
        QVERIFY(writeAll(game(u"war2name.dat"_s), numberedRecords(1, 2)));
    }
    if (setUp == u"ini is a folder"_s) {
        QVERIFY(QFile::remove(game(u"war2.ini"_s)));
        QVERIFY(QDir().mkpath(game(u"war2.ini"_s)));
    }
    if (setUp.endsWith(u"names is a folder"_s)) {
        QVERIFY(QFile::remove(game(u"war2name.dat"_s)));
        QVERIFY(QDir().mkpath(game(u"war2name.dat"_s)));
    }
    if (setUp.endsWith(u"1001 names"_s))
        QVERIFY(writeAll(game(u"war2name.dat"_s), numberedRecords(1, 1001)));
    if (setUp == u"no folder"_s)
        QVERIFY(QDir(game()).removeRecursively());

    QSignalSpy names(m_session.get(), &Session::savedNamesChanged);
    QSignalSpy current(m_session.get(), &Session::currentNameChanged);
    start();

    if (report.isEmpty()) {
        QVERIFY(m_dialogs.shown().isEmpty());
    } else {
        QCOMPARE(m_dialogs.shown().size(), 1);
        const ScriptedDialogs::Shown &box = m_dialogs.shown().first();
        QVERIFY2(box.text.contains(report), qPrintable(box.text));
        QCOMPARE(box.title, QString());
        if (!named.isEmpty())
            QVERIFY2(box.text.contains(QDir::toNativeSeparators(m_dir->filePath(named))),
                     qPrintable(box.text));
        QCOMPARE(box.icon, loaded ? Dialogs::Icon::None : Dialogs::Icon::Stop);
    }
    QCOMPARE(m_session->name().count(), 0);
    QCOMPARE(names.count(), loaded ? 1 : 0);
    QCOMPARE(current.count(), loaded ? 1 : 0);
    const bool hasIni = setUp != u""_s;
    QCOMPARE(m_session->currentName(),
             loaded ? (hasIni ? QByteArray("Current name=Old") : QByteArray("Current "))
                    : QByteArray());
    if (loaded) {
        const int expectedNames = setUp.endsWith(u"1001 names"_s) ? 999 : hasIni ? 2 : 0;
        QCOMPARE(m_session->savedNames().count(), expectedNames);
        QCOMPARE(m_session->lines().slot(35), hasIni ? QByteArray("line35") : QByteArray());
    }
    if (!hasIni && loaded) {
        // Both files are made empty, as every command spells them.
        QCOMPARE(QDir(game()).entryList(QDir::Files, QDir::Name),
                 (QStringList{u"war2.ini"_s, u"war2name.dat"_s}));
    }
}

void TestSession::setGameFolder_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("pathFileIsAFolder");
    QTest::addColumn<QByteArray>("pathFileAfter"); // null: unchanged
    QTest::addColumn<QStringList>("events");

    const QString asked = u"input:"_s + kPrompt;
    QTest::newRow("default") << u"C:\\War2"_s << false << QByteArray("C:\\War2\r\n")
                             << QStringList{asked, u"message:"_s + kRestart, u"end"_s};
    QTest::newRow("drive alone") << u"C:"_s << false << QByteArray("C:\r\n")
                                 << QStringList{asked, u"message:"_s + kRestart, u"end"_s};
    QTest::newRow("spaces kept") << u" d:\\games\\war2 "_s << false
                                 << QByteArray(" d:\\games\\war2 \r\n")
                                 << QStringList{asked, u"message:"_s + kRestart, u"end"_s};
    QTest::newRow("cancel") << QString() << false << QByteArray() << QStringList{asked, u"end"_s};
    QTest::newRow("trailing backslash")
        << u"C:\\War2\\"_s << false << QByteArray()
        << QStringList{asked, u"message:"_s + kTrailingBackslash, u"end"_s};
    QTest::newRow("path file cannot be written")
        << u"C:\\War2"_s << true << QByteArray()
        << QStringList{asked, u"message:Could not write war2path.dat: "_s, u"end"_s};
}

// The prompt with its default, then every answer ends the program; only an accepted path
// replaces the path file, and only a written one brings the restart message.
void TestSession::setGameFolder()
{
    QFETCH(QString, answer);
    QFETCH(bool, pathFileIsAFolder);
    QFETCH(QByteArray, pathFileAfter);
    QFETCH(QStringList, events);
    if (pathFileIsAFolder)
        QVERIFY(QDir().mkpath(pathFile()));
    else
        QVERIFY(writeAll(pathFile(), "C:\\Old\r\n"));

    m_dialogs.answerInput(answer);
    Presenter presenter(m_dialogs);
    const Outcome outcome = m_session->setGameFolder(presenter.askForGameFolder());
    QVERIFY(outcome.endsProgram);
    QVERIFY(!presenter.show(outcome));

    QCOMPARE(m_dialogs.events().size(), events.size());
    for (int i = 0; i < events.size(); ++i)
        QVERIFY2(m_dialogs.events().at(i).startsWith(events.at(i)),
                 qPrintable(m_dialogs.events().at(i)));
    QVERIFY(m_dialogs.programEnded());
    const ScriptedDialogs::Shown &prompt = m_dialogs.shown().first();
    QCOMPARE(prompt.title, u"Path"_s);
    QCOMPARE(prompt.defaultAnswer, u"C:\\War2"_s);
    if (m_dialogs.shown().size() > 1) {
        const ScriptedDialogs::Shown &told = m_dialogs.shown().at(1);
        QCOMPARE(told.title, pathFileAfter.isNull() ? QString() : u"Seting Path"_s);
        QCOMPARE(told.icon, pathFileIsAFolder ? Dialogs::Icon::Stop : Dialogs::Icon::None);
        if (pathFileIsAFolder)
            QVERIFY2(told.text.contains(QDir::toNativeSeparators(pathFile())),
                     qPrintable(told.text));
    }
    if (pathFileIsAFolder)
        QVERIFY(QFileInfo(pathFile()).isDir());
    else
        QCOMPARE(readAll(pathFile()),
                 pathFileAfter.isNull() ? QByteArray("C:\\Old\r\n") : pathFileAfter);
    // The folder of this run stays what it was: the new one is for the next start.
    QVERIFY(!m_session->gameFolder().isSet());
}

// Back-Up copies war2.ini as it is now; Restore brings the old name line back in the file and in
// the current name; the next Save writes the restored lines around the name being edited.
void TestSession::backUpSaveRestore()
{
    const QByteArray original = crlfLines(gameIni());
    QVERIFY(writeAll(game(u"war2.ini"_s), original));
    start();
    QSignalSpy current(m_session.get(), &Session::currentNameChanged);

    QVERIFY(show(m_session->backUp()));
    QCOMPARE(readAll(game(u"war2ini.clr"_s)), original);

    QVERIFY(show(m_session->setName({"New", "New", 3})));
    QVERIFY(show(m_session->save()));
    QList<QByteArray> saved = gameIni();
    saved[21] = "name=New";
    QCOMPARE(readAll(game(u"war2.ini"_s)), crlfLines(saved));
    // The current name is what war2.ini holds: after the Save, the name saved.
    QCOMPARE(current.count(), 1);
    QCOMPARE(m_session->currentName(), QByteArray("Current name=New"));

    QVERIFY(show(m_session->backUp()));
    QCOMPARE(readAll(game(u"war2ini.clr"_s)), crlfLines(saved));
    QVERIFY(writeAll(game(u"war2ini.clr"_s), original));
    QVERIFY(show(m_session->restore()));
    QCOMPARE(readAll(game(u"war2.ini"_s)), original);
    QCOMPARE(current.count(), 2);
    QCOMPARE(m_session->currentName(), QByteArray("Current name=Old"));

    QVERIFY(show(m_session->save()));
    QCOMPARE(readAll(game(u"war2.ini"_s)), crlfLines(saved));
    QCOMPARE(m_dialogs.messageTexts(),
             (QStringList{kBackedUp, kSaved, kBackedUp, kRestored, kSaved}));
    const QStringList titles{u"Back-Up"_s, u"Save"_s, u"Back-Up"_s, u"Restore"_s, u"Save"_s};
    for (int i = 0; i < titles.size(); ++i) {
        QCOMPARE(m_dialogs.shown().at(i).title, titles.at(i));
        QCOMPARE(m_dialogs.shown().at(i).icon, Dialogs::Icon::None);
    }
}

void TestSession::fileFailures_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("blocked"); // in the game folder
    QTest::addColumn<QString>("kind");    // what stands there in place of a plain file
    QTest::addColumn<QString>("text");    // the start of the report
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("named"); // the path the report names, in the game folder

    QTest::newRow("restore without backup")
        << u"restore"_s << QString() << QString() << u"Could not read war2ini.clr: "_s
        << u"Restore"_s << u"war2ini.clr"_s;
    QStringList kinds{u"folder"_s};
#ifdef Q_OS_UNIX
    kinds = hostileFileKinds();
#endif
    for (const QString &kind : std::as_const(kinds)) {
        const auto row = [&](const char *name, const QString &command, const QString &blocked,
                             const QString &text, const QString &title) {
            QTest::addRow("%s, %s", name, qPrintable(kind))
                << command << blocked << kind << text << title << blocked;
        };
        // What cannot be read as the file is not written as it.
        row("save", u"save"_s, u"war2.ini"_s, u"Could not read war2.ini: "_s, u"Save"_s);
        row("back-up reading", u"back-up"_s, u"war2.ini"_s, u"Could not read war2.ini: "_s,
            u"Back-Up"_s);
        row("back-up", u"back-up"_s, u"war2ini.clr"_s, u"Could not write war2ini.clr: "_s,
            u"Back-Up"_s);
        row("restore reading", u"restore"_s, u"war2ini.clr"_s, u"Could not read war2ini.clr: "_s,
            u"Restore"_s);
        row("restore", u"restore"_s, u"war2.ini"_s, u"Could not read war2.ini: "_s, u"Restore"_s);
        row("add", u"add"_s, u"war2name.dat"_s, u"Could not read war2name.dat: "_s,
            u"Add Name To List"_s);
        row("remove", u"remove"_s, u"war2name.dat"_s, u"Could not read war2name.dat: "_s,
            u"Remove Name"_s);
        row("clear all", u"clear all"_s, u"war2name.dat"_s, u"Could not read war2name.dat: "_s,
            u"Clear All Names."_s);
    }
}

// A failed command says which file, what it was doing and why, titled as its command; the state
// it works on stays as the files on disk have it.
void TestSession::fileFailures()
{
    QFETCH(QString, command);
    QFETCH(QString, blocked);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, named);

    const QByteArray original = crlfLines(gameIni());
    QVERIFY(writeAll(game(u"war2.ini"_s), original));
    QVERIFY(writeAll(game(u"war2name.dat"_s), numberedRecords(1, 2)));
    start();
    QVERIFY(show(m_session->setName({"New", "New", 3})));
    if (command == u"restore"_s && !blocked.isEmpty())
        QVERIFY(writeAll(game(u"war2ini.clr"_s), crlfLines({"b1", "b2"})));
    if (!blocked.isEmpty()) {
        QFile::remove(game(blocked));
#ifdef Q_OS_UNIX
        QVERIFY(makeFileOfKind(kind, game(blocked)));
#else
        QVERIFY(QDir().mkpath(game(blocked) + u"/inside"_s));
#endif
    }
    // Nothing in the game folder changes, whatever stands in the file's place.
    const QString before = folderListing(game());
    QSignalSpy names(m_session.get(), &Session::savedNamesChanged);
    QSignalSpy current(m_session.get(), &Session::currentNameChanged);
    m_dialogs.clear();

    Outcome outcome;
    if (command == u"save"_s)
        outcome = m_session->save();
    else if (command == u"back-up"_s)
        outcome = m_session->backUp();
    else if (command == u"restore"_s)
        outcome = m_session->restore();
    else if (command == u"add"_s)
        outcome = m_session->addName();
    else if (command == u"remove"_s)
        outcome = m_session->removeName(1);
    else if (command == u"clear all"_s)
        outcome = m_session->clearAllNames();
    else
        QFAIL("unknown command");
    QVERIFY(outcome.hasFailure());
    QVERIFY(show(outcome));

    QCOMPARE(m_dialogs.shown().size(), 1);
    const ScriptedDialogs::Shown &report = m_dialogs.shown().first();
    QVERIFY2(report.text.startsWith(text), qPrintable(report.text));
    QVERIFY2(report.text.contains(QDir::toNativeSeparators(game(named))), qPrintable(report.text));
    QCOMPARE(report.title, title);
    QCOMPARE(report.icon, Dialogs::Icon::Stop);
    QCOMPARE(names.count(), 0);
    QCOMPARE(current.count(), 0);
    QCOMPARE(m_session->savedNames().count(), 2);
    QCOMPARE(m_session->currentName(), QByteArray("Current name=Old"));
    QCOMPARE(m_session->lines().slot(22), QByteArray("name=Old"));
    if (blocked != u"war2.ini"_s)
        QCOMPARE(readAll(game(u"war2.ini"_s)), original);
    QCOMPARE(folderListing(game()), before);
}

// Add, choose, remove and clear, each written to the file at once and told by a signal.
void TestSession::savedNames()
{
    start();
    QSignalSpy names(m_session.get(), &Session::savedNamesChanged);
    QSignalSpy name(m_session.get(), &Session::nameChanged);

    QVERIFY(show(m_session->setName({cp(u"®Ab"), bytes({3, 'A', 'b'}), 3})));
    QVERIFY(show(m_session->addName()));
    QVERIFY(show(m_session->setName({"Hello", "Hello", 5})));
    QVERIFY(show(m_session->addName()));
    QCOMPARE(names.count(), 2);
    QCOMPARE(readAll(game(u"war2name.dat"_s)), QByteArray("\xae"
                                                          "Ab        \x03"
                                                          "Ab        3 Hello      Hello      5 "));

    name.clear();
    QVERIFY(show(m_session->chooseSavedName(0)));
    QCOMPARE(m_session->name().text(), (NameText{cp(u"®Ab"), bytes({3, 'A', 'b'}), 3}));
    QCOMPARE(name.count(), 1);
    QVERIFY(show(m_session->chooseSavedName(-1)));
    QCOMPARE(m_session->name().count(), 0);
    QCOMPARE(m_session->name().display(), cp(u"®Ab"));

    QVERIFY(show(m_session->removeName(0)));
    QCOMPARE(readAll(game(u"war2name.dat"_s)), QByteArray("Hello      Hello      5 "));
    QCOMPARE(m_session->savedNames().count(), 1);
    QCOMPARE(names.count(), 3);

    // Nothing selected: the user is told to choose one, and the file is not touched.
    QVERIFY(show(m_session->removeName(-1)));
    QCOMPARE(m_dialogs.messageTexts(), QStringList{kNoNameChosen});
    QCOMPARE(names.count(), 3);

    // Emptied in place, as Add and Remove rewrite it.
    QVERIFY(show(m_session->clearAllNames()));
    QCOMPARE(readAll(game(u"war2name.dat"_s)), QByteArray());
    QCOMPARE(m_session->savedNames().count(), 0);
    QCOMPARE(names.count(), 4);
    QCOMPARE(m_dialogs.messageTexts(), QStringList{kNoNameChosen});
}

// The list model tells its view every change as it is, checked by Qt's own model tester: a row
// added or removed, and a change of more than one row (a name from past the 999th moving up into
// the last row, another program's rewrite, Clear All) as a reset. The rows are the file's first 999
// records after each.
void TestSession::savedNamesModelTellsEveryChange()
{
#if QT_CONFIG(itemmodeltester)
    QVERIFY(writeAll(game(u"war2name.dat"_s), numberedRecords(1, 1001)));
    start();
    SavedNamesModel *model = m_session->savedNamesModel();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    const auto rowsAreTheFile = [&] {
        const QByteArray file = readAll(game(u"war2name.dat"_s));
        const int records =
            qMin(int(file.size() / SavedNames::kRecordLength), SavedNames::kCapacity);
        if (model->rowCount() != records)
            return false;
        for (int row = 0; row < records; ++row) {
            const QString shown = model->index(row).data(Qt::DisplayRole).toString();
            const QByteArray record =
                file.mid(qsizetype(row) * SavedNames::kRecordLength, SavedNames::kRecordLength);
            if (shown != decodeCp1252(SavedNames::displayField(record)))
                return false;
        }
        return true;
    };
    QVERIFY(rowsAreTheFile());

    // 1001 names, 999 listed: the 1000th moves up into the last row.
    QVERIFY(show(m_session->removeName(3)));
    QCOMPARE(reset.count(), 1);
    QCOMPARE(removed.count(), 0);
    QVERIFY(rowsAreTheFile());
    QVERIFY(show(m_session->removeName(0)));
    QCOMPARE(reset.count(), 2);
    QVERIFY(rowsAreTheFile());
    // 999 names: one row goes.
    QVERIFY(show(m_session->removeName(998)));
    QCOMPARE(removed.count(), 1);
    QVERIFY(rowsAreTheFile());
    QVERIFY(show(m_session->setName({"New", "New", 3})));
    QVERIFY(show(m_session->addName()));
    QCOMPARE(inserted.count(), 1);
    QVERIFY(rowsAreTheFile());

    QVERIFY(writeAll(game(u"war2name.dat"_s), numberedRecords(20, 40)));
    QTRY_VERIFY(rowsAreTheFile());
    QVERIFY(show(m_session->clearAllNames()));
    QVERIFY(rowsAreTheFile());
    QCOMPARE(model->rowCount(), 0);
#else
    QSKIP("this Qt is built without its model tester");
#endif
}

void TestSession::listFollowsTheFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("rewritten in place") << u"in place"_s;
    QTest::newRow("replaced by a rename") << u"rename"_s;
    QTest::newRow("replaced by a rename, twice") << u"rename twice"_s;
    QTest::newRow("deleted") << u"deleted"_s;
}

// Another copy of the program or an editor changes war2name.dat: the list shows it, whichever way
// the file was written.
void TestSession::listFollowsTheFile()
{
    QFETCH(QString, how);
    QVERIFY(writeAll(game(u"war2.ini"_s), crlfLines(gameIni())));
    QVERIFY(writeAll(game(u"war2name.dat"_s), numberedRecords(1, 2)));
    start();
    QSignalSpy names(m_session.get(), &Session::savedNamesChanged);

    const QString file = game(u"war2name.dat"_s);
    QByteArray now = numberedRecords(7, 9);
    if (how == u"in place"_s)
        QVERIFY(writeAll(file, now));
    else if (how == u"deleted"_s) {
        QVERIFY(QFile::remove(file));
        now.clear();
    } else
        QVERIFY(replaceByRename(file, now));
    QTRY_COMPARE(m_session->savedNames().listed(), listedRecords(now));
    QVERIFY(names.count() >= 1);

    if (how == u"rename twice"_s) {
        // The file the first rename put there is watched in its turn.
        now = numberedRecords(4, 4);
        QVERIFY(replaceByRename(file, now));
        QTRY_COMPARE(m_session->savedNames().listed(), listedRecords(now));
    }
    QVERIFY(m_dialogs.shown().isEmpty());
}

// The game rewrites war2.ini while the program is open: the current name shows its name line, and
// a Save keeps the game's other changes.
void TestSession::currentNameFollowsWar2Ini()
{
    QVERIFY(writeAll(game(u"war2.ini"_s), crlfLines(gameIni())));
    start();
    QCOMPARE(m_session->currentName(), QByteArray("Current name=Old"));
    QSignalSpy current(m_session.get(), &Session::currentNameChanged);

    QList<QByteArray> byTheGame = gameIni();
    byTheGame[4] = "sound=off";
    byTheGame[21] = "name=Game";
    QVERIFY(writeAll(game(u"war2.ini"_s), crlfLines(byTheGame)));
    QTRY_COMPARE(m_session->currentName(), QByteArray("Current name=Game"));
    QCOMPARE(current.count(), 1);

    QVERIFY(show(m_session->setName({"New", "New", 3})));
    QVERIFY(show(m_session->save()));
    QList<QByteArray> saved = byTheGame;
    saved[21] = "name=New";
    QCOMPARE(readAll(game(u"war2.ini"_s)), crlfLines(saved));
    QTRY_COMPARE(m_session->currentName(), QByteArray("Current name=New"));
    QCOMPARE(m_dialogs.messageTexts(), QStringList{kSaved});
}

void TestSession::removeWorksOnTheFileAsItIsNow_data()
{
    QTest::addColumn<QByteArray>("onDisk"); // when Remove is clicked, before the list is told
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("removed"); // else the user is told that nothing was

    const QByteArray shown = numberedRecords(1, 3);
    QTest::newRow("a name put in front: nothing goes")
        << numberedRecords(9, 9) + shown << 0 << numberedRecords(9, 9) + shown << false;
    QTest::newRow("the name already removed: nothing goes")
        << numberedRecords(1, 1) + numberedRecords(3, 3) << 1
        << numberedRecords(1, 1) + numberedRecords(3, 3) << false;
    QTest::newRow("names added at the end: the one shown goes")
        << shown + numberedRecords(4, 5) << 1 << numberedRecords(1, 1) + numberedRecords(3, 5)
        << true;
}

// The case that lost a name: Remove takes out the record shown at its place in the file as it is
// now, or nothing, and the list then shows the file.
void TestSession::removeWorksOnTheFileAsItIsNow()
{
    QFETCH(QByteArray, onDisk);
    QFETCH(int, row);
    QFETCH(QByteArray, after);
    QFETCH(bool, removed);
    QVERIFY(writeAll(game(u"war2.ini"_s), crlfLines(gameIni())));
    QVERIFY(writeAll(game(u"war2name.dat"_s), numberedRecords(1, 3)));
    start();
    QVERIFY(writeAll(game(u"war2name.dat"_s), onDisk));
    QSignalSpy names(m_session.get(), &Session::savedNamesChanged);

    QVERIFY(show(m_session->removeName(row)));
    QCOMPARE(readAll(game(u"war2name.dat"_s)), after);
    QCOMPARE(m_session->savedNames().listed(), listedRecords(after));
    QCOMPARE(names.count(), 1);
    if (removed) {
        QVERIFY(m_dialogs.shown().isEmpty());
        return;
    }
    QCOMPARE(m_dialogs.messageTexts(), QStringList{kNameMoved});
    QCOMPARE(m_dialogs.shown().first().title, u"Remove Name"_s);
    QCOMPARE(m_dialogs.shown().first().icon, Dialogs::Icon::Stop);
}

// Start with the game folder missing, let it appear with the player's war2.ini, Save: every
// setting stays.
void TestSession::saveAfterTheFolderAppears()
{
    QVERIFY(QDir(game()).removeRecursively());
    QVERIFY(writeAll(pathFile(), encodeTypedPath(typedPath(game())) + "\r\n"));
    QVERIFY(m_session->readGameFolder().isDone());
    QVERIFY(show(m_session->load()));
    QCOMPARE(m_dialogs.messageTexts(), QStringList{kError76});

    QVERIFY(QDir().mkpath(game()));
    QVERIFY(writeAll(game(u"war2.ini"_s), crlfLines(gameIni())));
    m_dialogs.clear();
    QVERIFY(show(m_session->setName({"Me", "Me", 2})));
    QVERIFY(show(m_session->save()));
    QList<QByteArray> saved = gameIni();
    saved[21] = "name=Me";
    QCOMPARE(readAll(game(u"war2.ini"_s)), crlfLines(saved));
    QCOMPARE(m_dialogs.messageTexts(), QStringList{kSaved});
}

void TestSession::oneSpellingOfTheNamesFile_data()
{
    QTest::addColumn<QStringList>("spellings"); // the first holds names 1 and 2, the others 9
    QTest::addColumn<QString>("used");

    QTest::newRow("the exact spelling")
        << QStringList{u"war2name.dat"_s, u"WAR2NAME.DAT"_s} << u"war2name.dat"_s;
    QTest::newRow("else the first in byte order")
        << QStringList{u"WAR2NAME.DAT"_s, u"War2Name.Dat"_s} << u"WAR2NAME.DAT"_s;
}

// A folder that tells case apart holds two spellings of war2name.dat: the list is read from one,
// and Add, Remove and Clear All change that one.
void TestSession::oneSpellingOfTheNamesFile()
{
    QFETCH(QStringList, spellings);
    QFETCH(QString, used);
#ifdef Q_OS_WIN
    QSKIP("a Windows folder holds one spelling of a name");
#endif
    QVERIFY(writeAll(game(u"war2.ini"_s), crlfLines(gameIni())));
    for (const QString &name : spellings)
        QVERIFY(writeAll(game(name), name == spellings.first() ? numberedRecords(1, 2)
                                                               : numberedRecords(9, 9)));
    start();
    QCOMPARE(m_session->savedNames().listed(), listedRecords(numberedRecords(1, 2)));

    QVERIFY(show(m_session->setName({"New", "New", 3})));
    QVERIFY(show(m_session->addName()));
    QVERIFY(show(m_session->removeName(0)));
    QCOMPARE(readAll(game(used)), numberedRecords(2, 2) + SavedNames::makeRecord("New", "New", 3));
    for (const QString &name : spellings) {
        if (name != used)
            QCOMPARE(readAll(game(name)), numberedRecords(9, 9));
    }
    QVERIFY(m_dialogs.shown().isEmpty());
}

void TestSession::fullListRefusesUntilARemove()
{
    QVERIFY(writeAll(game(u"war2name.dat"_s), numberedRecords(1, 999)));
    start();
    const QByteArray full = readAll(game(u"war2name.dat"_s));
    QVERIFY(show(m_session->setName({"More", "More", 4})));
    QVERIFY(show(m_session->addName()));
    QCOMPARE(m_dialogs.messageTexts(), QStringList{kArrayFull});
    QCOMPARE(m_dialogs.shown().first().title, u"Array Full"_s);
    QCOMPARE(m_dialogs.shown().first().icon, Dialogs::Icon::Stop);
    QCOMPARE(readAll(game(u"war2name.dat"_s)), full);
    QCOMPARE(m_session->savedNames().count(), 999);

    QVERIFY(show(m_session->removeName(0)));
    QVERIFY(show(m_session->addName()));
    QCOMPARE(m_dialogs.shown().size(), 1);
    QCOMPARE(readAll(game(u"war2name.dat"_s)),
             full.mid(24) + SavedNames::makeRecord("More", "More", 4));
}

// With the game folder gone there is no file left to hold the names: the list is emptied.
void TestSession::clearAllWithoutTheFolderEmptiesTheList()
{
    QVERIFY(writeAll(game(u"war2name.dat"_s), numberedRecords(1, 3)));
    start();
    QVERIFY(QDir(game()).removeRecursively());
    QVERIFY(show(m_session->clearAllNames()));
    QVERIFY(m_dialogs.shown().isEmpty());
    QCOMPARE(m_session->savedNames().count(), 0);
}

#ifdef Q_OS_WIN

namespace
{

// The test's folder as a folder the system keeps for itself (Program Files (x86)), and a folder
// of its own as the user's local application data, where the system keeps its copies.
class ProtectedTestFolder
{
public:
    ProtectedTestFolder(const QString &folder, const QString &localAppData)
        : m_oldX86(qgetenv("ProgramFiles(x86)")), m_oldLocal(qgetenv("LOCALAPPDATA"))
    {
        qputenv("ProgramFiles(x86)", QDir::toNativeSeparators(folder).toUtf8());
        qputenv("LOCALAPPDATA", QDir::toNativeSeparators(localAppData).toUtf8());
    }
    ~ProtectedTestFolder()
    {
        qputenv("ProgramFiles(x86)", m_oldX86);
        qputenv("LOCALAPPDATA", m_oldLocal);
    }

private:
    QByteArray m_oldX86;
    QByteArray m_oldLocal;
};

// Where the system keeps the user's copy of a file of that folder (C:\x\y ->
// <local>\VirtualStore\x\y).
QString virtualStoreOf(const QString &localAppData, const QString &path)
{
    return localAppData + u"/VirtualStore/"_s +
           QDir::cleanPath(QFileInfo(path).absoluteFilePath()).mid(3);
}

} // namespace

// A game of old in a folder the system keeps for itself reads the copies that the system keeps of
// what it wrote there: every command reads and writes the copy, the protected file stays as it was,
// and a file in neither place is made among the copies.
void TestSession::gameFilesAreTheSystemsCopies()
{
    const QString local = m_dir->path() + u"/local"_s;
    const ProtectedTestFolder protectedFolder(m_dir->path(), local);
    const QString store = virtualStoreOf(local, game());
    QVERIFY(QDir().mkpath(store));
    const QByteArray original = crlfLines(gameIni());
    QVERIFY(writeAll(game(u"war2.ini"_s), original));
    QList<QByteArray> copyLines = gameIni();
    copyLines[21] = "name=Copy";
    QVERIFY(writeAll(store + u"/war2.ini"_s, crlfLines(copyLines)));

    start();
    QCOMPARE(m_session->currentName(), QByteArray("Current name=Copy"));
    QVERIFY(QFileInfo(store + u"/war2name.dat"_s).isFile());
    QVERIFY(!QFileInfo::exists(game(u"war2name.dat"_s)));

    QVERIFY(show(m_session->setName({"New", "New", 3})));
    QVERIFY(show(m_session->save()));
    QCOMPARE(m_dialogs.messageTexts().last(), kSaved);
    copyLines[21] = "name=New";
    QCOMPARE(readAll(store + u"/war2.ini"_s), crlfLines(copyLines));
    QVERIFY(show(m_session->backUp()));
    QCOMPARE(readAll(store + u"/war2ini.clr"_s), crlfLines(copyLines));
    QVERIFY(show(m_session->addName()));
    QCOMPARE(QFileInfo(store + u"/war2name.dat"_s).size(), 24);

    // The protected folder as it was: its war2.ini, and nothing made beside it.
    QCOMPARE(readAll(game(u"war2.ini"_s)), original);
    QCOMPARE(folderListing(game()), u"war2.ini"_s);
}

// Where the system refuses the write in a folder it keeps for itself, the message says why and
// what the player can do.
void TestSession::refusalInAProtectedFolderSaysWhatToDo()
{
    const ProtectedTestFolder protectedFolder(m_dir->path(), m_dir->path() + u"/local"_s);
    const QByteArray original = crlfLines(gameIni());
    QVERIFY(writeAll(game(u"war2.ini"_s), original));
    start();
    const std::wstring ini = QDir::toNativeSeparators(game(u"war2.ini"_s)).toStdWString();
    QVERIFY(::SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_READONLY));
    m_dialogs.clear();
    QVERIFY(show(m_session->save()));
    ::SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_NORMAL);

    QCOMPARE(m_dialogs.shown().size(), 1);
    const ScriptedDialogs::Shown &box = m_dialogs.shown().constFirst();
    QCOMPARE(box.title, u"Save"_s);
    QCOMPARE(box.icon, Dialogs::Icon::Stop);
    QVERIFY2(box.text.startsWith(
                 u"Could not write war2.ini: "_s + QDir::toNativeSeparators(game(u"war2.ini"_s)) +
                     u" is in a folder that Windows keeps for the programs installed "
                     u"on this computer, where only an administrator may change files"_s,
                 Qt::CaseInsensitive),
             qPrintable(box.text));
    QVERIFY2(box.text.contains(u"install the game in a folder of your own"_s),
             qPrintable(box.text));
    QCOMPARE(readAll(game(u"war2.ini"_s)), original);
}

// A war2.ini that another program holds open, as fopen opens it, is said to be held open.
void TestSession::fileHeldOpenIsSaidToBeHeldOpen()
{
    const QByteArray original = crlfLines(gameIni());
    QVERIFY(writeAll(game(u"war2.ini"_s), original));
    start();
    std::FILE *held =
        ::_wfopen(QDir::toNativeSeparators(game(u"war2.ini"_s)).toStdWString().c_str(), L"rb");
    QVERIFY(held);
    m_dialogs.clear();
    const Outcome outcome = m_session->save();
    std::fclose(held);
    QVERIFY(show(outcome));
    QCOMPARE(m_dialogs.shown().size(), 1);
    const QString text = m_dialogs.shown().constFirst().text;
    QVERIFY2(text.startsWith(u"Could not write war2.ini: another program has it open ("_s),
             qPrintable(text));
    QVERIFY2(!text.contains(u"kept changing"_s), qPrintable(text));
    QCOMPARE(readAll(game(u"war2.ini"_s)), original);
}

#endif

void TestSession::insertionCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("display");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("full"); // on an 11-character name

    for (bool full : {false, true}) {
        const char *on = full ? "full name" : "empty name";
        const QStringList tooLong = full ? QStringList{kTooLong} : QStringList();
        QTest::addRow("glyph, %s", on) << 0x9F << 0x83 << tooLong << full;
        QTest::addRow("colour, %s", on) << 0x02 << 0xBC << tooLong << full;
        QTest::addRow("clear, %s", on)
            << 0x0C << 0xA9 << QStringList{kClearNotice} + tooLong << full;
        QTest::addRow("picture, %s", on)
            << 0xB3 << 0xB3 << QStringList{kPictureNotice} + tooLong << full;
    }
}

// A notice comes before the code is added, with the name as it was on the screen; on a full name
// "Too Long" follows, with the twelve characters on the screen, and both texts stay as they were.
void TestSession::insertionCodes()
{
    QFETCH(int, code);
    QFETCH(int, display);
    QFETCH(QStringList, messages);
    QFETCH(bool, full);

    const NameText before =
        full ? NameText{cp(u"®abcdefghij"), bytes({3}) + "abcdefghij", 11} : NameText{};
    QVERIFY(show(m_session->setName(before)));
    QSignalSpy changed(m_session.get(), &Session::nameChanged);
    QVERIFY(show(m_session->insertCode(uchar(code))));

    QCOMPARE(m_dialogs.messageTexts(), messages);
    QCOMPARE(changed.count(), 1);
    if (full) {
        QCOMPARE(m_session->name().text(), before);
    } else {
        QCOMPARE(m_session->name().text(),
                 (NameText{QByteArray(1, char(display)), QByteArray(1, char(code)), 1}));
    }
    QList<NameText> onScreen;
    if (messages.size() == 2 || (!full && messages.size() == 1))
        onScreen << before;
    if (full)
        onScreen << NameText{before.display + char(display), before.code + char(code), 12};
    QCOMPARE(m_namesOnScreen, onScreen);
}

// A byte no button inserts (158 lies between two glyph codes) changes nothing.
void TestSession::codesOfNoButtonAddNothing()
{
    QVERIFY(show(m_session->setName({"ab", "ab", 2})));
    for (int code : {0, 1, 7, int('a'), 0x9E, 0xA0, 0xB4, 0xFF}) {
        QVERIFY(show(m_session->insertCode(uchar(code))));
        QCOMPARE(m_session->name().text(), (NameText{"ab", "ab", 2}));
    }
    QVERIFY(m_dialogs.shown().isEmpty());
}

// Typing or pasting past eleven characters shows the whole text while "Too Long" is up.
void TestSession::tooLongShowsTheWholeNameFirst()
{
    QVERIFY(show(m_session->setName({"abcdefghij", "abcdefghij", 10})));
    QVERIFY(show(m_session->editName({2, 0, u"XY"_s})));
    QCOMPARE(m_dialogs.messageTexts(), QStringList{kTooLong});
    QCOMPARE(m_namesOnScreen, (QList<NameText>{{"abXYcdefghij", "abXYcdefghij", 12}}));
    QCOMPARE(m_session->name().text(), (NameText{"abXYcdefghi", "abXYcdefghi", 11}));
}

void TestSession::editsRefusedWhole_data()
{
    QTest::addColumn<QString>("inserted");
    QTest::newRow("outside the code page") << u"a\u0416"_s;
    QTest::newRow("line break") << u"a\r\nb"_s;
    QTest::newRow("tab") << u"a\tb"_s;
}

// A typed edit bringing in what the name cannot hold is refused whole, and the user told why
// with the name as it was in the box; the keys that follow within a moment are refused with a
// beep alone, and one after a pause is told again.
void TestSession::editsRefusedWhole()
{
    QFETCH(QString, inserted);
    const NameText name{cp(u"®A"), bytes({3, 'A'}), 2};
    QVERIFY(show(m_session->setName(name)));
    QSignalSpy changed(m_session.get(), &Session::nameChanged);
    QVERIFY(show(m_session->editName({1, 0, inserted})));
    QCOMPARE(m_dialogs.events(), QStringList{u"message:"_s + kNotTyped});
    QCOMPARE(m_namesOnScreen, QList<NameText>{name});
    QVERIFY(show(m_session->editName({2, 0, inserted})));
    QVERIFY(show(m_session->editName({0, 0, inserted})));
    QCOMPARE(m_dialogs.events(), (QStringList{u"message:"_s + kNotTyped, u"beep"_s, u"beep"_s}));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(m_session->name().text(), name);

    m_dialogs.clear();
    QTest::qWait(Session::kTypingBurstMs + 50);
    QVERIFY(show(m_session->editName({1, 0, inserted})));
    QCOMPARE(m_dialogs.events(), QStringList{u"message:"_s + kNotTyped});
    QCOMPARE(m_session->name().text(), name);
}

void TestSession::pasteLeavesOut_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<NameText>("name");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QList<NameText>>("onScreen"); // the name in the box while each box is up

    // Pasted into ® A at 1.
    const NameText before{cp(u"®A"), bytes({3, 'A'}), 2};
    QTest::newRow("all of it held")
        << u"xy"_s << NameText{cp(u"®xyA"), bytes({3, 'x', 'y', 'A'}), 4} << QStringList{}
        << QList<NameText>{};
    QTest::newRow("Cyrillic left out")
        << u"x\u0416y"_s << NameText{cp(u"®xyA"), bytes({3, 'x', 'y', 'A'}), 4}
        << QStringList{kLeftOut} << QList<NameText>{};
    QTest::newRow("emoji, tab and line break left out")
        << u"\U0001F600x\ty\r\n"_s << NameText{cp(u"®xyA"), bytes({3, 'x', 'y', 'A'}), 4}
        << QStringList{kLeftOut} << QList<NameText>{};
    QTest::newRow("nothing held") << u"\u0416\n"_s << before << QStringList{kLeftOut}
                                  << QList<NameText>{};
    // The box shows every character that came in while both boxes are up, then the cut.
    const QByteArray long12 = cp(u"®") + "0123456789" + 'A';
    QTest::newRow("left out, then too long")
        << u"01234\u041656789"_s << NameText{cp(u"®0123456789"), bytes({3}) + "0123456789", 11}
        << QStringList{kLeftOut, kTooLong}
        << QList<NameText>{{long12, bytes({3}) + "0123456789A", 12},
                           {long12, bytes({3}) + "0123456789A", 12}};
}

// A paste or a drop puts in the characters the name can hold, says once that the others were
// left out, and "Too Long" follows where the name grew past eleven.
void TestSession::pasteLeavesOut()
{
    QFETCH(QString, pasted);
    QFETCH(NameText, name);
    QFETCH(QStringList, messages);
    QFETCH(QList<NameText>, onScreen);

    QVERIFY(show(m_session->setName({cp(u"®A"), bytes({3, 'A'}), 2})));
    QVERIFY(show(m_session->editName({1, 0, pasted, std::nullopt, true})));
    QCOMPARE(m_session->name().text(), name);
    QCOMPARE(m_dialogs.messageTexts(), messages);
    QCOMPARE(m_dialogs.beeps(), 0);
    QCOMPARE(m_namesOnScreen, onScreen);
}

// Every command that changes the name is a step: undo gives back the name before it, both
// texts and the count, and redo the name after it.
void TestSession::undoRedoEveryNameCommand()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    m_session->useGameFolder(GameFolder(folder.path()));
    QVERIFY(show(m_session->load()));

    QList<NameText> names{m_session->name().text()};
    const auto step = [&](const Outcome &outcome) {
        QVERIFY(show(outcome));
        names.append(m_session->name().text());
    };
    step(m_session->setName({"Zed", "Zed", 3}));
    // Adding it to the list leaves the name as it is: no step.
    QVERIFY(show(m_session->addName()));
    step(m_session->insertCode(3));
    step(m_session->editName({0, 1, u"\u00AE"_s}));
    step(m_session->editName({1, 0, u"\u00AE"_s, bytes({3}), true}));
    step(m_session->chooseGameName(5));
    step(m_session->chooseSavedName(0));
    step(m_session->setName({cp(u"»q"), bytes({4, 'q'}), 2}));
    QCOMPARE(names.at(3), (NameText{cp(u"®ed®"), bytes({0xAE, 'e', 'd', 3}), 4}));
    QCOMPARE(names.at(4), (NameText{cp(u"®®ed®"), bytes({0xAE, 3, 'e', 'd', 3}), 5}));

    QSignalSpy changed(m_session.get(), &Session::nameChanged);
    for (qsizetype i = names.size() - 2; i >= 0; --i) {
        QVERIFY(m_session->canUndoName());
        QVERIFY(show(m_session->undoName()));
        QCOMPARE(m_session->name().text(), names.at(i));
    }
    QVERIFY(!m_session->canUndoName());
    QVERIFY(show(m_session->undoName()));
    QCOMPARE(m_session->name().text(), names.first());
    for (qsizetype i = 1; i < names.size(); ++i) {
        QVERIFY(show(m_session->redoName()));
        QCOMPARE(m_session->name().text(), names.at(i));
    }
    QVERIFY(!m_session->canRedoName());
    QCOMPARE(changed.count(), 2 * (names.size() - 1));
    QVERIFY(m_dialogs.shown().isEmpty());
}

void TestSession::gameNames()
{
    QVERIFY(show(m_session->setName({"abcdefghijk", "abcdefghijk", 11})));
    for (int n = 1; n <= kGameNames; ++n) {
        QVERIFY(show(m_session->chooseGameName(n)));
        const GameName &entry = ::gameNames().at(n - 1);
        QCOMPARE(m_session->name().text(), (NameText{entry.display, entry.code, entry.count}));
    }
    QVERIFY(m_dialogs.shown().isEmpty());
}

// The strip is reset first, so an empty name leaves it empty as well as refused.
void TestSession::preview()
{
    QVERIFY(show(m_session->setName({cp(u"®AB"), bytes({3, 'A', 'B'}), 3})));
    QVERIFY(show(m_session->preview()));
    QVERIFY(m_dialogs.shown().isEmpty());
    QCOMPARE(m_session->previewCells(), layoutPreview(bytes({3, 'A', 'B'}), 3));
    QVERIFY(m_session->previewCells() != resetPreviewCells());

    QVERIFY(show(m_session->setName({})));
    QVERIFY(show(m_session->preview()));
    QCOMPARE(m_dialogs.messageTexts(), QStringList{kNothingToPreview});
    QCOMPARE(m_session->previewCells(), resetPreviewCells());
}

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
