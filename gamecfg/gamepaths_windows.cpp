#include "gamecfg/gamepaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

namespace
{

QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

bool isInside(const QString &path, const QString &folder)
{
    return path.compare(folder, Qt::CaseInsensitive) == 0 ||
           path.startsWith(folder + QLatin1Char('/'), Qt::CaseInsensitive);
}

// Where the system keeps this user's copies of the files that a program of old wrote into a
// folder it keeps for itself (%LOCALAPPDATA%\VirtualStore\Program Files (x86)\<game>\war2.ini
// for C:\Program Files (x86)\<game>\war2.ini); empty for a file of any other folder.
QString virtualStoreCopyOf(const QString &file)
{
    const QString absolute = cleanAbsolute(file);
    if (!isSystemProtected(absolute) || absolute.size() < 4 || absolute.at(1) != QLatin1Char(':'))
        return QString();
    QString local = qEnvironmentVariable("LOCALAPPDATA");
    if (!QDir::isAbsolutePath(local))
        local = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (local.isEmpty())
        return QString();
    return cleanAbsolute(local) + QStringLiteral("/VirtualStore/") + absolute.mid(3);
}

} // namespace

bool isSystemProtected(const QString &path)
{
    const QString absolute = cleanAbsolute(path);
    for (const char *variable :
         {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432", "ProgramData", "SystemRoot"}) {
        const QString folder = qEnvironmentVariable(variable);
        // A drive's root would be all of it.
        if (QDir::isAbsolutePath(folder) && folder.size() > 3 &&
            isInside(absolute, cleanAbsolute(folder)))
            return true;
    }
    return false;
}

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
    const QString file = typedPath + QLatin1Char('\\') + fileName;
    // A game of old that writes its file into such a folder as a standard user writes the
    // system's copy of it, and from then on reads that copy: the copy is the game's file. Each
    // file on its own: where the system keeps copies of the folder's files, a file that is in
    // neither place is made among them, as the system would make it for the game.
    const QString copy = virtualStoreCopyOf(file);
    if (copy.isEmpty())
        return file;
    const QFileInfo copyInfo(copy);
    if (copyInfo.isFile() ||
        (!QFileInfo::exists(file) && QFileInfo(copyInfo.absolutePath()).isDir()))
        return QDir::toNativeSeparators(copy);
    return file;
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
