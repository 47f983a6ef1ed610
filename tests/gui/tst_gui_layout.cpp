#include "app/mainwindow.h"
#include "classic/classiclook.h"
#include "session/session.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testhelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "classic/button3d.h"
#include "classic/fonts.h"
#include "classic/picturebox.h"

// The main window as laid out: every control in its place, with its caption, colours and fonts.
class TestGuiLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { applyClassicLook(); }
    void init();
    void cleanup();
    void windowFrame();
    void controlGeometry_data();
    void controlGeometry();
    void aClickReachesEveryControl();
    void glyphKeyCaptions_data();
    void glyphKeyCaptions();
    void captionColours_data();
    void captionColours();
    void fonts_data();
    void fonts();
    void offScreenArea();
    void gameNamesAtStart();
    void focusStartsInNameBoxAndTabFollowsTheOrder();
    void closingThroughTheFrameEndsTheProgram();
    void enlargingShowsTheLabelsBeyondTheEdge();

private:
    template <typename T = QWidget> T *child(const QString &name)
    {
        return namedChild<T>(m_window, name);
    }
    template <typename T = QWidget> T *child(const char *name)
    {
        return namedChild<T>(m_window, QLatin1String(name));
    }
    ScriptedDialogs m_dialogs;
    Session m_session;
    MainWindow *m_window = nullptr;
};

void TestGuiLayout::init()
{
    m_dialogs.clear();
    m_window = new MainWindow(m_session, m_dialogs);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestGuiLayout::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

void TestGuiLayout::windowFrame()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Tinctor.  V  1.3"));
    QCOMPARE(m_window->size(), QSize(437, 388));
    QCOMPARE(m_window->palette().color(QPalette::Window), QColor(0, 128, 128));
    QCOMPARE(m_window->font().pixelSize(), 11); // 8.25 pt at 96 dots per inch
    QVERIFY(m_window->font().bold());
}

void TestGuiLayout::controlGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("caption");
    auto row = [](const char *name, int l, int t, int w, int h, const char *caption = "") {
        QTest::newRow(name) << QString::fromLatin1(name) << QRect(l, t, w, h)
                            << QString::fromUtf8(caption);
    };
    row("SSPanel1", 0, 0, 6555, 1035);
    row("cmdSave", 120, 60, 855, 855, "&Save");
    row("cmdOption", 1080, 60, 855, 855, "&Options");
    row("cmdHelp", 2040, 60, 855, 855, "&Help");
    row("cmdAbout", 3000, 60, 855, 855, "&About");
    row("cmdWhatNew", 3960, 60, 1215, 855, "Whats &New");
    row("CmdExit", 5520, 60, 855, 855, "E&xit");
    row("Label1", 120, 1320, 1575, 255, "Enter your name:");
    row("txtname", 120, 1560, 1815, 330);
    row("cmdPreviwe", 2040, 1560, 855, 315, "PreView");
    row("cmdWhite", 120, 1920, 1335, 375, "&White");
    row("cmdGray", 1560, 1920, 1335, 375, "&Gray");
    row("cmdYellow", 120, 2280, 1335, 375, "&Yellow");
    row("cmdBlack", 1560, 2280, 1335, 375, "&Black");
    row("cmdRed", 120, 2640, 1335, 375, "&Red");
    row("cmdClear", 1560, 2640, 1335, 375, "&Clear");
    row("Label20", 60, 3120, 735, 255, "PreView");
    row("Picture6", 780, 3060, 2115, 315);
    row("lbl1", 0, 0, 195, 255);
    row("lbl11", 1800, 0, 195, 255);
    row("Command47", 120, 3480, 2775, 255, "Add Name To List");
    row("cmdRemName", 120, 3780, 1335, 315, "Remove Name");
    row("cmdClearAllNames", 1560, 3780, 1335, 315, "Clear All Names");
    row("Label3", 120, 4200, 1095, 255, "Your Names:");
    row("combo1", 120, 4440, 2775, 1230);
    row("Command9", 3600, 1440, 375, 375, "Ç");
    row("Command1", 5760, 1440, 375, 375, "å");
    row("Command37", 3960, 2880, 375, 375, "Ñ");
    row("Command29", 4680, 3000, 375, 375, "¢");
    row("Command8", 5400, 3360, 375, 375, "ƒ");
    row("SSCommand1", 3600, 3720, 495, 495);
    row("SSCommand4", 5040, 3720, 495, 495);
    row("Picture5", 3120, 4440, 615, 615);
    row("Label4", 4080, 4680, 1755, 255, "Game Names:");
    row("picGame1", 4020, 4980, 1755, 315);
    row("picGame9", 4020, 4980, 1755, 315);
    row("HScroll1", 3900, 5340, 1995, 255);
    row("Carenum", 7440, 360, 855, 285, "0");
    row("lbltemp", 8280, 6840, 1335, 375);
    row("cname", 120, 6120, 2775, 255);
    row("Label2", 7560, 1980, 2055, 2115,
        "I know you'll find some nifty and odd stuff out here... but it's of varry littel good to "
        "you so you can mess with it is you want... but it'll do you no good.");
}

