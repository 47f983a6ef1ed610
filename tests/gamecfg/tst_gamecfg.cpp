#include "gamecfg/gamefiles.h"
#include "gamecfg/gamefolder.h"
#include "gamecfg/linetable.h"
#include "gamecfg/pathfile.h"
#include "gamecfg/textlines.h"
#include "gamecfg/war2ini.h"
#include "platform/filelock.h"
#include "tests/support/confighome.h"
#include "tests/support/readonlyfolder.h"
#include "tests/support/typedpaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace
{

// A path with letters beyond ASCII as an earlier install wrote it: in the system's code page on
// Windows, elsewhere in UTF-8, the system's encoding of file names. The test knows code page 1252
// of western Windows (Latin-1 for these letters) only; any other gives nothing.
QByteArray earlierPathFileBytes(const QString &path)
{
#ifdef Q_OS_WIN
    if (::GetACP() != 1252)
        return QByteArray();
    return path.toLatin1();
#else
    return path.toUtf8();
#endif
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

// "line1" ... "lineN" with the given terminator after each (the last one optional).
QByteArray numberedLines(int count, const QByteArray &terminator = "\r\n", bool lastEnded = true)
{
    QByteArray bytes;
    for (int i = 1; i <= count; ++i) {
        bytes += "line" + QByteArray::number(i);
        if (i < count || lastEnded)
            bytes += terminator;
    }
    return bytes;
}

// 35 CR LF lines: the given lines, then empty ones; line 22 replaced when nameLine is given.
QByteArray layout35(QList<QByteArray> lines, const QByteArray &nameLine = QByteArray())
{
    lines.resize(LineTable::kLines);
    if (!nameLine.isNull())
        lines[LineTable::kNameLine - 1] = nameLine;
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + "\r\n";
    return bytes;
}

QList<QByteArray> numberedList(int first, int last, const QByteArray &prefix = "line")
{
    QList<QByteArray> lines;
    for (int i = first; i <= last; ++i)
        lines.append(prefix + QByteArray::number(i));
    return lines;
}

// What the writer of writerWithoutALockLosesNothing writes as its version n: 40 lines
// "v<n>-<k>", and a name line of its own at 22.
QByteArray writerVersion(int n)
{
    QByteArray bytes;
    for (int k = 1; k <= 40; ++k)
        bytes += "v" + QByteArray::number(n) + '-' + QByteArray::number(k) + "\r\n";
    return bytes;
}

// The writer itself, in a process of its own: version after version, as a program that takes no
// lock writes, in place (emptied, then written in two pieces with a pause between) or by a
// rename, with a pause of a few milliseconds between versions, until a file "<path>.stop" tells
// it to stop.
int rewriteForEver(const QString &path, const QString &how)
{
    for (int n = 1; !QFileInfo::exists(path + QStringLiteral(".stop")); ++n) {
        const QByteArray bytes = writerVersion(n);
        const qsizetype half = bytes.size() / 2;
        // Where the system will not let the file be opened or renamed over while another program
        // is at it (Windows), this version is not written, as an editor's save would fail.
        if (how == QLatin1String("in place")) {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
                if (file.write(bytes.first(half)) != half)
                    return 1;
                QThread::usleep(200);
                if (file.write(bytes.sliced(half)) != bytes.size() - half)
                    return 1;
            }
        } else {
            QSaveFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                return 1;
            file.commit();
        }
        QThread::usleep(QRandomGenerator::global()->bounded(1000, 25000));
    }
    return 0;
}

// One run of the program against a game folder: its line table and its operations.
struct Run {
    explicit Run(const QString &typedPath) : files(GameFolder(typedPath)) {}
    LineTable table;
    GameFiles files;
};

// The failure names the file as the operation spells it, the path it reached and a reason.
void verifyFailure(const FileResult &result, FileFailure::Action action, const QString &fileName,
                   const QString &path)
{
    QVERIFY(result.has_value());
    QCOMPARE(int(result->action), int(action));
    QCOMPARE(result->fileName, fileName);
    QVERIFY(!result->error.ok());
    QVERIFY2(pathStartsWith(result->error.path, path), qPrintable(result->error.path));
    QVERIFY(!result->error.reason.isEmpty());
}

#ifdef Q_OS_WIN
// Whether the entries hold one name in two spellings, which no Windows folder can.
bool holdsTwoSpellings(const QStringList &entries)
{
    QSet<QString> folded;
    for (const QString &entry : entries) {
        if (folded.contains(entry.toCaseFolded()))
            return true;
        folded.insert(entry.toCaseFolded());
    }
    return false;
}
#endif

} // namespace

class TestGameCfg : public QObject
{
    Q_OBJECT

private slots:
    void init();

    // The game folder and its files.
    void resolvesTheGameFolder_data();
    void resolvesTheGameFolder();
    void missingFolderIsError76_data();
    void missingFolderIsError76();
    void systemPathMatchesFileNameCase();
    void winePrefixDefaultsToHome();

    // The path file.
    void readsPathFile_data();
    void readsPathFile();
    void writesPathFileBytes_data();
    void writesPathFileBytes();
    void refusesAPathItCannotKeep();
    void folderNamedBeyondTheCodePage();
    void pathFileLocation();
    void earlierInstallsPathFile_data();
    void earlierInstallsPathFile();

    // Loading and saving war2.ini.
    void splitsAtTheFilesOwnLineEnds_data();
    void splitsAtTheFilesOwnLineEnds();
    void layouts_data();
    void layouts();
    void loadsThenSaves();
    void saveWritesCodeBytesAndOnlyLine22();
    void saveFailsOnFolderInPlaceOfFile();
    void saveKeepsSymlink();
    void commandsWorkOnTheFileAsItIsNow_data();
    void commandsWorkOnTheFileAsItIsNow();
    void bothSpellingsPresent_data();
    void bothSpellingsPresent();
    void saveAfterAFailedStartUp_data();
    void saveAfterAFailedStartUp();
    void saveWaitsForNoOtherCopy();
    void readOnlyFolderIsNamed_data();
    void readOnlyFolderIsNamed();
    void writerWithoutALockLosesNothing_data();
    void writerWithoutALockLosesNothing();
    void startUpFailures();
    void wineFolderEndToEnd();

    // Back-Up and Restore.
    void backUpCopiesCurrentFile();
    void backUpOfNothingChangesNothing_data();
    void backUpOfNothingChangesNothing();
    void backUpFailure();
    void restoreRoundTrip();
    void restoreShortBackupKeepsLaterLines();
    void restoreFailureLeavesEverything_data();
    void restoreFailureLeavesEverything();

private:
    QString game() const { return m_dir->path() + QStringLiteral("/game"); }
    // The game folder as the user types it.
    QString typed() const { return typedPath(game()); }
    QString wine() const { return m_dir->path() + QStringLiteral("/wine"); }
    // Where a path typed on drive C leads (typedpaths.h).
    QString driveC() const { return wine() + QStringLiteral("/drive_c"); }
    QString pathFile() const { return pathFileIn(m_dir->path() + QStringLiteral("/config")); }
    QString earlier() const { return earlierPathFileIn(m_dir->path()); }
    void makeWineDrive(const QString &letter = QStringLiteral("c"));
    void makeEntries(const QString &root, const QStringList &entries);

