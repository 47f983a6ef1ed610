#include "platform/files.h"

#include "platform/filelock.h"
#include "platform/systemfiles.h"

#include <QDir>

FileError readBytes(const QString &path, QByteArray &bytes, FileStamp *stamp)
{
    return System::readFrom(path, -1, false, bytes, stamp);
}

FileError readSettled(const QString &path, QByteArray &bytes, FileStamp *stamp)
{
    return System::readFrom(path, -1, true, bytes, stamp);
}

FileError readStart(const QString &path, qint64 most, QByteArray &bytes, FileStamp *stamp)
{
    return System::readFrom(path, qMax<qint64>(0, most), false, bytes, stamp);
}

FileError writeBytes(const QString &path, const QByteArray &bytes, FileError *unsynced)
{
    FileLock lock(path);
    if (lock.error().failed())
        return lock.error();
    lock.sweepLeftovers();
    const FileLock::Replaced replaced = lock.replace(bytes, false);
    if (unsynced)
        *unsynced = replaced.unsynced;
    return replaced.error;
}

QString describe(const FileError &error)
{
    return QStringLiteral("%1 (%2)").arg(error.reason, QDir::toNativeSeparators(error.path));
}
