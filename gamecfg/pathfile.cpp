#include "gamecfg/pathfile.h"

#include "gamecfg/gamepaths.h"
#include "gamecfg/textlines.h"
#include "platform/lockedrewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

PathFile::PathFile(const QString &location, const QString &earlierLocation)
    : m_location(location), m_earlierLocation(earlierLocation)
{
}

QString PathFile::defaultLocation()
{
    return pathFileLocation();
}

QString PathFile::earlierDefaultLocation()
{
    return earlierPathFileLocation();
}

FileError PathFile::ensureFolder() const
{
    return makeFolder(QFileInfo(m_location).absolutePath());
}

FileError PathFile::read(QString *path) const
{
    path->clear();
    QByteArray bytes;
    const FileError error = readBytes(m_location, bytes);
    if ((error.number == FileError::FileNotFound || error.number == FileError::PathNotFound) &&
        !m_earlierLocation.isEmpty() && QFileInfo(m_earlierLocation).isFile()) {
        // An earlier install's file answers until the path is set again; nothing is made here, so
        // the next start reads it too.
        QByteArray earlier;
        if (FileError e = readBytes(m_earlierLocation, earlier); e.failed())
            return e;
        const QList<QByteArray> lines = splitLines(earlier);
        *path = lines.isEmpty() ? QString() : decodeTypedPath(lines.last());
        return {};
    }
    // No file is no path. It is not made here: until an answer to the path prompt has been
    // stored, every start is a first run, which looks for the game again. Where it cannot be
    // made (a configuration folder that may not be written), storing the answer says why not.
    if (error.number == FileError::FileNotFound || error.number == FileError::PathNotFound)
        return {};
    if (error.failed())
        return error;
    const QList<QByteArray> lines = splitLines(bytes);
    *path = lines.isEmpty() ? QString() : decodeTypedPath(lines.last());
    return {};
}

FileError PathFile::write(const QString &path) const
{
    // A name that the file would not give back as it was typed would send the next start to
    // another folder, or to none.
    if (decodeTypedPath(encodeTypedPath(path)) != path)
        return FileError{FileError::PathFileAccess, path,
                         QStringLiteral("A character of the folder's name cannot be kept in "
                                        "war2path.dat, so the folder would not be found again")};
    if (FileError e = ensureFolder(); e.failed())
        return e;
    // The one write every file of the program's goes through: under the file's lock, so that two
    // copies answering the first-run prompt at once leave one whole answer.
    const FileResult failure = replaceLocked(m_location, QFileInfo(m_location).fileName(),
                                             joinLines({encodeTypedPath(path)}));
    return failure ? failure->error : FileError{};
}
