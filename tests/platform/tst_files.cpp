#include "platform/files.h"
#include "platform/lockedrewrite.h"
#include "tests/support/filekinds.h"
#include "tests/support/typedpaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <chrono>
#include <thread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>

#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/xattr.h>
#endif
#endif

#ifdef Q_OS_WIN
#include <cstdio>
#include <thread>

#include <windows.h>
#endif

namespace
{

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The one write there is, the locked rewrite, replacing whatever the file holds; its error alone.
FileError replaceAll(const QString &path, const QByteArray &bytes)
{
    const FileResult failure = replaceLocked(path, QFileInfo(path).fileName(), bytes);
    return failure ? failure->error : FileError{};
}

#ifdef Q_OS_UNIX

QString systemReason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// The child side of the tests that need a process of their own: a lowered file size limit, or
// another user. It starts as a fresh program would, with the size signal at its default, so only
// the files layer can keep it alive. Prints "ok" or the failure's reason.
int writeAsChild(const QStringList &args)
{
    // --write-child <size limit or -> <user id or -> <path> <bytes>
    std::signal(SIGXFSZ, SIG_DFL);
    if (args.at(0) != QLatin1String("-")) {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = rlim_t(args.at(0).toULongLong());
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 3;
    }
    if (args.at(1) != QLatin1String("-")) {
        const auto id = uid_t(args.at(1).toUInt());
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid_t(id)) != 0 || ::setuid(id) != 0)
            return 4;
    }
    const FileError error = replaceAll(args.at(2), args.at(3).toLatin1());
    QTextStream(stdout) << (error.ok() ? QStringLiteral("ok") : error.reason);
    return 0;
}

struct ChildResult {
    bool exitedNormally = false;
    int exitCode = -1;
    QString output;
};

ChildResult runChild(const QStringList &args)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                QStringList{QStringLiteral("--write-child")} + args);
    ChildResult result;
    if (!child.waitForFinished(30000))
        return result;
    result.exitedNormally = child.exitStatus() == QProcess::NormalExit;
    result.exitCode = child.exitCode();
    result.output = QString::fromLocal8Bit(child.readAllStandardOutput());
    return result;
}

#endif

#ifdef Q_OS_WIN

// The system's own words for an error, as the program must report it.
QString systemReason(DWORD err)
{
    wchar_t *text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, err, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString reason = QString::fromWCharArray(text, int(length)).trimmed();
    ::LocalFree(text);
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    return reason;
}

DWORD attributesOf(const QString &path)
{
    return ::GetFileAttributesW(QDir::toNativeSeparators(path).toStdWString().c_str());
}

bool setAttributes(const QString &path, DWORD attributes)
{
    return ::SetFileAttributesW(QDir::toNativeSeparators(path).toStdWString().c_str(), attributes);
}

#endif

} // namespace

class TestFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void writeReplacesTheWholeFile();
    void failedWriteLeavesOldFileWhole();
    void missingFolderIsError76_data();
    void missingFolderIsError76();
    void ensureFileCreatesOnlyWhenMissing();

#ifdef Q_OS_UNIX
    void refusesWhatIsNotAPlainFile_data();
    void refusesWhatIsNotAPlainFile();
    void readsAreBounded_data();
    void readsAreBounded();
    void linkStaysALinkToTheRewrittenTarget_data();
    void linkStaysALinkToTheRewrittenTarget();
    void rewriteKeepsOwnerAndMode_data();
    void rewriteKeepsOwnerAndMode();
    void rewriteKeepsExtendedAttributes();
    void fileThatMayNotBeWrittenIsRefused();
    void sizeLimitFailsTheWriteInsteadOfKilling();
    void temporaryFilesOfTheSameFileAreClearedAway();
    void linksAreFollowedOnlyWhereSafe_data();
    void linksAreFollowedOnlyWhereSafe();
    void hardLinksAreRefusedWhereOthersMayWrite_data();
    void hardLinksAreRefusedWhereOthersMayWrite();
#endif
#ifdef Q_OS_LINUX
    void fileWrittenInPlaceIsReadWhole_data();
    void fileWrittenInPlaceIsReadWhole();
    void fileMadeUpAsItIsReadIsRefused_data();
    void fileMadeUpAsItIsReadIsRefused();
#endif
#ifdef Q_OS_WIN
    void rewriteKeepsTheFilesAttributes_data();
    void rewriteKeepsTheFilesAttributes();
    void readOnlyFileIsRefusedWithTheSystemsReason();
    void fileHeldOpenIsToldAsHeldOpen_data();
    void fileHeldOpenIsToldAsHeldOpen();
    void fileLetGoOfWithinAMomentIsWritten();