void TestGuiLayout::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, caption);
    QWidget *w = child(name);
    // A preview cell stands in the strip; everything else is placed in the window, whatever
    // panel holds it.
    QWidget *strip = child(QStringLiteral("Picture6"));
    QWidget *within = w->parentWidget() == strip ? strip : static_cast<QWidget *>(m_window);
    QCOMPARE(QRect(w->mapTo(within, QPoint(0, 0)), w->size()),
             QRect(twips.left() / 15, twips.top() / 15, twips.width() / 15, twips.height() / 15));
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        QCOMPARE(button->text(), caption);
    else if (auto *label = qobject_cast<QLabel *>(w))
        QCOMPARE(label->text(), caption);
}

// The panels stand where their controls stand and nowhere else: a click in the middle of any
// control reaches that control, not a panel laid over it.
void TestGuiLayout::aClickReachesEveryControl()
{
    QStringList names{QStringLiteral("txtname"),          QStringLiteral("cmdPreviwe"),
                      QStringLiteral("Picture6"),         QStringLiteral("Label20"),
                      QStringLiteral("Command47"),        QStringLiteral("cmdRemName"),
                      QStringLiteral("cmdClearAllNames"), QStringLiteral("combo1"),
                      QStringLiteral("Picture5"),         QStringLiteral("picGame1"),
                      QStringLiteral("HScroll1"),         QStringLiteral("Label1"),
                      QStringLiteral("Label3"),           QStringLiteral("Label4")};
    for (const char *colour :
         {"cmdWhite", "cmdGray", "cmdYellow", "cmdBlack", "cmdRed", "cmdClear"})
        names << QLatin1String(colour);
    for (int n = 1; n <= 41; ++n) {
        if (n != 32)
            names << QStringLiteral("Command%1").arg(n);
    }
    for (int n = 1; n <= 4; ++n)
        names << QStringLiteral("SSCommand%1").arg(n);
    for (const QString &name : std::as_const(names)) {
        QWidget *control = child(name);
        const QPoint centre = control->mapTo(m_window, control->rect().center());
        QWidget *reached = m_window->childAt(centre);
        QVERIFY2(reached == control || control->isAncestorOf(reached),
                 qPrintable(name + QStringLiteral(" is covered by ") +
                            (reached ? QLatin1String(reached->metaObject()->className())
                                     : QLatin1String("nothing"))));
    }
}

void TestGuiLayout::glyphKeyCaptions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("byte");
    const QList<QPair<int, int>> keys = {
        {9, 0xC7},  {10, 0xFC}, {11, 0xE9}, {12, 0xE2}, {13, 0xE4}, {14, 0xE0}, {1, 0xE5},
        {2, 0xE7},  {3, 0xEA},  {4, 0xEB},  {5, 0xE8},  {6, 0xEF},  {7, 0xEE},  {15, 0xEC},
        {16, 0xC4}, {17, 0xC5}, {18, 0xC9}, {21, 0xF4}, {22, 0xF6}, {23, 0xF2}, {24, 0xFB},
        {25, 0xF9}, {26, 0xFF}, {27, 0xD6}, {28, 0xDC}, {33, 0xED}, {34, 0xF3}, {35, 0xFA},
        {36, 0xF1}, {37, 0xD1}, {29, 0xA2}, {19, 0xE6}, {20, 0xC6}, {30, 0xA3}, {31, 0xA5},
        {38, 0xAA}, {39, 0xBA}, {41, 0xBF}, {40, 0xDF}, {8, 0x83},
    };
    for (const auto &[number, byte] : keys) {
        const QString name = QStringLiteral("Command%1").arg(number);
        QTest::newRow(qPrintable(name)) << name << byte;
    }
}

void TestGuiLayout::glyphKeyCaptions()
{
    QFETCH(QString, name);
    QFETCH(int, byte);
    // The caption byte shown through code page 1252: 0x83 is the letter f with a hook.
    const QString expected =
        byte == 0x83 ? QStringLiteral("\u0192") : QString(QChar(char16_t(byte)));
    QCOMPARE(child<QAbstractButton>(name)->text(), expected);
    QCOMPARE(child(name)->size(), QSize(25, 25));
}

