#include "platform/lockedrewrite.h"

#include "platform/filelock.h"

#include <QFileInfo>
#include <QTemporaryFile>

namespace
{

FileError writeOrTellFolder(const QString &path, const QByteArray &bytes)
{
    const FileError error = writeBytes(path, bytes);
    if (error.ok())
        return {};
    // Only a refusal can be the folder's; a file that is not a plain one says so itself.
    if (error.number != FileError::PermissionDenied)
        return error;
    if (FileError folder = folderWriteFailure(path); folder.failed())
        return folder;
    return error;
}

} // namespace

FileError readNow(const QString &path, FileNow &file)
{
    file = FileNow();
    const FileError error = readBytes(path, file.bytes);
    if (error.number == FileError::FileNotFound)
        return {};
    if (error.failed())
        return error;
    file.exists = true;
    return {};
}

FileError folderWriteFailure(const QString &path)
{
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    const QString folder = QFileInfo(target).absolutePath();
    QTemporaryFile probe(folder + QStringLiteral("/.tinctor-probe-XXXXXX"));
    if (probe.open())
        return {};
    return FileError{FileError::PermissionDenied, folder,
                     QStringLiteral("The folder cannot be written: %1").arg(probe.errorString())};
}

FileError rewriteLocked(const QString &path, const std::function<bool(FileNow &file)> &change)
{
    const FileLock lock(path);
    if (lock.error().failed())
        return lock.error();
    FileNow file;
    if (FileError e = readNow(path, file); e.failed())
        return e;
    if (!change(file))
        return {};
    return writeOrTellFolder(path, file.bytes);
}

FileError replaceLocked(const QString &path, const QByteArray &bytes)
{
    const FileLock lock(path);
    if (lock.error().failed())
        return lock.error();
    return writeOrTellFolder(path, bytes);
}