#endif

private:
    QString write(const QString &name, const QByteArray &bytes);
    QString listing() const
    {
        return folderListing(m_dir->path());
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestFiles::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}

void TestFiles::writeReplacesTheWholeFile()
{
    const QString path =
        write(QStringLiteral("out.txt"), "old contents that are longer than the new ones\n");
    QVERIFY(replaceAll(path, "a\r\n\r\n\x02z\r\n").ok());
    QCOMPARE(contents(path), QByteArray("a\r\n\r\n\x02z\r\n"));
    QByteArray back;
    QVERIFY(readBytes(path, back).ok());
    QCOMPARE(back, QByteArray("a\r\n\r\n\x02z\r\n"));
}

void TestFiles::failedWriteLeavesOldFileWhole()
{
    // A folder standing where the file should be cannot be replaced; the failure is a value.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("blocked/inner")));
    const FileError e = replaceAll(m_dir->filePath(QStringLiteral("blocked")), "x\r\n");
    QVERIFY(e.failed());
    QVERIFY(!e.reason.isEmpty());
    QVERIFY(QFileInfo(m_dir->filePath(QStringLiteral("blocked/inner"))).isDir());
}

void TestFiles::missingFolderIsError76_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("missing folder") << "nowhere/file.ini";
    QTest::newRow("component is a file") << "plain.txt/file.ini";
}

void TestFiles::missingFolderIsError76()
{
    QFETCH(QString, relative);
    write(QStringLiteral("plain.txt"), "x");
    const QString path = m_dir->filePath(relative);
    QByteArray bytes;
    QCOMPARE(ensureFile(path).number, FileError::PathNotFound);
    QCOMPARE(readBytes(path, bytes).number, FileError::PathNotFound);
    QCOMPARE(replaceAll(path, "x").number, FileError::PathNotFound);
}

void TestFiles::ensureFileCreatesOnlyWhenMissing()
{
    const QString fresh = m_dir->filePath(QStringLiteral("fresh.dat"));
    QVERIFY(ensureFile(fresh).ok());
    QVERIFY(QFileInfo(fresh).isFile());
    QCOMPARE(QFileInfo(fresh).size(), 0);
    const QString kept = write(QStringLiteral("kept.dat"), "keep me");
    QVERIFY(ensureFile(kept).ok());
    QCOMPARE(contents(kept), QByteArray("keep me"));
}

#ifdef Q_OS_UNIX

// Each kind of entry that can stand where a game file is expected, against every reader and
// writer: a refusal that says what is wrong, at once (a pipe must not block), and the entry left
// exactly as it was.
void TestFiles::refusesWhatIsNotAPlainFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("reason"); // empty: the operation succeeds

    const QList<std::pair<QString, QString>> kinds{
        {QStringLiteral("plain file"), QString()},
        {QStringLiteral("named pipe"), QStringLiteral("Not a plain file: a named pipe")},
        {QStringLiteral("character device"),
         QStringLiteral("Not a plain file: a character device")},
        {QStringLiteral("dangling link"),
         QStringLiteral("Symbolic link to a file that does not exist: ")},
        {QStringLiteral("self link"), systemReason(ELOOP)},
        {QStringLiteral("folder"), systemReason(EISDIR)},
    };
    const QStringList operations{QStringLiteral("ensureFile"), QStringLiteral("readBytes"),
                                 QStringLiteral("replaceLocked")};
    for (const auto &[kind, reason] : kinds) {
        for (const QString &operation : operations)
            QTest::addRow("%s, %s", qPrintable(kind), qPrintable(operation))
                << kind << operation << reason;
    }
}

void TestFiles::refusesWhatIsNotAPlainFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, operation);
    QFETCH(QString, reason);

    const QString path = m_dir->filePath(QStringLiteral("war2.ini"));
    if (kind == QLatin1String("plain file"))
        write(QStringLiteral("war2.ini"), "old\r\n");
    else
        QVERIFY(makeFileOfKind(kind, path));
    const QString before = listing();

    QByteArray bytes;
    FileError error;
    if (operation == QLatin1String("ensureFile"))
        error = ensureFile(path);
    else if (operation == QLatin1String("readBytes"))
        error = readBytes(path, bytes);
    else
        error = replaceAll(path, "new\r\n");

    const bool writes = operation == QLatin1String("replaceLocked");
    // Making a missing file leaves whatever is there to the read that follows.
    if (operation == QLatin1String("ensureFile"))
        reason.clear();
    if (reason.isEmpty()) {
        QVERIFY2(error.ok(), qPrintable(describe(error)));
        if (kind == QLatin1String("plain file"))
            QCOMPARE(contents(path), writes ? QByteArray("new\r\n") : QByteArray("old\r\n"));
        QCOMPARE(listing(), before);
        return;
    }
    QVERIFY(error.failed());
    QVERIFY2(error.reason.startsWith(reason), qPrintable(error.reason));
    QCOMPARE(error.number, FileError::PathFileAccess);
    QCOMPARE(error.path, path);
    // Nothing replaced, nothing made through the link, no temporary file left behind.
    QCOMPARE(listing(), before);
}

