#include "lists/savednames.h"
#include "platform/filelock.h"
#include "session/messages.h"
#include "session/session.h"
#include "tests/support/filekinds.h"
#include "tests/support/otheruser.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>

#include <csignal>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace
{

const QString kSavedStart = u" Your War2.ini has been updated..."_s;

QList<QByteArray> backupLines()
{
    QList<QByteArray> lines;
    for (int k = 1; k <= 35; ++k)
        lines.append("b" + QByteArray::number(k));
    lines[21] = "name=Backup";
    return lines;
}

// Every plain file below a folder with what it holds, and every other entry with what it is: two
// snapshots are equal when nothing below the folder changed.
QMap<QString, QString> snapshotOf(const QString &folder)
{
    QMap<QString, QString> entries;
    const QDir dir(folder);
    for (const QString &name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = dir.filePath(name);
        const QFileInfo info(path);
        if (info.isDir() && !info.isSymLink()) {
            const QMap<QString, QString> inside = snapshotOf(path);
            for (auto it = inside.begin(); it != inside.end(); ++it)
                entries.insert(name + u'/' + it.key(), it.value());
            entries.insert(name, u"folder"_s);
        } else if (info.isFile() && !info.isSymLink()) {
            entries.insert(name, QString::fromLatin1(readAll(path).toHex()));
        } else {
#ifdef Q_OS_UNIX
            entries.insert(name, kindAt(path));
#else
            entries.insert(name, u"other"_s);
#endif
        }
    }
    return entries;
}

#ifdef TINCTOR_UNSYNCEDFS
// The test's file system (tests/support/unsyncedfs.cpp) over a backing folder, mounted at the
// game folder while it lives.
class UnsyncedMount
{
public:
    UnsyncedMount() = default;
    UnsyncedMount(const UnsyncedMount &) = delete;
    UnsyncedMount &operator=(const UnsyncedMount &) = delete;
    ~UnsyncedMount()
    {
        if (m_fs.state() == QProcess::NotRunning)
            return;
        ::umount2(QFile::encodeName(m_at).constData(), MNT_DETACH);
        if (!m_fs.waitForFinished(5000))
            m_fs.kill();
    }

    // Empty once mounted; else why it could not be, for the test to skip. With a log, the file
    // system writes down the calls it gets there; with a delay, each sync of a file takes it.
    QString mount(const QString &backing, const QString &at, const QString &log = QString(),
                  int syncDelayMs = 0)
    {
        if (::geteuid() != 0)
            return u"mounting the test's file system needs root"_s;
        m_at = at;
        QStringList arguments;
        if (!log.isEmpty())
            arguments << u"--log"_s << log;
        if (syncDelayMs > 0)
            arguments << u"--slow-sync"_s << QString::number(syncDelayMs);
        m_fs.start(QStringLiteral(TINCTOR_UNSYNCEDFS), arguments << backing << at);
        if (!m_fs.waitForStarted())
            return u"the test's file system did not start"_s;
        // Mounted once the backing folder's files show through; a system without FUSE ends it.
        const QString shown = at + u"/war2.ini"_s;
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo::exists(shown) && m_fs.state() == QProcess::Running &&
               waited.elapsed() < 5000)
            QTest::qWait(10);
        if (!QFileInfo::exists(shown))
            return u"this system mounts no FUSE file system"_s;
        return {};
    }

private:
    QProcess m_fs;
    QString m_at;
};
#endif

// The lines of a file as the program writes them, each ended by CR LF.
QList<QByteArray> linesIn(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

// Version n of war2.ini as another program writes it: every line its own, the name W<n>.
QByteArray writerVersion(int n)
{
    QList<QByteArray> lines;
    for (int k = 1; k <= 35; ++k)
        lines.append("v" + QByteArray::number(n) + "-" + QByteArray::number(k));
    lines[21] = "name=W" + QByteArray::number(n);
    return crlfLines(lines);
}

// The 35 lines are all of one version of the writer's, the name line as given (null: that
// version's own).
bool isOneWriterVersion(const QList<QByteArray> &lines, const QByteArray &nameLine = QByteArray())
{
    if (lines.size() < 35 || !lines.first().startsWith('v'))
        return false;
    const QByteArray n = lines.first().mid(1, lines.first().indexOf('-') - 1);
    for (int k = 1; k <= 35; ++k) {
        const QByteArray expected = k == 22 ? (nameLine.isNull() ? "name=W" + n : nameLine)
                                            : "v" + n + "-" + QByteArray::number(k);
        if (lines.at(k - 1) != expected)
            return false;
    }
    return true;
}

} // namespace

Q_DECLARE_METATYPE(Dialogs::Icon)

// The session in a game folder that it shares: with other users of the machine (a machine-wide
// install, a folder everyone may write), with other copies of the program, and with programs
// that write the files without a lock. Every command on real files, and what the user is told.
class TestSharedFolder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

#ifdef Q_OS_UNIX
    void linksPlantedByAnotherUser_data();
    void linksPlantedByAnotherUser();
    void madeFilesBelongToTheFoldersOwner();
#endif
    void heldLockRefusesEveryCommand_data();
    void heldLockRefusesEveryCommand();
    void backUpOfNothingSaysWhy_data();
    void backUpOfNothingSaysWhy();
    void restoreOfAnEmptyBackupIsRefused();
    void inPlaceWriterNeverHasAFileTorn_data();
    void inPlaceWriterNeverHasAFileTorn();
