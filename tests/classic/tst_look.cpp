#include "classic/button3d.h"
#include "classic/classiclook.h"
#include "classic/fonts.h"
#include "classic/messageboxes.h"
#include "classic/panel3d.h"
#include "classic/picturebox.h"
#include "tests/support/edgerings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QtMath>

#include <cmath>
#include <memory>

namespace
{

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kGrey(128, 128, 128);
const QColor kFace(192, 192, 192);

// The widget as it paints itself on a device of the given pixel ratio.
QImage drawn(QWidget *widget, qreal ratio)
{
    QImage image(widget->size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    widget->render(&image);
    return image;
}

// The message box's text and, where it has one, its icon.
struct BoxLabels {
    QLabel *text = nullptr;
    QLabel *icon = nullptr;
};

BoxLabels labelsOf(const QMessageBox &box)
{
    BoxLabels labels;
    for (QLabel *label : box.findChildren<QLabel *>()) {
        if (!label->pixmap().isNull())
            labels.icon = label;
        else if (label->text() == box.text())
            labels.text = label;
    }
    return labels;
}

// Where two pictures differ, in groups of touching device pixels: an empty text when there are at
// least ten and every one is a filled square of the given side, else what is not.
QString unevenDots(const QImage &before, const QImage &after, int side)
{
    const int width = before.width();
    const int height = before.height();
    QList<bool> seen(qsizetype(width) * height, false);
    const auto differs = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height &&
               before.pixel(x, y) != after.pixel(x, y);
    };
    int dots = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (seen[y * width + x] || !differs(x, y))
                continue;
            QList<QPoint> group{QPoint(x, y)};
            seen[y * width + x] = true;
            QRect bounds(x, y, 1, 1);
            for (qsizetype i = 0; i < group.size(); ++i) {
                const QPoint at = group.at(i);
                for (const QPoint step :
                     {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint next = at + step;
                    if (differs(next.x(), next.y()) && !seen[next.y() * width + next.x()]) {
                        seen[next.y() * width + next.x()] = true;
                        group << next;
                        bounds |= QRect(next, QSize(1, 1));
                    }
                }
            }
            if (bounds.size() != QSize(side, side) || group.size() != side * side)
                return QStringLiteral("a dot of %1 x %2 device pixels at %3, %4")
                    .arg(bounds.width())
                    .arg(bounds.height())
                    .arg(bounds.x())
                    .arg(bounds.y());
            ++dots;
        }
    }
    return dots >= 10 ? QString() : QStringLiteral("only %1 dots").arg(dots);
}

bool sameFont(const QFont &a, const QFont &b)
{
    return a.family() == b.family() && a.pixelSize() == b.pixelSize() && a.bold() == b.bold();
}

} // namespace

Q_DECLARE_METATYPE(EdgeRings)

// The classic look: the style and palette the whole program takes, the 3-D edges and focus
// marks of its own controls, and the message and input boxes.
class TestLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void paletteSetsEveryRoleOfEveryGroup();
    void paletteHasTheClassicColours_data();
    void paletteHasTheClassicColours();
    void lookOutranksTheDesktopPalette();
    void edgesOfEveryControl_data();
    void edgesOfEveryControl();
    void pictureStaysInsideTheFace_data();
    void pictureStaysInsideTheFace();
    void pushButtonCornersAreCut_data();
    void pushButtonCornersAreCut();
    void captionLettersStayOnTheFace_data();
    void captionLettersStayOnTheFace();
    void focusIsDotted_data();
    void focusIsDotted();
    void scrollArrowsAreMirrorImages_data();
    void scrollArrowsAreMirrorImages();
    void boxesAreClassic_data();
    void boxesAreClassic();
    void boxesLookAlikeOnEveryDesktop_data();
    void boxesLookAlikeOnEveryDesktop();
    void stopIconStandsLeftOfTheText();
    void messageTextIsBalanced_data();
    void messageTextIsBalanced();
    void inputBoxIsClassic();

private:
    std::unique_ptr<QWidget> m_window;
};

void TestLook::initTestCase()
{
    // What a dark desktop theme hands the program before main() gets a word in.
    QPalette dark;
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        dark.setColor(QPalette::ColorRole(role), QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, kWhite);
    dark.setColor(QPalette::ButtonText, kWhite);
    dark.setColor(QPalette::Text, kWhite);
    QApplication::setPalette(dark);
    applyClassicLook();
}