void TestFiles::readsAreBounded_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");
    QTest::newRow("at the limit") << kMaxFileSize << true;
    QTest::newRow("one byte past it") << kMaxFileSize + 1 << false;
    QTest::newRow("far past it") << (qint64(1) << 40) << false;
}

void TestFiles::readsAreBounded()
{
    QFETCH(qint64, size);
    QFETCH(bool, read);
    // Sparse, so the test costs no disk.
    const QString path = write(QStringLiteral("big.ini"), "x");
    QVERIFY(QFile::resize(path, size));
    QByteArray bytes = "kept";
    const FileError error = readBytes(path, bytes);
    QCOMPARE(error.ok(), read);
    if (read) {
        QCOMPARE(bytes.size(), size);
        return;
    }
    QCOMPARE(error.reason, systemReason(EFBIG));
    QCOMPARE(bytes, QByteArray("kept"));
}

void TestFiles::linkStaysALinkToTheRewrittenTarget_data()
{
    QTest::addColumn<QString>("linkText"); // what the link holds
    QTest::newRow("absolute") << "ABSOLUTE";
    QTest::newRow("relative") << "real/war2.ini";
    QTest::newRow("through a second link") << "second";
}

void TestFiles::linkStaysALinkToTheRewrittenTarget()
{
    QFETCH(QString, linkText);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("real")));
    const QString target = write(QStringLiteral("real/war2.ini"), "old\r\n");
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
    if (linkText == QLatin1String("ABSOLUTE"))
        linkText = target;
    if (linkText == QLatin1String("second"))
        QVERIFY(QFile::link(target, m_dir->filePath(QStringLiteral("second"))));
    const QString link = m_dir->filePath(QStringLiteral("war2.ini"));
    QCOMPARE(
        ::symlink(QFile::encodeName(linkText).constData(), QFile::encodeName(link).constData()), 0);
    const QString before = listing();

    QVERIFY(replaceAll(link, "new\r\n").ok());
    QCOMPARE(listing(), before);
    QCOMPARE(contents(target), QByteArray("new\r\n"));
    struct stat st = {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), 0600);
    QCOMPARE(QDir(m_dir->filePath(QStringLiteral("real")))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("war2.ini")});
}

void TestFiles::rewriteKeepsOwnerAndMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("otherOwner"); // a user's file rewritten by root
    QTest::newRow("0640") << 0640 << false;
    QTest::newRow("0604") << 0604 << false;
    QTest::newRow("0444 as root") << 0444 << false;
    QTest::newRow("another user's 0644, as root") << 0644 << true;
    QTest::newRow("another user's 0444, as root") << 0444 << true;
}

void TestFiles::rewriteKeepsOwnerAndMode()
{
    QFETCH(int, mode);
    QFETCH(bool, otherOwner);
    if ((otherOwner || !(mode & 0200)) && ::geteuid() != 0)
        QSKIP("only root may rewrite another user's or a read-only file");
    const QString path = write(QStringLiteral("war2.ini"), "old\r\n");
    const QByteArray encoded = QFile::encodeName(path);
    const uid_t owner = otherOwner ? 4242 : ::geteuid();
    const gid_t group = otherOwner ? 4343 : ::getegid();
    QCOMPARE(::chown(encoded.constData(), owner, group), 0);
    QCOMPARE(::chmod(encoded.constData(), mode_t(mode)), 0);

    QVERIFY(replaceAll(path, "new\r\n").ok());
    struct stat st = {};
    QCOMPARE(::stat(encoded.constData(), &st), 0);
    QCOMPARE(contents(path), QByteArray("new\r\n"));
    QCOMPARE(int(st.st_mode & 07777), mode);
    QCOMPARE(st.st_uid, owner);
    QCOMPARE(st.st_gid, group);
}

