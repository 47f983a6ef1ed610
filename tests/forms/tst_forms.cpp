/*
 * Checks five top-level Qt windows against tables of expected geometry, text, fonts, colours,
 * focus and closing behaviour. Data functions fill rows keyed by window and control object names;
 * the matching test builds a new window through makeWindow, looks the control up by name, and
 * compares what Qt reports or what a grabbed image shows. Tests that need signals or class methods
 * construct the window class directly. initTestCase sets the application's look before the first
 * window exists, so the windows are built under it. Tests that send keys first wait for the window
 * to become active, since otherwise there may be no focus widget to receive them.
 */
#include "classic/classiclook.h"
#include "classic/fonts.h"
#include "classic/panel3d.h"
#include "classic/picturebox.h"
#include "forms/aboutwindow.h"
#include "forms/formlabel.h"
#include "forms/helpwindow.h"
#include "forms/optionswindow.h"
#include "forms/splashwindow.h"
#include "forms/whatsnewwindow.h"
#include "product.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// Lets data rows name a window as plain text. The caller owns the window, and its child controls
// go with it when the pointer leaves scope at the end of a row. An unknown name gives null, so a
// window needs its branch here before a row may use it.
std::unique_ptr<QWidget> makeWindow(const QString &name)
{
    if (name == u"frmOptions")
        return std::make_unique<OptionsWindow>();
    if (name == u"frmHelp")
        return std::make_unique<HelpWindow>();
    if (name == u"frmAbout")
        return std::make_unique<AboutWindow>();
    if (name == u"frmnew")
        return std::make_unique<WhatsNewWindow>();
    if (name == u"frmSplash")
        return std::make_unique<SplashWindow>();
    return nullptr;
}

// findChild searches descendants at any depth but leaves out the object it is called on, so the
// window is compared first. Rows such as frmAbout.frmAbout in looks_data need this to reach the
// window's own font and ground. The result is null if nothing has the name.
QWidget *control(QWidget *window, const QString &name)
{
    return window->objectName() == name ? window : window->findChild<QWidget *>(name);
}

// Reads text from the two kinds of control whose text the tables state. Another kind of widget
// gives a null string, so a row that expects words from it fails in the comparison instead of
// passing unnoticed.
QString textOf(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QPushButton *>(widget))
        return button->text();
    return QString();
}

// Shows a window and waits until it has the keyboard, as when the user brings it up.
bool showActive(QWidget *window)
{
    window->show();
    // This only asks for activation. The window system grants it later, through events, so the
    // result has to be awaited.
    window->activateWindow();
    // Runs the event loop until the window is active, or gives up after a time and returns false.
    // Callers wrap it in QVERIFY, so a test stops here before it uses a focus widget that may be
    // null.
    return QTest::qWaitForWindowActive(window);
}

// How many pixels of the control, as drawn in its window, have exactly the given colour.
int pixelsOfColour(QWidget *window, QWidget *widget, const QColor &colour)
{
    // grab paints the window and its children into a pixmap, so other windows lying over it on the
    // screen do not change the count.
    const QImage image = window->grab().toImage();
    // Widget coordinates are logical and the image is in device pixels. At a ratio of 2, a control
    // at (8, 16) sized 305 by 33 starts at image pixel (16, 32) and covers 610 by 66. The
    // intersection keeps the loops inside the image for controls that reach past the window's
    // edge, as Label1 of frmAbout does: 8 + 305 = 313 against a client width of 307.
    const QRect area = QRect(widget->mapTo(window, QPoint(0, 0)) * image.devicePixelRatio(),
                             widget->size() * image.devicePixelRatio())
                           .intersected(image.rect());
    // Pixels blended with the ground at the edges of letters do not match exactly and are left
    // out. The number therefore depends on the font and its smoothing, and looks() asks for more
    // than zero, not for a fixed count.
    int count = 0;
    // bottom() and right() of a QRect are the last pixels inside it, hence the <=. For an empty
    // area they lie before top() and left(), so nothing is read and the count is 0.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y).rgb() == colour.rgb();
    return count;
}

// A table of one column with a row for each name.
void rowPerName(const char *column, std::initializer_list<const char *> names)
{
    // QFETCH finds a column by the name of the variable it declares, so the name passed in must
    // equal that variable in the test. The value also serves as the row's tag, which puts it in a
    // failure report.
    QTest::addColumn<QString>(column);
    for (const char *name : names)
        QTest::newRow(name) << QString::fromLatin1(name);
}

// The expected texts are built from the same constants as the settings instead of being spelt out
// in the tables, so a changed setting needs no change to the rows. Decoding as UTF-8 keeps letters
// beyond ASCII intact.
const QString author = QString::fromUtf8(kAuthorName);
const QString email = QString::fromUtf8(kAuthorEmail);

} // namespace

// Qt Test runs the private slots in their order of declaration and pairs a test with its rows by
// the _data suffix, so the two names must be changed together. A failed QVERIFY or QCOMPARE
// returns from the function it stands in, which ends that row and lets the next one run.
class tst_Windows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { applyClassicLook(); }

    void frames_data();
    void frames();
    void placesAndTexts_data();
    void placesAndTexts();
    void looks_data();
    void looks();
    void textsFitTheirBoxes_data();
    void textsFitTheirBoxes();
    void wrapAtBlanks_data();
    void wrapAtBlanks();
    void hyphenatedWordsStayWhole();
    void whatsNewReadsAsOneFont();
    void splashFitsItsTextsAsItIsPainted();
    void authorSettings_data();
    void authorSettings();
    void pictures_data();
    void pictures();
    void focusAndTabOrder_data();
    void focusAndTabOrder();
    void optionsEnterPressesFocusedButton_data();
    void optionsEnterPressesFocusedButton();
    void optionsEscapeDoesNothing_data();
    void optionsEscapeDoesNothing();
    void ownButtonHides_data();
    void ownButtonHides();
    void showingAgainBringsToFront();
    void splashClick_data();
    void splashClick();
    void splashClosedByFrameStillShowsMainWindow();
    void splashKeys_data();
    void splashKeys();
};