void TestLook::paletteSetsEveryRoleOfEveryGroup()
{
    const QPalette palette = classicPalette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            QVERIFY2(palette.isBrushSet(group, QPalette::ColorRole(role)),
                     qPrintable(QStringLiteral("group %1, role %2 is left to the desktop")
                                    .arg(int(group))
                                    .arg(role)));
        }
    }
}

void TestLook::paletteHasTheClassicColours_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("role");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("face") << int(QPalette::Active) << int(QPalette::Button) << kFace;
    QTest::newRow("window ground") << int(QPalette::Active) << int(QPalette::Window) << kFace;
    QTest::newRow("button text") << int(QPalette::Active) << int(QPalette::ButtonText) << kBlack;
    QTest::newRow("window text") << int(QPalette::Active) << int(QPalette::WindowText) << kBlack;
    QTest::newRow("text") << int(QPalette::Active) << int(QPalette::Text) << kBlack;
    QTest::newRow("text ground") << int(QPalette::Active) << int(QPalette::Base) << kWhite;
    QTest::newRow("highlight") << int(QPalette::Active) << int(QPalette::Highlight)
                               << QColor(0, 0, 128);
    QTest::newRow("highlighted text")
        << int(QPalette::Active) << int(QPalette::HighlightedText) << kWhite;
    QTest::newRow("shadow") << int(QPalette::Active) << int(QPalette::Dark) << kGrey;
    QTest::newRow("inactive highlight")
        << int(QPalette::Inactive) << int(QPalette::Highlight) << QColor(0, 0, 128);
    QTest::newRow("inactive text")
        << int(QPalette::Inactive) << int(QPalette::ButtonText) << kBlack;
    QTest::newRow("disabled text") << int(QPalette::Disabled) << int(QPalette::ButtonText) << kGrey;
}

void TestLook::paletteHasTheClassicColours()
{
    QFETCH(int, group);
    QFETCH(int, role);
    QFETCH(QColor, colour);
    QCOMPARE(classicPalette().color(QPalette::ColorGroup(group), QPalette::ColorRole(role)),
             colour);
}

void TestLook::lookOutranksTheDesktopPalette()
{
    const QPalette app = QApplication::palette();
    const QPalette classic = classicPalette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto r = QPalette::ColorRole(role);
            QCOMPARE(app.color(group, r), classic.color(group, r));
        }
    }
    QPushButton button(QStringLiteral("OK"));
    QCOMPARE(button.palette().color(QPalette::Button), kFace);
    QCOMPARE(button.palette().color(QPalette::ButtonText), kBlack);
    QVERIFY(sameFont(QApplication::font(), msSansSerif(8.25)));
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons), 0);
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_MessageBox_CenterButtons), 1);
}

void TestLook::edgesOfEveryControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<EdgeRings>("rings");

    const QColor teal(0, 128, 128);
    const auto sides = [](const Colours &topLeft, const Colours &bottomRight) {
        return EdgeRings{topLeft, topLeft, bottomRight, bottomRight};
    };
    for (qreal ratio : {1.0, 2.0}) {
        const auto row = [ratio](const char *control) -> QTestData & {
            return QTest::addRow("%s at ratio %g", control, ratio)
                   << QString::fromLatin1(control) << ratio;
        };
        // Black frame, two rings of light or shadow, then the face: nothing of the face between
        // the shadow and the frame, nothing of the ground outside it.
        row("3-D button") << sides({kBlack, kWhite, kWhite, kFace}, {kBlack, kGrey, kGrey, kFace});
        row("3-D button pressed") << sides({kBlack, kGrey, kGrey, kFace},
                                           {kBlack, kWhite, kWhite, kFace});
        row("panel") << sides({kWhite, teal}, {kGrey, teal});
        // The 16-bit push button: an outline all round, one light line, two shadow lines.
        row("push button") << sides({kBlack, kWhite, kFace}, {kBlack, kGrey, kGrey, kFace});
        row("push button pressed") << sides({kBlack, kGrey, kFace}, {kBlack, kFace});
        row("default push button")
            << sides({kBlack, kBlack, kWhite, kFace}, {kBlack, kBlack, kGrey, kGrey, kFace});
        // Sunken fields, white inside.
        row("text box") << sides({kGrey, kBlack, kWhite}, {kWhite, kFace, kWhite});
        row("list") << sides({kGrey, kBlack, kWhite}, {kWhite, kFace, kWhite});
        // A plain line, one logical pixel thick.
        row("line") << sides({kBlack}, {kBlack});
        // On the teal window: the arrows are push buttons, the trough above and below the middle
        // is the face, with no ground showing through it.
        row("scroll bar") << EdgeRings{{kBlack, kWhite, kFace},
                                       {kBlack, kFace, kFace},
                                       {kBlack, kGrey, kGrey, kFace},
                                       {kBlack, kFace, kFace}};
    }
}

