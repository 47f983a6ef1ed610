/*
 * Checks the pre-rendered pictures that artPixmap() and programIcon() hand out against the SVG
 * sources they come from. The everyArt table drives the checks that cover every listed picture:
 * its rows become test data, and svgOf() turns an Art into the path of its SVG on disk. The
 * central checks render that SVG again and compare it pixel by pixel with the embedded picture.
 * The others look at source files, sizes, ratios, colours and the calm areas of the splash. The
 * message handler shares one global pointer with the test that installs it, so pointer and handler
 * must be set and reset together.
 */
#include "assets/artrender.h"
#include "assets/arttable.h"
#include "assets/artwork.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QResource>
#include <QSet>
#include <QStringList>
#include <QSvgRenderer>
#include <QTest>

#include <iterator>

// Lets an Art travel in a QVariant, which addColumn<Art>() and QFETCH need. The macro specialises
// a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Art)

namespace
{

// The sizes the windows are laid out for, written out here rather than taken from artSize(),
// so a wrong entry in the artwork table shows up.
struct Expected {
    const char *name;
    Art art;
    QSize size;
};

// A new Art needs a row here, or the loops over this table pass it by without failing. The names
// become test row names, so they should stay unique.
const Expected everyArt[] = {
    {"ProgramIcon", Art::ProgramIcon, {32, 32}},
    {"Save", Art::Save, {32, 32}},
    {"Options", Art::Options, {32, 32}},
    {"Help", Art::Help, {32, 32}},
    {"About", Art::About, {32, 32}},
    {"WhatsNew", Art::WhatsNew, {32, 32}},
    {"Exit", Art::Exit, {32, 32}},
    {"KeyDisc", Art::KeyDisc, {30, 29}},
    {"KeyFolder", Art::KeyFolder, {30, 29}},
    {"KeySlotConnector", Art::KeySlotConnector, {30, 30}},
    {"KeySlot", Art::KeySlot, {30, 30}},
    {"HelpSlot", Art::HelpSlot, {13, 13}},
    {"HelpSlotConnector", Art::HelpSlotConnector, {15, 12}},
    {"HelpDisc", Art::HelpDisc, {13, 13}},
    {"HelpFolder", Art::HelpFolder, {12, 12}},
    {"Peon", Art::Peon, {48, 48}},
    {"Splash", Art::Splash, {394, 195}},
};

// qRgb() sets alpha to 255, so comparing a pixel with one of these also demands that it is fully
// opaque.
const QRgb yellow = qRgb(255, 255, 0);
const QRgb lightGrey = qRgb(192, 192, 192);
const QRgb darkRed = qRgb(128, 0, 0);
const QRgb black = qRgb(0, 0, 0);
const QRgb teal = qRgb(0, 128, 128);

// A Qt message handler is a plain function with no user data, so the list it fills has to be
// reached through a global. It is null except while svgLoads() builds its renderer.
QStringList *capturedWarnings = nullptr;

// Keeps warnings and anything more severe and drops debug and info messages. Nothing is passed on
// to the previous handler, so messages arriving meanwhile do not reach the test log.
void captureWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && capturedWarnings)
        capturedWarnings->append(message);
}