    std::unique_ptr<QTemporaryDir> m_dir;

#ifdef Q_OS_WIN
private slots:
    // Save as the game reads the name back, the Windows way.
    void saveReadsBackThroughTheSystemsReader_data();
    void saveReadsBackThroughTheSystemsReader();
    void theSystemsCopyIsTheGamesFile_data();
    void theSystemsCopyIsTheGamesFile();
#endif
};

void TestGameCfg::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(game()));
    qputenv("HOME", QFile::encodeName(m_dir->path() + QStringLiteral("/home")));
    setConfigurationHome(m_dir->path() + QStringLiteral("/config"));
    qputenv("WINEPREFIX", QFile::encodeName(wine()));
}

// Wine keeps each drive as a link in dosdevices, relative to the prefix. Windows maps its drives
// itself: the folder stands in for the drive.
void TestGameCfg::makeWineDrive(const QString &letter)
{
    QVERIFY(QDir().mkpath(wine() + QStringLiteral("/drive_") + letter));
#ifdef Q_OS_WIN
    return;
#endif
    QVERIFY(QDir().mkpath(wine() + QStringLiteral("/dosdevices")));
    QVERIFY(QFile::link(QStringLiteral("../drive_") + letter,
                        wine() + QStringLiteral("/dosdevices/") + letter + QLatin1Char(':')));
}

// Entries ending in '/' are folders, the others files that hold their own name.
void TestGameCfg::makeEntries(const QString &root, const QStringList &entries)
{
    for (const QString &entry : entries) {
        if (entry.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(root + QLatin1Char('/') + entry));
        else
            writeAll(root + QLatin1Char('/') + entry, entry.toLatin1());
    }
}

// A folder typed on drive C, through Wine's drive mapping; on Windows through the system's own.
void TestGameCfg::resolvesTheGameFolder_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("onDriveC");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("expected"); // below $WINEPREFIX/dosdevices

    const QStringList upper{QStringLiteral("WAR2/WAR2.INI")};
    QTest::newRow("default answer finds upper case") << "C:\\War2" << upper << "War2.ini"
                                                     << "c:/WAR2/WAR2.INI";
    QTest::newRow("lower-case drive letter") << "c:\\war2" << upper << "war2.ini"
                                             << "c:/WAR2/WAR2.INI";
    QTest::newRow("missing file keeps the spelling asked for")
        << "C:\\War2" << upper << "war2ini.clr"
        << "c:/WAR2/war2ini.clr";
    QTest::newRow("drive alone is its root")
        << "C:" << QStringList{QStringLiteral("War2.ini")} << "war2.ini"
        << "c:/War2.ini";
    QTest::newRow("every folder on the way")
        << "C:\\Games\\war2"
        << QStringList{QStringLiteral("GAMES/WarCraft/"), QStringLiteral("GAMES/War2/war2.ini")}
        << "War2.ini"
        << "c:/GAMES/War2/war2.ini";
    const QStringList both{QStringLiteral("WAR2/war2.ini"), QStringLiteral("WAR2/WAR2.INI"),
                           QStringLiteral("WAR2/War2.Ini")};
    QTest::newRow("exact spelling wins") << "C:\\War2" << both << "war2.ini"
                                         << "c:/WAR2/war2.ini";
    QTest::newRow("else first in byte order") << "C:\\War2" << both << "wAR2.ini"
                                              << "c:/WAR2/WAR2.INI";
    QTest::newRow("doubled backslash") << "C:\\\\War2" << upper << "War2.ini"
                                       << "c:/WAR2/WAR2.INI";
}

void TestGameCfg::resolvesTheGameFolder()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, onDriveC);
    QFETCH(QString, fileName);
    QFETCH(QString, expected);
#ifdef Q_OS_WIN
    if (holdsTwoSpellings(onDriveC))
        QSKIP("a Windows folder holds one spelling of a name, which the system finds in any case");
#endif
    makeWineDrive();
    makeEntries(driveC(), onDriveC);

    FileError error{FileError::DeviceIo, {}, {}};
    const QString path = GameFolder(::onDriveC(typed, driveC())).resolve(fileName, &error);
    QVERIFY2(error.ok(), qPrintable(error.reason));
    const QString entry = expected.mid(3); // below the drive
    if (onDriveC.contains(entry)) {
        QCOMPARE(readAll(path), entry.toLatin1());
    } else {
        // A file to be made is made in the spelling asked for, in the folder found.
        writeAll(path, "made");
        const QFileInfo made(driveC() + QLatin1Char('/') + entry);
        QVERIFY(QDir(made.absolutePath()).entryList(QDir::Files).contains(made.fileName()));
    }
#ifndef Q_OS_WIN
    QCOMPARE(path, wine() + QStringLiteral("/dosdevices/") + expected);
#endif
}

void TestGameCfg::missingFolderIsError76_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("drive without mapping") << "D:\\War2";
    QTest::newRow("folder missing") << "C:\\NoSuch";
    QTest::newRow("component is a file") << "C:\\War2.ini\\Sub";
    QTest::newRow("game folder is a file") << "C:\\War2.ini";
    QTest::newRow("system path missing") << "/nonexistent-tinctor-folder/war2";
    QTest::newRow("unset") << "";
}

void TestGameCfg::missingFolderIsError76()
{
    QFETCH(QString, typed);
    makeWineDrive();
    makeEntries(driveC(), {QStringLiteral("WAR2.INI")});
#ifdef Q_OS_WIN
    if (typed.startsWith(QLatin1String("D:"))) {
        // A drive this machine does not have.
        QChar letter = QLatin1Char('Z');
        const QFileInfoList drives = QDir::drives();
        auto mapped = [&](QChar l) {
            return std::any_of(drives.begin(), drives.end(), [&](const QFileInfo &drive) {
                return drive.path().startsWith(l, Qt::CaseInsensitive);
            });
        };
        while (letter > QLatin1Char('D') && mapped(letter))
            letter = QChar(letter.unicode() - 1);
        if (mapped(letter))
            QSKIP("this machine has every drive letter");
        typed.replace(0, 1, letter);
    }
#endif
    typed = onDriveC(typed, driveC());

    FileError error;
    const QString path = GameFolder(typed).resolve(QStringLiteral("war2.ini"), &error);
    QCOMPARE(error.number, FileError::PathNotFound);
    QCOMPARE(error.path, typed);
    QVERIFY(path.isEmpty());
}

void TestGameCfg::systemPathMatchesFileNameCase()
{
    const GameFolder folder(typed());
    FileError error;
    const QString missing = folder.resolve(QStringLiteral("War2.ini"), &error);
    QVERIFY2(samePath(missing, game() + QStringLiteral("/War2.ini")), qPrintable(missing));
    writeAll(game() + QStringLiteral("/WAR2.INI"), "x");
    const QString found = folder.resolve(QStringLiteral("War2.ini"), &error);
    QCOMPARE(readAll(found), QByteArray("x"));
#ifndef Q_OS_WIN
    QCOMPARE(found, game() + QStringLiteral("/WAR2.INI"));
#endif
    QVERIFY(error.ok());
}

