#include "platform/button3d.h"
#include "platform/files.h"
#include "platform/panel3d.h"
#include "platform/picturebox.h"
#include "platform/twips.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void splitLines_data();
    void splitLines();
    void twipsConvertToPixels();
    void buttonAccessLetterClicks();
    void panelAndPictureReportClicks();
};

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
