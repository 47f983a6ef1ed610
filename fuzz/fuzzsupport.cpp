#include "fuzz/fuzzsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace
{

// Every write syncs the file and its folder; on a disk that costs a millisecond or more, on a
// memory file system next to nothing, which is the difference between hundreds and thousands of
// runs a second.
QString scratchBase()
{
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    if (memory.isDir() && memory.isWritable())
        return memory.absoluteFilePath() + QStringLiteral("/tinctor-fuzz-XXXXXX");
    return QDir::tempPath() + QStringLiteral("/tinctor-fuzz-XXXXXX");
}

// Qt's warnings about what the fuzzer hands it (a file name holding a NUL, say) are expected, and
// written for every run they would cost more time than the run itself.
void ignoreMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

QTemporaryDir &scratchFolder()
{
    static const QtMessageHandler quiet = qInstallMessageHandler(ignoreMessages);
    Q_UNUSED(quiet);
    static QTemporaryDir folder(scratchBase());
    require(folder.isValid(), "the scratch folder can be created");
    return folder;
}

} // namespace

QString scratchPath(const QString &fileName)
{
    return scratchFolder().filePath(fileName);
}

QString freshScratchFolder(const QString &name)
{
    const QString path = scratchPath(name);
    QDir folder(path);
    require(!folder.exists() || folder.removeRecursively(), "the last run's folder goes");
    require(QDir().mkpath(path), "the scratch folder is made");
    return path;
}

void writeScratch(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the scratch file opens");
    require(file.write(bytes) == bytes.size(), "the scratch file takes every byte");
}

QByteArray readScratch(const QString &path)
{
    QFile file(path);
    require(file.open(QIODevice::ReadOnly), "the scratch file reads");
    return file.readAll();
}

QMap<QString, QByteArray> snapshotOf(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    const QDir dir(folder);
    for (const QFileInfo &entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QByteArray what;
        if (entry.isSymLink())
            what = "link to " + QFile::encodeName(entry.symLinkTarget());
        else if (entry.isDir())
            what = "folder";
        else if (entry.isFile())
            what = "file " + readScratch(entry.absoluteFilePath());
        else
            what = "other";
        entries.insert(entry.fileName(), what);
    }
    return entries;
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

QByteArray bytesOf(const std::string &text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

QList<QByteArray> referenceLines(const QByteArray &bytes)
{
    QByteArray end("\r\n");
    if (!bytes.contains(end))
        end = bytes.contains('\n') ? QByteArray("\n") : QByteArray("\r");
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype at = bytes.indexOf(end, start);
        if (at < 0) {
            lines.append(bytes.mid(start));
            break;
        }
        lines.append(bytes.mid(start, at - start));
        start = at + end.size();
    }
    return lines;
}

QList<QByteArray> crlfPieces(const QByteArray &bytes)
{
    QList<QByteArray> pieces;
    qsizetype start = 0;
    for (qsizetype at = bytes.indexOf("\r\n"); at >= 0; at = bytes.indexOf("\r\n", start)) {
        pieces.append(bytes.mid(start, at - start));
        start = at + 2;
    }
    pieces.append(bytes.mid(start));
    return pieces;
}

QList<QByteArray> referenceRecords(const QByteArray &bytes)
{
    QList<QByteArray> records;
    for (qsizetype at = 0; at + 24 <= bytes.size(); at += 24)
        records.append(bytes.mid(at, 24));
    return records;
}

QByteArray joined(const QList<QByteArray> &pieces)
{
    QByteArray bytes;
    for (const QByteArray &piece : pieces)
        bytes += piece;
    return bytes;
}
