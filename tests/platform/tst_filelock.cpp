#include "platform/filelock.h"
#include "platform/lockedrewrite.h"
#include "tests/support/filekinds.h"
#include "tests/support/otheruser.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A folder listing (filekinds.h) of one plain file.
QString plainFileListing(const QString &name, qsizetype size)
{
#ifdef Q_OS_UNIX
    return QStringLiteral("%1: plain file of %2 bytes").arg(name).arg(size);
#else
    Q_UNUSED(size);
    return name;
#endif
}

bool writeInPlace(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool replaceByRename(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

// Another copy of the program, in a process of its own, that takes the lock and holds it until
// its input is closed.
bool startHolder(QProcess &holder, const QString &path)
{
    holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-lock"), path});
    return holder.waitForStarted() && holder.waitForReadyRead(30000) &&
           holder.readLine().trimmed() == "held";
}

FileChange appending(const QByteArray &tail, int *calls)
{
    return [=](const FileNow &now) {
        ++*calls;
        return std::optional<QByteArray>(now.bytes + tail);
    };
}

} // namespace

// The lock each read-change-write takes, and the read-change-write itself, on real files, with
// other processes and another user of the machine in the way.
class TestFileLock : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lockLeavesNothingBehind_data();
    void lockLeavesNothingBehind();
    void everySpellingSharesTheLock_data();
    void everySpellingSharesTheLock();
    void heldLockRefusesThenFrees();
    void brieflyHeldLockIsWaitedFor();
    void twoCopiesTakeTurns();
    void copyKilledWhileMakingAFileLeavesNoneBehind();
#ifdef Q_OS_UNIX
    void anotherUsersLockFileStopsNoOneOnceLetGo();
    void anotherUserCannotHoldTheLock_data();
    void anotherUserCannotHoldTheLock();
    void whatStandsAtTheOldLockNamesChangesNothing_data();
    void whatStandsAtTheOldLockNamesChangesNothing();
    void madeFileTakesItsFoldersOwner_data();
    void madeFileTakesItsFoldersOwner();
#endif

    void rewriteReadsTheFileAsItIsNow_data();
    void rewriteReadsTheFileAsItIsNow();
    void rewriteLeavesAnUnreadableFileAlone();
    void rewriteStartsAgainWhenAnotherProgramWrites_data();
    void rewriteStartsAgainWhenAnotherProgramWrites();
    void fileThatKeepsChangingIsRefused();
    void leftoversGoOnlyUnderTheirLock();

private:
    QString file(const QString &name) const
    {
        return m_dir->filePath(name);
    }
    QString listing() const
    {
        return folderListing(m_dir->path());
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_runtime;
    std::unique_ptr<QTemporaryDir> m_temporary;
    QByteArray m_oldRuntime;
    QByteArray m_oldTemporary;
    QByteArray m_oldWindowsTemporary;
};

void TestFileLock::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_runtime = std::make_unique<QTemporaryDir>();
    m_temporary = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid() && m_runtime->isValid() && m_temporary->isValid());
    m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    m_oldTemporary = qgetenv("TMPDIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
    qputenv("TMPDIR", QFile::encodeName(m_temporary->path()));
#ifdef Q_OS_WIN
    m_oldWindowsTemporary = qgetenv("TMP");
    qputenv("TMP", QFile::encodeName(QDir::toNativeSeparators(m_temporary->path())));
#endif
}

void TestFileLock::cleanup()
{
#ifdef Q_OS_WIN
    qputenv("TMP", m_oldWindowsTemporary);
#endif
    for (const auto &[name, old] :
         {std::pair{"XDG_RUNTIME_DIR", m_oldRuntime}, std::pair{"TMPDIR", m_oldTemporary}}) {
        if (old.isNull())
            qunsetenv(name);
        else
            qputenv(name, old);
    }
}

void TestFileLock::lockLeavesNothingBehind_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("write");

    QTest::newRow("file there") << true << false;
    QTest::newRow("file there, written") << true << true;
    QTest::newRow("no file, none written") << false << false;
    QTest::newRow("no file, written") << false << true;
}

