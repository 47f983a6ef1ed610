#include "gamecfg/pathfile.h"

#include "gamecfg/textlines.h"
#include "platform/gamepaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

PathFile::PathFile(const QString &location) : m_location(location) {}

QString PathFile::defaultLocation()
{
#ifdef Q_OS_WIN
    return QStringLiteral("c:\\war2path.dat");
#else
    // A relative XDG_CONFIG_HOME is invalid and must be ignored.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/tinctor/war2path.dat");
#endif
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
    if (error.number == FileError::FileNotFound || error.number == FileError::PathNotFound) {
        // No file is no path. Where it cannot be made (a configuration folder that may not be
        // written), the first run still asks for the path, and storing the answer says why not.
        if (ensureFolder().ok()) {
            [[maybe_unused]] const FileError made = ensureFile(m_location);
        }
        return {};
    }
    if (error.failed())
        return error;
    const QList<QByteArray> lines = splitLines(bytes);
    *path = lines.isEmpty() ? QString() : decodeTypedPath(lines.last());
    return {};
}

FileError PathFile::write(const QString &path) const
{
    if (FileError e = ensureFolder(); e.failed())
        return e;
    return writeBytes(m_location, joinLines({encodeTypedPath(path)}));
}