#ifdef Q_OS_UNIX
    void hardLinkedGameFileIsRefused_data();
    void hardLinkedGameFileIsRefused();
#endif
#ifdef Q_OS_LINUX
    void pathFileMadeUpAsItIsReadIsRefused();
#endif
    void everyCommandSweepsTheLeftoversOfAllThree_data();
    void everyCommandSweepsTheLeftoversOfAllThree();
    void changeMadeButNotSyncedIsAWarning_data();
    void changeMadeButNotSyncedIsAWarning();
    void newFileSyncedBeforeItsRename_data();
    void newFileSyncedBeforeItsRename();
    void backUpKilledOnASlowDiskLeavesNoBackup();

    void ownWritesAreNotReadBack();
    void rereadIsNotReadAgain_data();
    void rereadIsNotReadAgain();
    void othersChangesAreReadOnceEach_data();
    void othersChangesAreReadOnceEach();
    void watchedAgainAfterARename();

private:
    QString base(const QString &below = QString()) const
    {
        return m_dir->path() + (below.isEmpty() ? QString() : u"/"_s + below);
    }
    QString game(const QString &file = QString()) const
    {
        return m_gameFolder + (file.isEmpty() ? QString() : u"/"_s + file);
    }
    // The game files as a player has them: a war2.ini, two saved names and a backup.
    void writeGameFiles(const QString &folder);
    void start();
    bool show(const Outcome &outcome);
    // A command by the name the tables use.
    Outcome run(const QString &command);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_gameFolder;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<Session> m_session;
};

void TestSharedFolder::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Another user must be able to pass through to the game folder, as on a real machine.
    QVERIFY(QFile::setPermissions(base(), QFileDevice::Permissions(0x7755)));
    m_gameFolder = base(u"game"_s);
    QVERIFY(QDir().mkpath(game()));
    QVERIFY(QDir().mkpath(base(u"config"_s)));
    m_dialogs.clear();
    m_session = std::make_unique<Session>(PathFile(base(u"config/war2path.dat"_s)));
}

void TestSharedFolder::cleanup()
{
    m_session.reset();
    QVERIFY2(!m_dialogs.hasPendingAnswers(), "an answer was scripted but never asked for");
    m_dir.reset();
}

void TestSharedFolder::writeGameFiles(const QString &folder)
{
    QVERIFY(writeAll(folder + u"/war2.ini"_s, crlfLines(gameIni())));
    QVERIFY(writeAll(folder + u"/war2name.dat"_s, numberedRecords(1, 2)));
    QVERIFY(writeAll(folder + u"/war2ini.clr"_s, crlfLines(backupLines())));
}

void TestSharedFolder::start()
{
    QVERIFY(writeAll(base(u"config/war2path.dat"_s), QFile::encodeName(game()) + "\r\n"));
    QVERIFY(m_session->readGameFolder().isDone());
    QVERIFY(show(m_session->load()));
}

bool TestSharedFolder::show(const Outcome &outcome)
{
    return Presenter(m_dialogs).show(outcome);
}

Outcome TestSharedFolder::run(const QString &command)
{
    if (command == u"save"_s) {
        m_session->setName({"New", "New", 3});
        return m_session->save();
    }
    if (command.startsWith(u"back-up"_s))
        return m_session->backUp();
    if (command.startsWith(u"restore"_s))
        return m_session->restore();
    if (command == u"add"_s) {
        m_session->setName({"New", "New", 3});
        return m_session->addName();
    }
    if (command == u"remove"_s)
        return m_session->removeName(0);
    if (command == u"clear all"_s)
        return m_session->clearAllNames();
    qFatal("no command %s", qPrintable(command));
}

#ifdef Q_OS_UNIX

void TestSharedFolder::linksPlantedByAnotherUser_data()
{
    QTest::addColumn<QString>("position"); // "file": a game file is the link; "folder": the game
                                           // folder itself
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("linked"); // for "file": which game file is the link
    QTest::addColumn<bool>("folderMine");
    QTest::addColumn<int>("mode"); // of the folder that holds the link
    QTest::addColumn<bool>("linkMine");
    QTest::addColumn<bool>("followed");

    struct Case {
        const char *name;
        bool folderMine;
        int mode;
        bool linkMine;
        bool followed;
    };
    const Case cases[] = {
        {"own link, own folder", true, 0755, true, true},
        {"own link in a folder everyone may write", true, 0777, true, true},
        {"another's link in a folder everyone may write", true, 0777, false, false},
        {"another's link in a sticky folder everyone may write", true, 01777, false, false},
        {"another's link in own folder", true, 0755, false, false},
        {"the folder owner's link, no one else may write", false, 0755, false, true},
        {"the folder owner's link, the group may write", false, 0775, false, false},
        {"the folder owner's link, sticky folder everyone may write", false, 01777, false, true},
        {"the folder owner's link, everyone may write", false, 0777, false, false},
        {"own link in another's folder everyone may write", false, 0777, true, true},
    };
    struct LinkedCommand {
        const char *name;
        const char *linked;
    };
    const LinkedCommand commands[] = {
        {"start-up", "war2.ini"},      {"save", "war2.ini"},
        {"back-up", "war2ini.clr"},    {"back-up reading", "war2.ini"},
        {"restore", "war2.ini"},       {"restore reading", "war2ini.clr"},
        {"add", "war2name.dat"},       {"remove", "war2name.dat"},
        {"clear all", "war2name.dat"},
    };
    for (const Case &c : cases) {
        for (const LinkedCommand &command : commands) {
            for (const char *position : {"file", "folder"}) {
                // Through a linked game folder, every file is reached the same way.
                if (QByteArray(position) == "folder" && QByteArray(command.name).contains(' ') &&
                    QByteArray(command.name) != "clear all")
                    continue;
                QTest::addRow("%s, %s: %s", command.name,
                              QByteArray(position) == "file" ? command.linked : "game folder",
                              c.name)
                    << QString::fromLatin1(position) << QString::fromLatin1(command.name)
                    << QString::fromLatin1(command.linked) << c.folderMine << c.mode << c.linkMine
                    << c.followed;
            }
        }
    }
}

