#include "app/mainwindow.h"
#include "classic/classiclook.h"
#include "forms/aboutwindow.h"
#include "forms/formlabel.h"
#include "forms/helpwindow.h"
#include "forms/optionswindow.h"
#include "forms/whatsnewwindow.h"
#include "lists/savednames.h"
#include "session/session.h"
#include "tests/support/edgerings.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testhelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{

double luminance(const QColor &c)
{
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The control as its window draws it, with what lies over it, in device pixels.
QImage drawnInWindow(QWidget *control)
{
    QWidget *window = control->window();
    const QImage image = window->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const QRect area(control->mapTo(window, QPoint(0, 0)) * ratio, control->size() * ratio);
    QImage part = image.copy(area.intersected(image.rect()));
    part.setDevicePixelRatio(ratio);
    return part;
}

const QColor kFace(192, 192, 192);
const QColor kTeal(0, 128, 128);

QColor commonest(const QHash<QRgb, int> &counts)
{
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return QColor::fromRgb(best);
}

} // namespace

// What the user sees of each window when the desktop's theme is dark: the program's own colours,
// text that stands out from its ground, the classic button face everywhere.
class TestGuiLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void textStandsOutFromItsGround_data();
    void textStandsOutFromItsGround();
    void labelsStartAtTheTopOfTheirBoxes();
    void glyphKeysKeepTheirShadow_data();
    void glyphKeysKeepTheirShadow();
    void scrollTroughIsTheFace();
    void glyphsStayOnTheFace_data();
    void glyphsStayOnTheFace();
    void pictureKeyArtStaysOnTheFace_data();
    void pictureKeyArtStaysOnTheFace();
    void aboutLinesShareOneLetterWidth();

private:
    QWidget *window(const QString &name);

    QTemporaryDir m_dir;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<MainWindow> m_main;
    std::unique_ptr<OptionsWindow> m_options;
    std::unique_ptr<HelpWindow> m_help;
    std::unique_ptr<AboutWindow> m_about;
    std::unique_ptr<WhatsNewWindow> m_whatsNew;
};

void TestGuiLook::initTestCase()
{
    // The desktop's dark theme is in place before the program sets its look, as at start-up.
    QPalette dark;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            dark.setColor(group, QPalette::ColorRole(role), QColor(45, 45, 45));
        for (QPalette::ColorRole text :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
            dark.setColor(group, text, QColor(255, 255, 255));
        dark.setColor(group, QPalette::Button, QColor(60, 60, 60));
        dark.setColor(group, QPalette::Base, QColor(30, 30, 30));
    }
    QApplication::setPalette(dark);
    applyClassicLook();

    QVERIFY(m_dir.isValid());
    QFile saved(m_dir.filePath(QStringLiteral("war2name.dat")));
    QVERIFY(saved.open(QIODevice::WriteOnly));
    saved.write(SavedNames::makeRecord("Grunt", "Grunt", 5));
    saved.close();

    m_session = std::make_unique<Session>();
    m_session->useGameFolder(GameFolder(m_dir.path()));
    m_main = std::make_unique<MainWindow>(*m_session, m_dialogs);
    m_main->loadGameFiles();
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    QTest::keyClicks(namedChild<QLineEdit>(m_main.get(), QStringLiteral("txtname")),
                     QStringLiteral("Abc"));
    QCOMPARE(namedChild<QListView>(m_main.get(), QStringLiteral("combo1"))->model()->rowCount(), 1);

    m_options = std::make_unique<OptionsWindow>();
    m_help = std::make_unique<HelpWindow>();
    m_about = std::make_unique<AboutWindow>();
    m_whatsNew = std::make_unique<WhatsNewWindow>();
    for (QWidget *w :
         {static_cast<QWidget *>(m_options.get()), static_cast<QWidget *>(m_help.get()),
          static_cast<QWidget *>(m_about.get()), static_cast<QWidget *>(m_whatsNew.get())}) {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
}

void TestGuiLook::cleanupTestCase()
{
    m_main.reset();
    m_session.reset();
    m_options.reset();
    m_help.reset();
    m_about.reset();
    m_whatsNew.reset();
}

QWidget *TestGuiLook::window(const QString &name)
{
    if (name == QLatin1String("tinct130"))
        return m_main.get();
    if (name == QLatin1String("frmOptions"))
        return m_options.get();
    if (name == QLatin1String("frmHelp"))
        return m_help.get();
    if (name == QLatin1String("frmAbout"))
        return m_about.get();
    return m_whatsNew.get();
}

void TestGuiLook::textStandsOutFromItsGround_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QColor>("ground");
    QTest::addColumn<QColor>("text");

    const QColor face(192, 192, 192);
    const QColor black(0, 0, 0);
    const auto row = [&](const char *window, const char *control) {
        QTest::addRow("%s.%s", window, control)
            << QString::fromLatin1(window) << QString::fromLatin1(control) << face << black;
    };
    // Glyph keys and push buttons, the typed name, the saved names.
    row("tinct130", "Command9");
    row("tinct130", "Command40");
    row("tinct130", "cmdPreviwe");
    row("tinct130", "Command47");
    row("tinct130", "txtname");
    row("tinct130", "combo1");
    row("tinct130", "cmdBlack");
    // The secondary windows' push buttons have the classic face, and their texts are black.
    for (const char *button : {"Command1", "Command2", "Command3", "Command4"})
        row("frmOptions", button);
    row("frmHelp", "Command1");
    row("frmHelp", "Label1");
    row("frmHelp", "Label2_1");
    row("frmAbout", "Command1");
    row("frmAbout", "Label5");
    row("frmnew", "Command1");
    row("frmnew", "Label2");
}