void TestGameCfg::winePrefixDefaultsToHome()
{
#ifdef Q_OS_WIN
    QSKIP("Windows maps its drives itself: there is no Wine prefix");
#endif
    qunsetenv("WINEPREFIX");
    const QString home = m_dir->path() + QStringLiteral("/home/.wine");
    QVERIFY(QDir().mkpath(home + QStringLiteral("/drive_c/war2")));
    QVERIFY(QDir().mkpath(home + QStringLiteral("/dosdevices")));
    QVERIFY(QFile::link(QStringLiteral("../drive_c"), home + QStringLiteral("/dosdevices/c:")));

    FileError error;
    QCOMPARE(GameFolder(QStringLiteral("C:\\War2")).resolve(QStringLiteral("War2.ini"), &error),
             home + QStringLiteral("/dosdevices/c:/war2/War2.ini"));
    QVERIFY(error.ok());
}

void TestGameCfg::readsPathFile_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("expected");

    QTest::newRow("missing") << false << QByteArray() << "";
    QTest::newRow("empty") << true << QByteArray() << "";
    QTest::newRow("one line") << true << QByteArray("C:\\War2\r\n") << "C:\\War2";
    QTest::newRow("no terminator") << true << QByteArray("C:\\War2") << "C:\\War2";
    QTest::newRow("two lines, last wins")
        << true << QByteArray("C:\\Old\r\nD:\\New\r\n") << "D:\\New";
    QTest::newRow("trailing empty line unsets") << true << QByteArray("C:\\War2\r\n\r\n") << "";
    QTest::newRow("spaces kept") << true << QByteArray(" C:\\War2 \r\n") << " C:\\War2 ";
    const QString accented = QString::fromUtf8("C:\\Games\\W\xc3\xa4rcraft");
    QTest::newRow("letters beyond ASCII, as an earlier install wrote them")
        << true << earlierPathFileBytes(accented) + "\r\n"
        << accented;
    const QString polish = QStringLiteral("C:\\Games\\\u0141\u00f3d\u017a WAR2");
    QTest::newRow("UTF-8") << true << polish.toUtf8() + "\r\n" << polish;
    QTest::newRow("UTF-8 behind its mark") << true << "\xef\xbb\xbf" + polish.toUtf8() + "\r\n"
                                           << polish;
}

void TestGameCfg::readsPathFile()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, contents);
    QFETCH(QString, expected);
    if (QByteArray(QTest::currentDataTag()).startsWith("letters beyond ASCII") &&
        earlierPathFileBytes(expected).isEmpty())
        QSKIP("the test knows no other code page than 1252");
    if (exists)
        writeAll(pathFile(), contents);

    QString path = QStringLiteral("stale");
    const FileError error = PathFile(PathFile::defaultLocation(), earlier()).read(&path);
    QVERIFY2(error.ok(), qPrintable(describe(error)));
    QCOMPARE(path, expected);
    // Reading changes nothing; a missing file stays missing, folder and all, so that a first run
    // that never stores an answer leaves no trace and the next start is a first run again.
    QCOMPARE(QFileInfo::exists(pathFile()), exists);
    QCOMPARE(QFileInfo::exists(QFileInfo(pathFile()).absolutePath()), exists);
    if (exists)
        QCOMPARE(readAll(pathFile()), contents);
}

void TestGameCfg::writesPathFileBytes_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("ASCII") << QStringLiteral("C:\\War2");
    QTest::newRow("Western European") << QString::fromUtf8("C:\\Spi\xc3\xa9le");
    // Beyond any one code page: Polish, Greek, Japanese, and a letter beyond the first 65536.
    QTest::newRow("Polish") << QStringLiteral("C:\\Games\\\u0141\u00f3d\u017a WAR2");
    QTest::newRow("Greek and Japanese") << QStringLiteral(
        "D:\\\u03a0\u03b1\u03b9\u03c7\u03bd\u03af\u03b4\u03b9\u03b1\\\u30b2\u30fc\u30e0");
    QTest::newRow("beyond the first plane") << QStringLiteral("C:\\War2 \U0001F5E1");
}

// What is written is read back as it was typed, whatever the letters: UTF-8, a line and CR LF.
void TestGameCfg::writesPathFileBytes()
{
    QFETCH(QString, path);
    writeAll(pathFile(), "C:\\Old\r\nD:\\Older\r\n");
    QVERIFY(PathFile().write(path).ok());
    QCOMPARE(readAll(pathFile()), path.toUtf8() + "\r\n");
    QString back;
    QVERIFY(PathFile().read(&back).ok());
    QCOMPARE(back, path);
}

// A name the file could not give back as typed (a lone half of a surrogate pair, which Windows
// allows in a name) is refused, and the file kept as it was.
void TestGameCfg::refusesAPathItCannotKeep()
{
    writeAll(pathFile(), "C:\\Old\r\n");
    const QString path = QStringLiteral("C:\\War2 ") + QChar(0xd83d);
    const FileError error = PathFile().write(path);
    QCOMPARE(error.number, FileError::PathFileAccess);
    QCOMPARE(error.path, path);
    QVERIFY2(error.reason.contains(QLatin1String("cannot be kept")), qPrintable(error.reason));
    QCOMPARE(readAll(pathFile()), QByteArray("C:\\Old\r\n"));
}

// A game folder whose name no one code page holds is kept, found again and saved into.
void TestGameCfg::folderNamedBeyondTheCodePage()
{
    const QString folder =
        m_dir->path() + QStringLiteral("/\u0141\u00f3d\u017a WAR2 \u30b2\u30fc\u30e0");
    QVERIFY(QDir().mkpath(folder));
    writeAll(folder + QStringLiteral("/war2.ini"), "[Settings]\r\nname=Old\r\n");
    QVERIFY(PathFile().write(typedPath(folder)).ok());
    QString kept;
    QVERIFY(PathFile().read(&kept).ok());
    QCOMPARE(kept, typedPath(folder));

    Run run(kept);
    auto &[table, files] = run;
    QVERIFY(files.loadAtStartUp(&table).ok());
    QCOMPARE(table.slot(2), QByteArray("name=Old"));
    QVERIFY(!files.save("New"));
    const QList<QByteArray> lines = splitLines(readAll(folder + QStringLiteral("/war2.ini")));
    QCOMPARE(lines.size(), 35);
    QCOMPARE(lines.at(21), QByteArray("name=New"));
    QCOMPARE(lines.at(0), QByteArray("[Settings]"));
}

void TestGameCfg::pathFileLocation()
{
    QCOMPARE(PathFile::defaultLocation(), pathFile());
#ifdef Q_OS_WIN
    // A standard user may not write the root of drive C: the file is in their application data.
    QCOMPARE(PathFile::earlierDefaultLocation(), QStringLiteral("c:\\war2path.dat"));
    qunsetenv("APPDATA");
    const QString roaming =
        QFileInfo(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).absolutePath();
    QVERIFY(roaming.endsWith(QLatin1String("/AppData/Roaming"), Qt::CaseInsensitive));
    QCOMPARE(PathFile::defaultLocation(), roaming + QStringLiteral("/Tinctor/war2path.dat"));
    return;
#endif
    QCOMPARE(PathFile::earlierDefaultLocation(), QString());
    qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(PathFile::defaultLocation(),
             m_dir->path() + QStringLiteral("/home/.config/tinctor/war2path.dat"));
    qputenv("XDG_CONFIG_HOME", "relative/config");
    QCOMPARE(PathFile::defaultLocation(),
             m_dir->path() + QStringLiteral("/home/.config/tinctor/war2path.dat"));
}