// A link is followed where it is the player's own, or its folder's owner's where no one else may
// change the folder's entries; any other could have been planted to have the program overwrite,
// or copy for others to read, a file of its choosing. Refused with the stop icon, naming the link
// and its owner, and nothing anywhere changes.
void TestSharedFolder::linksPlantedByAnotherUser()
{
    QFETCH(QString, position);
    QFETCH(QString, command);
    QFETCH(QString, linked);
    QFETCH(bool, folderMine);
    QFETCH(int, mode);
    QFETCH(bool, linkMine);
    QFETCH(bool, followed);
    const std::optional<OtherUser> other = OtherUser::nobody();
    if (!other)
        QSKIP("needs root and the user nobody");

    // The folder that holds the link, its owner and its mode as the row says.
    const QString holder = position == u"file"_s ? game() : base(u"parent"_s);
    QVERIFY(QDir().mkpath(holder));
    const QByteArray encodedHolder = QFile::encodeName(holder);
    if (!folderMine)
        QCOMPARE(::chown(encodedHolder.constData(), other->uid, other->gid), 0);
    QCOMPARE(::chmod(encodedHolder.constData(), mode_t(mode)), 0);
    const QString elsewhere = base(u"elsewhere"_s);
    QVERIFY(QDir().mkpath(elsewhere));

    // The link, made by its owner where that owner may write the folder; else made and given
    // away, as by a folder that was once open to all.
    QString link;
    QString target;
    if (position == u"file"_s) {
        writeGameFiles(game());
        link = game(linked);
        target = elsewhere + u'/' + linked;
    } else {
        writeGameFiles(elsewhere);
        m_gameFolder = holder + u"/game"_s;
        link = m_gameFolder;
        target = elsewhere;
    }
    const auto plant = [&] {
        if (position == u"file"_s)
            QVERIFY(QFile::rename(link, target));
        const QByteArray from = QFile::encodeName(target);
        const QByteArray at = QFile::encodeName(link);
        const bool theyMayWrite = !folderMine || (mode & 0002);
        if (linkMine || !theyMayWrite) {
            QCOMPARE(::symlink(from.constData(), at.constData()), 0);
            if (!linkMine)
                QCOMPARE(::lchown(at.constData(), other->uid, other->gid), 0);
        } else {
            QCOMPARE(runAsChild([&] { return ::symlink(from.constData(), at.constData()); }, other),
                     0);
        }
        struct stat st = {};
        QCOMPARE(::lstat(at.constData(), &st), 0);
        QCOMPARE(st.st_uid, linkMine ? ::geteuid() : other->uid);
    };
    const bool beforeStart = command == u"start-up"_s || position == u"folder"_s;
    if (beforeStart)
        plant();
    start();
    if (!beforeStart) {
        QVERIFY(m_dialogs.shown().isEmpty());
        plant();
    }
    const QMap<QString, QString> before = snapshotOf(base());
    if (command != u"start-up"_s)
        QVERIFY(show(run(command)));

    const QString named = QDir::toNativeSeparators(link);
    if (!followed) {
        // Start-up through a planted game folder, and the command after it, are both refused.
        QVERIFY(!m_dialogs.shown().isEmpty());
        for (const ScriptedDialogs::Shown &box : m_dialogs.shown()) {
            QCOMPARE(box.icon, Dialogs::Icon::Stop);
            QVERIFY2(box.text.contains(named) && box.text.contains(other->name()),
                     qPrintable(box.text));
            QVERIFY2(box.text.contains(u"is a symbolic link that belongs to"_s),
                     qPrintable(box.text));
        }
        QCOMPARE(snapshotOf(base()), before);
        return;
    }
    for (const ScriptedDialogs::Shown &box : m_dialogs.shown())
        QVERIFY2(box.icon == Dialogs::Icon::None, qPrintable(box.text));
    if (command == u"start-up"_s) {
        QCOMPARE(m_session->currentName(), QByteArray("Current name=Old"));
        QCOMPARE(m_session->savedNames().count(), 2);
        return;
    }
    // Followed: the command did its work on what the link leads to.
    const QString changed = command == u"back-up reading"_s   ? game(u"war2ini.clr"_s)
                            : command == u"restore reading"_s ? game(u"war2.ini"_s)
                            : position == u"file"_s
                                ? target
                                : target + u'/' + QFileInfo(game(linked)).fileName();
    QVERIFY2(snapshotOf(base()) != before, "nothing was done");
    QVERIFY(readAll(changed) != QByteArray("<unreadable>"));
    QCOMPARE(QFileInfo(link).isSymLink(), true);
}

