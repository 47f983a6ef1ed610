#include "assets/artwork.h"

#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <iterator>

namespace
{

struct ArtEntry {
    Art art;
    const char *resource;
    QSize size;
};

// Sizes are those the windows lay their pictures out for; the SVG viewBoxes match them.
constexpr ArtEntry entries[] = {
    {Art::ProgramIcon, ":/icons/tinctor.svg", {32, 32}},
    {Art::Save, ":/toolbar/save.svg", {32, 32}},
    {Art::Options, ":/toolbar/options.svg", {32, 32}},
    {Art::Help, ":/toolbar/help.svg", {32, 32}},
    {Art::About, ":/toolbar/about.svg", {32, 32}},
    {Art::WhatsNew, ":/toolbar/whatsnew.svg", {32, 32}},
    {Art::Exit, ":/toolbar/exit.svg", {32, 32}},
    {Art::KeyDisc, ":/keys/disc.svg", {30, 29}},
    {Art::KeyFolder, ":/keys/folder.svg", {30, 29}},
    {Art::KeySlotConnector, ":/keys/slot-connector.svg", {30, 30}},
    {Art::KeySlot, ":/keys/slot.svg", {30, 30}},
    {Art::HelpSlot, ":/help/slot.svg", {13, 13}},
    {Art::HelpSlotConnector, ":/help/slot-connector.svg", {15, 12}},
    {Art::HelpDisc, ":/help/disc.svg", {13, 13}},
    {Art::HelpFolder, ":/help/folder.svg", {12, 12}},
    {Art::Peon, ":/pictures/peon.svg", {48, 48}},
    {Art::Splash, ":/pictures/splash.svg", {394, 195}},
};

const ArtEntry &entry(Art art)
{
    for (const ArtEntry &e : entries) {
        if (e.art == art)
            return e;
    }
    Q_UNREACHABLE();
}

QImage render(QSvgRenderer &renderer, const QSize &pixels)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

QImage render(const QString &resource, const QSize &pixels)
{
    QSvgRenderer renderer(resource);
    return render(renderer, pixels);
}

} // namespace

QSize artSize(Art art)
{
    return entry(art).size;
}

QString artResource(Art art)
{
    return QString::fromLatin1(entry(art).resource);
}

QPixmap artPixmap(Art art, qreal devicePixelRatio)
{
    if (!(devicePixelRatio > 0))
        devicePixelRatio = 1.0;
    const QSize logical = artSize(art);
    const QSize pixels(qRound(logical.width() * devicePixelRatio),
                       qRound(logical.height() * devicePixelRatio));

    const QString key =
        QStringLiteral("tinctor-art:%1@%2").arg(static_cast<int>(art)).arg(devicePixelRatio);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap::fromImage(render(artResource(art), pixels));
        pixmap.setDevicePixelRatio(devicePixelRatio);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

QIcon programIcon()
{
    // Each window asks for the icon; the sizes are drawn once and kept with the other pictures.
    const int sides[] = {16, 32, 48, 64, 128};
    QPixmap pixmaps[std::size(sides)];
    bool cached = true;
    for (std::size_t i = 0; i < std::size(sides); ++i)
        cached = QPixmapCache::find(QStringLiteral("tinctor-icon:%1").arg(sides[i]), &pixmaps[i]) &&
                 cached;
    if (!cached) {
        QSvgRenderer renderer(artResource(Art::ProgramIcon));
        const QImage drawnSize = render(renderer, {32, 32});
        for (std::size_t i = 0; i < std::size(sides); ++i) {
            const int side = sides[i];
            QImage image;
            if (side < 32) {
                // Drawn for 32 pixels: straight rendering at 16 would drop every other pixel
                // row of the design, averaging it down keeps its parts visible.
                image =
                    drawnSize.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            } else if (side == 32) {
                image = drawnSize;
            } else {
                image = render(renderer, {side, side});
            }
            pixmaps[i] = QPixmap::fromImage(image);
            QPixmapCache::insert(QStringLiteral("tinctor-icon:%1").arg(side), pixmaps[i]);
        }
    }
    QIcon icon;
    for (const QPixmap &pixmap : pixmaps)
        icon.addPixmap(pixmap);
    return icon;
}