// Every kind of control the windows have, its edge ring by ring from each side: each ring one
// logical pixel, so as many device pixels as the ratio.
void TestLook::edgesOfEveryControl()
{
    QFETCH(QString, control);
    QFETCH(qreal, ratio);
    QFETCH(EdgeRings, rings);

    const QColor teal(0, 128, 128);
    std::unique_ptr<QWidget> widget;
    QSize size(89, 25);
    if (control == QLatin1String("panel")) {
        auto panel = std::make_unique<Panel3D>();
        panel->setBackgroundColour(teal);
        widget = std::move(panel);
    } else if (control.startsWith(QLatin1String("3-D button"))) {
        // An empty caption: the face is plain all the way across.
        auto button = std::make_unique<Button3D>();
        button->setDown(control.endsWith(QLatin1String("pressed")));
        widget = std::move(button);
    } else if (control.endsWith(QLatin1String("push button")) ||
               control == QLatin1String("push button pressed")) {
        auto button = std::make_unique<QPushButton>();
        button->setDown(control.endsWith(QLatin1String("pressed")));
        button->setDefault(control.startsWith(QLatin1String("default")));
        widget = std::move(button);
    } else if (control == QLatin1String("text box")) {
        widget = std::make_unique<QLineEdit>();
    } else if (control == QLatin1String("list")) {
        widget = std::make_unique<QListWidget>();
    } else if (control == QLatin1String("line")) {
        auto line = std::make_unique<QFrame>();
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        widget = std::move(line);
        size = QSize(89, 1);
    } else {
        // As the game names' scroll bar: on the teal window, the thumb at the left end.
        auto bar = std::make_unique<QScrollBar>(Qt::Horizontal);
        QPalette palette = bar->palette();
        palette.setColor(QPalette::Window, teal);
        bar->setPalette(palette);
        bar->setRange(0, 99);
        widget = std::move(bar);
        size = QSize(89, 17);
    }
    // The focus mark has a test of its own.
    widget->setFocusPolicy(Qt::NoFocus);
    widget->resize(size);
    const QString mismatch = ringMismatch(drawn(widget.get(), ratio), rings);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

    // The window's own grab, at the ratio the screen runs at, draws the same edge.
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
    const QString grabbed = ringMismatch(widget->grab().toImage(), rings);
    QVERIFY2(grabbed.isEmpty(), qPrintable(grabbed));
}

void TestLook::pictureStaysInsideTheFace_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("pressed");
    QTest::newRow("ratio 1") << 1.0 << false;
    QTest::newRow("ratio 2") << 2.0 << false;
    QTest::newRow("ratio 2, pressed") << 2.0 << true;
}

// A picture key: a 30 x 29 picture on a 33 x 33 key, wider than the face inside the bevel.
void TestLook::pictureStaysInsideTheFace()
{
    QFETCH(qreal, ratio);
    QFETCH(bool, pressed);

    QPixmap picture(QSize(30, 29) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(QColor(255, 255, 0));
    Button3D key;
    key.setPicture(picture);
    key.setDown(pressed);
    key.resize(33, 33);
    const QImage image = drawn(&key, ratio);

    const QColor light = pressed ? kGrey : kWhite;
    const QColor shadow = pressed ? kWhite : kGrey;
    const QString mismatch = ringMismatch(image, {kBlack, light, light}, {kBlack, shadow, shadow});
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    QCOMPARE(devicePixels(image, 16, 16).first(), QColor(255, 255, 0));
}

void TestLook::pushButtonCornersAreCut_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("isDefault");
    for (qreal ratio : {1.0, 2.0}) {
        QTest::addRow("ratio %g", ratio) << ratio << false;
        QTest::addRow("default button at ratio %g", ratio) << ratio << true;
    }
}

