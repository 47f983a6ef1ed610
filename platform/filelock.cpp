#include "platform/filelock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace
{

// The file's full path with links and "..", so that every way of naming one file shares its lock.
// A file that is not there yet is named by its folder's full path and its own name.
QString fullPath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return QDir::cleanPath(info.absoluteFilePath());
    return folder + QLatin1Char('/') + info.fileName();
}

// The session's runtime folder; without one (no desktop session), the folder for temporary files,
// where the user's number in the lock's name keeps two users' locks apart. Windows gives each user
// a temporary folder of their own, which is where the lock goes there.
QString lockFolder(QString *prefix)
{
#ifdef Q_OS_WIN
    *prefix = QStringLiteral("tinctor-");
    return QDir::tempPath();
#endif
#ifdef Q_OS_UNIX
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        *prefix = QStringLiteral("tinctor-%1-").arg(geteuid());
        return QDir::tempPath();
    }
#endif
    *prefix = QStringLiteral("tinctor-");
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

} // namespace

QString FileLock::lockPathFor(const QString &path)
{
    const QByteArray digest =
        QCryptographicHash::hash(QFile::encodeName(fullPath(path)), QCryptographicHash::Sha256);
    QString prefix;
    const QString folder = lockFolder(&prefix);
    return folder + QLatin1Char('/') + prefix + QString::fromLatin1(digest.toHex().left(32)) +
           QStringLiteral(".lock");
}

FileLock::FileLock(const QString &path, int timeoutMs)
    : m_lock(std::make_unique<QLockFile>(lockPathFor(path)))
{
    if (m_lock->tryLock(timeoutMs))
        return;
    QString reason;
    switch (m_lock->error()) {
    case QLockFile::LockFailedError: {
        qint64 pid = 0;
        QString host;
        QString application;
        m_lock->getLockInfo(&pid, &host, &application);
        reason = QStringLiteral("Another copy of Tinctor (process %1) is changing this file; try "
                                "again in a moment")
                     .arg(pid);
        break;
    }
    case QLockFile::PermissionError:
        reason = QStringLiteral("Cannot create the lock %1: Permission denied")
                     .arg(QDir::toNativeSeparators(m_lock->fileName()));
        break;
    default:
        reason = QStringLiteral("Cannot create the lock %1")
                     .arg(QDir::toNativeSeparators(m_lock->fileName()));
        break;
    }
    m_error = FileError{FileError::PermissionDenied, path, reason};
}
