#include "gamecfg/gamefinder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Looking for the game in a home folder of real folders: which prefix and which folder wins, how
// each is named, what is left out, links, the time limit, and the search in a thread of its own.
class TestGameFinder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void findsTheFirstGameFolder_data();
    void findsTheFirstGameFolder();
    void links_data();
    void links();
    void namesThatCannotBeTypedAreLeftOut_data();
    void namesThatCannotBeTypedAreLeftOut();
    void givesUpOnTimeOrWhenAsked();
    void searchesInAThreadOfItsOwn();

private:
    QString home() const { return m_home->path(); }
    // "~" stands for the home folder.
    QString inHome(const QString &text) const
    {
        QString t = text;
        return t.replace(QLatin1Char('~'), home());
    }
    // One entry a line: "prefix NAME" is a Wine prefix as Wine makes it (drive_c and the link
    // dosdevices/c: -> ../drive_c), "PATH/" a folder, "PATH -> TARGET" a link, anything else an
    // empty file; paths are below the home folder.
    void makeTree(const QStringList &entries);
    // A home folder whose prefix holds twenty thousand folders below drive_c, three levels deep,
    // and the game in the last of them: C:\19\19\49. It is made once, for the tests that only
    // read it, since making that many folders takes long on a busy disk.
    void useManyFolders();

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QTemporaryDir> m_manyFolders;
};

void TestGameFinder::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    qputenv("HOME", QFile::encodeName(home()));
    qunsetenv("WINEPREFIX");
    qunsetenv("XDG_DATA_HOME");
}

void TestGameFinder::cleanup()
{
    m_home.reset();
}

void TestGameFinder::makeTree(const QStringList &entries)
{
    QDir dir(home());
    for (const QString &entry : entries) {
        if (entry.startsWith(u"prefix "_s)) {
            const QString prefix = entry.mid(7);
            QVERIFY(dir.mkpath(prefix + u"/drive_c"_s));
            QVERIFY(dir.mkpath(prefix + u"/dosdevices"_s));
            QVERIFY(QFile::link(u"../drive_c"_s, dir.filePath(prefix + u"/dosdevices/c:"_s)));
        } else if (entry.contains(u" -> "_s)) {
            const QStringList parts = entry.split(u" -> "_s);
            QVERIFY(dir.mkpath(QFileInfo(dir.filePath(parts.at(0))).path()));
            QVERIFY2(QFile::link(inHome(parts.at(1)), dir.filePath(parts.at(0))),
                     qPrintable(entry));
        } else if (entry.endsWith(QLatin1Char('/'))) {
            QVERIFY(dir.mkpath(entry));
        } else {
            QVERIFY(dir.mkpath(QFileInfo(dir.filePath(entry)).path()));
            QFile file(dir.filePath(entry));
            QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(entry));
        }
    }
}