// The push button's black outline leaves its four corner pixels out, where the ground beneath
// shows; the outline runs up to them, and a default button's second line is whole.
void TestLook::pushButtonCornersAreCut()
{
    QFETCH(qreal, ratio);
    QFETCH(bool, isDefault);
    const QColor teal(0, 128, 128);
    QWidget ground;
    QPalette palette = ground.palette();
    palette.setColor(QPalette::Window, teal);
    ground.setPalette(palette);
    ground.setAutoFillBackground(true);
    ground.resize(100, 50);
    auto *button = new QPushButton(QStringLiteral("OK"), &ground);
    button->setDefault(isDefault);
    button->setGeometry(10, 10, 75, 23);
    const QImage image = drawn(&ground, ratio);
    const QRect r = button->geometry();
    const struct {
        QPoint corner;
        QPoint inwards;
    } corners[] = {{r.topLeft(), QPoint(1, 1)},
                   {r.topRight(), QPoint(-1, 1)},
                   {r.bottomLeft(), QPoint(1, -1)},
                   {r.bottomRight(), QPoint(-1, -1)}};
    for (const auto &c : corners) {
        const auto at = [&](const QPoint &p) { return devicePixels(image, p.x(), p.y()); };
        for (const QColor &pixel : at(c.corner))
            QCOMPARE(pixel, teal);
        for (const QPoint &next :
             {c.corner + QPoint(c.inwards.x(), 0), c.corner + QPoint(0, c.inwards.y())}) {
            for (const QColor &pixel : at(next))
                QCOMPARE(pixel, kBlack);
        }
        if (isDefault) {
            for (const QColor &pixel : at(c.corner + c.inwards))
                QCOMPARE(pixel, kBlack);
        }
    }
}

void TestLook::captionLettersStayOnTheFace_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("pixels");
    // Glyph keys' letters in a serif face whose line is taller than the key's face: centred on
    // the line, the cedilla or the ring would cross the face's edge.
    for (int pixels : {19, 20, 21}) {
        const struct {
            const char *name;
            char16_t letter;
        } letters[] = {{"C cedilla", u'\u00C7'},
                       {"c cedilla", u'\u00E7'},
                       {"A ring", u'\u00C5'},
                       {"y diaeresis", u'\u00FF'},
                       {"inverted question mark", u'\u00BF'}};
        for (const auto &letter : letters)
            QTest::addRow("%s at %d px", letter.name, pixels)
                << QString(QChar(letter.letter)) << pixels;
    }
}

// A push button's caption is centred on its line, and then moved, where its letters would cross
// the face's edge, to lie inside it.
void TestLook::captionLettersStayOnTheFace()
{
    QFETCH(QString, caption);
    QFETCH(int, pixels);
    QPushButton key(caption);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(pixels);
    font.setBold(true);
    key.setFont(font);
    key.resize(25, 25);
    // At the screen's own ratio, as the program draws it.
    const qreal ratio = qApp->devicePixelRatio();
    // Inside the outline, the light line and the two shadow lines, in device pixels.
    const QRect logicalFace = key.rect().adjusted(2, 2, -3, -3);
    const QRect face(QPoint(qRound(logicalFace.left() * ratio), qRound(logicalFace.top() * ratio)),
                     logicalFace.size() * ratio);
    const int letters = inkHeight(font, caption, ratio, kFace);
    if (letters > face.height())
        QSKIP(qPrintable(QStringLiteral("the letters are %1 rows tall here, the face %2")
                             .arg(letters)
                             .arg(face.height())));
    const QImage with = drawn(&key, ratio);
    key.setText(QString());
    const QImage without = drawn(&key, ratio);
    QRect ink;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y))
                continue;
            ink |= QRect(x, y, 1, 1);
            QVERIFY2(face.contains(x, y),
                     qPrintable(QStringLiteral("ink at %1, %2").arg(x).arg(y)));
        }
    }
    // All of the letters, none of them cut off at the face's edge.
    QVERIFY2(ink.height() >= letters,
             qPrintable(QStringLiteral("%1 rows of %2").arg(ink.height()).arg(letters)));
}

void TestLook::focusIsDotted_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<qreal>("ratio");
    for (qreal ratio : {1.0, 1.5, 2.0}) {
        QTest::addRow("push button at ratio %g", ratio) << QStringLiteral("push") << ratio;
        QTest::addRow("3-D button at ratio %g", ratio) << QStringLiteral("3d") << ratio;
        QTest::addRow("picture box at ratio %g", ratio) << QStringLiteral("picture") << ratio;
        QTest::addRow("scroll bar at ratio %g", ratio) << QStringLiteral("scroll") << ratio;
    }
}