// Until the path is kept where the program keeps it now, an earlier install's file answers.
void TestGameCfg::earlierInstallsPathFile_data()
{
    QTest::addColumn<QByteArray>("current"); // null: no file
    QTest::addColumn<QByteArray>("earlier"); // null: no file
    QTest::addColumn<QString>("expected");

    QTest::newRow("only the earlier one") << QByteArray() << QByteArray("C:\\Old\r\n") << "C:\\Old";
    QTest::newRow("the current one wins")
        << QByteArray("D:\\New\r\n") << QByteArray("C:\\Old\r\n") << "D:\\New";
    QTest::newRow("current one empty") << QByteArray("") << QByteArray("C:\\Old\r\n") << "";
    QTest::newRow("neither") << QByteArray() << QByteArray() << "";
}

void TestGameCfg::earlierInstallsPathFile()
{
    QFETCH(QByteArray, current);
    QFETCH(QByteArray, earlier);
    QFETCH(QString, expected);
    const QString now = m_dir->path() + QStringLiteral("/appdata/Tinctor/war2path.dat");
    const QString before = m_dir->path() + QStringLiteral("/war2path.dat");
    if (!current.isNull()) {
        QVERIFY(QDir().mkpath(QFileInfo(now).absolutePath()));
        writeAll(now, current);
    }
    if (!earlier.isNull())
        writeAll(before, earlier);
    const PathFile file(now, before);

    QString path = QStringLiteral("stale");
    QVERIFY(file.read(&path).ok());
    QCOMPARE(path, expected);
    // Read, never moved nor made: the next start reads it again, until the path is set.
    QCOMPARE(QFileInfo::exists(now), !current.isNull());
    if (!earlier.isNull())
        QCOMPARE(readAll(before), earlier);
    QVERIFY(file.write(QStringLiteral("E:\\Set")).ok());
    QCOMPARE(readAll(now), QByteArray("E:\\Set\r\n"));
    QVERIFY(file.read(&path).ok());
    QCOMPARE(path, QStringLiteral("E:\\Set"));
}

void TestGameCfg::splitsAtTheFilesOwnLineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QByteArray>>("lines");
    using L = QList<QByteArray>;
    QTest::newRow("empty") << QByteArray() << L{};
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << L{"a", "b"};
    QTest::newRow("no final line end") << QByteArray("a\r\nb") << L{"a", "b"};
    QTest::newRow("LF only") << QByteArray("a\nb\n") << L{"a", "b"};
    QTest::newRow("CR only") << QByteArray("a\rb") << L{"a", "b"};
    QTest::newRow("empty lines kept") << QByteArray("a\r\n\r\n") << L{"a", ""};
    QTest::newRow("a lone LF inside CR LF lines") << QByteArray("a\nb\r\nc") << L{"a\nb", "c"};
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb\r\r\n") << L{"a\r", "b\r"};
    QTest::newRow("a lone CR inside LF lines") << QByteArray("a\rb\nc\n") << L{"a\rb", "c"};
    QTest::newRow("LF CR") << QByteArray("a\n\rb") << L{"a", "\rb"};
    QTest::newRow("game bytes") << QByteArray("name=\x03\x9f\xe1\r\n") << L{"name=\x03\x9f\xe1"};
}

void TestGameCfg::splitsAtTheFilesOwnLineEnds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QByteArray>, lines);
    QCOMPARE(splitLines(bytes), lines);
    QCOMPARE(splitLines(bytes, 1), lines.mid(0, 1));
    // What the program writes reads back as the same lines.
    QCOMPARE(splitLines(joinLines(lines)), lines);
}

void TestGameCfg::layouts_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QByteArray>("backup");
    QTest::addColumn<QByteArray>("saved");    // by a Save of "Ab<3>c"
    QTest::addColumn<QByteArray>("backedUp"); // what Back-Up writes to war2ini.clr
    QTest::addColumn<QByteArray>("restored"); // what Restore of backup writes to war2.ini

    const QByteArray name("name=Ab\x03"
                          "c");
    const QByteArray backup = layout35(numberedList(1, 35, "b"));
    // A file of up to 35 lines, read by its own line ends and written as the 35-line layout.
    auto row = [&](const char *title, const QByteArray &ini, const QList<QByteArray> &lines) {
        QTest::newRow(title) << ini << backup << layout35(lines, name) << layout35(lines) << backup;
    };
    row("empty", QByteArray(), {});
    row("10 lines", numberedLines(10), numberedList(1, 10));
    row("no final CR LF", numberedLines(25, "\r\n", false), numberedList(1, 25));
    row("LF only", numberedLines(23, "\n"), numberedList(1, 23));
    row("CR only", numberedLines(3, "\r"), numberedList(1, 3));
    row("35 lines", numberedLines(35), numberedList(1, 35));
    row("empty lines inside are kept", "one\r\n\r\n\r\nfour\r\n", {"one", "", "", "four"});
    row("lone CR and LF inside CR LF lines", "one\rtwo\r\nthree\nfour\r\nfive",
        {"one\rtwo", "three\nfour", "five"});

    // Every line is kept, past the 35th too.
    const QList<QByteArray> forty = numberedList(1, 40);
    QList<QByteArray> fortyNamed = forty;
    fortyNamed[21] = name;
    QList<QByteArray> restoredOverForty = numberedList(1, 35, "b") + numberedList(36, 40);
    QTest::newRow("40 lines") << numberedLines(40) << backup << joinLines(fortyNamed)
                              << joinLines(forty) << joinLines(restoredOverForty);
    const QByteArray emptyAfter = numberedLines(35) + "\r\n\r\nlate\r\n\r\n";
    QList<QByteArray> emptyAfterLines = numberedList(1, 35) + QList<QByteArray>{"", "", "late", ""};
    QList<QByteArray> emptyAfterNamed = emptyAfterLines;
    emptyAfterNamed[21] = name;
    QTest::newRow("content after empty lines past 35")
        << emptyAfter << backup << joinLines(emptyAfterNamed) << joinLines(emptyAfterLines)
        << joinLines(numberedList(1, 35, "b") + QList<QByteArray>{"", "", "late", ""});

    // A backup this program did not write: its lines over those of war2.ini.
    QTest::newRow("short backup") << numberedLines(35) << QByteArray("b1\r\nb2\r\nb3")
                                  << layout35(numberedList(1, 35), name)
                                  << layout35(numberedList(1, 35))
                                  << layout35(numberedList(1, 3, "b") + numberedList(4, 35));
    QTest::newRow("long backup") << numberedLines(3) << numberedLines(37, "\n", false)
                                 << layout35(numberedList(1, 3), name)
                                 << layout35(numberedList(1, 3)) << joinLines(numberedList(1, 37));
}

// The file formats themselves, bytes in and bytes out.
void TestGameCfg::layouts()
{
    QFETCH(QByteArray, ini);
    QFETCH(QByteArray, backup);
    QFETCH(QByteArray, saved);
    QFETCH(QByteArray, backedUp);
    QFETCH(QByteArray, restored);
    QCOMPARE(War2Ini::withName(ini, "Ab\x03"
                                    "c"),
             saved);
    QCOMPARE(War2Ini::backupOf(ini), backedUp);
    QCOMPARE(War2Ini::restored(ini, backup), restored);
    // The table is the first 35 lines; it reads the same from the file as Save left it.
    const LineTable table(ini);
    for (int k = 1; k <= LineTable::kLines; ++k)
        QCOMPARE(table.slot(k), splitLines(ini).value(k - 1));
    QCOMPARE(LineTable(saved).slot(LineTable::kNameLine), QByteArray("name=Ab\x03"
                                                                     "c"));
}

