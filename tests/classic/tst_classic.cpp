#include "classic/button3d.h"
#include "classic/horizontalscrollbar.h"
#include "classic/panel3d.h"
#include "classic/picturebox.h"
#include "classic/pushbutton.h"
#include "classic/twips.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

class TestClassic : public QObject
{
    Q_OBJECT

private slots:
    void twipsConvertToPixels();
    void accessKeyClicksAtOnce_data();
    void accessKeyClicksAtOnce();
    void scrollBarKeysFollowItsArrows_data();
    void scrollBarKeysFollowItsArrows();
    void panelAndPictureReportClicks();
    void enterAndSpacePressTheFocusedButton_data();
    void enterAndSpacePressTheFocusedButton();
    void pictureIsOfferedAsWhatItDoes_data();
    void pictureIsOfferedAsWhatItDoes();
    void captionIsPaintedInItsColour_data();
    void captionIsPaintedInItsColour();
};

void TestClassic::twipsConvertToPixels()
{
    QCOMPARE(twipsToPixels(6555), 437);
    QCOMPARE(twipsToPixels(195), 13);
    QCOMPARE(twipsRect(780, 3060, 2115, 315), QRect(52, 204, 141, 21));
    QCOMPARE(twipsToPixels(29 * kTwipsPerPixel), 29);
}

void TestClassic::accessKeyClicksAtOnce_data()
{
    QTest::addColumn<bool>("threeD");
    QTest::addColumn<bool>("letterShared");

    QTest::newRow("push button") << false << false;
    QTest::newRow("3-D button") << true << false;
    QTest::newRow("3-D button, letter shared") << true << true;
}

// Alt and the marked letter click the button before the next key is handled, while the focus
// stays where the typing goes. Where two buttons share the letter, Qt's way stays: the key
// moves the focus to one of them and clicks nothing.
void TestClassic::accessKeyClicksAtOnce()
{
    QFETCH(bool, threeD);
    QFETCH(bool, letterShared);

    QWidget window;
    auto *box = new QLineEdit(&window);
    PushButton *button = nullptr;
    if (threeD) {
        auto *b3d = new Button3D(QStringLiteral("&Yellow"), &window);
        b3d->setCaptionColour(QColor(255, 255, 0));
        button = b3d;
    } else {
        button = new PushButton(QStringLiteral("&Yellow"), &window);
    }
    button->move(0, 30);
    if (letterShared)
        (new Button3D(QStringLiteral("&Yes"), &window))->move(0, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QSignalSpy clicked(button, &QPushButton::clicked);

    QTest::keyClick(box, Qt::Key_Y, Qt::AltModifier);
    QCOMPARE(clicked.count(), letterShared ? 0 : 1);
    QCOMPARE(QApplication::focusWidget() == box, !letterShared);
    // No second, late click either.
    QTest::qWait(150);
    QCOMPARE(clicked.count(), letterShared ? 0 : 1);
    QVERIFY(!button->isDown());
    if (threeD)
        QCOMPARE(static_cast<Button3D *>(button)->captionColour(), QColor(255, 255, 0));
}

void TestClassic::scrollBarKeysFollowItsArrows_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<int>("value"); // from 5 in 1 to 9

    const auto keys = [](std::initializer_list<int> k) { return QList<int>(k); };
    QTest::newRow("Right") << keys({Qt::Key_Right}) << false << 6;
    QTest::newRow("Down") << keys({Qt::Key_Down}) << false << 6;
    QTest::newRow("Page Down") << keys({Qt::Key_PageDown}) << false << 6;
    QTest::newRow("Left") << keys({Qt::Key_Left}) << false << 4;
    QTest::newRow("Up") << keys({Qt::Key_Up}) << false << 4;
    QTest::newRow("Page Up") << keys({Qt::Key_PageUp}) << false << 4;
    QTest::newRow("End, then Right stays") << keys({Qt::Key_End, Qt::Key_Right}) << false << 9;
    QTest::newRow("Home, then Left stays") << keys({Qt::Key_Home, Qt::Key_Left}) << false << 1;
    QTest::newRow("there and back")
        << keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}) << false << 6;
    QTest::newRow("right to left: Right") << keys({Qt::Key_Right}) << true << 4;
    QTest::newRow("right to left: Down") << keys({Qt::Key_Down}) << true << 6;
}

// The right arrow raises the value; so do the keys that point right or down.
void TestClassic::scrollBarKeysFollowItsArrows()
{
    QFETCH(QList<int>, keys);
    QFETCH(bool, rightToLeft);
    QFETCH(int, value);

    HorizontalScrollBar bar;
    bar.setRange(1, 9);
    bar.setSingleStep(1);
    bar.setPageStep(1);
    bar.setValue(5);
    bar.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    bar.resize(133, 17);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    for (int key : keys)
        QTest::keyClick(&bar, Qt::Key(key));
    QCOMPARE(bar.value(), value);

    // The key agrees with the arrow: a click on the arrow at the right end moves the same way.
    if (keys == QList<int>{Qt::Key_Right}) {
        bar.setValue(5);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.width() - 4, bar.height() / 2));
        QCOMPARE(bar.value(), value);
    }
}

void TestClassic::panelAndPictureReportClicks()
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

