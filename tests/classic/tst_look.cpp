#include "classic/button3d.h"
#include "classic/classiclook.h"
#include "classic/fonts.h"
#include "classic/panel3d.h"
#include "classic/picturebox.h"
#include "classic/qtdialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <memory>

namespace
{

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kGrey(128, 128, 128);
const QColor kFace(192, 192, 192);

using Colours = QList<QColor>;

// The widget as it paints itself on a device of the given pixel ratio.
QImage drawn(QWidget *widget, qreal ratio)
{
    QImage image(widget->size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    widget->render(&image);
    return image;
}

// Every device pixel of the logical pixel (x, y), in the image's colours.
QList<QColor> devicePixels(const QImage &image, int x, int y)
{
    const int ratio = qRound(image.devicePixelRatio());
    QList<QColor> pixels;
    for (int dy = 0; dy < ratio; ++dy)
        for (int dx = 0; dx < ratio; ++dx)
            pixels << image.pixelColor(x * ratio + dx, y * ratio + dy);
    return pixels;
}

// The first rings of a control from each edge inwards, read across the middle of that edge,
// every device pixel of each.
QString ringMismatch(const QImage &image, const Colours &topLeft, const Colours &bottomRight)
{
    const QSize size = image.deviceIndependentSize().toSize();
    const int midX = size.width() / 2;
    const int midY = size.height() / 2;
    struct Edge {
        const char *name;
        QPoint start;
        QPoint step;
        const Colours &rings;
    };
    const Edge edges[] = {
        {"left", QPoint(0, midY), QPoint(1, 0), topLeft},
        {"top", QPoint(midX, 0), QPoint(0, 1), topLeft},
        {"right", QPoint(size.width() - 1, midY), QPoint(-1, 0), bottomRight},
        {"bottom", QPoint(midX, size.height() - 1), QPoint(0, -1), bottomRight},
    };
    for (const Edge &edge : edges) {
        for (int i = 0; i < edge.rings.size(); ++i) {
            const QPoint at = edge.start + edge.step * i;
            for (const QColor &pixel : devicePixels(image, at.x(), at.y())) {
                if (pixel != edge.rings[i])
                    return QStringLiteral("%1 edge, ring %2: %3 where %4 belongs")
                        .arg(QLatin1String(edge.name))
                        .arg(i)
                        .arg(pixel.name(), edge.rings[i].name());
            }
        }
    }
    return QString();
}

bool sameFont(const QFont &a, const QFont &b)
{
    return a.family() == b.family() && a.pixelSize() == b.pixelSize() && a.bold() == b.bold();
}

} // namespace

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
    void bevelEdges_data();
    void bevelEdges();
    void pictureStaysInsideTheFace_data();
    void pictureStaysInsideTheFace();
    void focusIsDotted_data();
    void focusIsDotted();
    void boxesAreClassic_data();
    void boxesAreClassic();
    void stopIconStandsLeftOfTheText();
    void realBoxAnswers();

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

void TestLook::bevelEdges_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<Colours>("topLeft");
    QTest::addColumn<Colours>("bottomRight");

    const QColor teal(0, 128, 128);
    for (qreal ratio : {1.0, 2.0}) {
        const QByteArray at = " at ratio " + QByteArray::number(ratio);
        // Black frame, two rings of light or shadow, then the face: nothing of the face between
        // the shadow and the frame, nothing of the ground outside it.
        QTest::newRow("3-D button" + at)
            << QStringLiteral("raised") << ratio << Colours{kBlack, kWhite, kWhite, kFace}
            << Colours{kBlack, kGrey, kGrey, kFace};
        QTest::newRow("3-D button pressed" + at)
            << QStringLiteral("pressed") << ratio << Colours{kBlack, kGrey, kGrey, kFace}
            << Colours{kBlack, kWhite, kWhite, kFace};
        QTest::newRow("panel" + at)
            << QStringLiteral("panel") << ratio << Colours{kWhite, teal} << Colours{kGrey, teal};
    }
}

void TestLook::bevelEdges()
{
    QFETCH(QString, control);
    QFETCH(qreal, ratio);
    QFETCH(Colours, topLeft);
    QFETCH(Colours, bottomRight);

    std::unique_ptr<QWidget> widget;
    if (control == QLatin1String("panel")) {
        auto panel = std::make_unique<Panel3D>();
        panel->setBackgroundColor(QColor(0, 128, 128));
        widget = std::move(panel);
    } else {
        // An empty caption: the face is plain all the way across.
        auto button = std::make_unique<Button3D>();
        button->setDown(control == QLatin1String("pressed"));
        widget = std::move(button);
    }
    // The focus mark has a test of its own.
    widget->setFocusPolicy(Qt::NoFocus);
    widget->resize(89, 25);
    const QString mismatch = ringMismatch(drawn(widget.get(), ratio), topLeft, bottomRight);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

    // The window's own grab, at the ratio the screen runs at, draws the same edge.
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
    const QString grabbed = ringMismatch(widget->grab().toImage(), topLeft, bottomRight);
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

void TestLook::focusIsDotted_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("push button") << QStringLiteral("push");
    QTest::newRow("3-D button") << QStringLiteral("3d");
    QTest::newRow("picture box") << QStringLiteral("picture");
    QTest::newRow("scroll bar") << QStringLiteral("scroll");
}