QImage imageOf(const QPixmap &pixmap)
{
    // One common format makes pixels and whole images comparable, however the pixmap stores them.
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// The path leads to the SVG in the assets directory set at build time, not to a copy inside the
// program, so the comparisons see the file as it is now.
QString svgOf(Art art)
{
    return QDir(QStringLiteral(TINCTOR_ASSETS_DIR))
        .filePath(QString::fromLatin1(artSource(art).file));
}

// Whether the pixmap shows the pixels of the program's resource data where they lie.
bool inResourceData(const QPixmap &pixmap)
{
    const QResource pixels(QStringLiteral(":/artwork/pixels"));
    const QImage image = pixmap.toImage();
    // The test compares addresses, not content: the whole run of image bytes must fall inside the
    // resource. That has meaning only for an uncompressed resource, since data() of a compressed
    // one points at the packed bytes.
    const uchar *bits = image.constBits();
    return pixels.isValid() && pixels.compressionAlgorithm() == QResource::NoCompression &&
           bits >= pixels.data() && bits + image.sizeInBytes() <= pixels.data() + pixels.size();
}

// The first pixel where two pictures differ, or an empty text when they are equal.
QString firstDifference(const QImage &actual, const QImage &expected)
{
    // Sizes are settled first, so the loops below can use the same coordinates in both pictures.
    if (actual.size() != expected.size())
        return QStringLiteral("%1 x %2 pixels, expected %3 x %4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("pixel %1,%2 is #%3, expected #%4")
                    .arg(x)
                    .arg(y)
                    .arg(actual.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(expected.pixel(x, y), 8, 16, QLatin1Char('0'));
        }
    }
    return {};
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its rows. A renamed test therefore needs its _data partner renamed too.
class TestArtwork : public QObject
{
    Q_OBJECT

private slots:
    void svgLoads_data();
    void svgLoads();
    void sourcesAreDistinct();
    void pixmapSizes_data();
    void pixmapSizes();
    void embeddedPixelsAreAFreshRender_data();
    void embeddedPixelsAreAFreshRender();
    void otherRatiosUseTheNearestRender_data();
    void otherRatiosUseTheNearestRender();
    void pixelArtKeepsItsPalette_data();
    void pixelArtKeepsItsPalette();
    void peonStandsOnTeal();
    void splashLeavesRoomForLabels_data();
    void splashLeavesRoomForLabels();
    void programIconSizes();
    void programIconIsAFreshRender_data();
    void programIconIsAFreshRender();
};

void TestArtwork::svgLoads_data()
{
    QTest::addColumn<Art>("art");
    QTest::addColumn<QSize>("size");
    for (const Expected &e : everyArt)
        QTest::newRow(e.name) << e.art << e.size;
}

void TestArtwork::svgLoads()
{
    QFETCH(Art, art);
    QFETCH(QSize, size);

    const QString resource = svgOf(art);
    QVERIFY2(QFile::exists(resource), qPrintable(resource));

    // Qt SVG renders SVG Tiny and skips the rest without a word: a filter, mask or clip
    // would quietly vanish from the picture.
    QFile file(resource);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // This searches the raw text, so even a commented-out element fails. "<fe" catches the filter
    // primitives by their common prefix.
    for (const char *beyondTiny : {"<filter", "<fe", "<mask", "<clipPath", "<pattern", "<marker",
                                   "<symbol", "<style", "<foreignObject"})
        QVERIFY2(!text.contains(beyondTiny), beyondTiny);

    // What it cannot resolve, such as a gradient it does not find, it only warns about.
    QStringList warnings;
    // The list is in place before the handler goes in, and the handler is removed before the
    // pointer is cleared. Only the renderer's constructor runs in between, so the warnings
    // collected come from loading this SVG.
    capturedWarnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(captureWarnings);
    QSvgRenderer renderer(resource);
    qInstallMessageHandler(previous);
    capturedWarnings = nullptr;

    QVERIFY(renderer.isValid());
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    QCOMPARE(renderer.defaultSize(), size);
    // With a view box from 0,0 to the default size, one SVG unit is one pixel at ratio 1.
    QCOMPARE(renderer.viewBoxF(), QRectF(QPointF(0, 0), QSizeF(size)));
    QCOMPARE(artSize(art), size);
}

void TestArtwork::sourcesAreDistinct()
{
    QSet<QString> seen;
    for (const Expected &e : everyArt)
        seen.insert(svgOf(e.art));
    // Two pictures sharing a file would collapse into one entry and leave the set smaller than the
    // table.
    QCOMPARE(seen.size(), int(std::size(everyArt)));
}

void TestArtwork::pixmapSizes_data()
{
    QTest::addColumn<Art>("art");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    for (const Expected &e : everyArt) {
        for (qreal ratio : {1.0, 2.0})
            QTest::addRow("%s@%g", e.name, ratio) << e.art << e.size << ratio;
    }
}

void TestArtwork::pixmapSizes()
{
    QFETCH(Art, art);
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);

    const QPixmap pixmap = artPixmap(art, ratio);
    // The pixel size grows with the ratio while the logical size stays: KeyDisc at ratio 2 is 60 x
    // 58 pixels but still 30 x 29 to the layout.
    QCOMPARE(pixmap.size(), size * ratio);
    QCOMPARE(pixmap.devicePixelRatio(), ratio);
    QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(size));

    const QImage image = imageOf(pixmap);
    QSet<QRgb> colours;
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            colours.insert(pixel);
            if (qAlpha(pixel) == 255)
                ++opaque;
        }
    }
    // A transparent surround counts as one colour, so a single flat shape on it gives two and
    // fails.
    QVERIFY2(colours.size() >= 3, "the picture is (nearly) blank");
    // Even the toolbar icons, which have a transparent surround, cover a fair part of their box.
    QVERIFY2(opaque * 5 >= image.width() * image.height(), "the picture is mostly transparent");
}