// The lock is the file's own: nothing is made for it anywhere, and a file made only to be locked
// goes again.
void TestFileLock::lockLeavesNothingBehind()
{
    QFETCH(bool, exists);
    QFETCH(bool, write);
    const QString path = file(QStringLiteral("war2name.dat"));
    if (exists)
        QVERIFY(writeInPlace(path, "old"));
    const QString before = listing();
    {
        FileLock lock(path);
        QVERIFY2(lock.error().ok(), qPrintable(describe(lock.error())));
        QCOMPARE(lock.existed(), exists);
        QByteArray bytes = "stale";
        QVERIFY(lock.read(&bytes).ok());
        QCOMPARE(bytes, exists ? QByteArray("old") : QByteArray());
        if (write)
            QCOMPARE(int(lock.replace("new", true).result), int(FileWritten::Result::Done));
    }
    if (write)
        QCOMPARE(listing(), plainFileListing(QStringLiteral("war2name.dat"), 3));
    else
        QCOMPARE(listing(), before);
    QCOMPARE(contents(path), write    ? QByteArray("new")
                             : exists ? QByteArray("old")
                                      : "<unreadable>");
    QCOMPARE(folderListing(m_runtime->path()), QString());
    QCOMPARE(folderListing(m_temporary->path()), QString());
}

void TestFileLock::everySpellingSharesTheLock_data()
{
    QTest::addColumn<QString>("holder"); // the way to the file the lock is taken by
    QTest::addColumn<QString>("other");  // another way to the same file
    QTest::addColumn<bool>("exists");

    QTest::newRow("through ..") << "game/war2.ini"
                                << "game/../game/war2.ini" << true;
    QTest::newRow("a file not made yet") << "game/./war2.ini"
                                         << "game/war2.ini" << false;
#ifdef Q_OS_UNIX
    QTest::newRow("a link to the file") << "game/war2.ini"
                                        << "war2.link" << true;
    QTest::newRow("the file, held through a link") << "war2.link"
                                                   << "game/war2.ini" << true;
    QTest::newRow("through a linked folder") << "game/war2.ini"
                                             << "linked/war2.ini" << true;
    QTest::newRow("a file not made yet, through a link") << "linked/./war2.ini"
                                                         << "game/war2.ini" << false;
#endif
}

void TestFileLock::everySpellingSharesTheLock()
{
    QFETCH(QString, holder);
    QFETCH(QString, other);
    QFETCH(bool, exists);
    QVERIFY(QDir().mkpath(file(QStringLiteral("game"))));
#ifdef Q_OS_UNIX
    QVERIFY(QFile::link(file(QStringLiteral("game")), file(QStringLiteral("linked"))));
    QVERIFY(QFile::link(file(QStringLiteral("game/war2.ini")), file(QStringLiteral("war2.link"))));
#endif
    if (exists)
        QVERIFY(writeInPlace(file(QStringLiteral("game/war2.ini")), "x"));

    const FileLock held(file(holder));
    QVERIFY2(held.error().ok(), qPrintable(describe(held.error())));
    const FileLock refused(file(other), 0);
    QCOMPARE(refused.error().refusal, FileError::Refusal::Locked);
}

void TestFileLock::heldLockRefusesThenFrees()
{
    const QString path = file(QStringLiteral("war2name.dat"));
    QVERIFY(writeInPlace(path, "old"));
    auto holder = std::make_unique<FileLock>(path);
    QVERIFY(holder->error().ok());

    QElapsedTimer waited;
    waited.start();
    const FileLock refused(path, 100);
    QVERIFY(waited.elapsed() >= 90);
    QCOMPARE(refused.error().number, FileError::PermissionDenied);
    QCOMPARE(refused.error().refusal, FileError::Refusal::Locked);
    QCOMPARE(refused.error().path, path);

    int calls = 0;
    const FileResult failure =
        rewriteLocked(path, QStringLiteral("war2name.dat"), appending("new", &calls));
    QVERIFY(failure);
    QCOMPARE(int(failure->action), int(FileFailure::Action::Open));
    QCOMPARE(failure->error.refusal, FileError::Refusal::Locked);
    QCOMPARE(calls, 0);
    QCOMPARE(contents(path), QByteArray("old"));

    holder.reset();
    const FileLock free(path, 0);
    QVERIFY(free.error().ok());
}