void TestGameCfg::loadsThenSaves()
{
    const QString ini = game() + QStringLiteral("/war2.ini");
    Run run(typed());
    auto &[table, files] = run;
    QString read;
    // No file: an empty one is made, and a Save writes the layout around the name.
    QVERIFY(files.loadAtStartUp(&table, &read).ok());
    QVERIFY2(samePath(read, ini), qPrintable(read));
    QCOMPARE(readAll(ini), QByteArray());
    QCOMPARE(table, LineTable());
    QCOMPARE(table.currentNameCaption(), QByteArray("Current "));
    QVERIFY(!files.save("Me", &table));
    QCOMPARE(readAll(ini), layout35({}, "name=Me"));
    QCOMPARE(QDir(game()).entryList(QDir::Files), QStringList{QStringLiteral("war2.ini")});

    writeAll(ini, numberedLines(30));
    QVERIFY(files.loadAtStartUp(&table).ok());
    QCOMPARE(table.currentNameCaption(), QByteArray("Current line22"));
    QCOMPARE(table.slot(30), QByteArray("line30"));
    // A shorter file leaves nothing of the longer one in the table.
    writeAll(ini, numberedLines(21));
    QVERIFY(files.loadAtStartUp(&table).ok());
    QCOMPARE(table.currentNameCaption(), QByteArray("Current "));
    QCOMPARE(table.slot(30), QByteArray());
}

void TestGameCfg::saveWritesCodeBytesAndOnlyLine22()
{
    QList<QByteArray> lines = numberedList(1, 35);
    lines[4] = "name=Old"; // the file's own name line, not at 22
    lines[21] = "name=Loaded";
    writeAll(game() + QStringLiteral("/war2.ini"), layout35(lines));
    Run run(typed());
    auto &[table, files] = run;
    QVERIFY(files.loadAtStartUp(&table).ok());

    const QByteArray code("\x02\x03\x04\x05\x06\x0c\x80\xff", 8);
    QVERIFY(!files.save(code, &table));
    QCOMPARE(readAll(game() + QStringLiteral("/war2.ini")), layout35(lines, "name=" + code));
    QVERIFY(!files.save(QByteArray(), &table));
    QCOMPARE(readAll(game() + QStringLiteral("/war2.ini")), layout35(lines, "name="));
    // The table holds the file as Save left it: the label shows the name saved.
    QVERIFY(!files.save("abc", &table));
    QCOMPARE(table.currentNameCaption(), QByteArray("Current name=abc"));
}

void TestGameCfg::saveFailsOnFolderInPlaceOfFile()
{
    QVERIFY(QDir().mkpath(game() + QStringLiteral("/WAR2.INI")));
    LineTable table;
    // What cannot be read as a file is not written as one.
    verifyFailure(GameFiles(GameFolder(typed())).save("x"), FileFailure::Action::Read,
                  QStringLiteral("war2.ini"), game() + QStringLiteral("/WAR2.INI"));
    QVERIFY(QFileInfo(game() + QStringLiteral("/WAR2.INI")).isDir());

    const FileResult missing =
        GameFiles(GameFolder(typedPath(game() + QStringLiteral("/none")))).save("x");
    verifyFailure(missing, FileFailure::Action::Open, QStringLiteral("war2.ini"),
                  game() + QStringLiteral("/none"));
    QCOMPARE(missing->error.number, FileError::PathNotFound);
}

void TestGameCfg::saveKeepsSymlink()
{
#ifdef Q_OS_WIN
    QSKIP("Windows users make no symbolic links (QFile::link makes a shortcut)");
#endif
    const QString target = m_dir->path() + QStringLiteral("/elsewhere/real.ini");
    writeAll(target, numberedLines(3));
    QVERIFY(QFile::link(target, game() + QStringLiteral("/war2.ini")));
    Run run(typed());
    auto &[table, files] = run;
    QVERIFY(files.loadAtStartUp(&table).ok());
    QVERIFY(!files.save("Me", &table));
    QVERIFY(QFileInfo(game() + QStringLiteral("/war2.ini")).isSymLink());
    QCOMPARE(readAll(target), layout35(numberedList(1, 3), "name=Me"));
}

void TestGameCfg::commandsWorkOnTheFileAsItIsNow_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("iniAfter");
    QTest::addColumn<QByteArray>("backupAfter");

    // Loaded: line1 .. line35 with "name=Loaded". Meanwhile the game has changed line 5 and
    // written its own name line, and someone left a backup of 3 lines.
    QList<QByteArray> now = numberedList(1, 35);
    now[4] = "game changed this";
    QList<QByteArray> restored = now;
    restored[0] = "b1";
    restored[1] = "b2";
    restored[2] = "b3";
    restored[21] = "name=Game";
    const QByteArray backup("b1\r\nb2\r\nb3\r\n");
    QTest::newRow("save") << "save" << layout35(now, "name=Me") << backup;
    QTest::newRow("back-up") << "back-up" << layout35(now, "name=Game")
                             << layout35(now, "name=Game");
    QTest::newRow("restore") << "restore" << layout35(restored) << backup;
}

void TestGameCfg::commandsWorkOnTheFileAsItIsNow()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, iniAfter);
    QFETCH(QByteArray, backupAfter);
    const QString ini = game() + QStringLiteral("/war2.ini");
    const QString clr = game() + QStringLiteral("/war2ini.clr");
    writeAll(ini, layout35(numberedList(1, 35), "name=Loaded"));
    Run run(typed());
    auto &[table, files] = run;
    QVERIFY(files.loadAtStartUp(&table).ok());

    QList<QByteArray> now = numberedList(1, 35);
    now[4] = "game changed this";
    writeAll(ini, layout35(now, "name=Game"));
    writeAll(clr, "b1\r\nb2\r\nb3\r\n");

    FileResult result;
    if (command == QLatin1String("save"))
        result = files.save("Me", &table);
    else if (command == QLatin1String("back-up"))
        result = files.backUp(&table);
    else
        result = files.restore(&table);
    QVERIFY2(!result, qPrintable(result ? describe(result->error) : QString()));
    QCOMPARE(readAll(ini), iniAfter);
    QCOMPARE(readAll(clr), backupAfter);
}

void TestGameCfg::bothSpellingsPresent_data()
{
    QTest::addColumn<QStringList>("spellings"); // each holds a file naming itself
    QTest::addColumn<QString>("used");

    QTest::newRow("the exact spelling")
        << QStringList{QStringLiteral("WAR2.INI"), QStringLiteral("war2.ini")} << "war2.ini";
    QTest::newRow("else the first in byte order")
        << QStringList{QStringLiteral("war2.INI"), QStringLiteral("War2.ini"),
                       QStringLiteral("WAR2.INI")}
        << "WAR2.INI";
}