// The control with the focus shows one dotted rectangle, and nothing else changes: every pixel
// the focus changes lies on the edge of one rectangle, alternate pixels along it, each a whole
// logical pixel.
void TestLook::focusIsDotted()
{
    QFETCH(QString, control);
    QFETCH(qreal, ratio);

    m_window = std::make_unique<QWidget>();
    m_window->resize(200, 100);
    QWidget *widget = nullptr;
    auto *other = new QPushButton(QStringLiteral("Other"), m_window.get());
    other->setGeometry(0, 60, 80, 25);
    if (control == QLatin1String("push"))
        widget = new QPushButton(QStringLiteral("Back"), m_window.get());
    else if (control == QLatin1String("3d"))
        widget = new Button3D(QStringLiteral("&Red"), m_window.get());
    else if (control == QLatin1String("scroll"))
        widget = new QScrollBar(Qt::Horizontal, m_window.get());
    else
        widget = new PictureBox(m_window.get());
    widget->setFocusPolicy(Qt::TabFocus);
    widget->setGeometry(10, 10, 89, control == QLatin1String("scroll") ? 17 : 25);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    other->setFocus();
    const QImage without = drawn(widget, ratio);
    widget->setFocus();
    QVERIFY(widget->hasFocus());
    const QImage with = drawn(widget, ratio);

    if (ratio != std::floor(ratio)) {
        // A logical pixel covers one device pixel or two at such a ratio: every dot on every
        // edge is a square of the larger.
        const QString uneven = unevenDots(without, with, qCeil(ratio));
        QVERIFY2(uneven.isEmpty(), qPrintable(uneven));
        return;
    }

    // The logical pixels the focus changes, each changed in all its device pixels.
    QList<QPoint> changed;
    QRect mark;
    for (int y = 0; y < widget->height(); ++y) {
        for (int x = 0; x < widget->width(); ++x) {
            const Colours before = devicePixels(without, x, y);
            const Colours after = devicePixels(with, x, y);
            int differing = 0;
            for (qsizetype i = 0; i < before.size(); ++i)
                differing += before.at(i) != after.at(i);
            if (differing == 0)
                continue;
            QVERIFY2(differing == before.size(),
                     qPrintable(QStringLiteral("part of pixel %1, %2").arg(x).arg(y)));
            changed << QPoint(x, y);
            mark |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY2(changed.size() >= 10, "no focus rectangle drawn");
    QVERIFY2(mark.width() >= 5 && mark.height() >= 5,
             qPrintable(QStringLiteral("%1 x %2").arg(mark.width()).arg(mark.height())));
    for (const QPoint &at : std::as_const(changed)) {
        const bool onEdge = at.x() == mark.left() || at.x() == mark.right() ||
                            at.y() == mark.top() || at.y() == mark.bottom();
        QVERIFY2(onEdge, qPrintable(QStringLiteral("a second mark at %1, %2 inside %3, %4 %5 x %6")
                                        .arg(at.x())
                                        .arg(at.y())
                                        .arg(mark.x())
                                        .arg(mark.y())
                                        .arg(mark.width())
                                        .arg(mark.height())));
        // Dotted: no two neighbours along the top edge.
        if (at.y() == mark.top())
            QVERIFY2(!changed.contains(at + QPoint(1, 0)),
                     qPrintable(QStringLiteral("solid at %1").arg(at.x())));
    }
}

namespace
{

// A row of device pixels as runs of one colour: the colour and how many.
QList<QPair<QRgb, int>> runsOf(const QImage &image, int y, int from, int to)
{
    QList<QPair<QRgb, int>> runs;
    for (int x = from; x < to; ++x) {
        const QRgb pixel = image.pixel(x, y);
        if (!runs.isEmpty() && runs.last().first == pixel)
            ++runs.last().second;
        else
            runs.append({pixel, 1});
    }
    return runs;
}

} // namespace

void TestLook::scrollArrowsAreMirrorImages_data()
{
    QTest::addColumn<qreal>("ratio");
    for (qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0})
        QTest::addRow("ratio %g", ratio) << ratio;
}

// The right arrow is the left one's mirror image, whatever the ratio: across its middle, and
// across its arrow's widest row, its lines of outline, light, face, arrow and shadow are as wide
// as the left arrow's, the outlines and the arrow mirrored, the light and the shadow where a
// button has them.
void TestLook::scrollArrowsAreMirrorImages()
{
    QFETCH(qreal, ratio);
    // As the game names' bar: 133 x 17, its range 1 to 9.
    QScrollBar bar(Qt::Horizontal);
    bar.setRange(1, 9);
    bar.resize(133, 17);
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = Qt::Horizontal;
    option.minimum = 1;
    option.maximum = 9;
    option.sliderPosition = option.sliderValue = 1;
    option.pageStep = bar.pageStep();
    option.singleStep = bar.singleStep();
    option.subControls = QStyle::SC_All;
    const QRect left = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                   QStyle::SC_ScrollBarSubLine, &bar);
    const QRect right = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                    QStyle::SC_ScrollBarAddLine, &bar);
    const QImage image = drawn(&bar, ratio);
    const auto device = [&](int x) { return qRound(x * ratio); };
    const int middle = device(8);
    for (int y = middle - 1; y <= middle + 1; ++y) {
        const auto leftRuns = runsOf(image, y, device(left.left()), device(left.right() + 1));
        auto rightRuns = runsOf(image, y, device(right.left()), device(right.right() + 1));
        QVERIFY2(leftRuns.size() >= 5, qPrintable(QString::number(leftRuns.size())));
        QCOMPARE(rightRuns.size(), leftRuns.size());
        const auto widths = [](const QList<QPair<QRgb, int>> &runs) {
            QList<int> w;
            for (const auto &run : runs)
                w << run.second;
            return w;
        };
        // Outline, light ... shadow, outline: the light and shadow keep their sides, the
        // outlines and what lies between them are mirrored.
        const QList<int> l = widths(leftRuns);
        const QList<int> r = widths(rightRuns);
        const qsizetype n = l.size();
        QCOMPARE(r.first(), l.last());
        QCOMPARE(r.last(), l.first());
        QCOMPARE(r.at(1), l.at(1));
        QCOMPARE(r.at(n - 2), l.at(n - 2));
        QList<int> between = l.mid(2, n - 4);
        std::reverse(between.begin(), between.end());
        QCOMPARE(r.mid(2, n - 4), between);
    }
}

