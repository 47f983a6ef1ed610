#include "gamecfg/gamefinder.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The first-run search on Windows, through the program-files folders, which the test points at
// folders of its own (C:\War2 and C:\Games are the machine's and are left as they are).
class TestGameFinderWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void findsTheShallowestFirstInNameOrder_data();
    void findsTheShallowestFirstInNameOrder();
    void programFilesX86ComesFirst();
    void theSystemsCopiesOfProgramFiles_data();
    void theSystemsCopiesOfProgramFiles();
    void installLocationsOfTheUninstallEntries();
    void givesUpWhenTheTimeIsOut();

private:
    QString place(const QString &name) const { return m_dir->filePath(name); }
    void makeIni(const QString &relative)
    {
        const QString file = place(relative);
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QFile ini(file);
        QVERIFY(ini.open(QIODevice::WriteOnly));
    }

    // The folders named as the system names them, with backslashes, as the search answers.
    QString native(const QString &relative) const
    {
        return QDir::toNativeSeparators(place(relative)).toLower();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_oldX86;
    QByteArray m_old;
    QByteArray m_oldLocal;
};

void TestGameFinderWindows::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(place(QStringLiteral("x86"))));
    QVERIFY(QDir().mkpath(place(QStringLiteral("pf"))));
    m_oldX86 = qgetenv("ProgramFiles(x86)");
    m_old = qgetenv("ProgramFiles");
    m_oldLocal = qgetenv("LOCALAPPDATA");
    qputenv("LOCALAPPDATA", QDir::toNativeSeparators(place(QStringLiteral("local"))).toUtf8());
    qputenv("ProgramFiles(x86)",
            QDir::toNativeSeparators(place(QStringLiteral("x86"))).toLocal8Bit());
    qputenv("ProgramFiles", QDir::toNativeSeparators(place(QStringLiteral("pf"))).toLocal8Bit());
}

void TestGameFinderWindows::cleanup()
{
    qputenv("ProgramFiles(x86)", m_oldX86);
    qputenv("ProgramFiles", m_old);
    qputenv("LOCALAPPDATA", m_oldLocal);
}

void TestGameFinderWindows::findsTheShallowestFirstInNameOrder_data()
{
    QTest::addColumn<QStringList>("inis"); // below the test's folder
    QTest::addColumn<QString>("expected"); // the folder found, below the test's folder; empty: none

    QTest::newRow("in the program-files folder itself") << QStringList{u"pf/war2.ini"_qs} << "pf";
    QTest::newRow("maker and game")
        << QStringList{u"pf/Maker/WarCraft II/war2.ini"_qs} << "pf/Maker/WarCraft II";
    QTest::newRow("any letter case") << QStringList{u"pf/War2/WAR2.INI"_qs} << "pf/War2";
    // A game manager's library, GOG Galaxy's by default.
    QTest::newRow("a game manager's library")
        << QStringList{u"x86/GOG Galaxy/Games/Warcraft II/war2.ini"_qs}
        << "x86/GOG Galaxy/Games/Warcraft II";
    QTest::newRow("too deep") << QStringList{u"pf/a/b/c/d/war2.ini"_qs} << "";
    QTest::newRow("shallower first")
        << QStringList{u"pf/a/b/war2.ini"_qs, u"pf/z/war2.ini"_qs} << "pf/z";
    QTest::newRow("names in order")
        << QStringList{u"pf/b/war2.ini"_qs, u"pf/a/war2.ini"_qs} << "pf/a";
    QTest::newRow("nothing there") << QStringList{u"pf/a/war2.txt"_qs} << "";
}

void TestGameFinderWindows::findsTheShallowestFirstInNameOrder()
{
    QFETCH(QStringList, inis);
    QFETCH(QString, expected);
    for (const QString &ini : std::as_const(inis))
        makeIni(ini);
    const QString found = findGameFolder(std::chrono::seconds(30));
    if (expected.isEmpty()) {
        // C:\War2 or C:\Games of the machine may hold a game; none of the test's folders may.
        QVERIFY2(!found.startsWith(QDir::toNativeSeparators(m_dir->path()), Qt::CaseInsensitive),
                 qPrintable(found));
    } else {
        QCOMPARE(found.toLower(), QDir::toNativeSeparators(place(expected)).toLower());
        QVERIFY2(found.contains(QLatin1Char('\\')) && !found.contains(QLatin1Char('/')),
                 qPrintable(found));
    }
}

