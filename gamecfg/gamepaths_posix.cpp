#include "gamecfg/gamepaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace
{

bool entryExists(const QFileInfo &info)
{
    // A dangling link is still an entry: writing through it creates its target.
    return info.exists() || info.isSymLink();
}

// The entry of folder called name, exact spelling first, else the case-insensitive match that
// comes first in byte order, else name itself (so a file to be created keeps its spelling).
QString matchEntry(const QString &folder, const QString &name)
{
    if (entryExists(QFileInfo(folder + QLatin1Char('/') + name)))
        return name;
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    QString best;
    QByteArray bestBytes;
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QByteArray bytes = QFile::encodeName(entry);
        if (best.isEmpty() || bytes < bestBytes) {
            best = entry;
            bestBytes = bytes;
        }
    }
    return best.isEmpty() ? name : best;
}

bool startsWithDrive(const QString &path)
{
    return path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter() &&
           path.at(0).unicode() < 128;
}

struct SystemPath {
    QString start;
    QStringList components;
};

SystemPath toSystemPath(const QString &typed)
{
    if (startsWithDrive(typed)) {
        const QString drive = typed.left(1).toLower() + QLatin1Char(':');
        // Wine takes either slash; '/' cannot be part of a name here anyway.
        static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
        return {winePrefix() + QStringLiteral("/dosdevices/") + drive,
                typed.mid(2).split(separators, Qt::SkipEmptyParts)};
    }
    const QString start =
        typed.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QStringLiteral(".");
    return {start, typed.split(QLatin1Char('/'), Qt::SkipEmptyParts)};
}

QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

QString winePrefix()
{
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    return prefix.isEmpty() ? QDir::homePath() + QStringLiteral("/.wine") : prefix;
}

QString resolveGameFile(const QString &typedPath, const QString &fileName, FileError *error)
{
    if (error)
        *error = {};
    const SystemPath system = toSystemPath(typedPath);
    // Where the folder is there as typed, every folder on the way is there in that spelling, and
    // the exact spelling wins: one look at the whole path finds what the look at each would. A
    // path with "." or ".." in it is left to the look at each.
    QString exact = system.start;
    bool plain = !typedPath.isEmpty();
    for (const QString &component : system.components) {
        plain = plain && component != QLatin1String(".") && component != QLatin1String("..");
        exact = joined(exact, component);
    }
    if (plain && QFileInfo(exact).isDir())
        return joined(exact, matchEntry(exact, fileName));
    QString folder = system.start;
    bool found = !typedPath.isEmpty() && QFileInfo(folder).isDir();
    for (qsizetype i = 0; found && i < system.components.size(); ++i) {
        folder = joined(folder, matchEntry(folder, system.components.at(i)));
        found = QFileInfo(folder).isDir();
    }
    if (!found) {
        if (error)
            *error =
                FileError{FileError::PathNotFound, typedPath, QStringLiteral("Path not found")};
        return QString();
    }
    return joined(folder, matchEntry(folder, fileName));
}

bool isSystemProtected(const QString &)
{
    return false;
}

QByteArray encodeTypedPath(const QString &path)
{
    return QFile::encodeName(path);
}

QString decodeTypedPath(const QByteArray &bytes)
{
    return QFile::decodeName(bytes);
}

QString pathFileLocation()
{
    // A relative XDG_CONFIG_HOME is invalid and must be ignored.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/tinctor/war2path.dat");
}

QString earlierPathFileLocation()
{
    return QString();
}