namespace
{

std::unique_ptr<QDialog> makeBox(const QString &box)
{
    if (box == QLatin1String("input"))
        return classicInputBox(QStringLiteral("Please Enter The Path Of Your WarCraft 2."),
                               QStringLiteral("Path"), QStringLiteral("C:\\WAR2"), nullptr);
    return classicMessageBox(
        box == QLatin1String("question")
            ? QStringLiteral("Are you sure you wish to DELETE ALL names in the list?")
            : QStringLiteral("Saved"),
        QStringLiteral("Tinctor"),
        box == QLatin1String("stop") ? QMessageBox::Critical : QMessageBox::NoIcon,
        box == QLatin1String("question") ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
        nullptr);
}

} // namespace

void TestLook::boxesAreClassic_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("notice") << QStringLiteral("message") << QStringList{QStringLiteral("OK")};
    QTest::newRow("stop") << QStringLiteral("stop") << QStringList{QStringLiteral("OK")};
    QTest::newRow("question") << QStringLiteral("question")
                              << QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")};
    QTest::newRow("input") << QStringLiteral("input")
                           << QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")};
}

// The windows' dialog font, the 16-bit captions (Yes and No with their access keys, OK and
// Cancel without, whatever the desktop's own are), no icons on the buttons, a message box's
// buttons centred.
void TestLook::boxesAreClassic()
{
    QFETCH(QString, box);
    QFETCH(QStringList, captions);
    const qsizetype buttons = captions.size();

    const std::unique_ptr<QDialog> dialog = makeBox(box);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));

    QVERIFY(sameFont(dialog->font(), msSansSerif(8.25)));
    const auto labels = dialog->findChildren<QLabel *>();
    for (const QLabel *label : labels)
        QVERIFY(sameFont(label->font(), msSansSerif(8.25)));
    auto *row = dialog->findChild<QDialogButtonBox *>();
    QVERIFY(row);
    const auto pushButtons = row->findChildren<QPushButton *>();
    QCOMPARE(pushButtons.size(), buttons);
    QStringList shown;
    for (const QAbstractButton *button : row->buttons())
        shown << button->text();
    QCOMPARE(shown, captions);
    int left = dialog->width();
    int right = 0;
    for (const QPushButton *button : pushButtons) {
        QVERIFY2(button->icon().isNull(), qPrintable(button->text()));
        QVERIFY(sameFont(button->font(), msSansSerif(8.25)));
        const QRect place(button->mapTo(dialog.get(), QPoint(0, 0)), button->size());
        left = qMin(left, place.left());
        right = qMax(right, place.right());
    }
    // The input box stacks its buttons at the right; its layout has a test of its own.
    if (box == QLatin1String("input"))
        return;
    QVERIFY(row->centerButtons());
    // Centred: as much room left of the buttons as right of them, give or take a pixel.
    QVERIFY2(
        qAbs(left - (dialog->width() - 1 - right)) <= 1,
        qPrintable(QStringLiteral("%1 left, %2 right").arg(left).arg(dialog->width() - 1 - right)));
}