void TestGameCfg::bothSpellingsPresent()
{
    QFETCH(QStringList, spellings);
    QFETCH(QString, used);
#ifdef Q_OS_WIN
    QSKIP("a Windows folder holds one spelling of a name");
#endif
    auto own = [](const QString &name) {
        return layout35({name.toLatin1()}, "name=" + name.toLatin1());
    };
    for (const QString &name : spellings)
        writeAll(game() + QLatin1Char('/') + name, own(name));

    // Start-up, Save, Back-Up and Restore all read and write the one file.
    Run run(typed());
    auto &[table, files] = run;
    QVERIFY(files.loadAtStartUp(&table).ok());
    QCOMPARE(table.slot(1), used.toLatin1());
    QVERIFY(!files.save("Me", &table));
    QVERIFY(!files.backUp(&table));
    QVERIFY(!files.restore(&table));
    const QByteArray saved = layout35({used.toLatin1()}, "name=Me");
    for (const QString &name : spellings)
        QCOMPARE(readAll(game() + QLatin1Char('/') + name), name == used ? saved : own(name));
    QCOMPARE(readAll(game() + QStringLiteral("/war2ini.clr")), saved);
}

void TestGameCfg::saveAfterAFailedStartUp_data()
{
    QTest::addColumn<QString>("atStartUp");
    QTest::newRow("the folder appears after ERROR 76") << "no folder";
    QTest::newRow("war2.ini readable after start-up could not read it") << "unreadable";
}

// Start-up read nothing; the Save must not write that nothing over the player's settings.
void TestGameCfg::saveAfterAFailedStartUp()
{
    QFETCH(QString, atStartUp);
    const QString folder = game() + QStringLiteral("/later");
    const QString ini = folder + QStringLiteral("/war2.ini");
    if (atStartUp == QLatin1String("unreadable"))
        QVERIFY(QDir().mkpath(ini));
    Run run(typedPath(folder));
    auto &[table, files] = run;
    const FileError error = files.loadAtStartUp(&table);
    QVERIFY(!error.ok());
    QCOMPARE(error.number == FileError::PathNotFound, atStartUp == QLatin1String("no folder"));

    QVERIFY(QDir(ini).removeRecursively());
    const QList<QByteArray> settings = numberedList(1, 35, "setting");
    writeAll(ini, layout35(settings));
    QVERIFY(!files.save("Me", &table));
    QCOMPARE(readAll(ini), layout35(settings, "name=Me"));
}

void TestGameCfg::saveWaitsForNoOtherCopy()
{
    const QString ini = game() + QStringLiteral("/war2.ini");
    writeAll(ini, numberedLines(35));
    Run run(typed());
    auto &[table, files] = run;
    QVERIFY(files.loadAtStartUp(&table).ok());

    // Another copy is in the middle of changing the file, and stays there.
    auto other = std::make_unique<FileLock>(ini);
    QVERIFY(other->error().ok());
    const FileResult refused = files.save("Me", &table);
    verifyFailure(refused, FileFailure::Action::Open, QStringLiteral("war2.ini"), ini);
    QCOMPARE(refused->error.refusal, FileError::Refusal::Locked);
    QCOMPARE(readAll(ini), numberedLines(35));

    other.reset();
    QVERIFY(!files.save("Me", &table));
    QCOMPARE(readAll(ini), layout35(numberedList(1, 35), "name=Me"));
}

void TestGameCfg::readOnlyFolderIsNamed_data()
{
    QTest::addColumn<bool>("throughLink"); // the game folder is reached through a link to it
    QTest::newRow("the game folder") << false;
#ifdef Q_OS_UNIX
    QTest::newRow("a game folder reached through a link") << true;
#endif
}

// The folder cannot be written, war2.ini itself can: the failure names the folder, the one the
// file is in where a link leads there.
void TestGameCfg::readOnlyFolderIsNamed()
{
    QFETCH(bool, throughLink);
    const QString ini = game() + QStringLiteral("/war2.ini");
    writeAll(ini, numberedLines(35));
    const QString linked = m_dir->path() + QStringLiteral("/linked");
    if (throughLink)
        QVERIFY(QFile::link(game(), linked));
    Run run(typedPath(throughLink ? linked : game()));
    auto &[table, files] = run;
    QVERIFY(files.loadAtStartUp(&table).ok());

    FileResult result;
    {
        const ReadOnlyFolder readOnly(game(), {ini});
        if (!readOnly.isReady())
            QSKIP("this system lets no user be barred from a folder");
        QVERIFY(QFileInfo(ini).isWritable());
        result = files.save("Me", &table);
    }
    verifyFailure(result, FileFailure::Action::Write, QStringLiteral("war2.ini"), game());
    QCOMPARE(result->error.path, game());
    QVERIFY2(result->error.reason.contains(QStringLiteral("folder cannot be written")),
             qPrintable(result->error.reason));
    QVERIFY2(result->error.reason.contains(QStringLiteral("Permission denied")),
             qPrintable(result->error.reason));
    QCOMPARE(readAll(ini), numberedLines(35));
    QCOMPARE(QDir(game()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("war2.ini")});
}

void TestGameCfg::writerWithoutALockLosesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("rewritten in place") << "in place";
    QTest::newRow("replaced by a rename") << "rename";
}

// The game, or an editor, rewrites war2.ini over and over without taking a lock, while Saves run:
// a Save reads what the writer wrote, whole, and writes it back with its own name line, or says
// that the file kept changing. It never writes a line the writer did not write.
void TestGameCfg::writerWithoutALockLosesNothing()
{
    QFETCH(QString, how);
    // In memory, so that the Saves are as quick as the writer and meet it often.
    QTemporaryDir memory(QStringLiteral("/dev/shm/tst_gamecfg-XXXXXX"));
    const QString folder = memory.isValid() ? memory.path() : game();
    const QString ini = folder + QStringLiteral("/war2.ini");
    writeAll(ini, writerVersion(0));
    Run run(folder);
    auto &[table, files] = run;
    QVERIFY(files.loadAtStartUp(&table).ok());

    QProcess writer;
    writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--rewrite"), ini, how});
    QVERIFY(writer.waitForStarted());
    const auto stop = qScopeGuard([&] {
        if (writer.state() != QProcess::NotRunning) {
            writer.kill();
            writer.waitForFinished();
        }
    });
    QTRY_VERIFY(readAll(ini) != writerVersion(0));

    // For long enough to meet the writer in the middle of its writes many times over.
    int saved = 0;
    int refused = 0;
    QElapsedTimer running;
    running.start();
    for (int i = 0; running.elapsed() < 1500; ++i) {
        const QByteArray name = "S" + QByteArray::number(i);
        LineTable written;
        const FileResult result = files.save(name, &written);
        if (result) {
            QCOMPARE(result->error.refusal, FileError::Refusal::KeepsChanging);
            ++refused;
            continue;
        }
        ++saved;
        // Every line but the name line is the same version's, as the writer wrote it.
        const QByteArray first = written.slot(1);
        QVERIFY2(first.startsWith('v') && first.endsWith("-1"), first.constData());
        const QByteArray version = first.chopped(2);
        for (int k = 1; k <= LineTable::kLines; ++k) {
            const QByteArray expected =
                k == LineTable::kNameLine ? "name=" + name : version + '-' + QByteArray::number(k);
            QCOMPARE(written.slot(k), expected);
        }
    }
    writeAll(ini + QStringLiteral(".stop"), QByteArray());
    QVERIFY(writer.waitForFinished());
    QCOMPARE(writer.exitCode(), 0);
    QVERIFY(QFile::remove(ini + QStringLiteral(".stop")));
    QVERIFY2(saved > 0, "no Save went through between the writer's writes");
    qInfo("%d saved, %d refused as the file kept changing", saved, refused);

    // The file as the writer or a Save left it, whole, past line 35 too.
    const QList<QByteArray> lines = splitLines(readAll(ini));
    QCOMPARE(lines.size(), 40);
    const QByteArray version = lines.first().chopped(2);
    for (int k = 1; k <= 40; ++k) {
        if (k != LineTable::kNameLine)
            QCOMPARE(lines.at(k - 1), version + '-' + QByteArray::number(k));
    }
    // And nothing of the program's own is left beside it.
    QCOMPARE(QDir(folder).entryList({QStringLiteral("*tinctor*")}, QDir::Files | QDir::Hidden),
             QStringList());
}

