// Renders the scalable program icon to the PNG sizes the desktop's icon theme wants, or to a
// Windows icon file holding several sizes.
// Usage: rendericon <icon.svg> <output.png> <size>
//        rendericon <icon.svg> <output.ico> <size>,<size>,...
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdio>

namespace
{

QImage render(QSvgRenderer &renderer, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

void append16(QByteArray &bytes, quint16 value)
{
    const quint16 little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&little), sizeof little);
}

void append32(QByteArray &bytes, quint32 value)
{
    const quint32 little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&little), sizeof little);
}

// An icon file whose images are PNGs, as Windows has read them since Vista: a header, one entry
// for each size, then the images.
bool writeIco(QSvgRenderer &renderer, const QList<int> &sizes, const QString &fileName)
{
    QList<QByteArray> pngs;
    for (const int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        if (size <= 0 || size > 256 || !buffer.open(QIODevice::WriteOnly) ||
            !render(renderer, size).save(&buffer, "PNG"))
            return false;
        pngs.append(png);
    }
    QByteArray ico;
    append16(ico, 0); // reserved
    append16(ico, 1); // an icon, not a cursor
    append16(ico, quint16(sizes.size()));
    quint32 offset = quint32(6 + 16 * sizes.size());
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const char side = char(sizes.at(i) == 256 ? 0 : sizes.at(i)); // 0 stands for 256
        ico.append(side).append(side);
        ico.append('\0').append('\0'); // no palette, reserved
        append16(ico, 1);              // colour planes
        append16(ico, 32);             // bits per pixel
        append32(ico, quint32(pngs.at(i).size()));
        append32(ico, offset);
        offset += quint32(pngs.at(i).size());
    }
    for (const QByteArray &png : std::as_const(pngs))
        ico += png;
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(ico) == ico.size() && file.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: rendericon <icon.svg> <output.png> <size>\n"
                             "       rendericon <icon.svg> <output.ico> <size>,<size>,...\n");
        return 2;
    }
    QSvgRenderer renderer{QString::fromLocal8Bit(argv[1])};
    if (!renderer.isValid())
        return 1;
    const QString output = QString::fromLocal8Bit(argv[2]);
    if (output.endsWith(QLatin1String(".ico"))) {
        QList<int> sizes;
        for (const QByteArray &size : QByteArray(argv[3]).split(','))
            sizes.append(size.toInt());
        return writeIco(renderer, sizes, output) ? 0 : 1;
    }
    const int size = QByteArray(argv[3]).toInt();
    if (size <= 0)
        return 1;
    return render(renderer, size).save(output) ? 0 : 1;
}