void TestGameFinder::findsTheFirstGameFolder_data()
{
    QTest::addColumn<QString>("winePrefix"); // empty: WINEPREFIX unset
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QString>("found");

    QTest::newRow("current prefix, ~/.wine by default")
        << QString() << QStringList{u"prefix .wine"_s, u".wine/drive_c/Games/WAR2/WAR2.INI"_s}
        << u"C:\\Games\\WAR2"_s;
    QTest::newRow("current prefix from WINEPREFIX, any letter case")
        << u"~/wine32"_s
        << QStringList{u"prefix wine32"_s, u"prefix .wine"_s, u"wine32/drive_c/war2/War2.Ini"_s}
        << u"C:\\war2"_s;
    QTest::newRow("the game in drive_c itself")
        << QString() << QStringList{u"prefix .wine"_s, u".wine/drive_c/war2.ini"_s} << u"C:"_s;
    QTest::newRow("three levels below drive_c")
        << QString()
        << QStringList{u"prefix .wine"_s, u".wine/drive_c/Program Files/Blizzard/War2/war2.ini"_s}
        << u"C:\\Program Files\\Blizzard\\War2"_s;
    QTest::newRow("the shallowest folder first, then byte order")
        << QString()
        << QStringList{u"prefix .wine"_s, u".wine/drive_c/A/Deep/War2/war2.ini"_s,
                       u".wine/drive_c/Games/b/war2.ini"_s, u".wine/drive_c/Games/B/war2.ini"_s}
        << u"C:\\Games\\B"_s;
    QTest::newRow("where installers put it, before the walk")
        << QString()
        << QStringList{u"prefix .wine"_s, u".wine/drive_c/Apps/war2.ini"_s,
                       u".wine/drive_c/GOG Games/Warcraft II/WAR2.INI"_s}
        << u"C:\\GOG Games\\Warcraft II"_s;
    QTest::newRow("drive_c itself before the likely folders")
        << QString()
        << QStringList{u"prefix .wine"_s, u".wine/drive_c/war2.ini"_s,
                       u".wine/drive_c/War2/war2.ini"_s}
        << u"C:"_s;
    QTest::newRow("likely folders: drive_c's before Games'")
        << QString()
        << QStringList{u"prefix .wine"_s, u".wine/drive_c/Games/WAR2/war2.ini"_s,
                       u".wine/drive_c/WarCraft/war2.ini"_s}
        << u"C:\\WarCraft"_s;
    QTest::newRow("likely folders: Games' before Program Files'")
        << QString()
        << QStringList{u"prefix .wine"_s, u".wine/drive_c/Program Files/War2/war2.ini"_s,
                       u".wine/drive_c/Games/WAR2/war2.ini"_s}
        << u"C:\\Games\\WAR2"_s;
    QTest::newRow("likely folders in any letter case, names in byte order")
        << QString()
        << QStringList{u"prefix .wine"_s, u".wine/drive_c/aaa/war2.ini"_s,
                       u".wine/drive_c/program files (X86)/warcraft/war2.ini"_s,
                       u".wine/drive_c/program files (X86)/Warcraft II BNE/war2.ini"_s}
        << u"C:\\program files (X86)\\Warcraft II BNE"_s;
    QTest::newRow("GOG Galaxy's games, three levels down")
        << QString()
        << QStringList{u"prefix .wine"_s, u".wine/drive_c/a/war2.ini"_s,
                       u".wine/drive_c/GOG Galaxy/Games/Warcraft II/war2.ini"_s}
        << u"C:\\GOG Galaxy\\Games\\Warcraft II"_s;
    QTest::newRow("a likely name without the game: the walk goes on")
        << QString()
        << QStringList{u"prefix .wine"_s, u".wine/drive_c/Games/War2/readme.txt"_s,
                       u".wine/drive_c/Games/zzz/war2.ini"_s}
        << u"C:\\Games\\zzz"_s;
    QTest::newRow("drive letter from the prefix's own mapping")
        << QString()
        << QStringList{u".wine/drive_c/"_s, u".wine/dosdevices/z: -> /"_s,
                       u".wine/dosdevices/d: -> ../drive_c"_s, u".wine/drive_c/War2/war2.ini"_s}
        << u"D:\\War2"_s;
    QTest::newRow("current prefix without a drive for drive_c: its path")
        << QString() << QStringList{u".wine/drive_c/War2/war2.ini"_s} << u"~/.wine/drive_c/War2"_s;

    QTest::newRow("game manager's prefix: its path")
        << QString()
        << QStringList{u"prefix .wine"_s, u"prefix Games/warcraft-ii"_s,
                       u"Games/warcraft-ii/drive_c/GOG Games/Warcraft II/WAR2.INI"_s}
        << u"~/Games/warcraft-ii/drive_c/GOG Games/Warcraft II"_s;
    QTest::newRow("winetricks prefix")
        << QString()
        << QStringList{u"prefix .local/share/wineprefixes/war2"_s,
                       u".local/share/wineprefixes/war2/drive_c/War2/war2.ini"_s}
        << u"~/.local/share/wineprefixes/war2/drive_c/War2"_s;
    QTest::newRow("bottle")
        << QString()
        << QStringList{u"prefix .local/share/bottles/bottles/Games"_s,
                       u".local/share/bottles/bottles/Games/drive_c/War2/war2.ini"_s}
        << u"~/.local/share/bottles/bottles/Games/drive_c/War2"_s;
    QTest::newRow("bottle of the Flatpak")
        << QString()
        << QStringList{u".var/app/com.usebottles.bottles/data/bottles/bottles/W/drive_c/"
                       u"War2/war2.ini"_s}
        << u"~/.var/app/com.usebottles.bottles/data/bottles/bottles/W/drive_c/War2"_s;
    QTest::newRow("PlayOnLinux prefix")
        << QString()
        << QStringList{u"prefix .PlayOnLinux/wineprefix/Warcraft2"_s,
                       u".PlayOnLinux/wineprefix/Warcraft2/drive_c/War2/war2.ini"_s}
        << u"~/.PlayOnLinux/wineprefix/Warcraft2/drive_c/War2"_s;
    QTest::newRow("~/.wine when WINEPREFIX is another: its path")
        << u"~/wine32"_s
        << QStringList{u"prefix wine32"_s, u"prefix .wine"_s, u".wine/drive_c/War2/war2.ini"_s}
        << u"~/.wine/drive_c/War2"_s;

    QTest::newRow("in both: the current prefix first, however deep")
        << QString()
        << QStringList{u"prefix .wine"_s, u"prefix Games/war2"_s,
                       u".wine/drive_c/Program Files/War2/WAR2.INI"_s,
                       u"Games/war2/drive_c/war2.ini"_s}
        << u"C:\\Program Files\\War2"_s;
    QTest::newRow("game managers in a fixed order, prefixes in byte order")
        << QString() << QStringList{u"prefix .PlayOnLinux/wineprefix/a"_s,
                                    u".PlayOnLinux/wineprefix/a/drive_c/war2.ini"_s,
                                    u"prefix .local/share/wineprefixes/b"_s,
                                    u".local/share/wineprefixes/b/drive_c/War2/war2.ini"_s,
                                    u"prefix .local/share/wineprefixes/a"_s,
                                    u".local/share/wineprefixes/a/drive_c/War2/war2.ini"_s}
        << u"~/.local/share/wineprefixes/a/drive_c/War2"_s;
    QTest::newRow("the current prefix is also a manager's: Wine names it")
        << u"~/Games/war2"_s
        << QStringList{u"prefix Games/war2"_s, u"Games/war2/drive_c/War2/war2.ini"_s}
        << u"C:\\War2"_s;

    QTest::newRow("none found")
        << QString()
        << QStringList{
               u"prefix .wine"_s,
               u"prefix Games/other"_s,
               u".wine/drive_c/windows/war2.ini"_s,          // Windows' own folder
               u".wine/drive_c/a/b/c/d/war2.ini"_s,          // four levels down
               u".wine/drive_c/Games/war2.ini/"_s,           // a folder of that name
               u".wine/drive_c/Games/War2/war2.ini.bak"_s,   // another name
               u".wine/drive_c/Games/broken -> ~/nowhere"_s, // a link to nothing
               u"Games/other/War2/war2.ini"_s,               // beside drive_c
               u"War2/war2.ini"_s,                           // in no prefix
           }
        << QString();
    QTest::newRow("nothing at all") << QString() << QStringList() << QString();
}