void TestFiles::rewriteKeepsExtendedAttributes()
{
#ifdef Q_OS_LINUX
    const QString path = write(QStringLiteral("war2.ini"), "old\r\n");
    const QByteArray encoded = QFile::encodeName(path);
    // Wine's record of the DOS attributes: hidden and archive.
    const QByteArray dosAttributes = "0x22";
    if (::setxattr(encoded.constData(), "user.DOSATTRIB", dosAttributes.constData(),
                   size_t(dosAttributes.size()), 0) != 0)
        QSKIP("the test folder's file system keeps no user attributes");
    const QByteArray other("\0\x01\xff", 3);
    QCOMPARE(
        ::setxattr(encoded.constData(), "user.other", other.constData(), size_t(other.size()), 0),
        0);

    QVERIFY(replaceAll(path, "new\r\n").ok());
    QCOMPARE(contents(path), QByteArray("new\r\n"));
    auto attribute = [&](const char *name) {
        QByteArray value(64, '\0');
        const ssize_t got =
            ::getxattr(encoded.constData(), name, value.data(), size_t(value.size()));
        return got < 0 ? QByteArray("<none>") : value.left(got);
    };
    QCOMPARE(attribute("user.DOSATTRIB"), dosAttributes);
    QCOMPARE(attribute("user.other"), other);
#else
    QSKIP("extended attributes are read the Linux way");
#endif
}

// The rename would need only the folder's permission; the file's own must be asked as well.
void TestFiles::fileThatMayNotBeWrittenIsRefused()
{
    const QString path = write(QStringLiteral("war2.ini"), "old\r\n");
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QString reason;
    if (::geteuid() == 0) {
        // Root may write anything; a user who owns neither the file nor the folder's refusal is
        // what is asked here, so the write runs as nobody in a folder anyone may write.
        constexpr uid_t nobody = 65534;
        QCOMPARE(::chown(QFile::encodeName(path).constData(), nobody, nobody), 0);
        QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::Permissions(0x7777)));
        const ChildResult child =
            runChild({QStringLiteral("-"), QString::number(nobody), path, QStringLiteral("new")});
        QVERIFY(child.exitedNormally);
        QCOMPARE(child.exitCode, 0);
        reason = child.output;
    } else {
        const FileError error = replaceAll(path, "new");
        QCOMPARE(error.number, FileError::PermissionDenied);
        reason = error.reason;
    }
    QCOMPARE(reason, systemReason(EACCES));
    QCOMPARE(contents(path), QByteArray("old\r\n"));
    QCOMPARE(listing(), QStringLiteral("war2.ini: plain file of 5 bytes"));
}

// A file size limit below the new contents' size: the program stays alive and says why.
void TestFiles::sizeLimitFailsTheWriteInsteadOfKilling()
{
    const QByteArray old = "old contents\r\n";
    const QString path = write(QStringLiteral("war2name.dat"), old);
    const ChildResult child = runChild(
        {QStringLiteral("100"), QStringLiteral("-"), path, QString(200, QLatin1Char('n'))});
    QVERIFY2(child.exitedNormally, "killed by the file size signal");
    QCOMPARE(child.exitCode, 0);
    QCOMPARE(child.output, systemReason(EFBIG));
    QCOMPARE(contents(path), old);
    QCOMPARE(listing(), QStringLiteral("war2name.dat: plain file of 14 bytes"));
}

void TestFiles::temporaryFilesOfTheSameFileAreClearedAway()
{
    const QString path = write(QStringLiteral("war2.ini"), "old\r\n");
    // Left by a write of this file that was killed before its rename:
    write(QStringLiteral(".war2.ini.tinctor-Ab12Cd"), "killed write\r\n");
    write(QStringLiteral(".war2.ini.tinctor-x9Y8z7"), "another\r\n");
    // Not ours, or not this file's, or not a file: all stay.
    write(QStringLiteral(".war2ini.clr.tinctor-Ab12Cd"), "backup's\r\n");
    write(QStringLiteral(".war2.ini.tinctor-Ab12Cd7"), "longer name\r\n");
    write(QStringLiteral(".war2.ini.tinctor-Ab1-Cd"), "other letters\r\n");
    write(QStringLiteral("war2.ini.Ab12Cd"), "someone else's\r\n");
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral(".war2.ini.tinctor-Folder")));

    QVERIFY(replaceAll(path, "new\r\n").ok());
    QCOMPARE(contents(path), QByteArray("new\r\n"));
    const QStringList left =
        QDir(m_dir->path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    const QStringList expected{QStringLiteral(".war2.ini.tinctor-Ab1-Cd"),
                               QStringLiteral(".war2.ini.tinctor-Ab12Cd7"),
                               QStringLiteral(".war2.ini.tinctor-Folder"),
                               QStringLiteral(".war2ini.clr.tinctor-Ab12Cd"),
                               QStringLiteral("war2.ini"),
                               QStringLiteral("war2.ini.Ab12Cd")};
    QCOMPARE(left, expected);
}