void tst_Windows::frames_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    // The size without title bar and frame, which is what QWidget::size() reports.
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("titleBar");

    QTest::newRow("options") << u"frmOptions"_s << u"Options"_s << QSize(244, 101) << false;
    QTest::newRow("help") << u"frmHelp"_s << u"Help"_s << QSize(401, 361) << true;
    QTest::newRow("about") << u"frmAbout"_s << u"About Tinctor"_s << QSize(307, 190) << true;
    QTest::newRow("new") << u"frmnew"_s << u"Whats New ?"_s << QSize(393, 506) << true;
    QTest::newRow("splash") << u"frmSplash"_s << u"Splash"_s << QSize(416, 216) << false;
}

// Every window has its caption, a client area the user cannot resize, its frame, and starts
// hidden in the middle of the screen.
void tst_Windows::frames()
{
    QFETCH(QString, window);
    QFETCH(QString, title);
    QFETCH(QSize, client);
    QFETCH(bool, titleBar);

    const auto w = makeWindow(window);
    // The object name is the key the tables use, so this also shows that makeWindow paired the
    // name with the right class.
    QCOMPARE(w->objectName(), window);
    QVERIFY(w->isWindow());
    QVERIFY(!w->isVisible());
    QCOMPARE(w->windowTitle(), title);
    QCOMPARE(w->size(), client);
    // Equal minimum and maximum sizes are what keeps the user from resizing the window, also on
    // platforms that take no notice of the fixed-size hint tested below.
    QCOMPARE(w->minimumSize(), client);
    QCOMPARE(w->maximumSize(), client);

    // The flags also hold the window type and other hints, so single bits are tested instead of
    // comparing the whole value.
    const Qt::WindowFlags flags = w->windowFlags();
    // A window without a frame has no title bar, so the hint must be the opposite of the column:
    // set for the options and splash rows, clear for the other three.
    QCOMPARE(flags.testFlag(Qt::FramelessWindowHint), !titleBar);
    if (titleBar) {
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    }

    // The whole screen counts, not the area left free by a task bar, and its origin is added
    // because a primary screen need not start at (0, 0). On a 1920 by 1080 screen at the origin,
    // the 401 by 361 help window belongs at (1519 / 2, 719 / 2) = (759, 359). Integer division
    // drops the half pixel, so the window's own centring must round the same way.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(w->pos(), QPoint(screen.x() + (screen.width() - client.width()) / 2,
                              screen.y() + (screen.height() - client.height()) / 2));
}

