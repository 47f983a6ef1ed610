#include "lists/gamenames.h"
#include "name/codepage.h"
#include "name/codetables.h"
#include "preview/namepicture.h"
#include "preview/previewlayout.h"
#include "tests/support/insertionbuttons.h"
#include "tests/support/testhelpers.h"

#include <QHash>
#include <QImage>
#include <QTest>

namespace
{

const QHash<char, QColor> kColours = {
    {'y', QColor(255, 255, 0)},   {'r', QColor(255, 0, 0)}, {'w', QColor(255, 255, 255)},
    {'g', QColor(128, 128, 128)}, {'k', QColor(0, 0, 0)},
};

// Expected cells, one token each: the character shown (_ for none, ~ for a blank), the colour
// letter, the left edge in pitches and h when hidden. A last token "+<colour><pitch>[h]" stands for
// all the cells after: empty, that colour, at consecutive pitches from the one given.
PreviewCells expectedCells(const QByteArray &cellsText)
{
    PreviewCells cells;
    int i = 0;
    for (const QByteArray &token : cellsText.split(' ')) {
        const bool rest = token.startsWith('+');
        const char colour = token.at(1);
        const bool hidden = token.endsWith('h');
        const int pitch = token.mid(2, token.size() - 2 - (hidden ? 1 : 0)).toInt();
        const int last = rest ? kPreviewCells : i + 1;
        for (int k = 0; i < last; ++i, ++k) {
            PreviewCell &cell = cells[i];
            if (!rest && token.at(0) != '_')
                cell.text = token.at(0) == '~' ? ' ' : static_cast<unsigned char>(token.at(0));
            cell.colour = kColours.value(colour);
            cell.left = (pitch + k) * kCellPitchTwips;
            cell.visible = !hidden;
        }
    }
    Q_ASSERT(i == kPreviewCells);
    return cells;
}

QString describe(const PreviewCell &cell)
{
    return QStringLiteral("text %1 colour %2 left %3 %4")
        .arg(cell.text ? QString::number(*cell.text, 16) : QStringLiteral("none"),
             cell.colour.name(), QString::number(cell.left),
             cell.visible ? QStringLiteral("visible") : QStringLiteral("hidden"));
}

// The first cell that is not as expected, told; empty when all are.
QString firstDifference(const PreviewCells &got, const PreviewCells &want)
{
    for (int i = 0; i < kPreviewCells; ++i) {
        if (got[i] != want[i])
            return QStringLiteral("cell %1: %2, expected %3")
                .arg(i + 1)
                .arg(describe(got[i]), describe(want[i]));
    }
    return QString();
}

// The pixels of a rectangle of device pixels that are not the ground, by colour.
QHash<QRgb, int> inkByColour(const QImage &image, const QRect &device)
{
    QHash<QRgb, int> ink;
    const QRect inside = device.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb px = image.pixel(x, y) | 0xFF000000;
            if (px != kDarkRedGround.rgb())
                ++ink[px];
        }
    }
    return ink;
}

QRgb commonest(const QHash<QRgb, int> &ink)
{
    QRgb best = 0;
    int most = 0;
    for (auto it = ink.begin(); it != ink.end(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return best;
}

} // namespace

class TestPreview : public QObject
{
    Q_OBJECT
private slots:
    void walk_data();
    void walk();
    void typedLookAlikes_data();
    void typedLookAlikes();
    void emptyNameGivesResetCells();
    void picturesAreGameLettering_data();
    void picturesAreGameLettering();
    void pictureHidesAfterClear();
    void narrowBoxShrinksTheLettering_data();
    void narrowBoxShrinksTheLettering();
};

void TestPreview::walk_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("cells");

    // Names composed with the buttons, written as the box shows them: ® red, » white, ¾ black,
    // © clear.
    const auto composed = [](const char16_t *shown) { return composedCode(cp(shown)); };
    QTest::newRow("AB") << composed(u"AB") << 2 << QByteArray("Ay0 By1 +y2");
    QTest::newRow("red AB") << composed(u"®AB") << 3 << QByteArray("_r0 Ar0 Br1 +r2");
    QTest::newRow("A red B") << composed(u"A®B") << 3 << QByteArray("Ay0 _r1 Br1 +r2");
    QTest::newRow("red white A") << composed(u"®»A") << 3 << QByteArray("_r0 _w0 Aw0 +w1");
    QTest::newRow("AB red") << composed(u"AB®") << 3 << QByteArray("Ay0 By1 _r2 +r2");
    QTest::newRow("AB clear CD") << composed(u"AB©CD") << 5
                                 << QByteArray("Ay0 By1 _y2h Cy3h Dy4h +y5h");
    QTest::newRow("clear white A") << composed(u"©»A") << 3 << QByteArray("_y0h _w1h Aw1h +w2h");
    QTest::newRow("black A") << composed(u"¾A") << 2 << QByteArray("_k0 Ak0 +k1");
    QTest::newRow("eleven plain") << composed(u"ABCDEFGHIJK") << 11
                                  << QByteArray("Ay0 By1 Cy2 Dy3 Ey4 Fy5 Gy6 Hy7 Iy8 Jy9 Ky10");
    QTest::newRow("glyph shown as itself") << composed(u"å£") << 2 << cp(u"åy0 £y1 +y2");
    QTest::newRow("gray, last code wins")
        << composed(u"a½®b") << 4 << QByteArray("ay0 _g1 _r1 br1 +r2");
    // Characters past the count are never looked at.
    QTest::newRow("past the count") << composed(u"AB©") << 2 << QByteArray("Ay0 By1 +y2");
    // Game name 7: a red 1, a gap, a white Ö, a black Ñ, a gap and a red 1.
    QTest::newRow("game name 7") << gameNames()[6].code << 10
                                 << cp(u"_r0 1r0 ~r1 _w2 Öw2 _k3 Ñk3 ~k4 _r5 1r5 +r6");
}

