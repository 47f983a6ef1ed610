#include "platform/files.h"

#include "platform/posixfiles.h"
#include "platform/systemfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static FileError failure(FileError::Number number, const QString &path, const QString &reason)
{
    return FileError{number, path, reason};
}

using Posix::systemFailure;

namespace
{

// The plain file at path, open for reading through a safe walk, or why not.
FileError openForReading(const QString &path, Posix::Fd *fd)
{
    for (int attempt = 0;; ++attempt) {
        Posix::Place place;
        if (FileError e = Posix::locate(path, &place); e.failed())
            return e;
        if (!place.exists)
            return failure(FileError::FileNotFound, path, QStringLiteral("File not found"));
        // Without blocking: should a pipe have taken the file's place since it was looked at,
        // the open returns at once and the read refuses it.
        *fd = Posix::Fd(::openat(place.folder.get(), place.name.constData(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (fd->valid())
            return {};
        // Replaced by a link or removed since it was looked at: look again.
        if ((errno != ELOOP && errno != ENOENT) || attempt >= 5)
            return systemFailure(errno, path);
    }
}

} // namespace

FileError System::readFrom(const QString &path, qint64 most, bool settle, QByteArray &bytes,
                           FileStamp *stamp)
{
    Posix::Fd fd;
    if (FileError e = openForReading(path, &fd); e.failed())
        return e;
    struct stat st = {};
    if (::fstat(fd.get(), &st) != 0)
        return systemFailure(errno, path);
    // Refused before a byte is read, and before a pipe is waited on.
    if (FileError e = Posix::requirePlain(st, path); e.failed())
        return e;
    if (most < 0 && st.st_size > kMaxFileSize)
        return Posix::tooLarge(path);
    Posix::ChangeWatch watch(fd.get());
    QByteArray read;
    if (FileError e = Posix::readSteadily(fd.get(), path, &read, &st, &watch, settle, most);
        e.failed())
        return e;
    bytes = std::move(read);
    if (stamp)
        *stamp = Posix::stampOf(st);
    return {};
}

FileError ensureFile(const QString &path)
{
    Posix::Place place;
    // Whatever stands there already is left alone, a link that leads nowhere included (no file
    // is made through it); the read that follows says what is wrong with it.
    if (FileError e = Posix::locate(path, &place); e.failed())
        return e.number == FileError::PathNotFound ? e : FileError{};
    if (place.exists)
        return {};
    const Posix::Fd fd(::openat(place.folder.get(), place.name.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                                0666));
    if (!fd.valid())
        return errno == EEXIST ? FileError{} : systemFailure(errno, path);
    Posix::takeFolderOwnership(fd.get(), place.folder.get());
    return {};
}

FileStamp stampOf(const QString &path)
{
    Posix::Place place;
    if (Posix::locate(path, &place).failed() || !place.exists)
        return {};
    return Posix::stampOf(place.st);
}

FileError makeFolder(const QString &path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Each folder from the top down, so the one that fails is the one named.
    for (qsizetype slash = absolute.indexOf(QLatin1Char('/'), 1);;) {
        const QString folder = slash < 0 ? absolute : absolute.left(slash);
        const QByteArray encoded = QFile::encodeName(folder);
        if (::mkdir(encoded.constData(), 0777) != 0) {
            const int err = errno;
            struct stat st = {};
            if (err != EEXIST)
                return systemFailure(err, folder);
            if (::stat(encoded.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
                return systemFailure(ENOTDIR, folder);
        }
        if (slash < 0)
            return {};
        slash = absolute.indexOf(QLatin1Char('/'), slash + 1);
    }
}
