#include "gamecfg/gamepaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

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

// UTF-8 holds every name the system allows but a lone half of a surrogate pair, which
// canKeepTypedPath refuses; the system's code page would turn every letter beyond it into a
// look-alike (a Polish L with stroke into L) or a question mark.
QByteArray encodeTypedPath(const QString &path)
{
    return path.toUtf8();
}

// An earlier install wrote the path in the system's code page. Its bytes beyond ASCII are
// hardly ever valid UTF-8, so what is not is read as the code page; a mark of UTF-8 that an
// editor put in front is dropped.
QString decodeTypedPath(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLocal8Bit(bytes) : text;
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