void tst_Windows::placesAndTexts_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    // The default text is a null string, which makes placesAndTexts skip the text check; an empty
    // but non-null string would be compared. The tag joins window and control, because names such
    // as Command1 and Label1 occur in several windows.
    const auto place = [](const char *window, const char *name, const char *parent,
                          const QRect &geometry, const QString &text = QString()) {
        QTest::addRow("%s.%s", window, name)
            << QString::fromLatin1(window) << QString::fromLatin1(name)
            << QString::fromLatin1(parent) << geometry << text;
    };
    // The panel is one pixel wider than the client area of 244, so its last column is cut off by
    // the window. The splash's panel, 417 by 217 in a window of 416 by 216, reaches past in both
    // directions.
    place("frmOptions", "SSPanel1", "frmOptions", QRect(0, 0, 245, 101));
    place("frmOptions", "Command1", "SSPanel1", QRect(8, 12, 113, 25), u"Back-Up"_s);
    place("frmOptions", "Command2", "SSPanel1", QRect(124, 12, 113, 25), u"Restore"_s);
    place("frmOptions", "Command4", "SSPanel1", QRect(64, 40, 121, 25), u"Change path"_s);
    place("frmOptions", "Command3", "SSPanel1", QRect(80, 72, 89, 17), u"Go Back"_s);
    place("frmHelp", "Label3", "frmHelp", QRect(32, 16, 337, 33), u"Help for Tinctor V. 1.3"_s);
    place(
        "frmHelp", "Label2_1", "frmHelp", QRect(8, 64, 393, 41),
        u"All colors and symbols will be added to the end of your current name.   NOTE: your name can only be 11 characters long including the color symbols!"_s);
    place(
        "frmHelp", "Label1", "frmHelp", QRect(32, 112, 297, 65),
        u"first  - enter any letter, or number or symbol.  When you hit a color button all text after that letter will change until you change it again ... You may have any amount of colors you wish, however ,   these are the only colors you can use."_s);
    place("frmHelp", "Label5", "frmHelp", QRect(32, 192, 49, 17), u"WHITE"_s);
    place("frmHelp", "Label6", "frmHelp", QRect(88, 208, 33, 17), u"RED"_s);
    place("frmHelp", "Label7", "frmHelp", QRect(136, 192, 49, 17), u"BLACK"_s);
    place("frmHelp", "Label8", "frmHelp", QRect(192, 208, 49, 17), u"GRAY"_s);
    place("frmHelp", "Label9", "frmHelp", QRect(248, 192, 41, 17), u"CLEAR"_s);
    place("frmHelp", "Label10", "frmHelp", QRect(296, 184, 97, 41),
          u"If it were clear, you couldnt see it, could you? :)"_s);
    place("frmHelp", "Label4", "frmHelp", QRect(32, 232, 353, 17),
          u"You can also use these images... just click on them"_s);
    place(
        "frmHelp", "Label11", "frmHelp", QRect(16, 256, 377, 33),
        u"Game names are previously made names that you dont have to make.  We put these here because they are quite commonly used."_s);
    // The text is left out here because it contains the e-mail setting; authorSettings checks it
    // piece by piece. Label6 of frmnew is handled the same way.
    place("frmHelp", "Label2_0", "frmHelp", QRect(16, 288, 377, 33));
    // The four boxes are 17 pixels wide but stand 16 apart, at 328, 344, 360 and 376, so
    // neighbours overlap by one column.
    place("frmHelp", "Picture3", "frmHelp", QRect(328, 232, 17, 17));
    place("frmHelp", "Picture4", "frmHelp", QRect(344, 232, 17, 17));
    place("frmHelp", "Picture1", "frmHelp", QRect(360, 232, 17, 17));
    place("frmHelp", "Picture2", "frmHelp", QRect(376, 232, 17, 17));
    place("frmHelp", "Command1", "frmHelp", QRect(160, 328, 81, 25), u"Back"_s);
    place("frmAbout", "Label1", "frmAbout", QRect(8, 16, 305, 33), u"Tinctor"_s);
    place("frmAbout", "Label8", "frmAbout", QRect(16, 40, 153, 17),
          u"\"For all your war2 needs.\""_s);
    place("frmAbout", "Label2", "frmAbout", QRect(256, 48, 49, 17), u"V 1.3"_s);
    place("frmAbout", "Label3", "frmAbout", QRect(16, 120, 145, 17), u"By: "_s + author);
    place("frmAbout", "Label6", "frmAbout", QRect(184, 120, 121, 49),
          u"Any questions or Comments please E-Mail me"_s);
    place("frmAbout", "Label4", "frmAbout", QRect(16, 136, 145, 17), u"E-Mail "_s + email);
    place("frmAbout", "Label5", "frmAbout", QRect(16, 152, 145, 17), u"Made on  04/24/1997"_s);
    place("frmAbout", "Command1", "frmAbout", QRect(120, 168, 49, 17), u"Back"_s);
    place("frmnew", "Label6", "frmnew", QRect(8, 8, 369, 25));
    place("frmnew", "Label7", "frmnew", QRect(12, 40, 57, 17), u"Version 1.3"_s);
    // Spellings such as "beter", "Rearanged" and "insted" are compared letter for letter, so
    // correcting one in the window makes its row fail.
    place("frmnew", "Label8", "frmnew", QRect(12, 56, 169, 13),
          u"--- I Added a beter start-up screen."_s);
    place("frmnew", "Label9", "frmnew", QRect(12, 68, 169, 13),
          u"--- I made an icon for the program."_s);
    place("frmnew", "Label10", "frmnew", QRect(12, 80, 109, 17), u"--- Fixed most spelling"_s);
    place("frmnew", "Label11", "frmnew", QRect(12, 92, 149, 13), u"--- Rearanged alot of stuff"_s);
    place("frmnew", "Label12", "frmnew", QRect(12, 104, 145, 17), u"--- Fixed some code ERRORS"_s);
    place("frmnew", "Label13", "frmnew", QRect(12, 116, 137, 13), u"--- Added more game names"_s);
    place(
        "frmnew", "Label5", "frmnew", QRect(12, 148, 361, 49),
        u"Version 1.2\n--- I fixed the yellow key\n--- I fixed that error of previewing a saved name."_s);
    place("frmnew", "Label4", "frmnew", QRect(12, 204, 361, 33),
          u"Version   1.11\n--- Fixed Back-Up error   thats all"_s);
    place(
        "frmnew", "Label2", "frmnew", QRect(12, 244, 361, 97),
        u"Version   1.1\n--- ReAdded the peon for Beserk :)\n--- Added the tool bar\n--- Added color to the program\n--- Added Color PreView\n---Enlarged the keys\n--- Made it so you don't see the bars but insted you see the real letter."_s);
    place(
        "frmnew", "Label1", "frmnew", QRect(12, 348, 369, 81),
        u"Version   1.02\n--- Fixed the '\u00DF' key\n--- Made it so you don't nead to enter the path of your war2 all the time.\n--- Fixed the back-up error (if you changed your name then saved then backed\nup it would only save your war2.ini as it was when you started the\nprogram"_s);
    place(
        "frmnew", "Label3", "frmnew", QRect(12, 436, 377, 49),
        u"--- Version  1.01\n--- Added all the common war 2 games as names\n--- Added Curent name"_s);
    // The ampersand belongs to the stored text and makes G the access key, which ownButtonHides
    // presses with Alt. The button starts at 476, inside the box of Label3, which runs down to 436
    // + 49 = 485.
    place("frmnew", "Command1", "frmnew", QRect(168, 476, 81, 25), u"&Go Back"_s);
    place("frmSplash", "SSPanel1", "frmSplash", QRect(0, 0, 417, 217));
    // Positions are relative to the parent. The picture sits in the panel and both labels sit in
    // the picture, so Label1 starts 8 + 144 = 152 pixels below the window's top edge.
    place("frmSplash", "Picture1", "SSPanel1", QRect(8, 8, 401, 201));
    place("frmSplash", "Label3", "Picture1", QRect(320, 0, 73, 17), u"Version 1.3"_s);
    place("frmSplash", "Label1", "Picture1", QRect(0, 144, 401, 25), u"Programmed by: "_s + author);
    place("frmAbout", "Line1", "frmAbout", QRect(16, 112, 281, 1));
    place("frmAbout", "Line2", "frmAbout", QRect(16, 168, 281, 1));
    place("frmnew", "Line5", "frmnew", QRect(12, 140, 377, 1));
    place("frmnew", "Line4", "frmnew", QRect(12, 196, 377, 1));
    place("frmnew", "Line3", "frmnew", QRect(12, 236, 377, 1));
    place("frmnew", "Line2", "frmnew", QRect(12, 340, 377, 1));
    place("frmnew", "Line1", "frmnew", QRect(12, 428, 377, 1));
}

// Each control sits on its parent at its place (twips / 15) and shows its text exactly.
void tst_Windows::placesAndTexts()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    const auto w = makeWindow(window);
    QWidget *widget = control(w.get(), name);
    // Reports the missing control by name and ends the row before the pointer is used.
    QVERIFY2(widget, qPrintable(name));
    // A geometry means something only together with the parent it is measured from, so the parent
    // is checked first. The rows must name child controls, since a top-level window has no parent
    // widget to ask.
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), geometry);
    if (!text.isNull())
        QCOMPARE(textOf(widget), text);
}

