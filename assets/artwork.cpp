#include "assets/artwork.h"

#include "assets/artpixels.h"
#include "assets/arttable.h"

#include <QImage>
#include <QResource>

#include <cstring>
#include <utility>

namespace
{

// The pre-rendered pixels lie in the program's resource data, uncompressed: at ratio 1 they
// are shown where they are, never copied, so a picture costs nothing until it is painted.
struct ArtPixels {
    const uchar *data = nullptr;
    qint64 size = 0;
};

ArtPixels artPixels()
{
    static const ArtPixels pixels = [] {
        const QResource resource(QStringLiteral(":/artwork/pixels"));
        if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
            return ArtPixels{};
        return ArtPixels{resource.data(), resource.size()};
    }();
    return pixels;
}

// The picture as drawn at the build, or a null image when the build holds none of that size.
QImage artImage(Art art, QSize pixels)
{
    const ArtPixels blob = artPixels();
    ArtPixelsHeader header;
    if (blob.size < qint64(sizeof header))
        return {};
    std::memcpy(&header, blob.data, sizeof header);
    if (std::memcmp(header.magic, kArtPixelsMagic, sizeof header.magic) != 0 ||
        header.version != kArtPixelsVersion ||
        blob.size < qint64(sizeof header + header.count * sizeof(ArtPixelsRecord)))
        return {};
    for (std::uint32_t i = 0; i < header.count; ++i) {
        ArtPixelsRecord record;
        std::memcpy(&record, blob.data + sizeof header + i * sizeof record, sizeof record);
        if (record.art != std::uint32_t(art) || int(record.width) != pixels.width() ||
            int(record.height) != pixels.height())
            continue;
        const qint64 bytes = qint64(record.bytesPerLine) * record.height;
        if (qint64(record.offset) + bytes > blob.size)
            return {};
        const uchar *bits = blob.data + record.offset;
        const QImage image(bits, int(record.width), int(record.height),
                           qsizetype(record.bytesPerLine), QImage::Format(record.format));
        // QImage reads 32-bit pixels from 32-bit boundaries; where the resource data is not
        // aligned so, the picture is copied once rather than read in place.
        if (reinterpret_cast<quintptr>(bits) % alignof(quint32) != 0)
            return image.copy();
        return image;
    }
    return {};
}

QPixmap pixmapOf(Art art, QSize pixels, int devicePixelRatio)
{
    // A QImage over the resource data moved into the pixmap stays in place. Qt copies read-only
    // pixels to set a ratio other than 1 on them, so a picture for a high-density screen is
    // copied once: still a plain copy, nothing parsed or drawn.
    QImage image = artImage(art, pixels);
    image.setDevicePixelRatio(devicePixelRatio);
    return QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
}

} // namespace

QSize artSize(Art art)
{
    return artSource(art).size;
}

QPixmap artPixmap(Art art, qreal devicePixelRatio)
{
    const int ratio = devicePixelRatio > 1.0 ? 2 : 1;
    return pixmapOf(art, artSize(art) * ratio, ratio);
}

QIcon programIcon()
{
    QIcon icon;
    for (int side : programIconSides)
        icon.addPixmap(pixmapOf(Art::ProgramIcon, {side, side}, 1));
    return icon;
}
