#include "gamecfg/pathfile.h"

#include "platform/gamepaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

PathFile::PathFile(const QString &location) : m_location(location) {}

QString PathFile::defaultLocation()
{
    return pathFileLocation();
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
    if (FileError e = ensureFolder(); e.failed())
        return e;
    if (FileError e = ensureFile(m_location); e.failed())
        return e;
    QList<QByteArray> lines;
    if (FileError e = readLines(m_location, lines); e.failed())
        return e;
    *path = lines.isEmpty() ? QString() : decodeTypedPath(lines.last());
    return {};
}

FileError PathFile::write(const QString &path) const
{
    if (FileError e = ensureFolder(); e.failed())
        return e;
    return writeLines(m_location, {encodeTypedPath(path)});
}