void tst_Windows::looks_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("colour");
    // "transparent", "face" (the system's button face) or a colour of its own.
    QTest::addColumn<QString>("ground");

    const QColor black(0, 0, 0);
    const QColor yellow(255, 255, 0);
    const QColor red(255, 0, 0);
    // Two values switch checks off in looks(): an invalid QColor() skips the text colour and an
    // empty ground skips the ground. The button rows use both, which leaves size, weight and
    // family to compare.
    const auto look = [](const char *window, const char *name, int pixelSize, bool bold,
                         const QColor &colour, const char *ground) {
        QTest::addRow("%s.%s", window, name)
            << QString::fromLatin1(window) << QString::fromLatin1(name) << pixelSize << bold
            << colour << QString::fromLatin1(ground);
    };
    // A panel's ground is passed straight to QColor, so it must be something QColor can parse,
    // such as #008080; the words "face" and "transparent" are handled for other widgets.
    look("frmOptions", "SSPanel1", 11, true, QColor(), "#008080");
    for (const char *big : {"Command1", "Command2", "Command4"})
        look("frmOptions", big, 16, true, QColor(), "");
    look("frmOptions", "Command3", 11, true, QColor(), "");

    look("frmHelp", "Label3", 18, false, black, "#c0c0c0");
    look("frmHelp", "Label2_1", 11, true, black, "transparent");
    look("frmHelp", "Label1", 11, true, black, "transparent");
    look("frmHelp", "Label5", 11, true, QColor(255, 255, 255), "face");
    look("frmHelp", "Label6", 11, true, red, "face");
    look("frmHelp", "Label7", 11, true, black, "face");
    look("frmHelp", "Label8", 11, true, QColor(128, 128, 128), "face");
    look("frmHelp", "Label9", 11, true, QColor(0, 255, 255), "face");
    for (const char *plain : {"Label10", "Label4", "Label11"})
        look("frmHelp", plain, 11, true, black, "face");
    look("frmHelp", "Label2_0", 11, true, red, "transparent");
    look("frmHelp", "Command1", 11, true, QColor(), "");

    // This row is about the window itself, which control() returns when the two names are equal.
    look("frmAbout", "frmAbout", 11, true, QColor(), "#c0c0c0");
    look("frmAbout", "Label1", 24, true, black, "transparent");
    look("frmAbout", "Label8", 11, true, black, "#c0c0c0");
    for (const char *plain : {"Label2", "Label3", "Label6", "Label4", "Label5"})
        look("frmAbout", plain, 11, true, black, "transparent");

    look("frmnew", "frmnew", 11, true, QColor(), "face");
    look("frmnew", "Label6", 11, true, QColor(0, 0, 128), "face");
    for (const char *block : {"Label7", "Label8", "Label9", "Label10", "Label11", "Label12",
                              "Label13", "Label5", "Label4", "Label2", "Label1", "Label3"})
        look("frmnew", block, 11, true, black, "face");
    look("frmnew", "Command1", 11, true, QColor(), "");

    look("frmSplash", "SSPanel1", 11, true, QColor(), "#c0c0c0");
    look("frmSplash", "Label3", 11, true, yellow, "transparent");
    look("frmSplash", "Label1", 16, true, yellow, "transparent");
}

// Fonts, text colours and grounds; a text colour must also be what the label actually draws.
void tst_Windows::looks()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(QColor, colour);
    QFETCH(QString, ground);

    const auto w = makeWindow(window);
    QWidget *widget = control(w.get(), name);
    QVERIFY(widget);
    // pixelSize() is -1 for a font whose size was set in points, so this also demands a size given
    // in pixels, which does not vary with the screen's resolution.
    QCOMPARE(widget->font().pixelSize(), pixelSize);
    QCOMPARE(widget->font().bold(), bold);
    // The family is asked of familyFor instead of being written out, so the expectation follows
    // whatever font stands in for that name.
    QCOMPARE(widget->font().family(), familyFor(u"MS Sans Serif"_s));

    if (colour.isValid()) {
        // The role is asked of the widget because a widget may draw its text with another palette
        // role than the default one.
        QCOMPARE(widget->palette().color(widget->foregroundRole()), colour);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // A palette entry alone does not show that the text is painted with it, or painted at all.
        // One pixel of the exact colour inside the control's box is enough.
        QVERIFY2(pixelsOfColour(w.get(), widget, colour) > 0,
                 "the text is not drawn in its colour");
    }

    // A panel is asked through its own accessor, and this branch comes first so that the palette
    // checks below are not applied to it.
    if (const auto *panel = qobject_cast<Panel3D *>(widget)) {
        QCOMPARE(panel->backgroundColour(), QColor(ground));
    } else if (ground == u"transparent") {
        // A widget that does not fill its background lets its parent show through, which is what
        // "transparent" stands for in the table.
        QVERIFY(!widget->autoFillBackground());
    } else if (!ground.isEmpty()) {
        // "face" and "#c0c0c0" lead to the same expected colour, since hexadecimal c0 is 192; the
        // two words differ in what the row says, not in what is compared.
        const QColor expected = ground == u"face" ? QColor(192, 192, 192) : QColor(ground);
        QVERIFY(widget->autoFillBackground());
        QCOMPARE(widget->palette().color(widget->backgroundRole()), expected);
    }
}

void tst_Windows::textsFitTheirBoxes_data()
{
    // frmOptions is left out because the tables list a panel and buttons for it, while this test
    // measures labels.
    rowPerName("window", {"frmHelp", "frmAbout", "frmnew", "frmSplash"});
}

// No text loses its end or its last lines to the edge of its box.
void tst_Windows::textsFitTheirBoxes()
{
    QFETCH(QString, window);

    const auto w = makeWindow(window);
    // The texts are fitted when the window is first shown, the splash's as it is first painted.
    w->show();
    // The image is thrown away. grab is called because it paints the window at once, without
    // waiting for the event loop, and painting is what fits the splash's texts.
    w->grab();
    for (const QLabel *label : w->findChildren<QLabel *>()) {
        // A label that holds a picture has no text, and so nothing to measure.
        if (label->text().isEmpty())
            continue;
        // The height the text takes when laid out at the label's present width, with the font as
        // fitted. A text that needs exactly the label's height still passes.
        const int needed = label->heightForWidth(label->width());
        QVERIFY2(needed <= label->height(),
                 qPrintable(u"%1 needs %2 pixels, has %3"_s.arg(label->objectName())
                                .arg(needed)
                                .arg(label->height())));
    }
}