// The administrator working in a user's game folder (sudo) leaves files the user can go on with.
void TestSharedFolder::madeFilesBelongToTheFoldersOwner()
{
    const std::optional<OtherUser> owner = OtherUser::nobody();
    if (!owner)
        QSKIP("needs root and the user nobody");
    QCOMPARE(::chown(QFile::encodeName(game()).constData(), owner->uid, owner->gid), 0);
    start();
    QVERIFY(show(m_session->setName({"Root", "Root", 4})));
    QVERIFY(show(m_session->addName()));
    QVERIFY(show(m_session->save()));
    QVERIFY(show(m_session->backUp()));
    for (const QString &name : {u"war2.ini"_s, u"war2name.dat"_s, u"war2ini.clr"_s}) {
        struct stat st = {};
        QCOMPARE(::stat(QFile::encodeName(game(name)).constData(), &st), 0);
        QCOMPARE(st.st_uid, owner->uid);
        QCOMPARE(st.st_gid, owner->gid);
    }
    // The user's own copy adds the next name.
    QCOMPARE(runAsChild(
                 [&] {
                     SavedNames names;
                     return names.load(game(u"war2name.dat"_s)).ok() &&
                                    !names.add(game(u"war2name.dat"_s), "Mine", "Mine", 4).failure
                                ? 0
                                : 1;
                 },
                 owner),
             0);
    QCOMPARE(readAll(game(u"war2name.dat"_s)),
             SavedNames::makeRecord("Root", "Root", 4) + SavedNames::makeRecord("Mine", "Mine", 4));
    QCOMPARE(m_dialogs.shown().size(), 2); // Saved, Backed-Up
}

#endif

void TestSharedFolder::heldLockRefusesEveryCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("locked"); // the file whose lock another copy holds

    QTest::newRow("save") << u"save"_s << u"war2.ini"_s;
    QTest::newRow("back-up") << u"back-up"_s << u"war2ini.clr"_s;
    QTest::newRow("restore") << u"restore"_s << u"war2.ini"_s;
    QTest::newRow("add") << u"add"_s << u"war2name.dat"_s;
    QTest::newRow("remove") << u"remove"_s << u"war2name.dat"_s;
    QTest::newRow("clear all") << u"clear all"_s << u"war2name.dat"_s;
}

// Another copy is changing the file and does not finish: the command waits its two seconds, then
// says so with the stop icon and changes nothing.
void TestSharedFolder::heldLockRefusesEveryCommand()
{
    QFETCH(QString, command);
    QFETCH(QString, locked);
    writeGameFiles(game());
    start();
    const FileLock other(game(locked));
    QVERIFY(other.error().ok());
    const QMap<QString, QString> before = snapshotOf(base());
    QSignalSpy names(m_session.get(), &Session::savedNamesChanged);
    QSignalSpy current(m_session.get(), &Session::currentNameChanged);

    QElapsedTimer waited;
    waited.start();
    QVERIFY(show(run(command)));
    QVERIFY(waited.elapsed() >= FileLock::kWaitMs - 100);
    QVERIFY(waited.elapsed() < 2 * FileLock::kWaitMs);
    QCOMPARE(m_dialogs.shown().size(), 1);
    const ScriptedDialogs::Shown &box = m_dialogs.shown().first();
    QCOMPARE(box.icon, Dialogs::Icon::Stop);
    QVERIFY2(box.text.startsWith(u"Could not open "_s + locked +
                                 u": another program is changing it ("_s),
             qPrintable(box.text));
    QVERIFY2(box.text.contains(QDir::toNativeSeparators(game(locked))), qPrintable(box.text));
    QCOMPARE(snapshotOf(base()), before);
    QCOMPARE(names.count(), 0);
    QCOMPARE(current.count(), 0);
}

void TestSharedFolder::backUpOfNothingSaysWhy_data()
{
    QTest::addColumn<bool>("deleted"); // else emptied
    QTest::addColumn<QString>("text");
    QTest::newRow("war2.ini deleted") << true << u"There is no War2.ini to back up"_s;
    QTest::newRow("war2.ini emptied") << false << u"Your War2.ini is empty"_s;
}

// war2.ini deleted or emptied while the program runs: Back-Up says so and keeps the good backup,
// making no war2.ini.
void TestSharedFolder::backUpOfNothingSaysWhy()
{
    QFETCH(bool, deleted);
    QFETCH(QString, text);
    writeGameFiles(game());
    start();
    if (deleted)
        QVERIFY(QFile::remove(game(u"war2.ini"_s)));
    else
        QVERIFY(writeAll(game(u"war2.ini"_s), QByteArray()));
    QTRY_COMPARE(m_session->currentName(), QByteArray("Current "));
    const QMap<QString, QString> before = snapshotOf(base());

    QVERIFY(show(m_session->backUp()));
    QCOMPARE(m_dialogs.shown().size(), 1);
    const ScriptedDialogs::Shown &box = m_dialogs.shown().first();
    QVERIFY2(box.text.startsWith(text), qPrintable(box.text));
    QVERIFY2(box.text.contains(QDir::toNativeSeparators(game(u"war2.ini"_s))),
             qPrintable(box.text));
    QVERIFY2(box.text.endsWith(u"Your war2ini.clr has not been changed."_s), qPrintable(box.text));
    QCOMPARE(box.title, u"Back-Up"_s);
    QCOMPARE(box.icon, Dialogs::Icon::Stop);
    QCOMPARE(snapshotOf(base()), before);
    QCOMPARE(readAll(game(u"war2ini.clr"_s)), crlfLines(backupLines()));
}