void TestPreview::walk()
{
    QFETCH(QByteArray, code);
    QFETCH(int, count);
    QFETCH(QByteArray, cells);

    const QString difference = firstDifference(layoutPreview(code, count), expectedCells(cells));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestPreview::typedLookAlikes_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("cells");

    // The six characters the colour codes show as, typed: each is a character of its own, in
    // the colour of the codes before it, beside the real codes that look the same in the box.
    QTest::newRow("typed red sign after the red code")
        << bytes({3, 0xAE, 'A'}) << cp(u"_r0 ®r0 Ar1 +r2");
    QTest::newRow("typed red sign before the red code")
        << bytes({0xAE, 3, 'A'}) << cp(u"®y0 _r1 Ar1 +r2");
    QTest::newRow("typed yellow sign after white") << bytes({4, 0xBC}) << cp(u"_w0 ¼w0 +w1");
    QTest::newRow("typed white sign") << bytes({'a', 0xBB, 'b'}) << cp(u"ay0 »y1 by2 +y3");
    QTest::newRow("typed gray sign after black") << bytes({6, 0xBD}) << cp(u"_k0 ½k0 +k1");
    QTest::newRow("typed black sign after gray") << bytes({5, 0xBE}) << cp(u"_g0 ¾g0 +g1");
    QTest::newRow("typed clear sign hides nothing")
        << bytes({0xA9, 'A', 'B'}) << cp(u"©y0 Ay1 By2 +y3");
    QTest::newRow("the clear code after a typed clear sign")
        << bytes({0xA9, 12, 'A'}) << cp(u"©y0 _y1h Ay2h +y3h");
    QTest::newRow("all six typed")
        << bytes({0xBC, 0xAE, 0xBB, 0xBD, 0xBE, 0xA9}) << cp(u"¼y0 ®y1 »y2 ½y3 ¾y4 ©y5 +y6");
    QTest::newRow("codes and look-alikes in turn")
        << bytes({3, 0xAE, 4, 0xBB, 12, 0xA9}) << cp(u"_r0 ®r0 _w1 »w1 _w2h ©w3h +w4h");
    // A glyph's code shows its glyph, whichever way it came.
    QTest::newRow("glyph codes") << bytes({0x80, 0x9C, 0xE1}) << cp(u"Çy0 £y1 ßy2 +y3");
}

// A name is walked in its code text: a typed look-alike of a colour code is drawn as the
// character it is, as the game shows it, and only the codes themselves colour or hide.
void TestPreview::typedLookAlikes()
{
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, cells);

    const QString difference =
        firstDifference(layoutPreview(code, int(code.size())), expectedCells(cells));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestPreview::emptyNameGivesResetCells()
{
    const PreviewCells reset = expectedCells("+y0");
    QVERIFY(resetPreviewCells() == reset);
    QVERIFY(layoutPreview(QByteArray(), 0) == reset);
    QVERIFY(layoutPreview(bytes({3, 'A', 'B'}), 0) == reset);
}

void TestPreview::picturesAreGameLettering_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<qreal>("dpr");
    for (int n = 1; n <= kGameNames; ++n) {
        QTest::addRow("name %d", n) << n << 1.0;
        QTest::addRow("name %d, ratio 2", n) << n << 2.0;
    }
}