void tst_Windows::wrapAtBlanks_data()
{
    QTest::addColumn<QString>("text");
    // The width is that of this text, plus a few pixels.
    QTest::addColumn<QString>("widthOf");
    // Added to the measured width in pixels. The values 0 to 2 are less than the width of a letter
    // at the test's font size, so they give some slack without letting another letter in.
    QTest::addColumn<int>("extra");
    QTest::addColumn<QStringList>("lines");

    // The box is exactly as wide as the text, so a line that fills its box to the last pixel must
    // count as fitting.
    QTest::newRow("fits whole") << u"Any questions"_s << u"Any questions"_s << 0
                                << QStringList{u"Any questions"_s};
    // The box holds 12 letters and 2 pixels while the text has 13 letters, so one missing letter
    // moves the whole word "questions" to the next line. The blank at the break appears in neither
    // line.
    QTest::newRow("breaks at the blank")
        << u"Any questions"_s << u"Any question"_s << 2 << QStringList{u"Any"_s, u"questions"_s};
    // The box holds 11 letters. "one two" takes 7 and "one two three" would take 13, so the break
    // falls before "three"; "three four" takes 10 and stays together.
    QTest::newRow("as many words as fit") << u"one two three four"_s << u"one two thr"_s << 0
                                          << QStringList{u"one two"_s, u"three four"_s};
    // The box holds 11 letters, so "please E-" with 9 would fit if a hyphen allowed a break.
    // "please E-Mail" needs 13, and the whole word has to move down.
    QTest::newRow("a hyphen is no blank") << u"please E-Mail me"_s << u"please E-Ma"_s << 0
                                          << QStringList{u"please"_s, u"E-Mail me"_s};
    // The box holds "a   b" and one more pixel. The three blanks inside the line must survive, so
    // the text cannot simply be split into words and joined again with single blanks.
    QTest::newRow("blanks within a line stay")
        << u"a   b c"_s << u"a   b"_s << 1 << QStringList{u"a   b"_s, u"c"_s};
    // "however ," fills its 9 letters, and the break falls in the run of three blanks. The run is
    // dropped as a whole: none at the end of the first line and none at the start of the second.
    QTest::newRow("blanks at a break go")
        << u"however ,   these"_s << u"however ,"_s << 2 << QStringList{u"however ,"_s, u"these"_s};
    // The box has room for 16 letters and the first line has 11, yet the line feed ends it
    // regardless of the space left.
    QTest::newRow("own line ends") << u"Version 1.2\n--- I fixed"_s << u"Version 1.2 wide"_s << 0
                                   << QStringList{u"Version 1.2"_s, u"--- I fixed"_s};
    // With no blank to break at, the word is cut where the box is full: 4 of its 8 letters go on
    // each line.
    QTest::newRow("word wider than the box")
        << u"abcdefgh"_s << u"abcd"_s << 0 << QStringList{u"abcd"_s, u"efgh"_s};
}

void tst_Windows::wrapAtBlanks()
{
    QFETCH(QString, text);
    QFETCH(QString, widthOf);
    QFETCH(int, extra);
    QFETCH(QStringList, lines);

    // Widths in a fixed-pitch font, so that a line's width is its letters'.
    QFont font(u"Liberation Mono"_s);
    // A size in pixels keeps the widths independent of the screen's resolution.
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    QCOMPARE(FormLabel::wrapAtBlanks(text, metrics, metrics.horizontalAdvance(widthOf) + extra),
             lines);
}

// "Any questions or Comments please E-Mail me" breaks at blanks in its box; "E-Mail" is whole.
void tst_Windows::hyphenatedWordsStayWhole()
{
    const auto w = makeWindow(u"frmAbout"_s);
    // The label's font may be narrowed when the window is shown, so the lines must be worked out
    // afterwards, with the font it then has.
    w->show();
    // qobject_cast passes null through, so the single check below covers both a missing label and
    // one that is not a FormLabel.
    auto *label = qobject_cast<FormLabel *>(w->findChild<QLabel *>(u"Label6"_s));
    QVERIFY(label);
    const QStringList lines =
        FormLabel::wrapAtBlanks(label->text(), label->fontMetrics(), label->contentsRect().width());
    // With a single line there would be no break to judge, and the checks below would pass without
    // showing anything.
    QVERIFY2(lines.size() > 1, qPrintable(lines.join(u'|')));
    for (const QString &line : lines) {
        QVERIFY2(!line.endsWith(u'-'), qPrintable(lines.join(u'|')));
        QVERIFY2(label->fontMetrics().horizontalAdvance(line) <= label->contentsRect().width(),
                 qPrintable(line));
    }
    // Joining the lines with blanks must give the text back, which shows that no word was lost,
    // doubled or cut. This works because the words of this text are separated by single blanks.
    QCOMPARE(lines.join(u' '), label->text());

    // What the label paints: ink in as many text rows as it has lines, and no more.
    const QImage image = label->grab().toImage();
    // Font heights are logical while the rows of the image are device pixels, so the line height
    // is scaled before the two are divided.
    const int lineHeight = qRound(label->fontMetrics().height() * image.devicePixelRatio());
    // If nothing is drawn this stays -1, and -1 / lineHeight + 1 is 1 in integer arithmetic. That
    // cannot pass, because more than one line was required above.
    int lastInkRow = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Takes the dark strokes of the black text and leaves out edge pixels that are only
            // faintly blended.
            if (qGray(image.pixel(x, y)) < 64)
                lastInkRow = y;
        }
    }
    QCOMPARE(lastInkRow / lineHeight + 1, int(lines.size()));
}

