#include "gamecfg/gamefinder.h"

#include "gamecfg/gamepaths.h"
#include "gamecfg/searchlimit.h"
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <deque>

namespace
{

constexpr int kDepthBelowDriveC = 3;
// How many entries of one folder are read between two looks at the clock: a folder of a hundred
// thousand names must not outlast the time limit.
constexpr int kEntriesBetweenClockChecks = 256;

enum class Outcome { Found, NotFound, OutOfTime };

bool isInside(const QByteArray &canonical, const QByteArray &boundary)
{
    if (boundary == "/")
        return true;
    return canonical == boundary ||
           (canonical.startsWith(boundary) && canonical.at(boundary.size()) == '/');
}

using Folders::Kind;

// Reads a folder's names, handing each with its kind to visit; a folder that cannot be read has
// none. Sets *outOfTime when the search had to end on the way.
template <typename Visit>
void readFolder(const QByteArray &path, const Limit &limit, bool *outOfTime, Visit visit)
{
    int sinceClockCheck = 0;
    Folders::forEachEntry(path, [&](const char *name, Kind kind) {
        if (++sinceClockCheck == kEntriesBetweenClockChecks) {
            sinceClockCheck = 0;
            if (limit.reached()) {
                *outOfTime = true;
                return false;
            }
        }
        visit(name, kind);
        return true;
    });
}

// A name the user could type and the program would find again: it survives the round trip
// through the system's file-name encoding, and holds no backslash, which Wine reads as a
// separator.
bool isTypableName(const QByteArray &name)
{
    return !name.contains('\\') && QFile::encodeName(QFile::decodeName(name)) == name;
}

struct Folder {
    QByteArray path;         // as walked, through any links
    QByteArray canonical;    // every link resolved, to tell folders already seen
    QList<QByteArray> names; // below drive_c
    int depth = 0;
};

struct Subfolder {
    QByteArray name;
    QByteArray canonical;
};

// What the search sees of one folder: whether it holds a war2.ini, and above the deepest level
// the folders it may go on to, plain folders apart from links. A link counts only when it leads
// to a folder inside prefix (a canonical path). Names that could not be typed back, and Windows'
// own folder in drive_c, are left out.
struct Listing {
    bool holdsIni = false;
    bool outOfTime = false;
    QList<Subfolder> folders;
    QList<Subfolder> links;
};

Listing listFolder(const Folder &folder, const QByteArray &prefix, const Limit &limit)
{
    Listing listing;
    QList<QByteArray> folderNames;
    QList<QByteArray> linkNames;
    readFolder(folder.path, limit, &listing.outOfTime, [&](const char *name, Kind kind) {
        const bool iniName = qstricmp(name, "war2.ini") == 0;
        if (iniName && kind == Kind::File) {
            listing.holdsIni = true;
        } else if (iniName && kind == Kind::Link) {
            listing.holdsIni =
                listing.holdsIni || Folders::kindOf(folder.path + '/' + name) == Kind::File;
        } else if (folder.depth < kDepthBelowDriveC &&
                   (kind == Kind::Folder || kind == Kind::Link)) {
            (kind == Kind::Folder ? folderNames : linkNames).append(QByteArray(name));
        }
    });
    if (listing.outOfTime || listing.holdsIni)
        return listing;
    const auto wanted = [&folder](const QByteArray &name) {
        // The game is never installed in Windows' own folder, and it is the biggest one.
        const bool windowsFolder = folder.depth == 0 && qstricmp(name.constData(), "windows") == 0;
        return !windowsFolder && isTypableName(name);
    };
    for (const QByteArray &name : std::as_const(folderNames)) {
        if (wanted(name))
            listing.folders.append({name, folder.canonical + '/' + name});
    }
    for (const QByteArray &name : std::as_const(linkNames)) {
        if (!wanted(name))
            continue;
        const QByteArray target = Folders::canonicalPath(folder.path + '/' + name);
        if (!target.isEmpty() && isInside(target, prefix) &&
            Folders::kindOf(target) == Kind::Folder)
            listing.links.append({name, target});
    }
    return listing;
}

void sortByName(QList<Subfolder> *folders)
{
    std::sort(folders->begin(), folders->end(),
              [](const Subfolder &a, const Subfolder &b) { return a.name < b.name; });
}

Folder below(const Folder &folder, const Subfolder &subfolder)
{
    QList<QByteArray> names = folder.names;
    names.append(subfolder.name);
    return {folder.path + '/' + subfolder.name, subfolder.canonical, std::move(names),
            folder.depth + 1};
}

// The folders below place that the search may enter, plain ones and links alike, in byte order of
// their names; none, and *outOfTime set, when the search had to end on the way.
QList<Subfolder> subfoldersOf(const Folder &place, const QByteArray &prefix, const Limit &limit,
                              bool *outOfTime)
{
    const Listing listing = listFolder(place, prefix, limit);
    *outOfTime = listing.outOfTime;
    if (listing.outOfTime)
        return {};
    QList<Subfolder> all = listing.folders + listing.links;
    sortByName(&all);
    return all;
}

// The folders installers put the game in, below drive_c, in any letter case (an empty part ends
// the path); the game's own folder is the one in them whose name begins with kLikelyStart.
constexpr const char *kInstallFolders[][2] = {
    {"", ""},
    {"games", ""},
    {"gog games", ""},
    {"program files", ""},
    {"program files (x86)", ""},
    {"gog galaxy", "games"},
};
constexpr char kLikelyStart[] = "war";

// The folders below driveC whose names begin with kLikelyStart in the install folders, the
// first whose listing holds a war2.ini. Done before the walk through every folder, it finds a game
// installed where installers put it at once, however many folders the prefix holds.
Outcome searchLikelyFolders(const Folder &driveC, const QByteArray &prefix, const Limit &limit,
                            QList<QByteArray> *found)
{
    QSet<QByteArray> looked;
    for (const auto &parts : kInstallFolders) {
        QList<Folder> places{driveC};
        for (const char *part : parts) {
            if (!*part)
                break;
            QList<Folder> next;
            for (const Folder &place : std::as_const(places)) {
                bool outOfTime = false;
                for (const Subfolder &sub : subfoldersOf(place, prefix, limit, &outOfTime)) {
                    if (qstricmp(sub.name.constData(), part) == 0)
                        next.append(below(place, sub));
                }
                if (outOfTime)
                    return Outcome::OutOfTime;
            }
            places = next;
        }
        for (const Folder &place : std::as_const(places)) {
            bool outOfTime = false;
            const QList<Subfolder> subfolders = subfoldersOf(place, prefix, limit, &outOfTime);
            if (outOfTime)
                return Outcome::OutOfTime;
            for (const Subfolder &sub : subfolders) {
                if (qstrnicmp(sub.name.constData(), kLikelyStart, sizeof kLikelyStart - 1) != 0 ||
                    looked.contains(sub.canonical))
                    continue;
                looked.insert(sub.canonical);
                const Folder candidate = below(place, sub);
                const Listing inside = listFolder(candidate, prefix, limit);
                if (inside.outOfTime)
                    return Outcome::OutOfTime;
                if (inside.holdsIni) {
                    *found = candidate.names;
                    return Outcome::Found;
                }
            }
        }
    }
    return Outcome::NotFound;
}

// drive_c itself, then the likely folders, then breadth first through driveC and
// kDepthBelowDriveC levels below it, names in byte order; the first folder whose listing holds a
// war2.ini. No folder of the walk is read twice, so a link loop ends.
Outcome searchDriveC(const QByteArray &driveC, const QByteArray &prefix, const Limit &limit,
                     QList<QByteArray> *found)
{
    const QByteArray root = Folders::canonicalPath(driveC);
    if (root.isEmpty() || !isInside(root, prefix) || Folders::kindOf(root) != Kind::Folder)
        return Outcome::NotFound;
    const Folder top{driveC, root, {}, 0};
    const Listing topListing = listFolder(top, prefix, limit);
    if (topListing.outOfTime)
        return Outcome::OutOfTime;
    if (topListing.holdsIni) {
        found->clear();
        return Outcome::Found;
    }
    if (const Outcome likely = searchLikelyFolders(top, prefix, limit, found);
        likely != Outcome::NotFound)
        return likely;

    std::deque<Folder> queue{top};
    QSet<QByteArray> seen{root};
    while (!queue.empty()) {
        if (limit.reached())
            return Outcome::OutOfTime;
        const Folder folder = std::move(queue.front());
        queue.pop_front();
        const Listing listing = listFolder(folder, prefix, limit);
        if (listing.outOfTime)
            return Outcome::OutOfTime;
        if (listing.holdsIni) {
            *found = folder.names;
            return Outcome::Found;
        }
        // A folder may be reached both as itself and through a link, or through a link back up
        // the tree; it is read once, under its own name when it has one here.
        QList<Subfolder> next;
        for (const QList<Subfolder> *kind : {&listing.folders, &listing.links}) {
            for (const Subfolder &sub : *kind) {
                if (!seen.contains(sub.canonical)) {
                    seen.insert(sub.canonical);
                    next.append(sub);
                }
            }
        }
        sortByName(&next);
        for (const Subfolder &sub : std::as_const(next))
            queue.push_back(below(folder, sub));
    }
    return Outcome::NotFound;
}

// The letter of the prefix's drive that Wine maps to driveC (canonical), the first in order when
// several do; 0 when none does.
char driveLetterOf(const QByteArray &prefix, const QByteArray &driveC, const Limit &limit)
{
    const QByteArray dosdevices = prefix + "/dosdevices";
    QList<QByteArray> drives;
    bool outOfTime = false;
    readFolder(dosdevices, limit, &outOfTime, [&](const char *name, Kind) {
        if (qstrlen(name) == 2 && name[0] >= 'a' && name[0] <= 'z' && name[1] == ':')
            drives.append(QByteArray(name));
    });
    std::sort(drives.begin(), drives.end());
    for (const QByteArray &drive : std::as_const(drives)) {
        if (Folders::canonicalPath(dosdevices + '/' + drive) == driveC)
            return drive.at(0);
    }
    return 0;
}

struct Prefix {
    QByteArray path;
    bool current = false;
};

// The prefixes a game manager keeps as folders of one folder, in byte order of their names.
void addPrefixesIn(const QString &folder, const Limit &limit, QList<Prefix> *prefixes)
{
    const QByteArray path = QFile::encodeName(folder);
    QList<QByteArray> names;
    bool outOfTime = false;
    readFolder(path, limit, &outOfTime, [&](const char *name, Kind kind) {
        if (kind == Kind::Folder || kind == Kind::Link)
            names.append(QByteArray(name));
    });
    std::sort(names.begin(), names.end());
    for (const QByteArray &name : std::as_const(names))
        prefixes->append({path + '/' + name, false});
}

QString dataHome()
{
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    return data.isEmpty() || !QDir::isAbsolutePath(data)
               ? QDir::homePath() + QStringLiteral("/.local/share")
               : data;
}

QList<Prefix> prefixesInOrder(const Limit &limit)
{
    const QString home = QDir::homePath();
    QList<Prefix> prefixes{{QFile::encodeName(winePrefix()), true},
                           {QFile::encodeName(home + QStringLiteral("/.wine")), false}};
    addPrefixesIn(home + QStringLiteral("/Games"), limit, &prefixes);
    addPrefixesIn(dataHome() + QStringLiteral("/wineprefixes"), limit, &prefixes);
    addPrefixesIn(dataHome() + QStringLiteral("/bottles/bottles"), limit, &prefixes);
    addPrefixesIn(home + QStringLiteral("/.var/app/com.usebottles.bottles/data/bottles/bottles"),
                  limit, &prefixes);
    addPrefixesIn(home + QStringLiteral("/.PlayOnLinux/wineprefix"), limit, &prefixes);
    return prefixes;
}

QString wineName(char letter, const QList<QByteArray> &names)
{
    QString path = QChar::fromLatin1(char(letter - 'a' + 'A')) + QLatin1Char(':');
    for (const QByteArray &name : names)
        path += QLatin1Char('\\') + QFile::decodeName(name);
    return path;
}

QString systemName(const QByteArray &driveC, const QList<QByteArray> &names)
{
    QByteArray path = driveC;
    for (const QByteArray &name : names)
        path += '/' + name;
    return QFile::decodeName(path);
}

} // namespace

QString findGameFolder(std::chrono::milliseconds timeLimit, const std::atomic_bool *stop)
{
    const Limit limit(timeLimit, stop);
    QSet<QByteArray> searched;
    for (const Prefix &prefix : prefixesInOrder(limit)) {
        if (limit.reached())
            return QString();
        // The prefix itself may be reached through a link; leaving it is what is not allowed.
        const QByteArray canonical = Folders::canonicalPath(prefix.path);
        if (canonical.isEmpty() || searched.contains(canonical))
            continue;
        searched.insert(canonical);
        const QByteArray driveC = prefix.path + "/drive_c";
        QList<QByteArray> names;
        switch (searchDriveC(driveC, canonical, limit, &names)) {
        case Outcome::OutOfTime:
            return QString();
        case Outcome::NotFound:
            continue;
        case Outcome::Found:
            break;
        }
        if (prefix.current) {
            if (const char letter =
                    driveLetterOf(prefix.path, Folders::canonicalPath(driveC), limit))
                return wineName(letter, names);
        }
        return systemName(driveC, names);
    }
    return QString();
}