void TestFiles::linksAreFollowedOnlyWhereSafe_data()
{
    QTest::addColumn<QString>("chain"); // how the path reaches the file
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("refused"); // the link refused, below the folder; empty: followed

    const QList<std::pair<QString, QString>> chains{
        {QStringLiteral("own link"), QString()},
        {QStringLiteral("another's link in a shared folder"), QStringLiteral("shared/war2.ini")},
        {QStringLiteral("own link to another's link"), QStringLiteral("shared/second")},
        {QStringLiteral("another's link as a folder on the way"), QStringLiteral("shared/game")},
        {QStringLiteral("the folder owner's link in a sticky folder"), QString()},
    };
    for (const auto &[chain, refused] : chains) {
        for (const char *operation : {"readBytes", "replaceLocked", "ensureFile", "stampOf"})
            QTest::addRow("%s, %s", qPrintable(chain), operation)
                << chain << QString::fromLatin1(operation) << refused;
    }
}

// A link on the way to a file, at its end or as a folder, in a chain or alone, is followed when it
// is this user's own, or its folder's owner's where no one else may replace it.
void TestFiles::linksAreFollowedOnlyWhereSafe()
{
    QFETCH(QString, chain);
    QFETCH(QString, operation);
    QFETCH(QString, refused);
    const passwd *nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody)
        QSKIP("needs root and the user nobody");
    QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::Permissions(0x7755)));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("real")));
    const QString target = write(QStringLiteral("real/war2.ini"), "secret\r\n");
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("shared")));
    const QString shared = m_dir->filePath(QStringLiteral("shared"));
    const QByteArray encodedShared = QFile::encodeName(shared);
    const bool sticky = chain.contains(QLatin1String("sticky"));
    if (sticky)
        QCOMPARE(::chown(encodedShared.constData(), nobody->pw_uid, nobody->pw_gid), 0);
    QCOMPARE(::chmod(encodedShared.constData(), sticky ? 01777 : 0777), 0);
    const auto link = [&](const QString &to, const QString &at, bool theirs) {
        const QByteArray encodedAt = QFile::encodeName(m_dir->filePath(at));
        QCOMPARE(::symlink(QFile::encodeName(to).constData(), encodedAt.constData()), 0);
        if (theirs)
            QCOMPARE(::lchown(encodedAt.constData(), nobody->pw_uid, nobody->pw_gid), 0);
    };
    QString path;
    if (chain == QLatin1String("own link")) {
        link(target, QStringLiteral("war2.ini"), false);
        path = m_dir->filePath(QStringLiteral("war2.ini"));
    } else if (chain == QLatin1String("own link to another's link")) {
        link(target, QStringLiteral("shared/second"), true);
        link(m_dir->filePath(QStringLiteral("shared/second")), QStringLiteral("war2.ini"), false);
        path = m_dir->filePath(QStringLiteral("war2.ini"));
    } else if (chain == QLatin1String("another's link as a folder on the way")) {
        link(m_dir->filePath(QStringLiteral("real")), QStringLiteral("shared/game"), true);
        path = m_dir->filePath(QStringLiteral("shared/game/war2.ini"));
    } else {
        link(target, QStringLiteral("shared/war2.ini"), true);
        path = m_dir->filePath(QStringLiteral("shared/war2.ini"));
    }
    const QString before = folderListing(m_dir->filePath(QStringLiteral("real")));

    QByteArray bytes;
    FileError error;
    if (operation == QLatin1String("readBytes"))
        error = readBytes(path, bytes);
    else if (operation == QLatin1String("replaceLocked"))
        error = replaceAll(path, "new\r\n");
    else if (operation == QLatin1String("ensureFile"))
        error = ensureFile(path);
    const bool followed = refused.isEmpty();
    if (operation == QLatin1String("stampOf")) {
        QCOMPARE(stampOf(path).exists, followed);
    } else if (operation == QLatin1String("ensureFile")) {
        // What stands there is left for the read to judge; nothing is made anywhere.
        QVERIFY(error.ok());
    } else if (followed) {
        QVERIFY2(error.ok(), qPrintable(describe(error)));
    } else {
        QCOMPARE(error.refusal, FileError::Refusal::UnsafeLink);
        QCOMPARE(error.number, FileError::PermissionDenied);
        QCOMPARE(error.path, m_dir->filePath(refused));
        QCOMPARE(error.owner, QString::fromLocal8Bit(nobody->pw_name));
    }
    const bool wrote = followed && operation == QLatin1String("replaceLocked");
    QCOMPARE(contents(target), wrote ? QByteArray("new\r\n") : QByteArray("secret\r\n"));
    QCOMPARE(bytes, followed && operation == QLatin1String("readBytes") ? QByteArray("secret\r\n")
                                                                        : QByteArray());
    if (!wrote)
        QCOMPARE(folderListing(m_dir->filePath(QStringLiteral("real"))), before);
    QCOMPARE(folderListing(shared).count(QStringLiteral("tinctor")), 0);
}