// Narrowed to fit, every text of the what's new window keeps its size and shares one stretch.
void tst_Windows::whatsNewReadsAsOneFont()
{
    const auto w = makeWindow(u"frmnew"_s);
    w->show();
    // A set keeps equal values once, so a size of 1 means that the labels agree.
    QSet<int> stretches;
    for (const QLabel *label : w->findChildren<QLabel *>()) {
        QCOMPARE(label->font().pixelSize(), 11);
        stretches.insert(label->font().stretch());
    }
    QCOMPARE(stretches.size(), 1);
    const int stretch = *stretches.begin();
    // A stretch of 100 is the normal width, so a value below it shows that the texts really were
    // narrowed; 75 is the lowest value accepted. A label without a stretch of its own, reported as
    // 0, would fail too.
    QVERIFY2(stretch >= 75 && stretch < 100, qPrintable(QString::number(stretch)));
}

// The splash must be on the screen at once: its texts are fitted as it is first painted, not
// before it is shown, so its fonts are loaded once, to paint them; a text too wide for its box is
// narrowed then.
void tst_Windows::splashFitsItsTextsAsItIsPainted()
{
    SplashWindow splash;
    // This local name is the label and hides the file's author string for the rest of the test.
    auto *author = splash.findChild<QLabel *>(u"Label1"_s);
    QVERIFY(author);
    QString text = author->text();
    const QFontMetrics metrics(author->font());
    // Widens the text until it no longer fits on one line of the box, whatever the length of the
    // author setting, so that there is something to narrow. The loop ends because each pass adds
    // to the width, and it adds nothing if the text was too wide to begin with.
    while (metrics.horizontalAdvance(text) <= author->width())
        text += u" x"_s;
    author->setText(text);
    const int stretch = author->font().stretch();

    splash.show();
    // The event loop has not run since show(), so the font must still be as it was. Fitting the
    // texts in the show event instead of the first painting would fail here.
    QCOMPARE(author->font().stretch(), stretch);
    splash.grab();
    // The painting has now narrowed the font. Unlike in whatsNewReadsAsOneFont, a stretch of
    // exactly 75 fails here.
    QVERIFY2(author->font().stretch() > 75 && author->font().stretch() < 100,
             qPrintable(QString::number(author->font().stretch())));
    QVERIFY(author->heightForWidth(author->width()) <= author->height());
}

void tst_Windows::authorSettings_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    // Parts that must occur in the label's text. The list must not be empty, because its last
    // entry is also required to end the text.
    QTest::addColumn<QStringList>("pieces");

    QTest::newRow("help contact line")
        << u"frmHelp"_s << u"Label2_0"_s << QStringList{email, u"No junk mail please."_s};
    QTest::newRow("what's new request") << u"frmnew"_s << u"Label6"_s << QStringList{email};
    QTest::newRow("about author") << u"frmAbout"_s << u"Label3"_s << QStringList{author};
    QTest::newRow("about address") << u"frmAbout"_s << u"Label4"_s << QStringList{email};
    QTest::newRow("splash author") << u"frmSplash"_s << u"Label1"_s << QStringList{author};
}

// The author's settings are shown as they are, never read as markup.
void tst_Windows::authorSettings()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QStringList, pieces);

    const auto w = makeWindow(window);
    auto *label = w->findChild<QLabel *>(name);
    QVERIFY(label);
    // With QLabel's default format, a text that looks like markup is rendered as such, so a
    // setting containing tags would lose characters on the screen. Plain text rules that out.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    for (const QString &piece : pieces)
        QVERIFY2(label->text().contains(piece), qPrintable(label->text()));
    // Shows that nothing follows the last piece, which contains() alone would not notice.
    QVERIFY(label->text().endsWith(pieces.last()));
}

void tst_Windows::pictures_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("ground");

    const QColor darkRed(128, 0, 0);
    QTest::newRow("help slot") << u"frmHelp"_s << u"Picture3"_s << QSize(13, 13) << darkRed;
    QTest::newRow("help slot on connector")
        << u"frmHelp"_s << u"Picture4"_s << QSize(15, 12) << darkRed;
    QTest::newRow("help disc") << u"frmHelp"_s << u"Picture1"_s << QSize(13, 13) << darkRed;
    QTest::newRow("help folder") << u"frmHelp"_s << u"Picture2"_s << QSize(12, 12) << darkRed;
    // The splash's picture is 394 by 195 in a box of 401 by 201, so a strip of ground stays
    // visible to the right and below.
    QTest::newRow("splash") << u"frmSplash"_s << u"Picture1"_s << QSize(394, 195)
                            << QColor(192, 192, 192);
}

// A picture box shows its bitmap at the top-left corner and its ground around it.
void tst_Windows::pictures()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QColor, ground);

    const auto w = makeWindow(window);
    auto *box = w->findChild<QWidget *>(name);
    QVERIFY(box);
    // The help pictures are picture boxes (they take the focus); the splash shows its own.
    const auto *pictureBox = qobject_cast<const PictureBox *>(box);
    const auto *label = qobject_cast<const QLabel *>(box);
    // One of the two casts must have worked, because the next line reads the picture through
    // whichever pointer is set.
    QVERIFY(pictureBox || label);
    const QPixmap picture = pictureBox ? pictureBox->picture() : label->pixmap();
    QVERIFY(!picture.isNull());
    // The logical size is compared, so a pixmap with more pixels for a high-resolution screen
    // gives the same result.
    QCOMPARE(picture.deviceIndependentSize().toSize(), size);

    const QImage drawn = box->grab().toImage();
    const qreal ratio = drawn.devicePixelRatio();
    // A point just past the picture's bottom-right corner, in device pixels. For the 13 by 13 slot
    // it is (14, 14) at a ratio of 1. For the 15 by 12 one it is (16, 13), already the last column
    // of a box 17 wide, so a picture has to be at least two pixels smaller than its box both ways
    // for this probe.
    const QPoint beyond(qRound((size.width() + 1) * ratio), qRound((size.height() + 1) * ratio));
    QCOMPARE(drawn.pixelColor(beyond), ground);
    // Counts the pixels in the picture's area that differ from the ground. A picture may contain
    // the ground colour itself, so the test asks for one differing pixel and not for a full area.
    int pictured = 0;
    for (int y = 0; y < qRound(size.height() * ratio); ++y)
        for (int x = 0; x < qRound(size.width() * ratio); ++x)
            pictured += drawn.pixelColor(x, y) != ground;
    QVERIFY2(pictured > 0, "nothing drawn at the top-left corner");
}