void TestArtwork::embeddedPixelsAreAFreshRender_data()
{
    // Same rows as pixmapSizes(), so each picture is compared at both ratios.
    pixmapSizes_data();
}

// What the program shows is what the SVG draws today: a picture edited without the build
// rendering it again, or pixels packed wrongly, show up here.
void TestArtwork::embeddedPixelsAreAFreshRender()
{
    QFETCH(Art, art);
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);

    const QPixmap pixmap = artPixmap(art, ratio);
    // At ratio 1 the picture is shown where it lies; Qt copies it to set any other ratio.
    if (ratio == 1.0)
        QVERIFY2(inResourceData(pixmap), "the picture was copied or drawn, not shown in place");
    const QImage fresh = renderSvg(svgOf(art), size * ratio);
    QVERIFY(!fresh.isNull());
    const QString difference =
        firstDifference(imageOf(pixmap), fresh.convertToFormat(QImage::Format_ARGB32));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestArtwork::otherRatiosUseTheNearestRender_data()
{
    QTest::addColumn<qreal>("asked");
    QTest::addColumn<qreal>("given");
    QTest::newRow("0 (unknown)") << 0.0 << 1.0;
    QTest::newRow("0.5") << 0.5 << 1.0;
    // Between the two renders the larger one is chosen, even for 1.25, which lies closer to 1.
    // Scaling down keeps detail that scaling up could not restore.
    QTest::newRow("1.25") << 1.25 << 2.0;
    QTest::newRow("1.5") << 1.5 << 2.0;
    QTest::newRow("3") << 3.0 << 2.0;
}

// A fractional or larger screen gets a pre-rendered picture with its own ratio set, so the
// painter scales it to the logical size the windows lay out.
void TestArtwork::otherRatiosUseTheNearestRender()
{
    QFETCH(qreal, asked);
    QFETCH(qreal, given);
    const QPixmap pixmap = artPixmap(Art::Peon, asked);
    QCOMPARE(pixmap.devicePixelRatio(), given);
    // Asked for 1.25, the picture has 96 x 96 pixels at ratio 2, which is again 48 x 48 logical.
    QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(48, 48));
    QCOMPARE(imageOf(pixmap), imageOf(artPixmap(Art::Peon, given)));
}

void TestArtwork::pixelArtKeepsItsPalette_data()
{
    QTest::addColumn<Art>("art");
    QTest::addColumn<QRgb>("background");
    QTest::addColumn<qreal>("ratio");
    const struct {
        const char *name;
        Art art;
        QRgb background;
    } pictures[] = {
        {"KeyDisc", Art::KeyDisc, lightGrey},
        {"KeyFolder", Art::KeyFolder, lightGrey},
        {"KeySlotConnector", Art::KeySlotConnector, lightGrey},
        {"KeySlot", Art::KeySlot, lightGrey},
        {"HelpSlot", Art::HelpSlot, darkRed},
        {"HelpSlotConnector", Art::HelpSlotConnector, darkRed},
        {"HelpDisc", Art::HelpDisc, darkRed},
        {"HelpFolder", Art::HelpFolder, darkRed},
    };
    for (const auto &p : pictures) {
        for (qreal ratio : {1.0, 2.0})
            QTest::addRow("%s@%g", p.name, ratio) << p.art << p.background << ratio;
    }
}