void TestFiles::hardLinksAreRefusedWhereOthersMayWrite_data()
{
    QTest::addColumn<int>("mode"); // of the folder that holds the link
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("refused");

    const std::pair<int, bool> folders[] = {
        {0755, false}, {0775, true}, {0777, true}, {01777, true}, {01730, true}};
    for (const auto &[mode, refused] : folders) {
        for (const char *operation : {"readBytes", "readSettled", "replaceLocked", "stampOf"})
            QTest::addRow("folder %o, %s", mode, operation)
                << mode << QString::fromLatin1(operation) << refused;
    }
}

// A second name of a file, in a folder others may write, may have been given to a private file of
// the player's by another user (where the kernel lets anyone link another's file): it is neither
// read nor written, whoever made it. In a folder no one else may write, it is the player's own.
void TestFiles::hardLinksAreRefusedWhereOthersMayWrite()
{
    QFETCH(int, mode);
    QFETCH(QString, operation);
    QFETCH(bool, refused);
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("private")));
    const QString secret = write(QStringLiteral("private/secret"), "secret\r\n");
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("game")));
    const QString game = m_dir->filePath(QStringLiteral("game"));
    const QString path = game + QStringLiteral("/war2.ini");
    QCOMPARE(::link(QFile::encodeName(secret).constData(), QFile::encodeName(path).constData()), 0);
    QCOMPARE(::chmod(QFile::encodeName(game).constData(), mode_t(mode)), 0);
    const QString before = folderListing(game);

    QByteArray bytes;
    FileError error;
    if (operation == QLatin1String("readBytes"))
        error = readBytes(path, bytes);
    else if (operation == QLatin1String("readSettled"))
        error = readSettled(path, bytes);
    else if (operation == QLatin1String("replaceLocked"))
        error = replaceAll(path, "new\r\n");
    if (operation == QLatin1String("stampOf")) {
        QCOMPARE(stampOf(path).exists, !refused);
    } else if (refused) {
        QCOMPARE(error.refusal, FileError::Refusal::HardLink);
        QCOMPARE(error.number, FileError::PermissionDenied);
        QCOMPARE(error.path, path);
        QVERIFY(bytes.isEmpty());
    } else {
        QVERIFY2(error.ok(), qPrintable(describe(error)));
    }
    QCOMPARE(contents(secret), QByteArray("secret\r\n"));
    if (refused)
        QCOMPARE(folderListing(game), before);
    else if (operation == QLatin1String("replaceLocked"))
        QCOMPARE(contents(path), QByteArray("new\r\n"));
    else if (operation != QLatin1String("stampOf"))
        QCOMPARE(bytes, QByteArray("secret\r\n"));
}

#endif

#ifdef Q_OS_LINUX

void TestFiles::fileWrittenInPlaceIsReadWhole_data()
{
    QTest::addColumn<int>("before"); // bytes the writer has written when the read comes
    QTest::newRow("emptied") << 0;
    QTest::newRow("half written") << 200;
}