void TestGuiLayout::captionColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("white") << "cmdWhite" << QColor(255, 255, 255);
    QTest::newRow("gray") << "cmdGray" << QColor(128, 128, 128);
    QTest::newRow("yellow") << "cmdYellow" << QColor(255, 255, 0);
    QTest::newRow("black") << "cmdBlack" << QColor(0, 0, 0);
    QTest::newRow("red") << "cmdRed" << QColor(255, 0, 0);
    QTest::newRow("clear") << "cmdClear" << QColor(0, 128, 128);
    QTest::newRow("remove") << "cmdRemName" << QColor(0, 0, 255);
    QTest::newRow("clear all") << "cmdClearAllNames" << QColor(0, 0, 255);
    QTest::newRow("save") << "cmdSave" << QColor(0, 0, 0);
}

void TestGuiLayout::captionColours()
{
    QFETCH(QString, name);
    QFETCH(QColor, colour);
    QCOMPARE(child<Button3D>(name)->captionColour(), colour);
}

void TestGuiLayout::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::newRow("name box") << "txtname"
                              << "Times New Roman" << 13 << true;
    QTest::newRow("glyph key") << "Command9"
                               << "Times New Roman" << 19 << true;
    QTest::newRow("serif glyph key") << "Command38"
                                     << "MS Serif" << 18 << true;
    QTest::newRow("add name") << "Command47"
                              << "MS Sans Serif" << 13 << true;
    QTest::newRow("remove name") << "cmdRemName"
                                 << "MS Sans Serif" << 11 << false;
    QTest::newRow("preview cell") << "lbl5"
                                  << "Times New Roman" << 13 << true;
    QTest::newRow("label") << "Label1"
                           << "MS Sans Serif" << 11 << true;
}

void TestGuiLayout::fonts()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    const QFont font = child(name)->font();
    QCOMPARE(font.family(), familyFor(family));
    QCOMPARE(font.pixelSize(), pixels);
    QCOMPARE(font.bold(), bold);
    // The family resolves to an installed metric-compatible font, not to whatever is default.
    QVERIFY2(QFontInfo(font).family().startsWith(QLatin1String("Liberation")),
             qPrintable(QFontInfo(font).family()));
}

void TestGuiLayout::offScreenArea()
{
    for (const char *shown : {"Label2", "Carenum", "lbltemp", "cname"}) {
        QLabel *label = child<QLabel>(QLatin1String(shown));
        QVERIFY2(label->isVisibleTo(m_window), shown);
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    QCOMPARE(child<QLabel>("Label2")->palette().color(QPalette::Window), QColor(255, 255, 0));
    for (const char *hidden : {"cntr", "war2path", "yourkey", "cntrp", "leftP", "bspace"})
        QVERIFY2(!child(QLatin1String(hidden))->isVisibleTo(m_window), hidden);
    // Everything that shows lies beyond the client area: it is seen only in an enlarged window.
    const QRect client(0, 0, 437, 388);
    for (const char *outside : {"Label2", "Carenum", "lbltemp", "cname"})
        QVERIFY2(!client.intersects(child(QLatin1String(outside))->geometry()), outside);
}

void TestGuiLayout::gameNamesAtStart()
{
    auto *scroll = child<QScrollBar>("HScroll1");
    QCOMPARE(scroll->minimum(), 1);
    QCOMPARE(scroll->maximum(), 9);
    QCOMPARE(scroll->value(), 1);
    for (int n = 1; n <= 9; ++n) {
        const bool shown = n == 1 || n == 8 || n == 9;
        QCOMPARE(child(QStringLiteral("picGame%1").arg(n))->isVisibleTo(m_window), shown);
    }
    // Picture 1 is in front: it is what a click at the shared place reaches.
    QWidget *first = child("picGame1");
    const QPoint centre = first->mapTo(m_window, first->rect().center());
    QCOMPARE(m_window->childAt(centre)->objectName(), QStringLiteral("picGame1"));
}

void TestGuiLayout::focusStartsInNameBoxAndTabFollowsTheOrder()
{
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QTRY_COMPARE(QApplication::focusWidget(), child("txtname"));
    QStringList order;
    for (int n = 2; n <= 41; ++n) {
        if (n != 8 && n != 32)
            order << QStringLiteral("Command%1").arg(n);
    }
    order << QStringLiteral("Command47") << QStringLiteral("Command1") << QStringLiteral("combo1")
          << QStringLiteral("Picture5") << QStringLiteral("cmdPreviwe") << QStringLiteral("cmdRed")
          << QStringLiteral("cmdGray") << QStringLiteral("cmdWhite") << QStringLiteral("cmdYellow")
          << QStringLiteral("HScroll1") << QStringLiteral("cmdBlack") << QStringLiteral("cmdClear")
          << QStringLiteral("picGame1") << QStringLiteral("cmdRemName")
          << QStringLiteral("cmdClearAllNames") << QStringLiteral("SSCommand1")
          << QStringLiteral("SSCommand2") << QStringLiteral("SSCommand3")
          << QStringLiteral("SSCommand4");
    // The hidden pictures 2 to 7 are passed over.
    order << QStringLiteral("Command8") << QStringLiteral("picGame8") << QStringLiteral("picGame9")
          << QStringLiteral("CmdExit") << QStringLiteral("cmdWhatNew") << QStringLiteral("cmdAbout")
          << QStringLiteral("cmdHelp") << QStringLiteral("cmdOption") << QStringLiteral("cmdSave")
          << QStringLiteral("Picture6") << QStringLiteral("txtname");
    for (const QString &expected : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), expected);
    }
}