// A Back-Up that never finished (or an earlier version's) left an empty backup: restoring it
// would put nothing over war2.ini and say it had been restored.
void TestSharedFolder::restoreOfAnEmptyBackupIsRefused()
{
    writeGameFiles(game());
    QVERIFY(writeAll(game(u"war2ini.clr"_s), QByteArray()));
    start();
    const QMap<QString, QString> before = snapshotOf(base());

    QVERIFY(show(m_session->restore()));
    QCOMPARE(m_dialogs.shown().size(), 1);
    const ScriptedDialogs::Shown &box = m_dialogs.shown().first();
    QCOMPARE(box.text, u"Your war2ini.clr is empty ("_s +
                           QDir::toNativeSeparators(game(u"war2ini.clr"_s)) +
                           u"), so there is nothing to restore. Your war2.ini has not been "
                           "changed."_s);
    QCOMPARE(box.title, u"Restore"_s);
    QCOMPARE(box.icon, Dialogs::Icon::Stop);
    QCOMPARE(snapshotOf(base()), before);
    QCOMPARE(m_session->currentName(), QByteArray("Current name=Old"));
}

void TestSharedFolder::inPlaceWriterNeverHasAFileTorn_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("back-up") << u"back-up"_s;
    QTest::newRow("save") << u"save"_s;
}

// Another program rewrites war2.ini in place over and over, as a player's clicks come: it empties
// the file, writes half of it, pauses, writes the rest, and after a while does it again. Every
// command either leaves whole files, or refuses with the stop icon and changes nothing; a file
// caught between its emptying and its first bytes is one being written, not an empty one.
void TestSharedFolder::inPlaceWriterNeverHasAFileTorn()
{
    QFETCH(QString, command);
    QVERIFY(writeAll(game(u"war2.ini"_s), writerVersion(0)));
    QVERIFY(writeAll(game(u"war2name.dat"_s), numberedRecords(1, 2)));
    QVERIFY(writeAll(game(u"war2ini.clr"_s), crlfLines(backupLines())));
    start();
    m_dialogs.clear();

    std::atomic<bool> stop = false;
    std::thread writer([&] {
        std::minstd_rand random(7);
        for (int n = 1; !stop; ++n) {
            const QByteArray bytes = writerVersion(n);
            const qsizetype half = bytes.size() / 2;
            QFile file(game(u"war2.ini"_s));
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return;
            // Each half handed to the system as it is written, not when the file is closed.
            file.write(bytes.left(half));
            file.flush();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            file.write(bytes.mid(half));
            file.close();
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 25));
        }
    });
    const auto joined = qScopeGuard([&] {
        stop = true;
        writer.join();
    });

    int done = 0;
    for (int click = 0; click < 12; ++click) {
        const QByteArray backupBefore = readAll(game(u"war2ini.clr"_s));
        m_dialogs.clear();
        QVERIFY(show(run(command)));
        QVERIFY(!m_dialogs.shown().isEmpty());
        const ScriptedDialogs::Shown &box = m_dialogs.shown().first();
        if (box.icon == Dialogs::Icon::Stop) {
            QVERIFY2(box.text.contains(u"another program kept changing it"_s),
                     qPrintable(box.text));
            QCOMPARE(readAll(game(u"war2ini.clr"_s)), backupBefore);
        } else if (command == u"back-up"_s) {
            ++done;
            QVERIFY2(isOneWriterVersion(linesIn(readAll(game(u"war2ini.clr"_s)))),
                     readAll(game(u"war2ini.clr"_s)).constData());
        } else {
            ++done;
            QList<QByteArray> written;
            for (int k = 1; k <= 35; ++k)
                written.append(m_session->lines().slot(k));
            QVERIFY2(isOneWriterVersion(written, "name=New"), written.join('\n').constData());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(click * 3 % 17));
    }
    qInfo("%d of 12 went through", done);
}

#ifdef Q_OS_UNIX

void TestSharedFolder::hardLinkedGameFileIsRefused_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("linked"); // the game file that is a second name of a private file

    QTest::newRow("back-up reading") << u"back-up"_s << u"war2.ini"_s;
    QTest::newRow("back-up") << u"back-up"_s << u"war2ini.clr"_s;
    QTest::newRow("restore reading") << u"restore"_s << u"war2ini.clr"_s;
    QTest::newRow("restore") << u"restore"_s << u"war2.ini"_s;
    QTest::newRow("save") << u"save"_s << u"war2.ini"_s;
    QTest::newRow("add") << u"add"_s << u"war2name.dat"_s;
}

// In a game folder others may write, war2.ini or the backup replaced by a hard link to a private
// file of the player's would have its bytes copied into a file the others can read. Refused with
// the stop icon, naming the link, and nothing anywhere changes.
void TestSharedFolder::hardLinkedGameFileIsRefused()
{
    QFETCH(QString, command);
    QFETCH(QString, linked);
    writeGameFiles(game());
    QVERIFY(QDir().mkpath(base(u"private"_s)));
    const QString secret = base(u"private/secret"_s);
    QVERIFY(writeAll(secret, "secret\r\n"));
    QCOMPARE(::chmod(QFile::encodeName(game()).constData(), 0777), 0);
    start();
    QVERIFY(QFile::remove(game(linked)));
    QCOMPARE(
        ::link(QFile::encodeName(secret).constData(), QFile::encodeName(game(linked)).constData()),
        0);
    const QMap<QString, QString> before = snapshotOf(base());
    m_dialogs.clear();

    QVERIFY(show(run(command)));
    QCOMPARE(m_dialogs.shown().size(), 1);
    const ScriptedDialogs::Shown &box = m_dialogs.shown().first();
    QCOMPARE(box.icon, Dialogs::Icon::Stop);
    QVERIFY2(box.text.contains(QDir::toNativeSeparators(game(linked)) + u" is a hard link"_s),
             qPrintable(box.text));
    QCOMPARE(snapshotOf(base()), before);
}