// Another copy is in the middle of a command: the next one waits for it, and does not start over.
void TestFileLock::brieflyHeldLockIsWaitedFor()
{
    const QString path = file(QStringLiteral("war2.ini"));
    QVERIFY(writeInPlace(path, "old"));
    auto holder = std::make_unique<FileLock>(path);
    QVERIFY(holder->error().ok());
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        holder.reset();
    });
    QElapsedTimer waited;
    waited.start();
    int calls = 0;
    const FileResult failure =
        rewriteLocked(path, QStringLiteral("war2.ini"), appending("+new", &calls));
    const qint64 elapsed = waited.elapsed();
    release.join();
    QVERIFY2(!failure, qPrintable(failure ? describe(failure->error) : QString()));
    QVERIFY2(elapsed >= 250 && elapsed < FileLock::kWaitMs, qPrintable(QString::number(elapsed)));
    QCOMPARE(calls, 1);
    QCOMPARE(contents(path), QByteArray("old+new"));
}

// Another process of the program's holds the lock, then lets it go; one killed while it holds it
// loses it with its life.
void TestFileLock::twoCopiesTakeTurns()
{
    const QString path = file(QStringLiteral("war2.ini"));
    QVERIFY(writeInPlace(path, "old"));
    {
        QProcess holder;
        QVERIFY(startHolder(holder, path));
        const FileLock refused(path, 50);
        QCOMPARE(refused.error().refusal, FileError::Refusal::Locked);
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(30000));
        QCOMPARE(holder.exitCode(), 0);
        const FileLock free(path, 0);
        QVERIFY2(free.error().ok(), qPrintable(describe(free.error())));
    }
    QProcess killed;
    QVERIFY(startHolder(killed, path));
    killed.kill();
    QVERIFY(killed.waitForFinished(30000));
    {
        const FileLock taken(path, 0);
        QVERIFY2(taken.error().ok(), qPrintable(describe(taken.error())));
    }
    QCOMPARE(listing(), plainFileListing(QStringLiteral("war2.ini"), 3));
}

// A copy holds the lock of a file that is not there yet, as a Back-Up does on the way to making the
// first backup, and is killed before it writes it (on a disk that syncs slowly): no file, empty or
// not, stands at its name, and once the next copy has cleared away what the killed one left,
// nothing does. While the copy lives, clearing away takes nothing from under it.
void TestFileLock::copyKilledWhileMakingAFileLeavesNoneBehind()
{
    const QString path = file(QStringLiteral("war2ini.clr"));
    QProcess holder;
    QVERIFY(startHolder(holder, path));
    QVERIFY(!QFileInfo::exists(path));
    sweepLeftovers({path});
    const FileLock refused(path, 0);
    QCOMPARE(refused.error().refusal, FileError::Refusal::Locked);
    QVERIFY(!QFileInfo::exists(path));

    holder.kill();
    QVERIFY(holder.waitForFinished(30000));
    QVERIFY(!QFileInfo::exists(path));
    sweepLeftovers({path});
    QCOMPARE(listing(), QString());
    {
        const FileLock taken(path, 0);
        QVERIFY2(taken.error().ok(), qPrintable(describe(taken.error())));
        QVERIFY(!taken.existed());
    }
    QCOMPARE(listing(), QString());
}

#ifdef Q_OS_UNIX