void TestGameFinder::findsTheFirstGameFolder()
{
    QFETCH(QString, winePrefix);
    QFETCH(QStringList, tree);
    QFETCH(QString, found);
    if (!winePrefix.isEmpty())
        qputenv("WINEPREFIX", QFile::encodeName(inHome(winePrefix)));
    makeTree(tree);

    QCOMPARE(findGameFolder(10s), inHome(found));
}

void TestGameFinder::links_data()
{
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QString>("found");

    // up leads out to the home folder, where a War2 folder beside the prefix would be found
    // through it.
    const QStringList loops{u"prefix .wine"_s, u".wine/drive_c/Games/loop -> .."_s,
                            u".wine/drive_c/Games/self -> ."_s,
                            u".wine/drive_c/Games/up -> ../../.."_s, u"War2/war2.ini"_s};
    QTest::newRow("link loops end") << loops << QString();
    QTest::newRow("link loops end, the game behind them")
        << loops + QStringList{u".wine/drive_c/Games/zzz/War2/war2.ini"_s}
        << u"C:\\Games\\zzz\\War2"_s;
    QTest::newRow("a link out of the prefix is not followed")
        << QStringList{u"prefix .wine"_s, u"elsewhere/War2/war2.ini"_s,
                       u".wine/drive_c/Games -> ~/elsewhere"_s}
        << QString();
    QTest::newRow("nor one where installers put the game")
        << QStringList{u"prefix .wine"_s, u"elsewhere/War2/war2.ini"_s,
                       u".wine/drive_c/Games/War2 -> ~/elsewhere/War2"_s}
        << QString();
    QTest::newRow("nor one into another prefix")
        << QStringList{u"prefix .wine"_s, u"prefix Games/other"_s,
                       u".wine/drive_c/War2 -> ~/Games/other/drive_c/War2"_s,
                       u"Games/other/drive_c/War2/war2.ini"_s}
        << u"~/Games/other/drive_c/War2"_s;
    QTest::newRow("a link inside the prefix is followed")
        << QStringList{u"prefix .wine"_s, u".wine/store/War2/war2.ini"_s,
                       u".wine/drive_c/Games/War2 -> ../../store/War2"_s}
        << u"C:\\Games\\War2"_s;
    QTest::newRow("a link yields to the folder it leads to")
        << QStringList{u"prefix .wine"_s, u".wine/drive_c/A -> War2"_s,
                       u".wine/drive_c/War2/war2.ini"_s}
        << u"C:\\War2"_s;
    QTest::newRow("a linked war2.ini counts")
        << QStringList{u"prefix .wine"_s, u".wine/drive_c/War2/original.ini"_s,
                       u".wine/drive_c/War2/war2.ini -> original.ini"_s}
        << u"C:\\War2"_s;
    QTest::newRow("the prefix itself through a link")
        << QStringList{u"prefix disk/wine"_s, u".wine -> ~/disk/wine"_s,
                       u"disk/wine/drive_c/War2/war2.ini"_s}
        << u"C:\\War2"_s;
}