#endif

#ifdef Q_OS_LINUX

// A path file that is a link to a file the system makes up as it is read is no file a path can
// be kept in, and is not one another program keeps changing.
void TestSharedFolder::pathFileMadeUpAsItIsReadIsRefused()
{
    QVERIFY(QFile::link(u"/proc/self/environ"_s, base(u"config/war2path.dat"_s)));
    const Outcome outcome = m_session->readGameFolder();
    QVERIFY(outcome.hasFailure());
    QVERIFY(show(outcome));
    QCOMPARE(m_dialogs.shown().size(), 1);
    const ScriptedDialogs::Shown &box = m_dialogs.shown().first();
    QCOMPARE(box.icon, Dialogs::Icon::Stop);
    QVERIFY2(box.text.contains(QDir::toNativeSeparators(base(u"config/war2path.dat"_s)) +
                               u" is not a file Tinctor can keep a path in"_s),
             qPrintable(box.text));
}

#endif

void TestSharedFolder::everyCommandSweepsTheLeftoversOfAllThree_data()
{
    QTest::addColumn<QString>("command");
    for (const char *command :
         {"start-up", "save", "back-up", "restore", "add", "remove", "clear all"})
        QTest::newRow(command) << QString::fromLatin1(command);
}

// A copy killed in the middle of a write leaves its temporary file; the next command of any kind
// clears away those of all three game files, and nothing else.
void TestSharedFolder::everyCommandSweepsTheLeftoversOfAllThree()
{
    QFETCH(QString, command);
    writeGameFiles(game());
    // The last, the lock file of a missing file's, left by a copy killed while it made the file.
    const QStringList leftovers{u".war2.ini.tinctor-a1B2c3"_s, u".war2name.dat.tinctor-Z9y8X7"_s,
                                u".war2ini.clr.tinctor-Mm00Nn"_s, u".war2ini.clr.tinctor-lock"_s};
    const QStringList others{u".war2.ini.tinctor-a1B2c"_s, u".war2path.dat.tinctor-a1B2c3"_s,
                             u"war2.ini.tinctor-a1B2c3"_s};
    const auto plantLeftovers = [&] {
        for (const QString &name : leftovers + others)
            QVERIFY(writeAll(game(name), QByteArray(1000, 'x')));
    };
    if (command == u"start-up"_s)
        plantLeftovers();
    start();
    if (command != u"start-up"_s) {
        plantLeftovers();
        QVERIFY(show(run(command)));
    }
    for (const QString &name : leftovers)
        QVERIFY2(!QFileInfo::exists(game(name)), qPrintable(name));
    for (const QString &name : others)
        QVERIFY2(QFileInfo::exists(game(name)), qPrintable(name));
}

void TestSharedFolder::changeMadeButNotSyncedIsAWarning_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("notice"); // the command's own words before the warning, if any
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("after");

    QList<QByteArray> saved = gameIni();
    saved[21] = "name=New";
    QTest::newRow("save") << u"save"_s << kSavedStart << u"war2.ini"_s << crlfLines(saved);
    QTest::newRow("back-up") << u"back-up"_s << u"Your War2.ini has been Backed-Up"_s
                             << u"war2ini.clr"_s << crlfLines(gameIni());
    QTest::newRow("restore") << u"restore"_s << u"Your war2.ini has been Restored!"_s
                             << u"war2.ini"_s << crlfLines(backupLines());
    QTest::newRow("add") << u"add"_s << QString() << u"war2name.dat"_s
                         << numberedRecords(1, 2) + SavedNames::makeRecord("New", "New", 3);
    QTest::newRow("remove") << u"remove"_s << QString() << u"war2name.dat"_s
                            << numberedRecords(2, 2);
    QTest::newRow("clear all") << u"clear all"_s << QString() << u"war2name.dat"_s << QByteArray();
}

// The rename went through and only the sync of the folder failed: the change is made, so the
// command says it is done (an Add tried again would add the name twice), and warns.
void TestSharedFolder::changeMadeButNotSyncedIsAWarning()
{
    QFETCH(QString, command);
    QFETCH(QString, notice);
    QFETCH(QString, file);
    QFETCH(QByteArray, after);
#ifdef TINCTOR_UNSYNCEDFS
    const QString backing = base(u"backing"_s);
    QVERIFY(QDir().mkpath(backing));
    writeGameFiles(backing);
    UnsyncedMount fs;
    if (const QString why = fs.mount(backing, game()); !why.isEmpty())
        QSKIP(qPrintable(why));
    start();
    QVERIFY(m_dialogs.shown().isEmpty());

    const Outcome outcome = run(command);
    QVERIFY(!outcome.hasFailure());
    QVERIFY(show(outcome));
    QCOMPARE(readAll(game(file)), after);
    QCOMPARE(m_dialogs.shown().size(), notice.isEmpty() ? 1 : 2);
    if (!notice.isEmpty())
        QVERIFY(m_dialogs.shown().first().text.startsWith(notice));
    const ScriptedDialogs::Shown &warning = m_dialogs.shown().last();
    QCOMPARE(warning.icon, Dialogs::Icon::Warning);
    QVERIFY2(warning.text.startsWith(u"The change has been made, but the system could not "
                                     "confirm that it is safely on the disk: "_s +
                                     QString::fromLocal8Bit(std::strerror(EIO))),
             qPrintable(warning.text));
    QVERIFY2(warning.text.contains(QDir::toNativeSeparators(game())), qPrintable(warning.text));
    QCOMPARE(warning.title, QString());
#else
    QSKIP("built without the FUSE library");
#endif
}