// The keys and help pictures are tiny: any smoothed edge would blur them into the background.
// At whole ratios they must come out in their own solid colours only.
void TestArtwork::pixelArtKeepsItsPalette()
{
    QFETCH(Art, art);
    QFETCH(QRgb, background);
    QFETCH(qreal, ratio);

    const QImage image = imageOf(artPixmap(art, ratio));
    int yellowPixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == yellow)
                ++yellowPixels;
            else if (pixel != background && pixel != black)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is #%3")
                                     .arg(x)
                                     .arg(y)
                                     .arg(pixel, 8, 16, QLatin1Char('0'))));
        }
    }
    QCOMPARE(image.pixel(0, 0), background);
    QCOMPARE(image.pixel(image.width() - 1, image.height() - 1), background);
    // An eighth must be yellow: for KeyDisc at ratio 1, 109 of 870 pixels.
    QVERIFY2(yellowPixels * 8 >= image.width() * image.height(), "the yellow glyph is missing");
}

void TestArtwork::peonStandsOnTeal()
{
    const QImage image = imageOf(artPixmap(Art::Peon));
    QCOMPARE(image.pixel(0, 0), teal);
    // Column and row 47 are the last ones of the 48 x 48 picture.
    QCOMPARE(image.pixel(47, 0), teal);
    QCOMPARE(image.pixel(47, 47), teal);
}

void TestArtwork::splashLeavesRoomForLabels_data()
{
    QTest::addColumn<QRect>("label");
    // Spans columns 320 to 393, up to the right edge of the 394-pixel splash, and rows 0 to 17.
    QTest::newRow("version") << QRect(320, 0, 74, 18);
    QTest::newRow("programmer") << QRect(0, 144, 394, 26);
}

// The program writes yellow labels onto the splash; under them it must stay dark and calm.
void TestArtwork::splashLeavesRoomForLabels()
{
    QFETCH(QRect, label);
    const QImage image = imageOf(artPixmap(Art::Splash));
    // QRect's right() and bottom() are the last column and row inside it, hence <= here.
    for (int y = label.top(); y <= label.bottom(); ++y) {
        for (int x = label.left(); x <= label.right(); ++x) {
            const QColor colour = QColor::fromRgb(image.pixel(x, y));
            // Lightness runs from 0 to 255 and is the mean of the strongest and weakest channel.
            // Pure yellow has 127, so the limit of 100 keeps the background darker than the label
            // text.
            if (colour.lightness() > 100 || colour.alpha() < 255)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3")
                                     .arg(x)
                                     .arg(y)
                                     .arg(colour.name(QColor::HexArgb))));
        }
    }
}

void TestArtwork::programIconSizes()
{
    const QIcon icon = programIcon();
    QVERIFY(!icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (int side : {16, 32, 48, 64, 128}) {
        QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
        const QImage image = imageOf(icon.pixmap(QSize(side, side)));
        // QIcon does not enlarge a pixmap beyond what it holds, so a missing large size would come
        // back smaller.
        QCOMPARE(image.size(), QSize(side, side));
        QVERIFY2(qAlpha(image.pixel(side / 2, side / 2)) == 255, "the icon's centre is empty");
    }
}

void TestArtwork::programIconIsAFreshRender_data()
{
    QTest::addColumn<int>("side");
    for (int side : {16, 32, 48, 64, 128})
        QTest::addRow("%d", side) << side;
}

void TestArtwork::programIconIsAFreshRender()
{
    QFETCH(int, side);
    const QPixmap pixmap = programIcon().pixmap(QSize(side, side));
    // The icon has its own render function taking a side length, so it is checked apart from the
    // pictures that renderSvg() makes.
    const QImage fresh = renderProgramIcon(svgOf(Art::ProgramIcon), side);
    QVERIFY(!fresh.isNull());
    const QString difference =
        firstDifference(imageOf(pixmap), fresh.convertToFormat(QImage::Format_ARGB32));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Creates the application object before any test runs, which QPixmap depends on. The moc file is
// included after it because the Q_OBJECT class lives in this source file, not in a header.
QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
