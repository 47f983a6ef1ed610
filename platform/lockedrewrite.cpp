#include "platform/lockedrewrite.h"

#include "platform/filelock.h"

#include <QFileInfo>
#include <QTemporaryFile>

namespace
{

using Action = FileFailure::Action;

// Why a write in the folder of path fails, when it is the folder that cannot be written; ok when
// the folder takes a new file. Checked by making (and removing) a file there, since the folder's
// mode alone does not tell (an administrator writes anywhere, a read-only mount nowhere).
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

FileError writeOrTellFolder(const QString &path, const QByteArray &bytes)
{
    const FileError error = writeBytes(path, bytes);
    // Only a refusal can be the folder's; a file that is not a plain one says so itself.
    if (error.number != FileError::PermissionDenied)
        return error;
    if (FileError folder = folderWriteFailure(path); folder.failed())
        return folder;
    return error;
}

FileResult failed(Action step, const QString &fileName, const FileError &error)
{
    if (error.ok())
        return std::nullopt;
    return FileFailure{step, fileName, error};
}

// The one read-change-write; without change, the file is replaced by bytes unread.
FileResult rewrite(const QString &path, const QString &fileName, const FileChange *change,
                   const QByteArray &bytes)
{
    const FileLock lock(path);
    if (lock.error().failed())
        return failed(Action::Open, fileName, lock.error());
    if (!change)
        return failed(Action::Write, fileName, writeOrTellFolder(path, bytes));
    FileNow now;
    if (FileError e = readNow(path, now); e.failed())
        return failed(Action::Read, fileName, e);
    const std::optional<QByteArray> changed = (*change)(now);
    if (!changed)
        return std::nullopt;
    return failed(Action::Write, fileName, writeOrTellFolder(path, *changed));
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

FileResult rewriteLocked(const QString &path, const QString &fileName, const FileChange &change)
{
    return rewrite(path, fileName, &change, {});
}

FileResult replaceLocked(const QString &path, const QString &fileName, const QByteArray &bytes)
{
    return rewrite(path, fileName, nullptr, bytes);
}
