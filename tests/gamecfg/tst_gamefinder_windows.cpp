#include "gamecfg/gamefinder.h"

#include <QDir>
#include <QFile>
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

    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_oldX86;
    QByteArray m_old;
};

void TestGameFinderWindows::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(place(QStringLiteral("x86"))));
    QVERIFY(QDir().mkpath(place(QStringLiteral("pf"))));
    m_oldX86 = qgetenv("ProgramFiles(x86)");
    m_old = qgetenv("ProgramFiles");
    qputenv("ProgramFiles(x86)",
            QDir::toNativeSeparators(place(QStringLiteral("x86"))).toLocal8Bit());
    qputenv("ProgramFiles", QDir::toNativeSeparators(place(QStringLiteral("pf"))).toLocal8Bit());
}

void TestGameFinderWindows::cleanup()
{
    qputenv("ProgramFiles(x86)", m_oldX86);
    qputenv("ProgramFiles", m_old);
}

void TestGameFinderWindows::findsTheShallowestFirstInNameOrder_data()
{
    QTest::addColumn<QStringList>("inis"); // below the test's folder
    QTest::addColumn<QString>("expected"); // the folder found, below the test's folder; empty: none

    QTest::newRow("in the program-files folder itself") << QStringList{u"pf/war2.ini"_qs} << "pf";
    QTest::newRow("maker and game")
        << QStringList{u"pf/Maker/WarCraft II/war2.ini"_qs} << "pf/Maker/WarCraft II";
    QTest::newRow("any letter case") << QStringList{u"pf/War2/WAR2.INI"_qs} << "pf/War2";
    QTest::newRow("too deep") << QStringList{u"pf/a/b/c/war2.ini"_qs} << "";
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

void TestGameFinderWindows::givesUpWhenTheTimeIsOut()
{
    makeIni(QStringLiteral("pf/a/war2.ini"));
    QCOMPARE(findGameFolder(std::chrono::milliseconds(0)), QString());
}

QTEST_GUILESS_MAIN(TestGameFinderWindows)
#include "tst_gamefinder_windows.moc"