void TestGuiLook::textStandsOutFromItsGround()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QColor, ground);
    QFETCH(QColor, text);

    QWidget *widget = namedChild(this->window(window), control);
    const QImage image = drawnInWindow(widget);
    QHash<QRgb, int> all;
    QHash<QRgb, int> standingOut;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y) | 0xFF000000;
            ++all[px];
            if (contrast(QColor::fromRgb(px), ground) >= 4.5)
                ++standingOut[px];
        }
    }
    QCOMPARE(commonest(all), ground);
    int strong = 0;
    for (int count : std::as_const(standingOut))
        strong += count;
    QVERIFY2(strong >= 10, qPrintable(QStringLiteral("only %1 pixels stand out").arg(strong)));
    QCOMPARE(commonest(standingOut), text);
}

// The first row of ink of "Enter your name:" lies as far below the top of its box as that of
// "E-Mail ..." in the about window, in the same font.
void TestGuiLook::labelsStartAtTheTopOfTheirBoxes()
{
    auto firstInkRow = [](QWidget *label) {
        const QImage image = drawnInWindow(label);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 64)
                    return y;
            }
        }
        return -1;
    };
    const int main = firstInkRow(namedChild(m_main.get(), QStringLiteral("Label1")));
    const int about = firstInkRow(namedChild(m_about.get(), QStringLiteral("Label4")));
    QVERIFY(main >= 0);
    // Rasterising at pixel ratio 2 may round the two a device pixel apart: less than one pixel
    // of the layout.
    const qreal ratio = m_main->devicePixelRatioF();
    QVERIFY2(qAbs(main - about) < ratio,
             qPrintable(QStringLiteral("row %1 against %2").arg(main).arg(about)));
}

void TestGuiLook::glyphKeysKeepTheirShadow_data()
{
    QTest::addColumn<QString>("key");
    // The first key, one with keys to its right and below, the last one.
    for (const char *key : {"Command9", "Command4", "Command8"})
        QTest::newRow(key) << QString::fromLatin1(key);
}

// The glyph keys overlap by one logical pixel, a key's outline under its neighbour's: the two
// shadow lines inside it stay in sight, whatever the screen's density.
void TestGuiLook::glyphKeysKeepTheirShadow()
{
    QFETCH(QString, key);
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor grey(128, 128, 128);
    const QImage image = drawnInWindow(namedChild(m_main.get(), key));
    const QString mismatch = ringMismatch(image, {black, white}, {black, grey, grey});
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

// The game names' scroll bar lies on the teal window; none of it shows through the trough.
void TestGuiLook::scrollTroughIsTheFace()
{
    auto *bar = namedChild<QScrollBar>(m_main.get(), QStringLiteral("HScroll1"));
    const QImage image = drawnInWindow(bar);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            QVERIFY2(image.pixelColor(x, y) != kTeal,
                     qPrintable(QStringLiteral("teal at %1, %2").arg(x).arg(y)));
    }
    // The middle of the bar, between the thumb at its left end and the right arrow.
    QCOMPARE(bar->value(), bar->minimum());
    for (const QColor &pixel : devicePixels(image, bar->width() / 2, bar->height() / 2))
        QCOMPARE(pixel, kFace);
}

