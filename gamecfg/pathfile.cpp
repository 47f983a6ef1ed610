#include "pathfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{

// The path is stored as the bytes the system uses for file names, so what the user typed comes
// back unchanged on the next start.
QByteArray encodePath(const QString &path)
{
#ifdef Q_OS_WIN
    return path.toLocal8Bit();
#else
    return QFile::encodeName(path);
#endif
}

QString decodePath(const QByteArray &bytes)
{
#ifdef Q_OS_WIN
    return QString::fromLocal8Bit(bytes);
#else
    return QFile::decodeName(bytes);
#endif
}

QString configFolder()
{
    // A relative XDG_CONFIG_HOME is invalid and must be ignored.
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

} // namespace

PathFile::PathFile(const QString &location) : m_location(location) {}

QString PathFile::defaultLocation()
{
#ifdef Q_OS_WIN
    return QStringLiteral("c:\\war2path.dat");
#else
    return configFolder() + QStringLiteral("/tinctor/war2path.dat");
#endif
}

FileError PathFile::ensureFolder() const
{
    const QString folder = QFileInfo(m_location).absolutePath();
    if (QFileInfo(folder).isDir() || QDir().mkpath(folder))
        return {};
    return FileError{
        FileError::PathFileAccess, m_location,
        QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(folder))};
}

FileError PathFile::read(QString *path) const
{
    if (FileError e = ensureFolder())
        return e;
    if (FileError e = ensureFile(m_location))
        return e;
    QList<QByteArray> lines;
    if (FileError e = readLines(m_location, lines))
        return e;
    *path = lines.isEmpty() ? QString() : decodePath(lines.last());
    return {};
}

FileError PathFile::write(const QString &path) const
{
    if (FileError e = ensureFolder())
        return e;
    return writeLines(m_location, {encodePath(path)});
}
