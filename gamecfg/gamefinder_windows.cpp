#include "gamecfg/gamefinder.h"

#include "gamecfg/searchlimit.h"

#include <QDir>
#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <deque>

#include <QFileInfo>

namespace
{

// C:\Games\<game>, C:\Program Files\<maker>\<game> and the library of a game manager,
// C:\Program Files (x86)\GOG Galaxy\Games\<game>: four levels below the drive's root.
constexpr int kDepthBelowPlace = 3;
// An install location is the game's folder, or holds it.
constexpr int kDepthBelowInstall = 1;

bool isWar2Ini(const QFileInfo &entry)
{
    return entry.isFile() &&
           entry.fileName().compare(QLatin1String("war2.ini"), Qt::CaseInsensitive) == 0;
}

// Breadth first below root, to maxDepth levels; the first folder whose listing holds a war2.ini.
QString searchBelow(const QString &root, int maxDepth, const Limit &limit, bool *outOfTime)
{
    struct Folder {
        QString path;
        int depth;
    };
    std::deque<Folder> queue{{root, 0}};
    while (!queue.empty()) {
        if (limit.reached()) {
            *outOfTime = true;
            return QString();
        }
        const Folder folder = queue.front();
        queue.pop_front();
        const QFileInfoList entries = QDir(folder.path)
                                          .entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot,
                                                         QDir::Name);
        QStringList subfolders;
        for (const QFileInfo &entry : entries) {
            if (isWar2Ini(entry))
                return folder.path;
            // A junction or link may lead anywhere, back up the tree included.
            if (entry.isDir() && !entry.isSymLink() && !entry.isJunction())
                subfolders.append(entry.filePath());
        }
        if (folder.depth < maxDepth) {
            for (const QString &path : std::as_const(subfolders))
                queue.push_back({path, folder.depth + 1});
        }
    }
    return QString();
}

QString cleanFolder(const QString &path)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(path));
}

// The folders where programs are installed for everyone, 32-bit ones first, as a game of this
// age is one.
QStringList programFolders()
{
    QStringList folders;
    for (const char *variable : {"ProgramFiles(x86)", "ProgramFiles"}) {
        const QString folder = qEnvironmentVariable(variable);
        if (QDir::isAbsolutePath(folder))
            folders.append(cleanFolder(folder));
    }
    return folders;
}

// Where the system keeps the user's copies of what programs of old wrote into those folders
// (gamepaths.h): %LOCALAPPDATA%\VirtualStore\Program Files (x86) for C:\Program Files (x86).
QString virtualStoreOf(const QString &folder)
{
    const QString local = qEnvironmentVariable("LOCALAPPDATA");
    if (!QDir::isAbsolutePath(local) || folder.size() < 4 || folder.at(1) != QLatin1Char(':'))
        return QString();
    return cleanFolder(local) + QStringLiteral("/VirtualStore/") + folder.mid(3);
}

// The folders the system's uninstall entries name as where a program was installed, for
// everyone (64 and 32-bit programs) and for this user, in the order of the entries' names.
QStringList installLocations()
{
    QStringList locations;
    for (const char *root :
         {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
          "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\"
          "Uninstall",
          "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"}) {
        QSettings entries(QLatin1String(root), QSettings::NativeFormat);
        QStringList names = entries.childGroups();
        names.sort(Qt::CaseInsensitive);
        for (const QString &name : std::as_const(names)) {
            // Some installers quote the folder, or end it with a backslash.
            QString location = entries.value(name + QStringLiteral("/InstallLocation")).toString();
            location = location.trimmed();
            if (location.size() > 1 && location.startsWith(QLatin1Char('"')) &&
                location.endsWith(QLatin1Char('"')))
                location = location.mid(1, location.size() - 2);
            if (QDir::isAbsolutePath(location) && location.size() > 3)
                locations.append(cleanFolder(location));
        }
    }
    return locations;
}

} // namespace

QString findGameFolder(std::chrono::milliseconds timeLimit, const std::atomic_bool *stop)
{
    const Limit limit(timeLimit, stop);
    struct Place {
        QString folder;
        int depth;
        QString answerFor; // the game's folder when the game is found in folder; empty: folder
    };
    // C:\War2 itself is the only folder of its place worth a look.
    QList<Place> places{{QStringLiteral("C:/War2"), 0, {}},
                        {QStringLiteral("C:/Games"), kDepthBelowPlace, {}},
                        {QStringLiteral("C:/GOG Games"), kDepthBelowPlace, {}}};
    const QStringList programs = programFolders();
    for (const QString &folder : programs)
        places.append({folder, kDepthBelowPlace, {}});
    // A game installed there that never brought a war2.ini of its own has it only among the
    // copies the system keeps for the user; its folder is the installed one.
    for (const QString &folder : programs) {
        if (const QString store = virtualStoreOf(folder); !store.isEmpty())
            places.append({store, kDepthBelowPlace, folder});
    }
    const QStringList installed = installLocations();
    for (const QString &folder : installed)
        places.append({folder, kDepthBelowInstall, {}});

    QStringList searched;
    for (const Place &place : std::as_const(places)) {
        if (searched.contains(place.folder, Qt::CaseInsensitive) ||
            !QFileInfo(place.folder).isDir())
            continue;
        searched.append(place.folder);
        bool outOfTime = false;
        QString found = searchBelow(place.folder, place.depth, limit, &outOfTime);
        if (outOfTime)
            return QString();
        if (found.isEmpty())
            continue;
        if (!place.answerFor.isEmpty()) {
            // The same folder below the installed one, which must be there.
            found = place.answerFor + found.mid(place.folder.size());
            if (!QFileInfo(found).isDir())
                continue;
        }
        return QDir::toNativeSeparators(found);
    }
    return QString();
}
