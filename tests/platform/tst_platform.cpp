#include "platform/button3d.h"
#include "platform/files.h"
#include "platform/panel3d.h"
#include "platform/picturebox.h"
#include "platform/twips.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void splitLines_data();
    void splitLines();
    void writeLinesEndsEveryLineWithCrLf();
    void failedWriteLeavesOldFileWhole();
    void writeThroughSymlinkKeepsTheLink();
    void missingFolderIsError76_data();
    void missingFolderIsError76();
    void ensureFileCreatesOnlyWhenMissing();
    void recordsIgnoreTrailingBytes();
    void removeFileReportsMissingFile();
    void twipsConvertToPixels();
    void buttonAccessLetterClicks();
    void panelAndPictureReportClicks();

private:
    QString write(const QString &name, const QByteArray &bytes);
    QTemporaryDir m_dir;
};

QString TestPlatform::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}

static QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void TestPlatform::splitLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QByteArray>>("lines");
    using L = QList<QByteArray>;
    QTest::newRow("empty") << QByteArray() << L{};
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << L{"a", "b"};
    QTest::newRow("no final terminator") << QByteArray("a\r\nb") << L{"a", "b"};
    QTest::newRow("lone lf") << QByteArray("a\nb\n") << L{"a", "b"};
    QTest::newRow("lone cr") << QByteArray("a\rb") << L{"a", "b"};
    QTest::newRow("empty lines kept") << QByteArray("a\r\n\r\n") << L{"a", ""};
    QTest::newRow("lf cr is two ends") << QByteArray("a\n\rb") << L{"a", "", "b"};
    QTest::newRow("game bytes") << QByteArray("name=\x03\x9f\xe1\r\n") << L{"name=\x03\x9f\xe1"};
}

void TestPlatform::splitLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QByteArray>, lines);
    QCOMPARE(::splitLines(bytes), lines);
}

void TestPlatform::writeLinesEndsEveryLineWithCrLf()
{
    const QString path = write("out.txt", "old contents that are longer than the new ones\n");
    QVERIFY(writeLines(path, {"a", "", "\x02z"}).ok());
    QCOMPARE(contents(path), QByteArray("a\r\n\r\n\x02z\r\n"));
    QList<QByteArray> back;
    QVERIFY(readLines(path, back).ok());
    QCOMPARE(back, (QList<QByteArray>{"a", "", "\x02z"}));
}

void TestPlatform::failedWriteLeavesOldFileWhole()
{
    // A folder standing where the file should be cannot be replaced; the failure is a value.
    QVERIFY(QDir(m_dir.path()).mkpath("blocked/inner"));
    const FileError e = writeLines(m_dir.filePath("blocked"), {"x"});
    QVERIFY(!e.ok());
    QVERIFY(!e.reason.isEmpty());
    QVERIFY(QFileInfo(m_dir.filePath("blocked/inner")).isDir());
}

void TestPlatform::writeThroughSymlinkKeepsTheLink()
{
    const QString target = write("target.ini", "old\r\n");
    const QString link = m_dir.filePath("link.ini");
    QVERIFY(QFile::link(target, link));
    QVERIFY(writeLines(link, {"new"}).ok());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(contents(target), QByteArray("new\r\n"));
}

void TestPlatform::missingFolderIsError76_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("missing folder") << "nowhere/file.ini";
    QTest::newRow("component is a file") << "plain.txt/file.ini";
}

void TestPlatform::missingFolderIsError76()
{
    QFETCH(QString, relative);
    write("plain.txt", "x");
    const QString path = m_dir.filePath(relative);
    QList<QByteArray> lines;
    QByteArray bytes;
    QCOMPARE(ensureFile(path).number, FileError::PathNotFound);
    QCOMPARE(readLines(path, lines).number, FileError::PathNotFound);
    QCOMPARE(writeBytes(path, "x").number, FileError::PathNotFound);
    QCOMPARE(removeFile(path).number, FileError::PathNotFound);
}

void TestPlatform::ensureFileCreatesOnlyWhenMissing()
{
    const QString fresh = m_dir.filePath("fresh.dat");
    QVERIFY(ensureFile(fresh).ok());
    QVERIFY(QFileInfo(fresh).isFile());
    QCOMPARE(QFileInfo(fresh).size(), 0);
    const QString kept = write("kept.dat", "keep me");
    QVERIFY(ensureFile(kept).ok());
    QCOMPARE(contents(kept), QByteArray("keep me"));
}

void TestPlatform::recordsIgnoreTrailingBytes()
{
    const QString path = write("records.dat", QByteArray(24, 'a') + QByteArray(24, 'b') + "cc");
    QList<QByteArray> records;
    QByteArray trailing;
    QVERIFY(readRecords(path, 24, records, &trailing).ok());
    QCOMPARE(records, (QList<QByteArray>{QByteArray(24, 'a'), QByteArray(24, 'b')}));
    QCOMPARE(trailing, QByteArray("cc"));
}

void TestPlatform::removeFileReportsMissingFile()
{
    const QString path = write("gone.dat", "x");
    QVERIFY(removeFile(path).ok());
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(removeFile(path).number, FileError::FileNotFound);
}

void TestPlatform::twipsConvertToPixels()
{
    QCOMPARE(twipsToPixels(6555), 437);
    QCOMPARE(twipsToPixels(195), 13);
    QCOMPARE(twipsRect(780, 3060, 2115, 315), QRect(52, 204, 141, 21));
    QCOMPARE(twipsToPixels(pixelsToTwips(29)), 29);
}

void TestPlatform::buttonAccessLetterClicks()
{
    QWidget window;
    auto *button = new Button3D(QStringLiteral("&Yellow"), &window);
    button->setCaptionColor(QColor(255, 255, 0));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::keyClick(&window, Qt::Key_Y, Qt::AltModifier);
    // An access key presses the button visibly first, so the click comes a moment later.
    QTRY_COMPARE(clicked.count(), 1);
    QCOMPARE(button->captionColor(), QColor(255, 255, 0));
}

void TestPlatform::panelAndPictureReportClicks()
{
    QWidget window;
    auto *panel = new Panel3D(&window);
    panel->setGeometry(0, 0, 50, 50);
    auto *picture = new PictureBox(&window);
    picture->setGeometry(60, 0, 20, 20);
    window.show();
    QSignalSpy panelClicks(panel, &Panel3D::clicked);
    QSignalSpy pictureClicks(picture, &PictureBox::clicked);
    QTest::mouseClick(panel, Qt::LeftButton);
    QTest::mouseClick(picture, Qt::LeftButton);
    QTest::mouseClick(picture, Qt::RightButton);
    QCOMPARE(panelClicks.count(), 1);
    QCOMPARE(pictureClicks.count(), 1);
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