void TestGameCfg::startUpFailures()
{
    LineTable table;
    const FileError missing =
        GameFiles(GameFolder(typedPath(game() + QStringLiteral("/none")))).loadAtStartUp(&table);
    QCOMPARE(missing.number, FileError::PathNotFound);

    QVERIFY(QDir().mkpath(game() + QStringLiteral("/War2.ini")));
    // The one spelling every command uses finds the folder of that name.
    const FileError unreadable = GameFiles(GameFolder(typed())).loadAtStartUp(&table);
    QVERIFY(!unreadable.ok());
    QVERIFY(unreadable.number != FileError::PathNotFound);
    QVERIFY2(samePath(unreadable.path, game() + QStringLiteral("/War2.ini")),
             qPrintable(unreadable.path));
    QVERIFY(!unreadable.reason.isEmpty());
}

void TestGameCfg::wineFolderEndToEnd()
{
    makeWineDrive();
    const QString ini = driveC() + QStringLiteral("/WAR2/WAR2.INI");
    writeAll(ini, numberedLines(22));
    Run run(onDriveC(QStringLiteral("C:\\War2"), driveC()));
    auto &[table, files] = run;
    QVERIFY(files.loadAtStartUp(&table).ok());
    QCOMPARE(table.currentNameCaption(), QByteArray("Current line22"));
    QVERIFY(!files.save("Me", &table));
    QVERIFY(!files.backUp(&table));
    QCOMPARE(readAll(ini), layout35(numberedList(1, 22), "name=Me"));
    QCOMPARE(QDir(driveC() + QStringLiteral("/WAR2")).entryList(QDir::Files),
             QStringList({QStringLiteral("WAR2.INI"), QStringLiteral("war2ini.clr")}));
}

#ifdef Q_OS_WIN
void TestGameCfg::theSystemsCopyIsTheGamesFile_data()
{
    QTest::addColumn<bool>("protectedFolder"); // the game folder is one the system keeps
    QTest::addColumn<QString>("copies");       // the system's copy of the folder: "" none,
                                               // "folder" the folder alone, "file" with the file
    QTest::addColumn<bool>("original");        // the game folder holds the file
    QTest::addColumn<bool>("expectCopy");

    QTest::newRow("the copy wins") << true << "file" << true << true;
    QTest::newRow("a copy only") << true << "file" << false << true;
    QTest::newRow("no copy of this file") << true << "folder" << true << false;
    QTest::newRow("in neither place, made among the copies") << true << "folder" << false << true;
    QTest::newRow("no copies kept") << true << "" << false << false;
    QTest::newRow("a folder the system does not keep") << false << "file" << true << false;
}

// Each of the game's files is looked up on its own in the copies the system keeps of a folder of
// its own (%LOCALAPPDATA%\VirtualStore).
void TestGameCfg::theSystemsCopyIsTheGamesFile()
{
    QFETCH(bool, protectedFolder);
    QFETCH(QString, copies);
    QFETCH(bool, original);
    QFETCH(bool, expectCopy);
    const QString local = m_dir->path() + QStringLiteral("/local");
    const QString programs = m_dir->path() + QStringLiteral("/x86");
    const QByteArray oldX86 = qgetenv("ProgramFiles(x86)");
    const QByteArray oldLocal = qgetenv("LOCALAPPDATA");
    const auto restore = qScopeGuard([&] {
        qputenv("ProgramFiles(x86)", oldX86);
        qputenv("LOCALAPPDATA", oldLocal);
    });
    qputenv("ProgramFiles(x86)",
            QDir::toNativeSeparators(protectedFolder ? programs : m_dir->path() + u"/none"_qs)
                .toUtf8());
    qputenv("LOCALAPPDATA", QDir::toNativeSeparators(local).toUtf8());
    const QString folder = programs + QStringLiteral("/\u0141\u00f3d\u017a WAR2");
    QVERIFY(QDir().mkpath(folder));
    const QString store = local + QStringLiteral("/VirtualStore/") + QDir::cleanPath(folder).mid(3);
    if (!copies.isEmpty())
        QVERIFY(QDir().mkpath(store));
    if (copies == u"file"_qs)
        writeAll(store + QStringLiteral("/war2.ini"), "copy\r\n");
    if (original)
        writeAll(folder + QStringLiteral("/war2.ini"), "original\r\n");

    FileError error;
    const QString resolved =
        GameFolder(typedPath(folder)).resolve(QStringLiteral("war2.ini"), &error);
    QVERIFY(error.ok());
    QVERIFY2(samePath(resolved, (expectCopy ? store : folder) + QStringLiteral("/war2.ini")),
             qPrintable(resolved));
}

void TestGameCfg::saveReadsBackThroughTheSystemsReader_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::newRow("letters") << QByteArray("Me");
    QTest::newRow("every colour") << QByteArray("\x01"
                                                "a\x02"
                                                "b\x03"
                                                "c\x04"
                                                "d\x05"
                                                "e\x06"
                                                "f\x07"
                                                "g\x0c"
                                                "h");
    QTest::newRow("code page 1252 above 127") << QByteArray("\x80\x81\x8d\xa0\xae\xc4\xe9\xff");
    QTest::newRow("none") << QByteArray();
}

// The game reads its name the Windows way, through GetPrivateProfileString: what Save writes on
// line 22 comes back from there byte for byte.
void TestGameCfg::saveReadsBackThroughTheSystemsReader()
{
    QFETCH(QByteArray, code);
    makeWineDrive();
    // The test's own section: the name line is its one key called name.
    QList<QByteArray> lines = numberedList(1, 35, "setting=");
    lines[0] = "[Tinctor test]";
    lines[21] = "name=Old";
    const QString ini = driveC() + QStringLiteral("/WAR2/WAR2.INI");
    writeAll(ini, layout35(lines));
    Run run(onDriveC(QStringLiteral("C:\\WAR2"), driveC()));
    QVERIFY(!run.files.save(code));

    char value[256] = {};
    const DWORD length =
        ::GetPrivateProfileStringA("Tinctor test", "name", "<none>", value, DWORD(sizeof value),
                                   QDir::toNativeSeparators(ini).toLocal8Bit().constData());
    QCOMPARE(QByteArray(value, int(length)), code);
    lines[21] = "name=" + code;
    QCOMPARE(readAll(ini), layout35(lines));
}
#endif