// In a folder everyone may write, another user's copy makes the first backup: the player's copy
// waits for it and says the file is busy; and the lock file that copy leaves when it ends without
// letting it go (killed) stops no one after.
void TestFileLock::anotherUsersLockFileStopsNoOneOnceLetGo()
{
    const std::optional<OtherUser> player = OtherUser::nobody();
    if (!player)
        QSKIP("needs root and the user nobody");
    QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::Permissions(0x7755)));
    const QString folder = file(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
    const QString path = folder + QStringLiteral("/war2ini.clr");
    {
        // Ended by _exit, so the lock file stays as a killed copy leaves it.
        const HeldByChild other([&] { return (new FileLock(path))->error().ok(); });
        QVERIFY(other.ready());
        QCOMPARE(runAsChild(
                     [&] {
                         const FileLock refused(path, 100);
                         return refused.error().refusal == FileError::Refusal::Locked ? 0 : 1;
                     },
                     player),
                 0);
    }
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(runAsChild(
                 [&] { return replaceLocked(path, QStringLiteral("war2ini.clr"), "new") ? 1 : 0; },
                 player),
             0);
    QCOMPARE(contents(path), QByteArray("new"));
}

void TestFileLock::anotherUserCannotHoldTheLock_data()
{
    QTest::addColumn<QString>("attempt");
    QTest::addColumn<bool>("possible"); // the other user gets as far as holding it

    // A reader may lock what it reads; no copy of the program takes such a lock, so it stops none.
    QTest::newRow("a read lock over the whole file") << "read lock" << true;
    QTest::newRow("flock on the file") << "flock file" << true;
    QTest::newRow("flock on the game folder") << "flock folder" << true;
    // Only whoever may write the file can take the lock the program takes.
    QTest::newRow("a write lock") << "write lock" << false;
}

// The game folder and war2.ini are the player's; the other user may read both.
void TestFileLock::anotherUserCannotHoldTheLock()
{
    QFETCH(QString, attempt);
    QFETCH(bool, possible);
    const std::optional<OtherUser> other = OtherUser::nobody();
    if (!other)
        QSKIP("needs root and the user nobody");
    QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::Permissions(0x7755)));
    const QString path = file(QStringLiteral("war2.ini"));
    QVERIFY(writeInPlace(path, "old"));
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions(0x6644)));

    const QByteArray encoded =
        QFile::encodeName(attempt == QLatin1String("flock folder") ? m_dir->path() : path);
    HeldByChild held(
        [&] {
            const int fd = ::open(encoded.constData(),
                                  attempt == QLatin1String("write lock") ? O_RDWR : O_RDONLY);
            if (fd < 0)
                return false;
            if (attempt.startsWith(QLatin1String("flock")))
                return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            struct flock lock = {};
            lock.l_type = attempt == QLatin1String("write lock") ? F_WRLCK : F_RDLCK;
            lock.l_whence = SEEK_SET;
            return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
        },
        other);
    QCOMPARE(held.ready(), possible);

    QElapsedTimer took;
    took.start();
    int calls = 0;
    const FileResult failure =
        rewriteLocked(path, QStringLiteral("war2.ini"), appending("+new", &calls));
    QVERIFY2(!failure, qPrintable(failure ? describe(failure->error) : QString()));
    QVERIFY2(took.elapsed() < FileLock::kWaitMs / 2, qPrintable(QString::number(took.elapsed())));
    QCOMPARE(contents(path), QByteArray("old+new"));
}

// The names an earlier lock file of the program's took: the session's runtime folder, or without
// one the shared temporary folder, and a hash of the file's full path.
QString oldLockPath(const QString &path, bool runtime)
{
    const QByteArray digest = QCryptographicHash::hash(
        QFile::encodeName(QFileInfo(path).canonicalFilePath()), QCryptographicHash::Sha256);
    const QString prefix =
        runtime ? QStringLiteral("tinctor-") : QStringLiteral("tinctor-%1-").arg(::geteuid());
    return (runtime ? qEnvironmentVariable("XDG_RUNTIME_DIR") : QDir::tempPath()) +
           QLatin1Char('/') + prefix + QString::fromLatin1(digest.toHex().left(32)) +
           QStringLiteral(".lock");
}