void TestSharedFolder::newFileSyncedBeforeItsRename_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("file"); // the file it writes

    QTest::newRow("save") << u"save"_s << u"war2.ini"_s;
    QTest::newRow("back-up") << u"back-up"_s << u"war2ini.clr"_s;
    QTest::newRow("restore") << u"restore"_s << u"war2.ini"_s;
    QTest::newRow("add") << u"add"_s << u"war2name.dat"_s;
    QTest::newRow("remove") << u"remove"_s << u"war2name.dat"_s;
    QTest::newRow("clear all") << u"clear all"_s << u"war2name.dat"_s;
}

// The rename is the change: were the new file's bytes not on the disk before it, a crash of the
// system right after could leave the file empty or half written. The file system the command
// works on writes down the calls it gets.
void TestSharedFolder::newFileSyncedBeforeItsRename()
{
    QFETCH(QString, command);
    QFETCH(QString, file);
#ifdef TINCTOR_UNSYNCEDFS
    const QString backing = base(u"backing"_s);
    QVERIFY(QDir().mkpath(backing));
    writeGameFiles(backing);
    const QString log = base(u"calls.log"_s);
    UnsyncedMount fs;
    if (const QString why = fs.mount(backing, game(), log); !why.isEmpty())
        QSKIP(qPrintable(why));
    start();
    // The file system appends: what comes from here on is the command's.
    QVERIFY(writeAll(log, QByteArray()));

    QVERIFY(!run(command).hasFailure());
    const QList<QByteArray> calls = readAll(log).split('\n');
    const QByteArray renamed = " /" + file.toLatin1();
    const QByteArray temporary = "/." + file.toLatin1() + ".tinctor-";
    int renames = 0;
    for (qsizetype i = 0; i < calls.size(); ++i) {
        const QList<QByteArray> call = calls.at(i).split(' ');
        if (call.size() != 3 || call.at(0) != "rename" || !call.at(1).startsWith(temporary) ||
            !calls.at(i).endsWith(renamed))
            continue;
        ++renames;
        // Since its last write, and before the rename.
        bool synced = false;
        for (qsizetype j = i - 1; j >= 0 && !synced; --j) {
            if (calls.at(j) == "write " + call.at(1))
                break;
            synced = calls.at(j) == "fsync " + call.at(1);
        }
        QVERIFY2(synced, calls.join('\n').constData());
    }
    QVERIFY2(renames == 1, calls.join('\n').constData());
#else
    QSKIP("built without the FUSE library");
#endif
}

// The first Back-Up, on a disk that syncs slowly, is killed while it waits for its new file to
// reach the disk: there is no backup, not an empty one, and once the program starts again
// nothing it left is there either; Restore says there is no backup.
void TestSharedFolder::backUpKilledOnASlowDiskLeavesNoBackup()
{
#ifdef TINCTOR_UNSYNCEDFS
    const QString backing = base(u"backing"_s);
    QVERIFY(QDir().mkpath(backing));
    QVERIFY(writeAll(backing + u"/war2.ini"_s, crlfLines(gameIni())));
    const QString log = base(u"calls.log"_s);
    UnsyncedMount fs;
    if (const QString why = fs.mount(backing, game(), log, 1500); !why.isEmpty())
        QSKIP(qPrintable(why));
    start();
    const QMap<QString, QString> before = snapshotOf(backing);

    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(m_session->backUp().hasFailure() ? 1 : 0);
    QVERIFY(child > 0);
    QElapsedTimer waited;
    waited.start();
    while (!readAll(log).contains("fsync /.war2ini.clr.tinctor-") && waited.elapsed() < 10000)
        QTest::qWait(5);
    ::kill(child, SIGKILL);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    QVERIFY(!QFileInfo::exists(game(u"war2ini.clr"_s)));

    m_session = std::make_unique<Session>(PathFile(base(u"config/war2path.dat"_s)));
    start();
    QCOMPARE(snapshotOf(backing), before);
    QVERIFY(show(m_session->restore()));
    QCOMPARE(m_dialogs.shown().size(), 1);
    QCOMPARE(m_dialogs.shown().first().icon, Dialogs::Icon::Stop);
    QCOMPARE(snapshotOf(backing), before);
#else
    QSKIP("built without the FUSE library");
#endif
}