void tst_Windows::focusAndTabOrder_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("order");

    // The list ends with the control it began with. That checks that Tab comes round again, and an
    // additional control in the tab order would break the circle and fail the row.
    QTest::newRow("options") << u"frmOptions"_s
                             << QStringList{u"Command4"_s, u"Command3"_s, u"Command2"_s,
                                            u"Command1"_s, u"Command4"_s};
    QTest::newRow("help") << u"frmHelp"_s
                          << QStringList{u"Command1"_s, u"Picture4"_s, u"Picture3"_s,
                                         u"Picture2"_s, u"Picture1"_s, u"Command1"_s};
}

// The first entry has the focus when the window is first shown; Tab visits the rest in turn.
void tst_Windows::focusAndTabOrder()
{
    QFETCH(QString, window);
    QFETCH(QStringList, order);

    const auto w = makeWindow(window);
    QVERIFY(showActive(w.get()));
    QStringList visited{QApplication::focusWidget()->objectName()};
    while (visited.size() < order.size()) {
        // The focus widget is asked for anew on each pass, so the key goes to the control the
        // previous Tab reached.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, order);
}

void tst_Windows::optionsEnterPressesFocusedButton_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("Back-Up") << u"Command1"_s << int(Qt::Key_Return) << QStringList{u"backUp"_s};
    QTest::newRow("Restore") << u"Command2"_s << int(Qt::Key_Return) << QStringList{u"restore"_s};
    QTest::newRow("Change path") << u"Command4"_s << int(Qt::Key_Return)
                                 << QStringList{u"changePath"_s};
    QTest::newRow("Change path, keypad Enter")
        << u"Command4"_s << int(Qt::Key_Enter) << QStringList{u"changePath"_s};
    // This button sends none of the three requests; "hidden" is added by the test itself when the
    // window has gone.
    QTest::newRow("Go Back") << u"Command3"_s << int(Qt::Key_Return) << QStringList{u"hidden"_s};
}

// Enter presses the focused button and only that one; the work buttons leave the window shown.
void tst_Windows::optionsEnterPressesFocusedButton()
{
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(QStringList, events);

    OptionsWindow options;
    // Signals and the hiding go into one list, so comparing it also shows that nothing else
    // happened. A second signal, or a work button that hides the window, would make the list
    // longer than expected.
    QStringList seen;
    connect(&options, &OptionsWindow::backUpRequested, [&] { seen << u"backUp"_s; });
    connect(&options, &OptionsWindow::restoreRequested, [&] { seen << u"restore"_s; });
    connect(&options, &OptionsWindow::changePathRequested, [&] { seen << u"changePath"_s; });
    QVERIFY(showActive(&options));
    auto *button = options.findChild<QPushButton *>(focused);
    button->setFocus();
    // Makes sure the focus really moved, since otherwise the key could say something about another
    // button.
    QCOMPARE(QApplication::focusWidget(), button);

    QTest::keyClick(button, Qt::Key(key));
    if (!options.isVisible())
        seen << u"hidden"_s;
    QCOMPARE(seen, events);
}

void tst_Windows::optionsEscapeDoesNothing_data()
{
    rowPerName("focused", {"Command1", "Command2", "Command3", "Command4"});
}

// In an ordinary Qt dialog Escape rejects and closes it. Here the window must stay shown, leave
// the focus where it was and send none of its three requests, whichever of the four buttons has
// the focus.
void tst_Windows::optionsEscapeDoesNothing()
{
    QFETCH(QString, focused);

    OptionsWindow options;
    QSignalSpy backUp(&options, &OptionsWindow::backUpRequested);
    QSignalSpy restore(&options, &OptionsWindow::restoreRequested);
    QSignalSpy changePath(&options, &OptionsWindow::changePathRequested);
    QVERIFY(showActive(&options));
    auto *button = options.findChild<QPushButton *>(focused);
    button->setFocus();

    QTest::keyClick(button, Qt::Key_Escape);
    QVERIFY(options.isVisible());
    QCOMPARE(QApplication::focusWidget(), button);
    QCOMPARE(backUp.count() + restore.count() + changePath.count(), 0);
}

void tst_Windows::ownButtonHides_data()
{
    QTest::addColumn<QString>("window");
    // "click" clicks the button named in "button", "enter" presses Enter on the button that has
    // the focus when the window comes up, "alt" presses Alt with the key in "button", "close"
    // closes the window through its frame.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("button");

    QTest::newRow("options Go Back") << u"frmOptions"_s << u"click"_s << u"Command3"_s;
    QTest::newRow("help Back") << u"frmHelp"_s << u"click"_s << u"Command1"_s;
    QTest::newRow("about Back") << u"frmAbout"_s << u"click"_s << u"Command1"_s;
    QTest::newRow("new Go Back") << u"frmnew"_s << u"click"_s << u"Command1"_s;
    QTest::newRow("new Alt+G") << u"frmnew"_s << u"alt"_s << u"G"_s;
    // There is no Enter row for the options window, because its focus starts on Command4, which
    // leaves the window shown. It has no frame row either, as it has no title bar.
    QTest::newRow("help Enter") << u"frmHelp"_s << u"enter"_s << QString();
    QTest::newRow("about Enter") << u"frmAbout"_s << u"enter"_s << QString();
    QTest::newRow("new Enter") << u"frmnew"_s << u"enter"_s << QString();
    QTest::newRow("help frame") << u"frmHelp"_s << u"close"_s << QString();
    QTest::newRow("about frame") << u"frmAbout"_s << u"close"_s << QString();
    QTest::newRow("new frame") << u"frmnew"_s << u"close"_s << QString();
}

