#include "platform/filelock.h"
#include "platform/lockedrewrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <sys/wait.h>
#include <unistd.h>
#endif

// The lock each read-change-write takes, and the read-change-write itself, on real files.
class TestFileLock : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lockLivesInTheRuntimeFolder();
    void everySpellingSharesTheLock_data();
    void everySpellingSharesTheLock();
    void heldLockIsRefusedThenFree();
    void lockOfAKilledCopyIsTakenOver();
    void twoCopiesTakeTurns();

    void rewriteReadsTheFileAsItIsNow_data();
    void rewriteReadsTheFileAsItIsNow();
    void rewriteLeavesAnUnreadableFileAlone();

private:
    QString file(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_runtime;
    QByteArray m_oldRuntime;
    QByteArray m_oldTemp;
};

void TestFileLock::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid() && m_runtime->isValid());
    m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
#ifdef Q_OS_WIN
    // The user's temporary folder is where Windows keeps the locks.
    m_oldTemp = qgetenv("TMP");
    qputenv("TMP", QFile::encodeName(QDir::toNativeSeparators(m_runtime->path())));
#endif
}

void TestFileLock::cleanup()
{
#ifdef Q_OS_WIN
    qputenv("TMP", m_oldTemp);
#endif
    if (m_oldRuntime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
}

void TestFileLock::lockLivesInTheRuntimeFolder()
{
    const QString path = file(QStringLiteral("war2.ini"));
    const QString lockPath = FileLock::lockPathFor(path);
    QCOMPARE(QFileInfo(lockPath).absolutePath(), m_runtime->path());
    {
        const FileLock lock(path);
        QVERIFY(lock.error().ok());
        QVERIFY(QFileInfo::exists(lockPath));
        // Nothing is put in the game folder.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }
    QVERIFY(!QFileInfo::exists(lockPath));
    QVERIFY(FileLock::lockPathFor(file(QStringLiteral("war2name.dat"))) != lockPath);
}

void TestFileLock::everySpellingSharesTheLock_data()
{
    QTest::addColumn<QString>("other"); // another way to the same file, below the folder
    QTest::addColumn<bool>("exists");

    QTest::newRow("through a linked folder") << "link/war2.ini" << true;
    QTest::newRow("through ..") << "game/../game/war2.ini" << true;
    QTest::newRow("a file not made yet") << "game/./war2.ini" << false;
}

void TestFileLock::everySpellingSharesTheLock()
{
    QFETCH(QString, other);
    QFETCH(bool, exists);
#ifdef Q_OS_WIN
    if (other.startsWith(QLatin1String("link/")))
        QSKIP("QFile::link makes a shortcut on Windows, which paths do not go through");
#endif
    QVERIFY(QDir().mkpath(file(QStringLiteral("game"))));
    QVERIFY(QFile::link(file(QStringLiteral("game")), file(QStringLiteral("link"))));
    const QString path = file(QStringLiteral("game/war2.ini"));
    if (exists) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QCOMPARE(FileLock::lockPathFor(file(other)), FileLock::lockPathFor(path));
}

void TestFileLock::heldLockIsRefusedThenFree()
{
    const QString path = file(QStringLiteral("war2name.dat"));
    QLockFile other(FileLock::lockPathFor(path));
    QVERIFY(other.lock());
    {
        const FileLock refused(path, 50);
        QCOMPARE(refused.error().number, FileError::PermissionDenied);
        QCOMPARE(refused.error().path, path);
        QVERIFY2(
            refused.error().reason.contains(QString::number(QCoreApplication::applicationPid())),
            qPrintable(refused.error().reason));
    }
    // A refused lock does not take away the holder's.
    QVERIFY(QFileInfo::exists(FileLock::lockPathFor(path)));
    other.unlock();
    const FileLock free(path, 50);
    QVERIFY(free.error().ok());
}

void TestFileLock::lockOfAKilledCopyIsTakenOver()
{
#ifdef Q_OS_UNIX
    const QString path = file(QStringLiteral("war2.ini"));
    const QString lockPath = FileLock::lockPathFor(path);
    const pid_t child = fork();
    if (child == 0) {
        // Takes the lock and dies holding it, as a copy killed in the middle of a Save.
        QLockFile held(lockPath);
        _exit(held.lock() ? 0 : 1);
    }
    QVERIFY(child > 0);
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY(QFileInfo::exists(lockPath));

    const FileLock lock(path, 50);
    QVERIFY2(lock.error().ok(), qPrintable(lock.error().reason));
#else
    QSKIP("needs fork()");
#endif
}

// A second copy of this program, holding the lock on the file named on its command line until its
// input ends: two processes, as two copies of Tinctor on one game folder are.
static bool startHolder(QProcess &holder, const QString &path)
{
    holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-lock"), path});
    return holder.waitForStarted() && holder.waitForReadyRead(30000) &&
           holder.readLine().trimmed() == "held";
}

void TestFileLock::twoCopiesTakeTurns()
{
    const QString path = file(QStringLiteral("war2.ini"));
    {
        QProcess holder;
        QVERIFY(startHolder(holder, path));
        const FileLock refused(path, 50);
        QCOMPARE(refused.error().number, FileError::PermissionDenied);
        QVERIFY2(refused.error().reason.contains(QString::number(holder.processId())),
                 qPrintable(refused.error().reason));
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(30000));
        QCOMPARE(holder.exitCode(), 0);
        const FileLock free(path, 50);
        QVERIFY2(free.error().ok(), qPrintable(free.error().reason));
    }
    // A copy killed while it holds the lock leaves the lock behind, and it is taken over.
    QProcess killed;
    QVERIFY(startHolder(killed, path));
    killed.kill();
    QVERIFY(killed.waitForFinished(30000));
    QVERIFY(QFileInfo::exists(FileLock::lockPathFor(path)));
    const FileLock taken(path, 50);
    QVERIFY2(taken.error().ok(), qPrintable(taken.error().reason));
}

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
    if (!before.isNull()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(before) == before.size());
    }
    FileNow seen;
    bool lockedMeanwhile = false;
    const FileResult failure =
        rewriteLocked(path, QStringLiteral("war2name.dat"), [&](const FileNow &now) {
            seen = now;
            lockedMeanwhile = FileLock(path, 0).error().failed();
            return write ? std::optional<QByteArray>(now.bytes + "new") : std::nullopt;
        });
    QVERIFY2(!failure, qPrintable(failure ? describe(failure->error) : QString()));
    QCOMPARE(seen.exists, !before.isNull());
    QCOMPARE(seen.bytes, before.isNull() ? QByteArray() : before);
    QVERIFY(lockedMeanwhile);
    QFile after(path);
    QCOMPARE(after.exists(), write || !before.isNull());
    if (after.open(QIODevice::ReadOnly))
        QCOMPARE(after.readAll(), write ? before + "new" : before);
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
    QCOMPARE(int(failure->action), int(FileFailure::Action::Read));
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