void TestGameCfg::backUpCopiesCurrentFile()
{
    const QString ini = game() + QStringLiteral("/war2.ini");
    writeAll(ini, numberedLines(30));
    Run run(typed());
    auto &[table, files] = run;
    QVERIFY(files.loadAtStartUp(&table).ok());
    QVERIFY(!files.backUp(&table));
    QCOMPARE(readAll(game() + QStringLiteral("/war2ini.clr")), layout35(numberedList(1, 30)));

    // After a Save the backup holds the new name line, and after another program shortened the
    // file it holds the file as it is, not lines read before.
    QVERIFY(!files.save("New", &table));
    QVERIFY(!files.backUp(&table));
    QCOMPARE(readAll(game() + QStringLiteral("/war2ini.clr")),
             layout35(numberedList(1, 30), "name=New"));
    writeAll(ini, "short1\r\nshort2\r\n");
    QVERIFY(!files.backUp(&table));
    QCOMPARE(readAll(game() + QStringLiteral("/war2ini.clr")), layout35({"short1", "short2"}));
    QCOMPARE(table.slot(3), QByteArray());
}

void TestGameCfg::backUpOfNothingChangesNothing_data()
{
    QTest::addColumn<bool>("deleted"); // else emptied
    QTest::newRow("war2.ini deleted") << true;
    QTest::newRow("war2.ini emptied") << false;
}

// war2.ini deleted or emptied while the program runs holds no settings: backing it up would put
// empty lines over the good backup.
void TestGameCfg::backUpOfNothingChangesNothing()
{
    QFETCH(bool, deleted);
    const QString ini = game() + QStringLiteral("/war2.ini");
    const QString clr = game() + QStringLiteral("/war2ini.clr");
    writeAll(ini, numberedLines(5));
    Run run(typed());
    auto &[table, files] = run;
    QVERIFY(files.loadAtStartUp(&table).ok());
    QVERIFY(!files.backUp(&table));
    const QByteArray good = readAll(clr);
    if (deleted)
        QVERIFY(QFile::remove(ini));
    else
        writeAll(ini, QByteArray());
    const QStringList before = QDir(game()).entryList(QDir::Files | QDir::Hidden);

    FileWritten written;
    const FileResult refused = files.backUp(&table, &written);
    verifyFailure(refused, FileFailure::Action::Read, QStringLiteral("war2.ini"), ini);
    if (deleted)
        QCOMPARE(refused->error.number, FileError::FileNotFound);
    else
        QCOMPARE(refused->error.refusal, FileError::Refusal::Empty);
    QVERIFY(!written.wrote());
    QCOMPARE(readAll(clr), good);
    QCOMPARE(QDir(game()).entryList(QDir::Files | QDir::Hidden), before);
}

void TestGameCfg::backUpFailure()
{
    writeAll(game() + QStringLiteral("/war2.ini"), numberedLines(5));
    QVERIFY(QDir().mkpath(game() + QStringLiteral("/war2ini.clr")));
    LineTable table;
    verifyFailure(GameFiles(GameFolder(typed())).backUp(&table), FileFailure::Action::Write,
                  QStringLiteral("war2ini.clr"), game() + QStringLiteral("/war2ini.clr"));
    // The read itself succeeded: the table holds what war2.ini holds.
    QCOMPARE(table.slot(5), QByteArray("line5"));
}

void TestGameCfg::restoreRoundTrip()
{
    QList<QByteArray> lines = numberedList(1, 35);
    lines[21] = "name=Old";
    const QString ini = game() + QStringLiteral("/war2.ini");
    writeAll(ini, layout35(lines));
    Run run(typed());
    auto &[table, files] = run;
    QVERIFY(files.loadAtStartUp(&table).ok());
    QVERIFY(!files.backUp(&table));
    QVERIFY(!files.save("New", &table));
    writeAll(game() + QStringLiteral("/war2ini.clr"),
             layout35(numberedList(1, 35, "restored"), "name=Old"));

    QVERIFY(!files.restore(&table));
    QCOMPARE(readAll(ini), layout35(numberedList(1, 35, "restored"), "name=Old"));
    QCOMPARE(table.currentNameCaption(), QByteArray("Current name=Old"));

    QVERIFY(!files.save("Next", &table));
    QCOMPARE(readAll(ini), layout35(numberedList(1, 35, "restored"), "name=Next"));
}

void TestGameCfg::restoreShortBackupKeepsLaterLines()
{
    writeAll(game() + QStringLiteral("/war2.ini"), numberedLines(35));
    writeAll(game() + QStringLiteral("/WAR2INI.CLR"), "b1\r\nb2\r\nb3");
    Run run(typed());
    auto &[table, files] = run;
    QVERIFY(files.loadAtStartUp(&table).ok());
    QVERIFY(!files.restore(&table));
    QList<QByteArray> expected = numberedList(1, 35);
    expected[0] = "b1";
    expected[1] = "b2";
    expected[2] = "b3";
    QCOMPARE(readAll(game() + QStringLiteral("/war2.ini")), layout35(expected));
}

void TestGameCfg::restoreFailureLeavesEverything_data()
{
    QTest::addColumn<QString>("backup"); // "none", "empty", or "whole" with war2.ini unwritable
    QTest::addColumn<QString>("named");  // the file the failure must name
    QTest::addColumn<int>("action");
    QTest::newRow("no backup") << "none"
                               << "war2ini.clr" << int(FileFailure::Action::Read);
    // As a Back-Up that never finished may have left it: nothing to restore.
    QTest::newRow("empty backup") << "empty"
                                  << "war2ini.clr" << int(FileFailure::Action::Read);
    QTest::newRow("war2.ini cannot be read") << "whole"
                                             << "war2.ini" << int(FileFailure::Action::Read);
}

void TestGameCfg::restoreFailureLeavesEverything()
{
    QFETCH(QString, backup);
    QFETCH(QString, named);
    QFETCH(int, action);
    const QString ini = game() + QStringLiteral("/war2.ini");
    const QByteArray original = layout35(numberedList(1, 35), "name=Loaded");
    writeAll(ini, original);
    Run run(typed());
    auto &[table, files] = run;
    QVERIFY(files.loadAtStartUp(&table).ok());
    if (backup == QLatin1String("empty"))
        writeAll(game() + QStringLiteral("/war2ini.clr"), QByteArray());
    if (backup == QLatin1String("whole")) {
        writeAll(game() + QStringLiteral("/war2ini.clr"), layout35({"b1"}, "name=Backup"));
        // A folder in place of war2.ini makes the write fail.
        QVERIFY(QFile::remove(ini));
        QVERIFY(QDir().mkpath(ini));
    }

    const FileResult failure = files.restore(&table);
    verifyFailure(failure, FileFailure::Action(action), named, game() + QLatin1Char('/') + named);
    QVERIFY(failure);
    if (backup == QLatin1String("empty"))
        QCOMPARE(failure->error.refusal, FileError::Refusal::Empty);
    QCOMPARE(table, LineTable(original));
    if (backup != QLatin1String("whole"))
        QCOMPARE(readAll(ini), original);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--rewrite"))
        return rewriteForEver(args.at(2), args.at(3));
    TestGameCfg test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_gamecfg.moc"