void TestGameFinderWindows::programFilesX86ComesFirst()
{
    if (QFileInfo(QStringLiteral("C:/War2")).isDir() ||
        QFileInfo(QStringLiteral("C:/Games")).isDir())
        QSKIP("this machine has a C:\\War2 or C:\\Games, which are searched first");
    makeIni(QStringLiteral("pf/a/war2.ini"));
    makeIni(QStringLiteral("x86/z/y/war2.ini"));
    QCOMPARE(findGameFolder(std::chrono::seconds(30)).toLower(),
             QDir::toNativeSeparators(place(QStringLiteral("x86/z/y"))).toLower());
}

void TestGameFinderWindows::theSystemsCopiesOfProgramFiles_data()
{
    QTest::addColumn<bool>("installed"); // the game's folder is there, without a war2.ini
    QTest::addColumn<bool>("found");

    QTest::newRow("installed") << true << true;
    QTest::newRow("the copies of a game removed since") << false << false;
}

// A game that never brought a war2.ini has the one it wrote as a standard user among the copies
// the system keeps for the user; the answer is the folder the game is installed in.
void TestGameFinderWindows::theSystemsCopiesOfProgramFiles()
{
    QFETCH(bool, installed);
    QFETCH(bool, found);
    if (QFileInfo(QStringLiteral("C:/War2")).isDir() ||
        QFileInfo(QStringLiteral("C:/Games")).isDir() ||
        QFileInfo(QStringLiteral("C:/GOG Games")).isDir())
        QSKIP("this machine has a C:\\War2, C:\\Games or C:\\GOG Games, which are searched first");
    if (installed)
        QVERIFY(QDir().mkpath(place(QStringLiteral("x86/Maker/WAR2"))));
    // C:\...\x86\Maker\WAR2 as %LOCALAPPDATA%\VirtualStore\...\x86\Maker\WAR2.
    const QString x86 = QDir::cleanPath(QFileInfo(place(QStringLiteral("x86"))).absoluteFilePath());
    makeIni(QStringLiteral("local/VirtualStore/") + x86.mid(3) +
            QStringLiteral("/Maker/WAR2/war2.ini"));
    // Where the search looks first, nothing.
    makeIni(QStringLiteral("pf/Other/readme.txt"));

    const QString answer = findGameFolder(std::chrono::seconds(30)).toLower();
    if (found)
        QCOMPARE(answer, native(QStringLiteral("x86/Maker/WAR2")));
    else
        QVERIFY2(!answer.startsWith(native(QString())), qPrintable(answer));
}

// Where the usual places hold no game, the folders that the system's uninstall entries name as
// where a program was installed are looked in, and the folders in them.
void TestGameFinderWindows::installLocationsOfTheUninstallEntries()
{
    if (QFileInfo(QStringLiteral("C:/War2")).isDir() ||
        QFileInfo(QStringLiteral("C:/Games")).isDir() ||
        QFileInfo(QStringLiteral("C:/GOG Games")).isDir())
        QSKIP("this machine has a C:\\War2, C:\\Games or C:\\GOG Games, which are searched first");
    makeIni(QStringLiteral("elsewhere/Blizzard/WarCraft II/war2.ini"));
    makeIni(QStringLiteral("deeper/a/b/war2.ini"));
    const QString key = QStringLiteral("TinctorTest-") + QFileInfo(m_dir->path()).fileName();
    QSettings entries(
        QStringLiteral(
            "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"),
        QSettings::NativeFormat);
    const auto removeEntries = qScopeGuard([&] {
        entries.remove(key + QStringLiteral("-a"));
        entries.remove(key + QStringLiteral("-b"));
        entries.sync();
    });
    // Quoted and with a backslash at the end, as some installers write it.
    entries.setValue(key + QStringLiteral("-a/InstallLocation"),
                     QStringLiteral("\"") +
                         QDir::toNativeSeparators(place(u"elsewhere/Blizzard"_qs)) +
                         QStringLiteral("\\\""));
    // Too deep below its install location to be the game's.
    entries.setValue(key + QStringLiteral("-b/InstallLocation"),
                     QDir::toNativeSeparators(place(u"deeper"_qs)));
    entries.sync();
    QCOMPARE(entries.status(), QSettings::NoError);

    QCOMPARE(findGameFolder(std::chrono::seconds(30)).toLower(),
             native(QStringLiteral("elsewhere/Blizzard/WarCraft II")));
    entries.remove(key + QStringLiteral("-a"));
    entries.sync();
    const QString answer = findGameFolder(std::chrono::seconds(30)).toLower();
    QVERIFY2(!answer.startsWith(native(QString())), qPrintable(answer));
}

void TestGameFinderWindows::givesUpWhenTheTimeIsOut()
{
    makeIni(QStringLiteral("pf/a/war2.ini"));
    QCOMPARE(findGameFolder(std::chrono::milliseconds(0)), QString());
}

QTEST_GUILESS_MAIN(TestGameFinderWindows)
#include "tst_gamefinder_windows.moc"