void TestFileLock::whatStandsAtTheOldLockNamesChangesNothing_data()
{
    QTest::addColumn<bool>("runtime");
    QTest::addColumn<QString>("kind");

    for (const bool runtime : {true, false}) {
        for (const char *kind : {"named pipe", "plain file"})
            QTest::addRow("%s in the %s folder", kind, runtime ? "runtime" : "temporary")
                << runtime << QString::fromLatin1(kind);
    }
}

// Another user's pipe there froze the program for good, a plain file refused every command.
void TestFileLock::whatStandsAtTheOldLockNamesChangesNothing()
{
    QFETCH(bool, runtime);
    QFETCH(QString, kind);
    if (!runtime)
        qunsetenv("XDG_RUNTIME_DIR");
    const QString path = file(QStringLiteral("war2name.dat"));
    QVERIFY(writeInPlace(path, "old"));
    const QString planted = oldLockPath(path, runtime);
    QVERIFY(
        QFile::setPermissions(QFileInfo(planted).absolutePath(), QFileDevice::Permissions(0x7777)));
    const auto plant = [&] {
        if (kind == QLatin1String("named pipe"))
            return makeFileOfKind(kind, planted) ? 0 : 1;
        QFile lock(planted);
        return lock.open(QIODevice::WriteOnly) && lock.write("0\n") == 2 ? 0 : 1;
    };
    QCOMPARE(runAsChild(plant, OtherUser::nobody()), 0);
    const QString before = kindAt(planted);

    QElapsedTimer took;
    took.start();
    int calls = 0;
    const FileResult failure =
        rewriteLocked(path, QStringLiteral("war2name.dat"), appending("+new", &calls));
    QVERIFY2(!failure, qPrintable(failure ? describe(failure->error) : QString()));
    QVERIFY(took.elapsed() < FileLock::kWaitMs / 2);
    QCOMPARE(contents(path), QByteArray("old+new"));
    QCOMPARE(kindAt(planted), before);
}

void TestFileLock::madeFileTakesItsFoldersOwner_data()
{
    QTest::addColumn<QString>("maker");
    QTest::newRow("ensureFile") << "ensureFile";
    QTest::newRow("rewriteLocked") << "rewriteLocked";
    QTest::newRow("replaceLocked") << "replaceLocked";
}

// The administrator working in a user's game folder (sudo) leaves the user's files behind: the
// user's next command must be able to rewrite them.
void TestFileLock::madeFileTakesItsFoldersOwner()
{
    QFETCH(QString, maker);
    const std::optional<OtherUser> user = OtherUser::nobody();
    if (!user)
        QSKIP("needs root and the user nobody");
    const QString folder = file(QStringLiteral("game"));
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(::chown(QFile::encodeName(folder).constData(), user->uid, user->gid), 0);
    QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::Permissions(0x7755)));
    const QString path = folder + QStringLiteral("/war2ini.clr");

    bool made = false;
    if (maker == QLatin1String("ensureFile"))
        made = ensureFile(path).ok();
    else if (maker == QLatin1String("rewriteLocked"))
        made = !rewriteLocked(path, QStringLiteral("war2ini.clr"),
                              [](const FileNow &) { return std::optional<QByteArray>("new"); });
    else
        made = !replaceLocked(path, QStringLiteral("war2ini.clr"), "new");
    QVERIFY(made);
    struct stat st = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_uid, user->uid);
    QCOMPARE(st.st_gid, user->gid);
    // And the user can indeed change it.
    QCOMPARE(runAsChild(
                 [&] {
                     return rewriteLocked(path, QStringLiteral("war2ini.clr"),
                                          [](const FileNow &now) {
                                              return std::optional<QByteArray>(now.bytes + "!");
                                          })
                                ? 1
                                : 0;
                 },
                 user),
             0);
    QVERIFY(contents(path).endsWith('!'));
}

