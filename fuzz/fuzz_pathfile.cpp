// war2path.dat as any editor or an earlier version left it, and game folders as a user types them.
#include "fuzz/fuzzsupport.h"
#include "gamecfg/pathfile.h"

#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace
{

// Whatever a read gave is what the next start reads after it is stored again.
void checkStoredAgain(const QString &path)
{
    const PathFile again(scratchPath(QStringLiteral("again/war2path.dat")));
    require(again.write(path).ok(), "a path that was read can be stored");
    QString reread;
    require(again.read(&reread).ok(), "the stored path reads");
    require(reread == path, "a stored path reads back unchanged");
}

void readAnyFile(const QByteArray &bytes)
{
    const PathFile file(scratchPath(QStringLiteral("war2path.dat")));
    writeScratch(file.location(), bytes);
    QString path = QStringLiteral("unset");
    require(file.read(&path).ok(), "an existing path file reads");
    const QList<QByteArray> lines = referenceLines(bytes);
    require(path == (lines.isEmpty() ? QString() : QFile::decodeName(lines.last())),
            "the path is the file's last line");
    checkStoredAgain(path);
}

// The input box gives one line of text; what the user typed must come back at the next start.
void storeTypedPath(const QByteArray &bytes)
{
    QString typed = QString::fromUtf8(bytes);
    typed.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    const PathFile file(scratchPath(QStringLiteral("typed/war2path.dat")));
    require(file.write(typed).ok(), "a typed path can be stored");
    QString reread;
    require(file.read(&reread).ok(), "the stored path reads");
    require(reread == typed, "a typed path reads back as typed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = bytesOf(data, size);
    readAnyFile(bytes);
    storeTypedPath(bytes);
    return 0;
}