// The control with the focus shows a dotted rectangle: alternate pixels along its edge.
void TestLook::focusIsDotted()
{
    QFETCH(QString, control);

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
    const QImage without = drawn(widget, 1);
    widget->setFocus();
    QVERIFY(widget->hasFocus());
    const QImage with = drawn(widget, 1);

    // The row of the rectangle's top edge: the one with the most changed pixels.
    int bestRow = -1;
    int bestCount = 0;
    for (int y = 0; y < with.height(); ++y) {
        int count = 0;
        for (int x = 0; x < with.width(); ++x)
            count += with.pixel(x, y) != without.pixel(x, y);
        if (count > bestCount) {
            bestCount = count;
            bestRow = y;
        }
    }
    QVERIFY2(bestCount >= 5, "no focus rectangle drawn");
    for (int x = 1; x < with.width(); ++x) {
        const bool changed = with.pixel(x, bestRow) != without.pixel(x, bestRow);
        const bool before = with.pixel(x - 1, bestRow) != without.pixel(x - 1, bestRow);
        QVERIFY2(!(changed && before), qPrintable(QStringLiteral("solid at %1").arg(x)));
    }
}

void TestLook::boxesAreClassic_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("buttons");
    QTest::newRow("notice") << QStringLiteral("message") << 1;
    QTest::newRow("stop") << QStringLiteral("stop") << 1;
    QTest::newRow("question") << QStringLiteral("question") << 2;
    QTest::newRow("input") << QStringLiteral("input") << 2;
}

// The windows' dialog font, no icons on the buttons, the buttons centred.
void TestLook::boxesAreClassic()
{
    QFETCH(QString, box);
    QFETCH(int, buttons);

    std::unique_ptr<QDialog> dialog;
    if (box == QLatin1String("input"))
        dialog = QtDialogs::makeInputBox(QStringLiteral("Path?"), QStringLiteral("Path"),
                                         QStringLiteral("C:\\WAR2"), nullptr);
    else
        dialog = QtDialogs::makeMessageBox(
            QStringLiteral("Saved"), QString(),
            box == QLatin1String("stop") ? Dialogs::Icon::Stop : Dialogs::Icon::None,
            box == QLatin1String("question") ? Dialogs::Buttons::YesNo : Dialogs::Buttons::Ok,
            nullptr);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));

    QVERIFY(sameFont(dialog->font(), msSansSerif(8.25)));
    const auto labels = dialog->findChildren<QLabel *>();
    for (const QLabel *label : labels)
        QVERIFY(sameFont(label->font(), msSansSerif(8.25)));
    auto *row = dialog->findChild<QDialogButtonBox *>();
    QVERIFY(row);
    QVERIFY(row->centerButtons());
    const auto pushButtons = row->findChildren<QPushButton *>();
    QCOMPARE(pushButtons.size(), buttons);
    int left = dialog->width();
    int right = 0;
    for (const QPushButton *button : pushButtons) {
        QVERIFY2(button->icon().isNull(), qPrintable(button->text()));
        QVERIFY(sameFont(button->font(), msSansSerif(8.25)));
        const QRect place(button->mapTo(dialog.get(), QPoint(0, 0)), button->size());
        left = qMin(left, place.left());
        right = qMax(right, place.right());
    }
    // Centred: as much room left of the buttons as right of them, give or take a pixel.
    QVERIFY2(
        qAbs(left - (dialog->width() - 1 - right)) <= 1,
        qPrintable(QStringLiteral("%1 left, %2 right").arg(left).arg(dialog->width() - 1 - right)));
}

void TestLook::stopIconStandsLeftOfTheText()
{
    const auto box = QtDialogs::makeMessageBox(QStringLiteral("ERROR"), QString(),
                                               Dialogs::Icon::Stop, Dialogs::Buttons::Ok, nullptr);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QLabel *icon = nullptr;
    QLabel *text = nullptr;
    for (QLabel *label : box->findChildren<QLabel *>()) {
        if (!label->pixmap().isNull())
            icon = label;
        else if (label->text() == QLatin1String("ERROR"))
            text = label;
    }
    QVERIFY(icon && text);
    QVERIFY(icon->isVisible());
    QVERIFY(icon->geometry().right() < text->geometry().left());
    // The stop sign is red.
    const QImage sign = icon->pixmap().toImage();
    const QColor centre = sign.pixelColor(sign.width() / 2, sign.height() / 4);
    QVERIFY2(centre.red() > 200 && centre.green() < 80, qPrintable(centre.name()));
}

// The real path through QtDialogs: the box is shown, modal, and its button's answer returned.
void TestLook::realBoxAnswers()
{
    QtDialogs dialogs;
    QString title;
    QTimer answerer;
    answerer.setInterval(10);
    connect(&answerer, &QTimer::timeout, this, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        answerer.stop();
        title = box->windowTitle();
        for (QAbstractButton *button : box->findChildren<QAbstractButton *>()) {
            if (button->text().remove(QLatin1Char('&')) == QLatin1String("No"))
                button->click();
        }
    });
    answerer.start();
    const Dialogs::Answer answer =
        dialogs.message(QStringLiteral("Sure?"), QString(), Dialogs::Icon::None,
                        Dialogs::Buttons::YesNo, Dialogs::Answer::Yes);
    QCOMPARE(answer, Dialogs::Answer::No);
    QCOMPARE(title, QStringLiteral("Tinctor"));
}

QTEST_MAIN(TestLook)
#include "tst_look.moc"
