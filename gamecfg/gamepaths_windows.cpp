#include "gamecfg/gamepaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString resolveGameFile(const QString &typedPath, const QString &fileName, FileError *error)
{
    // The system itself maps drives and ignores case. An unset folder is no folder: "\\war2.ini"
    // would be the root of whatever drive is current.
    if (error)
        *error = {};
    if (typedPath.isEmpty() || !QFileInfo(typedPath).isDir()) {
        if (error)
            *error =
                FileError{FileError::PathNotFound, typedPath, QStringLiteral("Path not found")};
        return QString();
    }
    return typedPath + QLatin1Char('\\') + fileName;
}

QByteArray encodeTypedPath(const QString &path)
{
    return path.toLocal8Bit();
}

QString decodeTypedPath(const QByteArray &bytes)
{
    return QString::fromLocal8Bit(bytes);
}

QString pathFileLocation()
{
    // The user's own application data (the root of Qt's AppDataLocation, Roaming): a standard user
    // may not write the root of drive C. The folder has the program's name as it is spelt.
    QString appData = qEnvironmentVariable("APPDATA");
    if (appData.isEmpty() || !QDir::isAbsolutePath(appData)) {
        appData = QFileInfo(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                      .absolutePath();
    }
    return QDir::fromNativeSeparators(appData) + QStringLiteral("/Tinctor/war2path.dat");
}

QString earlierPathFileLocation()
{
    return QStringLiteral("c:\\war2path.dat");
}