#endif

void TestFileLock::rewriteReadsTheFileAsItIsNow_data()
{
    QTest::addColumn<QByteArray>("before"); // null: no file
    QTest::addColumn<bool>("write");

    QTest::newRow("file there, changed") << QByteArray("old") << true;
    QTest::newRow("file there, left") << QByteArray("old") << false;
    QTest::newRow("no file, made") << QByteArray() << true;
    QTest::newRow("no file, none made") << QByteArray() << false;
}

void TestFileLock::rewriteReadsTheFileAsItIsNow()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, write);
    const QString path = file(QStringLiteral("war2name.dat"));
    if (!before.isNull())
        QVERIFY(writeInPlace(path, before));
    FileNow seen;
    bool lockedMeanwhile = false;
    FileWritten written;
    const FileResult failure = rewriteLocked(
        path, QStringLiteral("war2name.dat"),
        [&](const FileNow &now) {
            seen = now;
            lockedMeanwhile = FileLock(path, 0).error().refusal == FileError::Refusal::Locked;
            return write ? std::optional<QByteArray>(now.bytes + "new") : std::nullopt;
        },
        &written);
    QVERIFY2(!failure, qPrintable(failure ? describe(failure->error) : QString()));
    QCOMPARE(seen.exists, !before.isNull());
    QCOMPARE(seen.bytes, before.isNull() ? QByteArray() : before);
    QVERIFY(lockedMeanwhile);
    QCOMPARE(written.wrote(), write);
    QVERIFY(written.unsynced.ok());
    // What the command left is what the file is now, to the inode.
    QCOMPARE(written.stamp, stampOf(path));
    QFile after(path);
    QCOMPARE(after.exists(), write || !before.isNull());
    if (after.open(QIODevice::ReadOnly))
        QCOMPARE(after.readAll(), write ? before + "new" : before);
    QCOMPARE(folderListing(m_dir->path()).count(QStringLiteral("tinctor")), 0);
}

void TestFileLock::rewriteLeavesAnUnreadableFileAlone()
{
    // A folder where the file should be cannot be read as one.
    const QString path = file(QStringLiteral("war2.ini"));
    QVERIFY(QDir().mkpath(path));
    bool changed = false;
    const auto change = [&](const FileNow &) {
        changed = true;
        return std::optional<QByteArray>("new");
    };
    const FileResult failure = rewriteLocked(path, QStringLiteral("war2.ini"), change);
    QVERIFY(failure);
    QCOMPARE(failure->fileName, QStringLiteral("war2.ini"));
    QCOMPARE(failure->error.path, path);
    QVERIFY(!changed);
    QVERIFY(QFileInfo(path).isDir());

    const FileResult missingFolder =
        rewriteLocked(file(QStringLiteral("gone/war2.ini")), QStringLiteral("war2.ini"), change);
    QVERIFY(missingFolder);
    QCOMPARE(missingFolder->error.number, FileError::PathNotFound);
    QVERIFY(!changed);
    QVERIFY(!QFileInfo::exists(file(QStringLiteral("gone"))));
}

void TestFileLock::rewriteStartsAgainWhenAnotherProgramWrites_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArray>("after");

    // Of the same size and within one tick of the clock: only the system's notice tells.
    QTest::newRow("rewritten in place") << "in place" << QByteArray("his+me");
    QTest::newRow("replaced by a rename") << "rename" << QByteArray("his+me");
    QTest::newRow("removed") << "remove" << QByteArray("+me");
}

