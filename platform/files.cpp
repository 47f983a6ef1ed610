#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

static FileError failure(FileError::Number number, const QString &path, const QString &reason)
{
    return FileError{number, path, reason};
}

// Tells a missing folder (or a path component that is not a folder) from other failures before a
// file is touched.
static FileError checkFolder(const QString &path)
{
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    if (!folder.exists() || !folder.isDir())
        return failure(FileError::PathNotFound, path, QStringLiteral("Path not found"));
    return {};
}

static FileError fromDevice(const QFileDevice &file, const QString &path)
{
    FileError::Number number = FileError::PathFileAccess;
    switch (file.error()) {
    case QFileDevice::PermissionsError:
        number = FileError::PermissionDenied;
        break;
    case QFileDevice::ReadError:
    case QFileDevice::WriteError:
    case QFileDevice::ResourceError:
        number = FileError::DeviceIo;
        break;
    default:
        break;
    }
    return failure(number, path, file.errorString());
}

FileError ensureFile(const QString &path)
{
    if (FileError e = checkFolder(path); e.failed())
        return e;
    const QFileInfo info(path);
    if (info.exists())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fromDevice(file, path);
    return {};
}

QList<QByteArray> splitLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const char c = bytes.at(i);
        if (c == '\r' || c == '\n') {
            lines.append(bytes.mid(start, i - start));
            if (c == '\r' && i + 1 < size && bytes.at(i + 1) == '\n')
                ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < size)
        lines.append(bytes.mid(start));
    return lines;
}

FileError readBytes(const QString &path, QByteArray &bytes)
{
    if (FileError e = checkFolder(path); e.failed())
        return e;
    const QFileInfo info(path);
    if (!info.exists())
        return failure(FileError::FileNotFound, path, QStringLiteral("File not found"));
    if (info.isDir())
        return failure(FileError::PathFileAccess, path, QStringLiteral("Is a folder"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fromDevice(file, path);
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fromDevice(file, path);
    return {};
}

FileError readLines(const QString &path, QList<QByteArray> &lines)
{
    QByteArray bytes;
    if (FileError e = readBytes(path, bytes); e.failed())
        return e;
    lines = splitLines(bytes);
    return {};
}

FileError writeBytes(const QString &path, const QByteArray &bytes)
{
    if (FileError e = checkFolder(path); e.failed())
        return e;
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        target = info.symLinkTarget();
        if (FileError e = checkFolder(target); e.failed())
            return e;
    }
    if (QFileInfo(target).isDir())
        return failure(FileError::PathFileAccess, path, QStringLiteral("Is a folder"));
    // Unbuffered, so a short write (a full disk, a size limit) shows here and not in commit(),
    // which would rename the cut file over the old one; the rest is retried to get the reason.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fromDevice(file, path);
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            const FileError e = fromDevice(file, path);
            file.cancelWriting();
            return e;
        }
        done += written;
    }
    if (!file.commit())
        return fromDevice(file, path);
    return {};
}

FileError writeLines(const QString &path, const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return writeBytes(path, bytes);
}

FileError readRecords(const QString &path, int recordLength, QList<QByteArray> &records,
                      QByteArray *trailing)
{
    QByteArray bytes;
    if (FileError e = readBytes(path, bytes); e.failed())
        return e;
    records.clear();
    const qsizetype complete = bytes.size() / recordLength;
    records.reserve(complete);
    for (qsizetype i = 0; i < complete; ++i)
        records.append(bytes.mid(i * recordLength, recordLength));
    if (trailing)
        *trailing = bytes.mid(complete * recordLength);
    return {};
}

FileError removeFile(const QString &path)
{
    if (FileError e = checkFolder(path); e.failed())
        return e;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return failure(FileError::FileNotFound, path, QStringLiteral("File not found"));
    if (info.isDir())
        return failure(FileError::PathFileAccess, path, QStringLiteral("Is a folder"));
    QFile file(path);
    if (!file.remove())
        return fromDevice(file, path);
    return {};
}

QString describe(const FileError &error)
{
    return QStringLiteral("%1 (%2)").arg(error.reason, QDir::toNativeSeparators(error.path));
}