void TestLook::boxesLookAlikeOnEveryDesktop_data()
{
    QTest::addColumn<QString>("box");
    for (const char *box : {"message", "stop", "question", "input"})
        QTest::newRow(box) << QString::fromLatin1(box);
}

// A box shows the same pixels whatever the desktop's theme. Run once with TINCTOR_BOX_PICTURES
// naming an empty folder, it leaves each box's picture there; run again with a theme
// (tests/classic/run-under-desktop-theme.sh does both), it compares each box with it.
void TestLook::boxesLookAlikeOnEveryDesktop()
{
    QFETCH(QString, box);
    const QString folder = qEnvironmentVariable("TINCTOR_BOX_PICTURES");
    if (folder.isEmpty())
        QSKIP("compares the boxes of two runs, under two desktop themes");
    const std::unique_ptr<QDialog> dialog = makeBox(box);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const QImage image = drawn(dialog.get(), dialog->devicePixelRatioF());
    const QString file = folder + QLatin1Char('/') + box + QStringLiteral(".png");
    if (!QFile::exists(file)) {
        QVERIFY(image.save(file));
        return;
    }
    const QImage first(file);
    QCOMPARE(image.size(), first.size());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QVERIFY2(
                image.pixel(x, y) == first.pixel(x, y),
                qPrintable(QStringLiteral("pixel %1, %2 is %3, not %4")
                               .arg(x)
                               .arg(y)
                               .arg(image.pixelColor(x, y).name(), first.pixelColor(x, y).name())));
        }
    }
}

void TestLook::stopIconStandsLeftOfTheText()
{
    const auto box = classicMessageBox(QStringLiteral("ERROR"), QStringLiteral("Tinctor"),
                                       QMessageBox::Critical, QMessageBox::Ok, nullptr);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    const auto [text, icon] = labelsOf(*box);
    QVERIFY(icon && text);
    QVERIFY(icon->isVisible());
    QVERIFY(icon->geometry().right() < text->geometry().left());
    // The stop sign is red.
    const QImage sign = icon->pixmap().toImage();
    const QColor centre = sign.pixelColor(sign.width() / 2, sign.height() / 4);
    QVERIFY2(centre.red() > 200 && centre.green() < 80, qPrintable(centre.name()));
}

void TestLook::messageTextIsBalanced_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<bool>("yesNo");

    QTest::newRow("short notice") << QStringLiteral("Saved") << false << false;
    QTest::newRow("one-line notice")
        << QStringLiteral("Your War2.ini has been Backed-Up as war2ini.clr.") << false << false;
    QTest::newRow("wrapping notice")
        << QStringLiteral("Tinctor is freeware by the Tinctor developers. You may use it and give "
                          "it away, free of charge.")
        << false << false;
    QTest::newRow("question") << QStringLiteral(
                                     "Are you sure you wish to DELETE ALL names in the list?")
                              << false << true;
    // Short enough to stay one line on the tests' small screen, where a box may be only half as
    // wide as the screen.
    QTest::newRow("stop, one line") << QStringLiteral("The Array is Full") << true << false;
    QTest::newRow("stop, short") << QStringLiteral("ERROR") << true << false;
}

