#include "fuzz/fuzzsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

QString scratchPath(const QString &fileName)
{
    // In memory where the system has such a folder: every Save and Back-Up syncs its file to the
    // disk, which would make a run wait on the disk rather than test the code.
    static QTemporaryDir folder(QFileInfo(QStringLiteral("/dev/shm")).isDir()
                                    ? QStringLiteral("/dev/shm/tinctor-fuzz-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/tinctor-fuzz-XXXXXX"));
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