// Links may lead back up the tree or out of the prefix; the search neither repeats a folder nor
// leaves the prefix it searches.
void TestGameFinder::links()
{
    QFETCH(QStringList, tree);
    QFETCH(QString, found);
    makeTree(tree);

    QCOMPARE(findGameFolder(10s), inHome(found));
}

void TestGameFinder::namesThatCannotBeTypedAreLeftOut_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("not in the system's encoding") << QByteArray("War2\xff\xfe");
    QTest::newRow("a backslash, which Wine reads as a separator") << QByteArray("War\\2");
}

// A folder whose name the prompt could not carry back to the same folder is passed over, and the
// search goes on to the next.
void TestGameFinder::namesThatCannotBeTypedAreLeftOut()
{
    QFETCH(QByteArray, name);
    makeTree({u"prefix .wine"_s, u".wine/drive_c/zzz/war2.ini"_s});
    // Such a name cannot be made through QString, so the system makes it.
    const QByteArray folder = QFile::encodeName(home()) + "/.wine/drive_c/" + name;
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    const int ini = ::open((folder + "/war2.ini").constData(), O_CREAT | O_WRONLY, 0644);
    QVERIFY(ini >= 0);
    ::close(ini);

    QCOMPARE(findGameFolder(10s), u"C:\\zzz"_s);
}

void TestGameFinder::useManyFolders()
{
    if (!m_manyFolders) {
        makeTree({u"prefix .wine"_s});
        const QString driveC = home() + u"/.wine/drive_c"_s;
        QDir dir(driveC);
        for (int a = 0; a < 20; ++a) {
            for (int b = 0; b < 20; ++b) {
                for (int c = 0; c < 50; ++c) {
                    const QString path = u"%1/%2/%3"_s.arg(a, 2, 10, QLatin1Char('0'))
                                             .arg(b, 2, 10, QLatin1Char('0'))
                                             .arg(c, 2, 10, QLatin1Char('0'));
                    QVERIFY(dir.mkpath(path));
                }
            }
        }
        QFile ini(driveC + u"/19/19/49/WAR2.INI"_s);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // This test's home is kept for the others.
        m_manyFolders = std::move(m_home);
        m_home = std::make_unique<QTemporaryDir>();
    }
    qputenv("HOME", QFile::encodeName(m_manyFolders->path()));
}

// Given the time, the search reaches the last folder of many; with less, or when it is no longer
// wanted, it gives up and offers nothing.
void TestGameFinder::givesUpOnTimeOrWhenAsked()
{
    useManyFolders();
    QCOMPARE(findGameFolder(60s), u"C:\\19\\19\\49"_s);

    QCOMPARE(findGameFolder(0ms), QString());

    QElapsedTimer timer;
    timer.start();
    QCOMPARE(findGameFolder(20ms), QString());
    // Looked at between folders and every few hundred names, the clock stops the search soon
    // after the limit; the margin is for a loaded machine.
    QVERIFY2(timer.elapsed() < 20 + 300, qPrintable(QString::number(timer.elapsed())));

    std::atomic_bool stop{false};
    QCOMPARE(findGameFolder(60s, &stop), u"C:\\19\\19\\49"_s);
    stop = true;
    QCOMPARE(findGameFolder(60s, &stop), QString());
}

// The search runs beside the event loop: while the answer is awaited the thread's timers still
// fire, so a window on the screen is still painted; the answer is the one the search gives
// where it is called, and a search out of time answers nothing.
void TestGameFinder::searchesInAThreadOfItsOwn()
{
    useManyFolders();
    const QString expected = findGameFolder(60s);
    QCOMPARE(expected, u"C:\\19\\19\\49"_s);

    int ticks = 0;
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, [&ticks] { ++ticks; });
    ticking.start(1);
    GameSearch search(60s);
    // Reading twenty thousand folders takes many milliseconds; the wait has to handle events.
    const QString found = search.result();
    QCOMPARE(found, expected);
    QVERIFY(search.isFinished());
    QVERIFY2(ticks > 0, "the timer never fired while the answer was awaited");
    QCOMPARE(search.result(), expected);

    GameSearch outOfTime(0ms);
    QCOMPARE(outOfTime.result(), QString());
}

QTEST_GUILESS_MAIN(TestGameFinder)
#include "tst_gamefinder.moc"