// Another program rewrites the file in place: it empties it, writes a part, and writes the rest
// only once this program has opened it. By the file's stamp the part was written over the settle
// time before (the writer waited), as a file system's coarse clock can make a stamp look anyway;
// by the program's own clock the file changed while it was being read, so the read waits and
// takes it whole. A round in which the writer came late tells nothing.
void TestFiles::fileWrittenInPlaceIsReadWhole()
{
    QFETCH(int, before);
    const QString path = write(QStringLiteral("war2.ini"), "old\r\n");
    const QByteArray encoded = QFile::encodeName(path);
    using Clock = std::chrono::steady_clock;
    int toldApart = 0;
    for (int round = 1; round <= 5; ++round) {
        QByteArray version;
        for (int k = 1; k <= 35; ++k)
            version += "v" + QByteArray::number(round) + "-" + QByteArray::number(k) + "\r\n";
        const int fd = ::open(encoded.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, version.constData(), size_t(before)), ssize_t(before));
        const Clock::time_point partAt = Clock::now();
        std::this_thread::sleep_for(2 * kSettleTime);
        const int notices = ::inotify_init1(IN_CLOEXEC);
        QVERIFY(notices >= 0);
        QVERIFY(::inotify_add_watch(notices, encoded.constData(), IN_OPEN) >= 0);
        Clock::time_point doneAt = Clock::time_point::max();
        std::thread writer([&] {
            pollfd opened{notices, POLLIN, 0};
            char events[4096];
            if (::poll(&opened, 1, 5000) != 1 || ::read(notices, events, sizeof events) <= 0)
                return;
            const qsizetype rest = version.size() - before;
            if (::write(fd, version.constData() + before, size_t(rest)) == ssize_t(rest))
                doneAt = Clock::now();
        });
        const Clock::time_point calledAt = Clock::now();
        QByteArray bytes;
        const FileError error = readSettled(path, bytes);
        writer.join();
        ::close(notices);
        ::close(fd);
        // Late, or the part's stamp so old (the settle time left for its own lag) that the file
        // is not one changed lately.
        if (doneAt - calledAt >= kSettleTime / 2 || calledAt - partAt >= kStampLag)
            continue;
        ++toldApart;
        QVERIFY2(error.ok(), qPrintable(describe(error)));
        QCOMPARE(bytes, version);
    }
    if (toldApart == 0)
        QSKIP("the writer never came in time on this machine");
}

void TestFiles::fileMadeUpAsItIsReadIsRefused_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("settled");
    for (const char *target : {"/proc/self/environ", "/proc/self/status"}) {
        QTest::addRow("%s", target) << QString::fromLatin1(target) << false;
        QTest::addRow("%s, settled", target) << QString::fromLatin1(target) << true;
    }
}

// A file of /proc is made up as it is read: it never matches its size, and nothing writes it.
// It is no file a path or a setting can be kept in, and is not called one that keeps changing.
void TestFiles::fileMadeUpAsItIsReadIsRefused()
{
    QFETCH(QString, target);
    QFETCH(bool, settled);
    const QString link = m_dir->filePath(QStringLiteral("war2path.dat"));
    QVERIFY(QFile::link(target, link));
    QByteArray bytes;
    const FileError error = settled ? readSettled(link, bytes) : readBytes(link, bytes);
    QCOMPARE(error.refusal, FileError::Refusal::MadeUp);
    QCOMPARE(error.number, FileError::PathFileAccess);
    QCOMPARE(error.path, link);
    QVERIFY(bytes.isEmpty());
}

#endif

#ifdef Q_OS_WIN

namespace
{

// The file replaced as a command that writes it whole replaces it, and what went wrong.
FileError replaced(const QString &path, const QByteArray &bytes)
{
    const FileResult failure = replaceLocked(path, QStringLiteral("war2.ini"), bytes);
    return failure ? failure->error : FileError{};
}

} // namespace