// The program knows what it wrote: its own writes cost no reread, whichever file. Each command's
// changes are let reach the watcher before the next command, which would otherwise read the file
// again and so hide a write whose stamp was not kept.
void TestSharedFolder::ownWritesAreNotReadBack()
{
    writeGameFiles(game());
    start();
    QSignalSpy reread(m_session.get(), &Session::gameFileReread);
    const auto settle = [&](const char *command) {
        QTest::qWait(3 * Session::kRereadDelayMs);
        if (reread.count() != 0)
            qWarning("read back after %s", command);
        return reread.count() == 0;
    };
    QVERIFY(show(m_session->setName({"New", "New", 3})));
    QVERIFY(show(m_session->save()));
    QVERIFY(settle("Save"));
    QVERIFY(show(m_session->addName()));
    QVERIFY(settle("Add"));
    QVERIFY(show(m_session->removeName(0)));
    QVERIFY(settle("Remove"));
    QVERIFY(show(m_session->backUp()));
    QVERIFY(settle("Back-Up"));
    QVERIFY(show(m_session->restore()));
    QVERIFY(settle("Restore"));
    QVERIFY(show(m_session->clearAllNames()));
    QVERIFY(settle("Clear All"));
    // The watch is still there: another program's change is seen.
    QVERIFY(writeAll(game(u"war2name.dat"_s), numberedRecords(5, 5)));
    QTRY_COMPARE(reread.count(), 1);
    QCOMPARE(QDir::fromNativeSeparators(reread.first().first().toString()),
             game(u"war2name.dat"_s));
    QCOMPARE(m_session->savedNames().listed(), numberedRecords(5, 5));
}

void TestSharedFolder::rereadIsNotReadAgain_data()
{
    QTest::addColumn<QString>("file");    // the one another program changes
    QTest::addColumn<QString>("command"); // then the program's own, on the other file
    QTest::newRow("war2name.dat, then Save") << u"war2name.dat"_s << u"save"_s;
    QTest::newRow("war2.ini, then Add") << u"war2.ini"_s << u"add"_s;
}

// What a reread took in is the file as the program knows it: the watcher's next look, made for
// the program's own write of the other file, reads neither file again.
void TestSharedFolder::rereadIsNotReadAgain()
{
    QFETCH(QString, file);
    QFETCH(QString, command);
    writeGameFiles(game());
    start();
    QSignalSpy reread(m_session.get(), &Session::gameFileReread);
    QList<QByteArray> ini = gameIni();
    ini[21] = "name=Other";
    QVERIFY(writeAll(game(file), file == u"war2.ini"_s ? crlfLines(ini) : numberedRecords(3, 4)));
    QTRY_COMPARE(reread.count(), 1);
    QTest::qWait(2 * Session::kRereadDelayMs);
    QCOMPARE(reread.count(), 1);

    QVERIFY(show(m_session->setName({"New", "New", 3})));
    QVERIFY(show(command == u"save"_s ? m_session->save() : m_session->addName()));
    QTest::qWait(3 * Session::kRereadDelayMs);
    QCOMPARE(reread.count(), 1);
}

void TestSharedFolder::othersChangesAreReadOnceEach_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("war2name.dat") << u"war2name.dat"_s;
    QTest::newRow("war2.ini") << u"war2.ini"_s;
}

// Another program rewrites a file over and over: what it wrote meanwhile is read in one go, of
// that file only.
void TestSharedFolder::othersChangesAreReadOnceEach()
{
    QFETCH(QString, file);
    writeGameFiles(game());
    start();
    QSignalSpy reread(m_session.get(), &Session::gameFileReread);
    QSignalSpy names(m_session.get(), &Session::savedNamesChanged);
    QSignalSpy current(m_session.get(), &Session::currentNameChanged);
    QByteArray last;
    for (int i = 1; i <= 50; ++i) {
        QList<QByteArray> ini = gameIni();
        ini[21] = "name=Other" + QByteArray::number(i);
        last = file == u"war2.ini"_s ? crlfLines(ini) : numberedRecords(i, i + 2);
        QVERIFY(writeAll(game(file), last));
    }
    QTRY_COMPARE(reread.count(), 1);
    QTest::qWait(2 * Session::kRereadDelayMs);
    QCOMPARE(reread.count(), 1);
    QCOMPARE(QDir::fromNativeSeparators(reread.first().first().toString()), game(file));
    if (file == u"war2.ini"_s) {
        QCOMPARE(m_session->currentName(), QByteArray("Current name=Other50"));
        QCOMPARE(current.count(), 1);
        QCOMPARE(names.count(), 0);
    } else {
        QCOMPARE(m_session->savedNames().listed(), last);
        QCOMPARE(names.count(), 1);
        QCOMPARE(current.count(), 0);
    }
}

// A file replaced by a rename (as this program and most editors save) is a new file: the watch
// goes with the name, so a change of the new file is seen too.
void TestSharedFolder::watchedAgainAfterARename()
{
    writeGameFiles(game());
    start();
    QSignalSpy reread(m_session.get(), &Session::gameFileReread);
    for (int round = 1; round <= 3; ++round) {
        QSaveFile replaced(game(u"war2name.dat"_s));
        QVERIFY(replaced.open(QIODevice::WriteOnly));
        replaced.write(numberedRecords(round, round));
        QVERIFY(replaced.commit());
        QTRY_COMPARE(m_session->savedNames().listed(), numberedRecords(round, round));
        // In place, the way only a watch on the new file sees.
        QTest::qWait(Session::kRereadDelayMs);
        QVERIFY(writeAll(game(u"war2name.dat"_s), numberedRecords(round + 10, round + 11)));
        QTRY_COMPARE(m_session->savedNames().listed(), numberedRecords(round + 10, round + 11));
    }
    QCOMPARE(reread.count(), 6);
    QVERIFY(m_dialogs.shown().isEmpty());
}

QTEST_GUILESS_MAIN(TestSharedFolder)
#include "tst_sharedfolder.moc"