void TestGuiLook::glyphsStayOnTheFace_data()
{
    QTest::addColumn<QString>("key");
    for (int n = 1; n <= 41; ++n) {
        if (n != 32)
            QTest::addRow("Command%d", n) << QStringLiteral("Command%1").arg(n);
    }
}

// Every glyph key's character, its accents and cedilla included, lies inside the face: what the
// caption adds to the key's picture is within the outline, the light line and the two shadow
// lines.
void TestGuiLook::glyphsStayOnTheFace()
{
    QFETCH(QString, key);
    auto *button = namedChild<QAbstractButton>(m_main.get(), key);
    const QString caption = button->text();
    const QImage with = button->grab().toImage();
    button->setText(QString());
    const QImage without = button->grab().toImage();
    button->setText(caption);
    const qreal ratio = with.devicePixelRatio();
    const QRect face = button->rect().adjusted(2, 2, -3, -3);
    const QRect deviceFace(face.topLeft() * ratio, face.size() * ratio);
    QRect ink;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y))
                continue;
            ink |= QRect(x, y, 1, 1);
            QVERIFY2(
                deviceFace.contains(x, y),
                qPrintable(QStringLiteral("%1 at device pixel %2, %3, the face %4, %5 to %6, %7")
                               .arg(caption)
                               .arg(x)
                               .arg(y)
                               .arg(deviceFace.left())
                               .arg(deviceFace.top())
                               .arg(deviceFace.right())
                               .arg(deviceFace.bottom())));
        }
    }
    // All of the letters, none of them cut off at the face's edge.
    const int letters = inkHeight(button->font(), caption, ratio, kFace);
    QVERIFY2(ink.height() >= letters,
             qPrintable(QStringLiteral("%1 rows of %2").arg(ink.height()).arg(letters)));
}

void TestGuiLook::pictureKeyArtStaysOnTheFace_data()
{
    QTest::addColumn<QString>("key");
    for (const char *key : {"SSCommand1", "SSCommand2", "SSCommand3", "SSCommand4"})
        QTest::newRow(key) << QString::fromLatin1(key);
}

// Each picture key's artwork leaves at least a line of the face all round it, inside the bevel.
void TestGuiLook::pictureKeyArtStaysOnTheFace()
{
    QFETCH(QString, key);
    QWidget *button = namedChild(m_main.get(), key);
    const QImage image = drawnInWindow(button);
    // The black frame and two rings of light and shadow.
    const int bevel = 3;
    const QRect face = button->rect().adjusted(bevel, bevel, -bevel, -bevel);
    for (int y = face.top(); y <= face.bottom(); ++y) {
        for (int x = face.left(); x <= face.right(); ++x) {
            const bool border =
                x == face.left() || x == face.right() || y == face.top() || y == face.bottom();
            if (!border)
                continue;
            for (const QColor &pixel : devicePixels(image, x, y))
                QVERIFY2(
                    pixel == kFace,
                    qPrintable(QStringLiteral("%1 at %2, %3").arg(pixel.name()).arg(x).arg(y)));
        }
    }
}

// "By:" and the author's name read in the letters of the lines beneath it, on one line.
void TestGuiLook::aboutLinesShareOneLetterWidth()
{
    auto *author = namedChild<QLabel>(m_about.get(), QStringLiteral("Label3"));
    for (const char *neighbour : {"Label4", "Label5"}) {
        const QFont font =
            namedChild<QLabel>(m_about.get(), QString::fromLatin1(neighbour))->font();
        QCOMPARE(author->font().stretch(), font.stretch());
        QCOMPARE(author->font().pixelSize(), font.pixelSize());
    }
    const QStringList lines = FormLabel::wrapAtBlanks(author->text(), author->fontMetrics(),
                                                      author->contentsRect().width());
    QCOMPARE(lines, QStringList{author->text()});
    // Narrowed, if at all, for a line beneath it: where the system's letters run wider than the
    // boxes were drawn for, the author's own line would still fit one step wider.
    QFont wider = author->font();
    wider.setStretch(qMin(100, wider.stretch() + 1));
    QCOMPARE(FormLabel::wrapAtBlanks(author->text(), QFontMetrics(wider),
                                     author->contentsRect().width()),
             QStringList{author->text()});
}

QTEST_MAIN(TestGuiLook)
#include "tst_gui_look.moc"
