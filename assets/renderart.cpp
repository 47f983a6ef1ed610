// Renders every picture of assets/ into the raw pixels the program embeds (see artpixels.h),
// so it starts without parsing or drawing an SVG.
// Usage: renderart <assets folder> <output file> <depfile>
#include "assets/artpixels.h"
#include "assets/artrender.h"
#include "assets/arttable.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QList>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{

struct Rendered {
    Art art;
    QImage image;
};

bool alreadyHas(const QList<Rendered> &pictures, Art art, QSize pixels)
{
    for (const Rendered &r : pictures) {
        if (r.art == art && r.image.size() == pixels)
            return true;
    }
    return false;
}

QByteArray pack(const QList<Rendered> &pictures)
{
    const auto aligned = [](qsizetype n) {
        return (n + kArtPixelsAlignment - 1) / kArtPixelsAlignment * kArtPixelsAlignment;
    };
    ArtPixelsHeader header{};
    std::memcpy(header.magic, kArtPixelsMagic, sizeof header.magic);
    header.version = kArtPixelsVersion;
    header.count = std::uint32_t(pictures.size());

    QList<ArtPixelsRecord> records;
    qsizetype offset =
        aligned(qsizetype(sizeof header + pictures.size() * sizeof(ArtPixelsRecord)));
    for (const Rendered &r : pictures) {
        records.append({std::uint32_t(r.art), std::uint32_t(r.image.width()),
                        std::uint32_t(r.image.height()), std::uint32_t(r.image.bytesPerLine()),
                        std::uint32_t(r.image.format()), std::uint32_t(offset)});
        offset = aligned(offset + r.image.sizeInBytes());
    }

    QByteArray blob(offset, '\0');
    std::memcpy(blob.data(), &header, sizeof header);
    std::memcpy(blob.data() + sizeof header, records.constData(),
                records.size() * sizeof(ArtPixelsRecord));
    for (qsizetype i = 0; i < pictures.size(); ++i)
        std::memcpy(blob.data() + records[i].offset, pictures[i].image.constBits(),
                    pictures[i].image.sizeInBytes());
    return blob;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: renderart <assets folder> <output file> <depfile>\n");
        return 2;
    }
    const QDir assets(QString::fromLocal8Bit(argv[1]));
    const QString output = QString::fromLocal8Bit(argv[2]);

    // The pictures a screen of one ratio shows lie together, those of ratio 1 and the program
    // icon's sizes first: the system maps a file's pages into the program in runs of many at a
    // time, and a run that began in the pictures in use would otherwise take in the neighbouring
    // pictures of the other ratio, which nothing reads (the splash's alone are 1.2 MB at ratio 2).
    QList<Rendered> pictures;
    QStringList sources;
    for (const ArtSource &source : artSources)
        sources.append(assets.filePath(QString::fromLatin1(source.file)));
    const QString icon = assets.filePath(QString::fromLatin1(artSource(Art::ProgramIcon).file));
    for (int ratio : artRatios) {
        for (qsizetype i = 0; i < sources.size(); ++i) {
            if (alreadyHas(pictures, artSources[i].art, artSources[i].size * ratio))
                continue;
            const QImage image = renderSvg(sources.at(i), artSources[i].size * ratio);
            if (image.isNull()) {
                std::fprintf(stderr, "renderart: %s is missing or not a valid SVG\n",
                             qPrintable(sources.at(i)));
                return 1;
            }
            pictures.append({artSources[i].art, inDisplayFormat(image)});
        }
        if (ratio != 1)
            continue;
        // A size that is the icon's own at a ratio is drawn as every picture at that ratio is.
        const QSize iconSize = artSource(Art::ProgramIcon).size;
        for (int side : programIconSides) {
            if (alreadyHas(pictures, Art::ProgramIcon, {side, side}))
                continue;
            const bool atARatio =
                std::any_of(std::begin(artRatios), std::end(artRatios),
                            [&](int r) { return iconSize * r == QSize(side, side); });
            pictures.append(
                {Art::ProgramIcon, inDisplayFormat(atARatio ? renderSvg(icon, {side, side})
                                                            : renderProgramIcon(icon, side))});
        }
    }

    QSaveFile out(output);
    if (!out.open(QIODevice::WriteOnly) || out.write(pack(pictures)) < 0 || !out.commit()) {
        std::fprintf(stderr, "renderart: cannot write %s\n", qPrintable(output));
        return 1;
    }

    // Lets the build re-render when any SVG changes.
    QSaveFile depfile(QString::fromLocal8Bit(argv[3]));
    QByteArray deps = QFile::encodeName(output) + ':';
    for (const QString &svg : sources)
        deps += ' ' + QFile::encodeName(svg).replace(" ", "\\ ");
    deps += '\n';
    if (!depfile.open(QIODevice::WriteOnly) || depfile.write(deps) < 0 || !depfile.commit()) {
        std::fprintf(stderr, "renderart: cannot write the depfile\n");
        return 1;
    }
    return 0;
}