void TestGuiLayout::closingThroughTheFrameEndsTheProgram()
{
    QVERIFY(!m_dialogs.programEnded());
    m_window->close();
    QVERIFY(m_dialogs.programEnded());
    QVERIFY(m_dialogs.shown().isEmpty());
}

// The frame is sizable and nothing follows its size: enlarged, the window paints its teal ground
// everywhere and shows the message and the three bordered labels beyond the edge where they have
// always been, every other control stays put, and the hidden labels stay hidden.
void TestGuiLayout::enlargingShowsTheLabelsBeyondTheEdge()
{
    QCOMPARE(m_window->size(), QSize(437, 388));
    QVERIFY(m_window->maximumWidth() > 900 && m_window->maximumHeight() > 700);
    QHash<QWidget *, QRect> before;
    for (QWidget *control : m_window->findChildren<QWidget *>())
        before.insert(control, control->geometry());

    m_window->resize(900, 700);
    QCOMPARE(m_window->size(), QSize(900, 700));
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QVERIFY2(it.key()->geometry() == it.value(), qPrintable(it.key()->objectName()));

    const QImage shot = m_window->grab().toImage();
    QCOMPARE(shot.size(), QSize(900, 700));
    const QColor teal(0, 128, 128);
    // Beyond the old edge, right and below, and where the hidden labels lie.
    for (const QPoint &ground :
         {QPoint(899, 699), QPoint(437, 10), QPoint(10, 388), QPoint(450, 300), QPoint(899, 0)})
        QCOMPARE(shot.pixelColor(ground), teal);
    for (const char *hidden : {"cntr", "war2path", "yourkey", "cntrp", "leftP", "bspace"}) {
        QWidget *label = child(QLatin1String(hidden));
        QVERIFY2(!label->isVisible(), hidden);
        QVERIFY2(m_window->rect().contains(label->geometry()), hidden);
        QCOMPARE(shot.pixelColor(label->geometry().center()), teal);
    }
    for (const char *shown : {"Label2", "Carenum", "lbltemp", "cname"}) {
        QWidget *label = child(QLatin1String(shown));
        QVERIFY2(label->isVisible(), shown);
        QVERIFY2(m_window->rect().contains(label->geometry()), shown);
    }
    // The message in black on yellow, without a border; the others with one of a single line
    // around their light grey.
    const QRect message = child("Label2")->geometry();
    QCOMPARE(shot.pixelColor(message.topLeft()), QColor(255, 255, 0));
    QCOMPARE(shot.pixelColor(message.bottomRight()), QColor(255, 255, 0));
    const QImage messageShot = shot.copy(message);
    bool blackText = false;
    for (int y = 0; y < messageShot.height() && !blackText; ++y) {
        for (int x = 0; x < messageShot.width() && !blackText; ++x)
            blackText = messageShot.pixelColor(x, y) == QColor(Qt::black);
    }
    QVERIFY(blackText);
    for (const char *bordered : {"Carenum", "lbltemp", "cname"}) {
        const QRect box = child(QLatin1String(bordered))->geometry();
        for (const QPoint &edge : {box.topLeft(), box.bottomRight(), QPoint(box.right(), box.top()),
                                   QPoint(box.left(), box.bottom())})
            QVERIFY2(shot.pixelColor(edge) == QColor(Qt::black), bordered);
        QVERIFY2(shot.pixelColor(box.bottomRight() - QPoint(2, 2)) == QColor(192, 192, 192),
                 bordered);
    }
}

QTEST_MAIN(TestGuiLayout)
#include "tst_gui_layout.moc"