// As the 16-bit desktop sets a message box: as much room left of what it shows as right of it;
// beside the stop sign, a line of text at the height of the sign's middle. Read from the box's
// pixels, in device pixels, one logical pixel of rounding allowed.
void TestLook::messageTextIsBalanced()
{
    QFETCH(QString, text);
    QFETCH(bool, stop);
    QFETCH(bool, yesNo);

    const auto box = classicMessageBox(
        text, QStringLiteral("Tinctor"), stop ? QMessageBox::Critical : QMessageBox::NoIcon,
        yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, nullptr);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    const auto [textLabel, iconLabel] = labelsOf(*box);
    QVERIFY(textLabel);
    QCOMPARE(iconLabel != nullptr, stop);

    const QImage image = box->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const QColor ground = box->palette().color(QPalette::Window);
    // What is drawn in a label's place other than the ground: the text's letters, the sign.
    const auto ink = [&](const QLabel *label, bool letters) {
        const QRect place(label->mapTo(box.get(), QPoint(0, 0)) * ratio, label->size() * ratio);
        QRect found;
        for (int y = place.top(); y <= place.bottom(); ++y) {
            for (int x = place.left(); x <= place.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (letters ? qGray(pixel.rgb()) < 128 : pixel != ground)
                    found |= QRect(x, y, 1, 1);
            }
        }
        return found;
    };
    const QRect letters = ink(textLabel, true);
    QVERIFY(!letters.isEmpty());
    const QRect shown = stop ? letters | ink(iconLabel, false) : letters;
    const int left = shown.left();
    const int right = image.width() - 1 - shown.right();
    QVERIFY2(qAbs(left - right) <= ratio,
             qPrintable(QStringLiteral("%1 left, %2 right").arg(left).arg(right)));
    if (stop) {
        const QRect sign = ink(iconLabel, false);
        QVERIFY(sign.right() < letters.left());
        // Letters run from their capitals' top to below the line: their middle may lie a pixel
        // lower than the line's.
        const qreal signMiddle = (sign.top() + sign.bottom()) / 2.0;
        const qreal lettersMiddle = (letters.top() + letters.bottom()) / 2.0;
        QVERIFY2(qAbs(signMiddle - lettersMiddle) <= 2 * ratio,
                 qPrintable(QStringLiteral("sign's middle at %1, the text's at %2")
                                .arg(signMiddle)
                                .arg(lettersMiddle)));
    }
}

// The input box of the 16-bit desktop: the prompt at the top left, OK above Cancel at the right,
// both level with the prompt's top, and the field under them across the whole box.
void TestLook::inputBoxIsClassic()
{
    const auto box = classicInputBox(QStringLiteral("Please Enter The Path Of Your WarCraft 2."),
                                     QStringLiteral("Path"), QStringLiteral("C:\\War2"), nullptr);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    const auto place = [&](const QWidget *w) {
        return QRect(w->mapTo(box.get(), QPoint(0, 0)), w->size());
    };
    QLabel *promptLabel = nullptr;
    for (QLabel *label : box->findChildren<QLabel *>()) {
        if (label->isVisible() && !label->text().isEmpty())
            promptLabel = label;
    }
    QVERIFY(promptLabel);
    auto *field = box->findChild<QLineEdit *>();
    QVERIFY(field && field->isVisible());
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
    for (QPushButton *button : box->findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("OK"))
            ok = button;
        else if (button->text() == QLatin1String("Cancel"))
            cancel = button;
    }
    QVERIFY(ok && cancel);

    const QRect prompt = place(promptLabel);
    const QRect okPlace = place(ok);
    const QRect cancelPlace = place(cancel);
    const QRect fieldPlace = place(field);
    const QString where = QStringLiteral("prompt %1,%2 OK %3,%4 Cancel %5,%6 field %7,%8 %9 wide")
                              .arg(prompt.x())
                              .arg(prompt.y())
                              .arg(okPlace.x())
                              .arg(okPlace.y())
                              .arg(cancelPlace.x())
                              .arg(cancelPlace.y())
                              .arg(fieldPlace.x())
                              .arg(fieldPlace.y())
                              .arg(fieldPlace.width());
    // The prompt in the top-left corner, as far from the left as from the top.
    QVERIFY2(prompt.left() == prompt.top() && prompt.left() > 0, qPrintable(where));
    QVERIFY2(promptLabel->text() == QLatin1String("Please Enter The Path Of Your WarCraft 2."),
             qPrintable(promptLabel->text()));
    // The buttons stacked at the right, OK first, level with the prompt.
    QVERIFY2(okPlace.left() > prompt.right(), qPrintable(where));
    QCOMPARE(cancelPlace.left(), okPlace.left());
    QCOMPARE(cancelPlace.width(), okPlace.width());
    QVERIFY2(cancelPlace.top() > okPlace.bottom(), qPrintable(where));
    QCOMPARE(okPlace.top(), prompt.top());
    QCOMPARE(box->width() - 1 - okPlace.right(), prompt.left());
    // The field along the bottom, from the prompt's left edge to the buttons' right edge.
    QVERIFY2(fieldPlace.top() > cancelPlace.bottom(), qPrintable(where));
    QCOMPARE(fieldPlace.left(), prompt.left());
    QCOMPARE(fieldPlace.right(), okPlace.right());
    QCOMPARE(box->height() - 1 - fieldPlace.bottom(), prompt.top());
}

QTEST_MAIN(TestLook)
#include "tst_look.moc"