// Each character of a game name in its cell's colour, the letters evenly and tightly set: the
// same gap of ground between the ink of every two neighbours, nothing drawn anywhere else, the
// whole name inside its box and of about the game's size.
void TestPreview::picturesAreGameLettering()
{
    QFETCH(int, n);
    QFETCH(qreal, dpr);

    const QSize box(117, 21);
    const NamePicture picture(gameNames().at(n - 1).code, box);
    const QImage image = picture.image(dpr);
    QCOMPARE(image.size(), box * dpr);
    QCOMPARE(image.devicePixelRatio(), dpr);

    const QList<QRect> glyphs = picture.glyphRects(dpr);
    QCOMPARE(glyphs.size(), kPreviewCells);
    QRegion drawnArea;
    QRect name;
    int previous = -1;
    bool blankBetween = false;
    for (int i = 0; i < kPreviewCells; ++i) {
        const PreviewCell &cell = picture.cells()[i];
        const bool letter = cell.visible && cell.text && *cell.text != ' ';
        QCOMPARE(glyphs[i].isEmpty(), !letter);
        if (!letter) {
            blankBetween = blankBetween || (cell.visible && cell.text);
            continue;
        }
        const QRect glyph = glyphs[i];
        QVERIFY2(image.rect().contains(glyph), qPrintable(QStringLiteral("cell %1").arg(i + 1)));
        const QHash<QRgb, int> ink = inkByColour(image, glyph);
        QVERIFY2(!ink.isEmpty(), qPrintable(QStringLiteral("cell %1 is blank").arg(i + 1)));
        QCOMPARE(QColor(commonest(ink)), cell.colour);
        QCOMPARE(ink.size(), 1);
        if (previous >= 0) {
            const int gap = glyph.left() - glyphs[previous].right() - 1;
            if (blankBetween)
                QVERIFY2(gap > NamePicture::spacing(dpr), "a blank takes room");
            else
                QCOMPARE(gap, NamePicture::spacing(dpr));
        }
        previous = i;
        blankBetween = false;
        drawnArea += glyph;
        name |= glyph;
    }
    // Nothing outside the letters' own pixels: no letter reaches another.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!drawnArea.contains(QPoint(x, y)))
                QCOMPARE(QColor(image.pixel(x, y)), kDarkRedGround);
        }
    }
    // The name is of the game's size: about 30 to 95 pixels wide, no higher than 19.
    const QSizeF logical = QSizeF(name.size()) / dpr;
    QVERIFY2(logical.width() >= 20 && logical.width() <= 95,
             qPrintable(QString::number(logical.width())));
    QVERIFY2(logical.height() <= 19, qPrintable(QString::number(logical.height())));
}

void TestPreview::pictureHidesAfterClear()
{
    const NamePicture picture(composedCode(cp(u"AB©CD")), QSize(117, 21));
    const QImage image = picture.image();
    const QList<QRect> glyphs = picture.glyphRects();
    QVERIFY(!inkByColour(image, glyphs[1]).isEmpty());
    for (int i = 2; i < kPreviewCells; ++i)
        QVERIFY(glyphs[i].isEmpty());
    const int hiddenFrom = glyphs[1].right() + 1;
    QVERIFY(inkByColour(image, QRect(hiddenFrom, 0, 117 - hiddenFrom, 21)).isEmpty());
}

void TestPreview::narrowBoxShrinksTheLettering_data()
{
    QTest::addColumn<qreal>("dpr");
    QTest::newRow("ratio 1") << 1.0;
    QTest::newRow("ratio 2") << 2.0;
}

// Ten letters do not fit 50 pixels at full size: they shrink, and stay evenly set inside.
void TestPreview::narrowBoxShrinksTheLettering()
{
    QFETCH(qreal, dpr);
    const NamePicture full(gameNames()[0].code, QSize(117, 21));
    const NamePicture narrow(gameNames()[0].code, QSize(50, 21));
    const QList<QRect> glyphs = narrow.glyphRects(dpr);
    const QRect box(QPoint(0, 0), QSize(50, 21) * dpr);
    QRect previous;
    for (const QRect &glyph : glyphs) {
        if (glyph.isEmpty())
            continue;
        QVERIFY(box.contains(glyph));
        if (!previous.isEmpty())
            QCOMPARE(glyph.left() - previous.right() - 1, NamePicture::spacing(dpr));
        previous = glyph;
    }
    QVERIFY(glyphs[10].height() < full.glyphRects(dpr)[10].height());
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