void TestFiles::rewriteKeepsTheFilesAttributes_data()
{
    QTest::addColumn<int>("attributes");
    QTest::newRow("hidden") << int(FILE_ATTRIBUTE_HIDDEN);
    QTest::newRow("hidden system file") << int(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    QTest::newRow("not indexed") << int(FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
}

// The new file is another file, renamed into the old one's place: it takes over what the user
// set on the old one.
void TestFiles::rewriteKeepsTheFilesAttributes()
{
    QFETCH(int, attributes);
    const QString path = write(QStringLiteral("war2.ini"), "old\r\n");
    QVERIFY(setAttributes(path, DWORD(attributes)));
    if ((attributesOf(path) & DWORD(attributes)) != DWORD(attributes))
        QSKIP("the test folder's file system keeps no such attributes");

    QVERIFY(replaceAll(path, "new\r\n").ok());
    QCOMPARE(contents(path), QByteArray("new\r\n"));
    QCOMPARE(int(attributesOf(path) & DWORD(attributes)), attributes);
    QCOMPARE(listing(), QStringLiteral("war2.ini"));
    QVERIFY(setAttributes(path, FILE_ATTRIBUTE_NORMAL));
}

// A read-only file is refused, whoever the user is, before anything is made beside it; the reason
// is the system's own.
void TestFiles::readOnlyFileIsRefusedWithTheSystemsReason()
{
    const QString path = write(QStringLiteral("war2.ini"), "old\r\n");
    QVERIFY(setAttributes(path, FILE_ATTRIBUTE_READONLY));

    const FileError refused = replaceAll(path, "new\r\n");
    setAttributes(path, FILE_ATTRIBUTE_NORMAL);
    QCOMPARE(refused.number, FileError::PermissionDenied);
    QCOMPARE(refused.reason, systemReason(ERROR_ACCESS_DENIED));
    QVERIFY2(samePath(refused.path, path), qPrintable(refused.path));
    QCOMPARE(contents(path), QByteArray("old\r\n"));
    QCOMPARE(listing(), QStringLiteral("war2.ini"));
}

// Another program's hold on the file, as the C library's fopen takes it (sharing reading and
// writing, not deleting nor renaming), or as a program takes it that shares nothing.
class HeldOpen
{
public:
    enum class Way { FopenReading, FopenWriting, SharingNothing };
    HeldOpen(const QString &path, Way way)
    {
        const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
        if (way == Way::SharingNothing)
            m_handle = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        else
            m_file = ::_wfopen(name.c_str(), way == Way::FopenReading ? L"rb" : L"r+b");
    }
    ~HeldOpen() { letGo(); }
    HeldOpen(const HeldOpen &) = delete;
    HeldOpen &operator=(const HeldOpen &) = delete;
    bool holds() const { return m_file || m_handle != INVALID_HANDLE_VALUE; }
    void letGo()
    {
        if (m_file)
            std::fclose(std::exchange(m_file, nullptr));
        if (m_handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(std::exchange(m_handle, INVALID_HANDLE_VALUE));
    }

private:
    std::FILE *m_file = nullptr;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

void TestFiles::fileHeldOpenIsToldAsHeldOpen_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("readable"); // the file can still be read meanwhile

    QTest::newRow("opened by fopen to read") << int(HeldOpen::Way::FopenReading) << true;
    QTest::newRow("opened by fopen to write") << int(HeldOpen::Way::FopenWriting) << true;
    QTest::newRow("opened sharing nothing") << int(HeldOpen::Way::SharingNothing) << false;
}

// A file another program holds open is no file that keeps changing: the refusal says so, after a
// moment's tries, and nothing is written.
void TestFiles::fileHeldOpenIsToldAsHeldOpen()
{
    QFETCH(int, way);
    QFETCH(bool, readable);
    const QString path = write(QStringLiteral("war2.ini"), "old\r\n");
    HeldOpen holder(path, HeldOpen::Way(way));
    QVERIFY(holder.holds());

    QByteArray bytes;
    const FileError read = readBytes(path, bytes);
    if (readable) {
        QVERIFY2(read.ok(), qPrintable(describe(read)));
        QCOMPARE(bytes, QByteArray("old\r\n"));
    } else {
        QCOMPARE(read.refusal, FileError::Refusal::HeldOpen);
    }

    QElapsedTimer clock;
    clock.start();
    const FileError written = replaced(path, "new\r\n");
    QCOMPARE(written.refusal, FileError::Refusal::HeldOpen);
    QCOMPARE(written.number, FileError::PermissionDenied);
    QVERIFY2(samePath(written.path, path), qPrintable(written.path));
    QVERIFY2(clock.elapsed() >= 500, "given up at once");
    QVERIFY2(clock.elapsed() < 5000, "held up for long");

    // A command that reads and changes the file is told the same, not that it kept changing.
    const FileResult rewritten =
        rewriteLocked(path, QStringLiteral("war2.ini"),
                      [](const FileNow &) { return std::optional<QByteArray>("new\r\n"); });
    QVERIFY(rewritten);
    QCOMPARE(rewritten->error.refusal, FileError::Refusal::HeldOpen);
    QCOMPARE(rewritten->action, readable ? FileFailure::Action::Write : FileFailure::Action::Read);
    holder.letGo();
    QCOMPARE(contents(path), QByteArray("old\r\n"));
    QCOMPARE(listing(), QStringLiteral("war2.ini"));
    QVERIFY(replaced(path, "new\r\n").ok());
    QCOMPARE(contents(path), QByteArray("new\r\n"));
}

// A program that lets go of the file within the moment the write is tried again for holds it up
// no further.
void TestFiles::fileLetGoOfWithinAMomentIsWritten()
{
    const QString path = write(QStringLiteral("war2.ini"), "old\r\n");
    HeldOpen holder(path, HeldOpen::Way::FopenReading);
    QVERIFY(holder.holds());
    std::thread other([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        holder.letGo();
    });
    const FileError written = replaced(path, "new\r\n");
    other.join();
    QVERIFY2(written.ok(), qPrintable(describe(written)));
    QCOMPARE(contents(path), QByteArray("new\r\n"));
}

#endif

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
#ifdef Q_OS_UNIX
    const QStringList args = app.arguments();
    if (args.size() == 6 && args.at(1) == QLatin1String("--write-child"))
        return writeAsChild(args.mid(2));
#endif
    TestFiles test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_files.moc"