void TestClassic::enterAndSpacePressTheFocusedButton_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("held"); // the key repeats, held down since before
    QTest::addColumn<int>("clicks");

    const int none = Qt::NoModifier;
    for (const char *kind : {"push button", "3-D button", "pressable picture"}) {
        const auto row = [kind](const char *what) -> QTestData & {
            return QTest::addRow("%s, %s", kind, what);
        };
        row("Return") << QString::fromLatin1(kind) << int(Qt::Key_Return) << none << false << 1;
        row("keypad Enter") << QString::fromLatin1(kind) << int(Qt::Key_Enter)
                            << int(Qt::KeypadModifier) << false << 1;
        row("Space") << QString::fromLatin1(kind) << int(Qt::Key_Space) << none << false << 1;
        row("Return held") << QString::fromLatin1(kind) << int(Qt::Key_Return) << none << true << 0;
        row("Space held") << QString::fromLatin1(kind) << int(Qt::Key_Space) << none << true << 0;
        row("Ctrl+Return") << QString::fromLatin1(kind) << int(Qt::Key_Return)
                           << int(Qt::ControlModifier) << false << 0;
        row("a letter") << QString::fromLatin1(kind) << int(Qt::Key_A) << none << false << 0;
    }
    // A picture that only illustrates answers no key.
    QTest::newRow("picture, Return")
        << QStringLiteral("picture") << int(Qt::Key_Return) << none << false << 0;
    QTest::newRow("picture, Space")
        << QStringLiteral("picture") << int(Qt::Key_Space) << none << false << 0;
}

// Enter presses the button that has the focus, once a press, in any window and whether or not a
// button of the window is a default one; so does the space bar.
void TestClassic::enterAndSpacePressTheFocusedButton()
{
    QFETCH(QString, kind);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, held);
    QFETCH(int, clicks);

    QWidget window;
    (new QLineEdit(&window))->move(0, 40);
    QWidget *control = nullptr;
    std::unique_ptr<QSignalSpy> clicked;
    if (kind.endsWith(QLatin1String("picture"))) {
        auto *picture = new PictureBox(&window);
        picture->setPressable(kind == QLatin1String("pressable picture"));
        picture->resize(30, 20);
        clicked = std::make_unique<QSignalSpy>(picture, &PictureBox::clicked);
        control = picture;
    } else {
        PushButton *button = kind == QLatin1String("3-D button")
                                 ? new Button3D(QStringLiteral("&Save"), &window)
                                 : new PushButton(QStringLiteral("PreView"), &window);
        QVERIFY(!button->autoDefault() && !button->isDefault());
        clicked = std::make_unique<QSignalSpy>(button, &QPushButton::clicked);
        control = button;
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    control->setFocus();
    QCOMPARE(QApplication::focusWidget(), control);

    const auto mods = Qt::KeyboardModifiers(modifiers);
    const QString text = key == Qt::Key_Space     ? QStringLiteral(" ")
                         : key == Qt::Key_A       ? QStringLiteral("a")
                         : mods == Qt::NoModifier ? QStringLiteral("\r")
                                                  : QString();
    // Through the window, as the system delivers keys: to the focused control, then up.
    QKeyEvent press(QEvent::KeyPress, key, mods, text, held);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text, held);
    QApplication::sendEvent(window.windowHandle(), &press);
    QApplication::sendEvent(window.windowHandle(), &release);
    QCOMPARE(clicked->count(), clicks);
    QCOMPARE(QApplication::focusWidget(), control);
}

void TestClassic::pictureIsOfferedAsWhatItDoes_data()
{
    QTest::addColumn<bool>("pressable");
    QTest::newRow("answers clicks") << true;
    QTest::newRow("only illustrates") << false;
}

// A picture that answers clicks is a push button to a screen reader, which can press it; one
// that only illustrates is an image.
void TestClassic::pictureIsOfferedAsWhatItDoes()
{
    QFETCH(bool, pressable);
    PictureBox picture;
    picture.setPressable(pressable);
    picture.setAccessibleName(QStringLiteral("Game name 1 of 9"));
    QSignalSpy clicked(&picture, &PictureBox::clicked);

    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&picture);
    QVERIFY(iface);
    QCOMPARE(iface->role(), pressable ? QAccessible::Button : QAccessible::Graphic);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Game name 1 of 9"));
    QAccessibleActionInterface *actions = iface->actionInterface();
    QVERIFY(actions);
    const QString press = QAccessibleActionInterface::pressAction();
    QCOMPARE(actions->actionNames().contains(press), pressable);
    QCOMPARE(actions->actionNames().contains(QAccessibleActionInterface::setFocusAction()), true);
    if (pressable)
        QCOMPARE(actions->keyBindingsForAction(press),
                 (QStringList{QStringLiteral("Return"), QStringLiteral("Space")}));
    actions->doAction(press);
    QCOMPARE(clicked.count(), pressable ? 1 : 0);
}

void TestClassic::captionIsPaintedInItsColour_data()
{
    QTest::addColumn<QColor>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("painted"); // in the caption's strokes
    QTest::addColumn<QColor>("absent");

    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    QTest::newRow("red") << red << true << red << blue;
    QTest::newRow("blue") << blue << true << blue << red;
    // A disabled button greys its caption whatever its colour.
    QTest::newRow("disabled") << red << false << QColor(128, 128, 128) << red;
}

// The caption's own colour reaches the screen, not only the property.
void TestClassic::captionIsPaintedInItsColour()
{
    QFETCH(QColor, caption);
    QFETCH(bool, enabled);
    QFETCH(QColor, painted);
    QFETCH(QColor, absent);

    Button3D button(QStringLiteral("&WWW"));
    QFont font = button.font();
    font.setPixelSize(24);
    font.setBold(true);
    button.setFont(font);
    button.resize(120, 48);
    button.setCaptionColour(caption);
    button.setEnabled(enabled);
    const QImage image = button.grab().toImage();
    int paintedPixels = 0;
    int absentPixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            paintedPixels += pixel == painted;
            absentPixels += pixel == absent;
        }
    }
    QVERIFY2(paintedPixels > 20, qPrintable(QString::number(paintedPixels)));
    QCOMPARE(absentPixels, 0);
}

QTEST_MAIN(TestClassic)
#include "tst_classic.moc"