// The windows live for the whole run: their own button, or the frame's close box, only hides
// them, and they can be shown again.
void tst_Windows::ownButtonHides()
{
    QFETCH(QString, window);
    QFETCH(QString, how);
    QFETCH(QString, button);

    const auto w = makeWindow(window);
    // Hiding and deleting look the same to isVisible(), and a window set to delete itself on
    // closing would also clash with the unique_ptr that owns it. The spy tells the two apart.
    QSignalSpy destroyed(w.get(), &QObject::destroyed);
    QVERIFY(showActive(w.get()));

    if (how == u"click") {
        QTest::mouseClick(w->findChild<QPushButton *>(button), Qt::LeftButton);
    } else if (how == u"enter") {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else if (how == u"alt") {
        // Through the window, as the system delivers it, so the shortcut map sees the key.
        QTest::keyClick(w->windowHandle(), button.at(0).toLatin1(), Qt::AltModifier);
    } else {
        // close() returns false when the window refuses the close event. Refusing alone would
        // leave the window on the screen, so the check further down also shows that the window
        // hides itself.
        QVERIFY(!w->close());
    }
    // An access key presses its button with a short animation, so the hiding may come later.
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(destroyed.count(), 0);

    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
}

// Showing a shown window brings it back in front of the others instead of making a second one.
void tst_Windows::showingAgainBringsToFront()
{
    HelpWindow help;
    AboutWindow other;
    help.showInFront();
    QVERIFY(QTest::qWaitForWindowActive(&help));
    other.showInFront();
    QVERIFY(QTest::qWaitForWindowActive(&other));

    // The window is still shown but lies behind the other one, so this call has to raise and
    // activate it, not merely make it visible.
    help.showInFront();
    QVERIFY(QTest::qWaitForWindowActive(&help));
    QVERIFY(other.isVisible());
}

void tst_Windows::splashClick_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QPoint>("at"); // within the part, where nothing covers it
    QTest::addColumn<int>("button");
    QTest::addColumn<QStringList>("events");

    // The order matters: at the moment of the request the splash must still be visible, so that
    // there is no gap without a window.
    const QStringList shownThenHidden{u"show main window, splash still shown"_s, u"hidden"_s};
    QTest::newRow("panel edge") << u"SSPanel1"_s << QPoint(3, 3) << int(Qt::LeftButton)
                                << shownThenHidden;
    QTest::newRow("picture") << u"Picture1"_s << QPoint(200, 100) << int(Qt::LeftButton)
                             << shownThenHidden;
    QTest::newRow("version text") << u"Label3"_s << QPoint(36, 8) << int(Qt::LeftButton)
                                  << shownThenHidden;
    QTest::newRow("bottom line") << u"Label1"_s << QPoint(200, 12) << int(Qt::LeftButton)
                                 << shownThenHidden;
    QTest::newRow("right button on the picture")
        << u"Picture1"_s << QPoint(200, 100) << int(Qt::RightButton) << QStringList();
    QTest::newRow("right button on a label")
        << u"Label1"_s << QPoint(200, 12) << int(Qt::RightButton) << QStringList();
}

// Notes each request for the main window, and whether the splash was still shown at that moment.
static void recordShowMainWindow(SplashWindow &splash, QStringList &seen)
{
    // The lambda runs inside the emission, so it sees the splash as it is at the request, before
    // the rest of the click is handled. Passing the splash as context ties the connection to its
    // lifetime.
    QObject::connect(&splash, &SplashWindow::mainWindowRequested, &splash, [&splash, &seen] {
        seen << (splash.isVisible() ? u"show main window, splash still shown"_s
                                    : u"show main window, splash already hidden"_s);
    });
}

// A click anywhere on the splash first asks for the main window, then hides the splash.
void tst_Windows::splashClick()
{
    QFETCH(QString, part);
    QFETCH(QPoint, at);
    QFETCH(int, button);
    QFETCH(QStringList, events);

    SplashWindow splash;
    QStringList seen;
    recordShowMainWindow(splash, seen);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QWidget *target = splash.findChild<QWidget *>(part);
    QVERIFY(target);
    // mouseClick hands the event straight to the target even if a child lies over the point. This
    // makes sure that a real click there would reach the same widget.
    QCOMPARE(target->childAt(at), nullptr);

    QTest::mouseClick(target, Qt::MouseButton(button), {}, at);
    if (!splash.isVisible())
        seen << u"hidden"_s;
    QCOMPARE(seen, events);
}

// The splash has no frame, but a window manager may still close it; the user must not be left
// with no window at all.
void tst_Windows::splashClosedByFrameStillShowsMainWindow()
{
    SplashWindow splash;
    QSignalSpy showMain(&splash, &SplashWindow::mainWindowRequested);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    splash.close();
    // Exactly one request: closing and the hiding that goes with it must not ask twice.
    QCOMPARE(showMain.count(), 1);
    QVERIFY(!splash.isVisible());
}

void tst_Windows::splashKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("givesWay");

    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    // The keypad's Enter is a key code of its own and arrives with the keypad modifier, so a
    // handler that tests for Key_Return or for no modifiers would miss it.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
    QTest::newRow("a letter") << int(Qt::Key_A) << int(Qt::NoModifier) << false;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << false;
}

// The keys that answer a message box answer the splash as a click does; others leave it up.
void tst_Windows::splashKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, givesWay);

    SplashWindow splash;
    QStringList seen;
    recordShowMainWindow(splash, seen);
    splash.showInFront();
    QVERIFY(QTest::qWaitForWindowActive(&splash));
    // Through the window, to wherever the keyboard focus is on it.
    QTest::keyClick(splash.windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (!splash.isVisible())
        seen << u"hidden"_s;
    // The same two steps in the same order as for a click; a key that does not answer the splash
    // must leave no trace at all.
    const QStringList expected =
        givesWay ? QStringList{u"show main window, splash still shown"_s, u"hidden"_s}
                 : QStringList();
    QCOMPARE(seen, expected);
}

// Supplies main() with the QApplication that widgets need before they are built. The moc include
// after it is required because a class with Q_OBJECT is defined in a source file, not in a header,
// and it must follow the class definition.
QTEST_MAIN(tst_Windows)
#include "tst_forms.moc"
