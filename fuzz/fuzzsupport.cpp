#include "fuzz/fuzzsupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

QString scratchPath(const QString &fileName)
{
    static QTemporaryDir folder;
    require(folder.isValid(), "the scratch folder can be created");
    return folder.filePath(fileName);
}

void writeScratch(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the scratch file opens");
    require(file.write(bytes) == bytes.size(), "the scratch file takes every byte");
}

void require(bool ok, const char *property)
{
    if (ok)
        return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

QByteArray bytesOf(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}