// The game and editors write the file without a lock: what they wrote while a command worked on
// the file is read and changed in its turn, never written over.
void TestFileLock::rewriteStartsAgainWhenAnotherProgramWrites()
{
    QFETCH(QString, how);
    QFETCH(QByteArray, after);
    const QString path = file(QStringLiteral("war2.ini"));
    QVERIFY(writeInPlace(path, "old"));
    QList<QByteArray> seen;
    const FileResult failure =
        rewriteLocked(path, QStringLiteral("war2.ini"), [&](const FileNow &now) {
            seen.append(now.bytes);
            if (seen.size() == 1) {
                if (how == QLatin1String("in place"))
                    writeInPlace(path, "his");
                else if (how == QLatin1String("rename"))
                    replaceByRename(path, "his");
                else
                    QFile::remove(path);
            }
            return std::optional<QByteArray>(now.bytes + "+me");
        });
    QVERIFY2(!failure, qPrintable(failure ? describe(failure->error) : QString()));
    QCOMPARE(seen, (QList<QByteArray>{"old", after.chopped(3)}));
    QCOMPARE(contents(path), after);
    QCOMPARE(listing(), plainFileListing(QStringLiteral("war2.ini"), after.size()));
}

void TestFileLock::fileThatKeepsChangingIsRefused()
{
    const QString path = file(QStringLiteral("war2.ini"));
    QVERIFY(writeInPlace(path, "0"));
    int calls = 0;
    const FileResult failure =
        rewriteLocked(path, QStringLiteral("war2.ini"), [&](const FileNow &now) {
            ++calls;
            writeInPlace(path, QByteArray::number(calls));
            return std::optional<QByteArray>(now.bytes + "+me");
        });
    QVERIFY(failure);
    QCOMPARE(failure->error.refusal, FileError::Refusal::KeepsChanging);
    QCOMPARE(failure->fileName, QStringLiteral("war2.ini"));
    QVERIFY(calls > 1);
    // What the other program wrote last, and nothing of the command's.
    QCOMPARE(contents(path), QByteArray::number(calls));
    QCOMPARE(listing(), plainFileListing(QStringLiteral("war2.ini"), 1));
}

// A killed write leaves its temporary file; it goes while its file's lock is held, and only then:
// a copy that holds the lock may be writing it.
void TestFileLock::leftoversGoOnlyUnderTheirLock()
{
    const QString ini = file(QStringLiteral("war2.ini"));
    const QString names = file(QStringLiteral("war2name.dat"));
    const QString backup = file(QStringLiteral("war2ini.clr")); // not there: no one writes it
    QVERIFY(writeInPlace(ini, "ini"));
    QVERIFY(writeInPlace(names, "names"));
    for (const char *leftover : {".war2.ini.tinctor-Ab12Cd", ".war2name.dat.tinctor-Xy34Zw",
                                 ".war2ini.clr.tinctor-Qq11Rr"})
        QVERIFY(writeInPlace(file(QString::fromLatin1(leftover)), "killed write"));
    QVERIFY(writeInPlace(file(QStringLiteral(".war2.ini.tinctor-Ab12Cd7")), "not ours"));

    auto holder = std::make_unique<FileLock>(names);
    QVERIFY(holder->error().ok());
    sweepLeftovers({ini, names, backup});
    QStringList left{QStringLiteral(".war2.ini.tinctor-Ab12Cd7"),
                     QStringLiteral(".war2name.dat.tinctor-Xy34Zw"), QStringLiteral("war2.ini"),
                     QStringLiteral("war2name.dat")};
#ifdef Q_OS_WIN
    left.insert(2, QStringLiteral(".war2name.dat.tinctor-lock")); // the holder's, while it holds
#endif
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), left);
    holder.reset();
    // A command's own file, while it holds its lock.
    QVERIFY(!replaceLocked(names, QStringLiteral("war2name.dat"), "new"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{QStringLiteral(".war2.ini.tinctor-Ab12Cd7"), QStringLiteral("war2.ini"),
                          QStringLiteral("war2name.dat")}));
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--hold-lock") == 0) {
        const FileLock lock(QString::fromLocal8Bit(argv[2]), 0);
        std::puts(lock.error().ok() ? "held" : "refused");
        std::fflush(stdout);
        // Held until the test closes our input (or kills us).
        while (std::getchar() != EOF) {
        }
        return lock.error().ok() ? 0 : 1;
    }
    TestFileLock test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_filelock.moc"
