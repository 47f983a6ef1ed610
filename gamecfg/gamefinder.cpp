#include "gamecfg/gamefinder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QStringList>

#include <algorithm>
#include <deque>

#ifdef Q_OS_WIN

#include <QFileInfo>

namespace
{

// C:\Games\<game> and C:\Program Files\<maker>\<game>: three levels below the drive's root.
constexpr int kDepthBelowPlace = 2;

bool isWar2Ini(const QFileInfo &entry)
{
    return entry.isFile() &&
           entry.fileName().compare(QLatin1String("war2.ini"), Qt::CaseInsensitive) == 0;
}

// Breadth first below root, to maxDepth levels; the first folder whose listing holds a war2.ini.
QString searchBelow(const QString &root, int maxDepth, const QDeadlineTimer &deadline,
                    bool *outOfTime)
{
    struct Folder {
        QString path;
        int depth;
    };
    std::deque<Folder> queue{{root, 0}};
    while (!queue.empty()) {
        if (deadline.hasExpired()) {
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
                return QDir::toNativeSeparators(folder.path);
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

} // namespace

QString findGameFolder(std::chrono::milliseconds timeLimit)
{
    const QDeadlineTimer deadline(timeLimit);
    QStringList places{QStringLiteral("C:/War2"), QStringLiteral("C:/Games")};
    for (const char *variable : {"ProgramFiles(x86)", "ProgramFiles"}) {
        const QString folder = QDir::fromNativeSeparators(qEnvironmentVariable(variable));
        if (!folder.isEmpty())
            places.append(folder);
    }
    QStringList searched;
    for (const QString &place : std::as_const(places)) {
        if (searched.contains(place, Qt::CaseInsensitive) || !QFileInfo(place).isDir())
            continue;
        searched.append(place);
        // C:\War2 itself is the only folder of its place worth a look.
        const int maxDepth = place == QLatin1String("C:/War2") ? 0 : kDepthBelowPlace;
        bool outOfTime = false;
        const QString found = searchBelow(place, maxDepth, deadline, &outOfTime);
        if (!found.isEmpty() || outOfTime)
            return found;
    }
    return QString();
}

#else

#include "platform/gamepaths.h"

#include <QFile>
#include <QSet>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace
{

constexpr int kDepthBelowDriveC = 3;
// How many entries of one folder are read between two looks at the clock: a folder of a hundred
// thousand names must not outlast the time limit.
constexpr int kEntriesBetweenClockChecks = 256;

enum class Outcome { Found, NotFound, OutOfTime };

// The path with every link resolved, or an empty result when it leads nowhere.
QByteArray canonicalOf(const QByteArray &path)
{
    char resolved[PATH_MAX];
    if (!::realpath(path.constData(), resolved))
        return QByteArray();
    return QByteArray(resolved);
}

bool isInside(const QByteArray &canonical, const QByteArray &boundary)
{
    if (boundary == "/")
        return true;
    return canonical == boundary ||
           (canonical.startsWith(boundary) && canonical.at(boundary.size()) == '/');
}

bool isFolder(const QByteArray &path)
{
    struct stat info;
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Reads a folder's names, handing each with its type (DT_DIR, DT_REG, DT_LNK or another) to
// visit; a folder that cannot be read has none. Sets *outOfTime when the time ran out on the way.
template <typename Visit>
void readFolder(const QByteArray &path, const QDeadlineTimer &deadline, bool *outOfTime,
                Visit visit)
{
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return;
    int sinceClockCheck = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if (++sinceClockCheck == kEntriesBetweenClockChecks) {
            sinceClockCheck = 0;
            if (deadline.hasExpired()) {
                *outOfTime = true;
                break;
            }
        }
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            // Some file systems leave the type to a separate look at the entry itself.
            struct stat info;
            const QByteArray full = path + '/' + name;
            if (::lstat(full.constData(), &info) != 0)
                continue;
            type = S_ISDIR(info.st_mode)   ? DT_DIR
                   : S_ISREG(info.st_mode) ? DT_REG
                   : S_ISLNK(info.st_mode) ? DT_LNK
                                           : DT_UNKNOWN;
        }
        visit(name, type);
    }
    ::closedir(dir);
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

// Breadth first through driveC and kDepthBelowDriveC levels below it, names in byte order; the
// first folder whose listing holds a war2.ini. A link is followed only to a folder inside prefix
// (a canonical path), and no folder is read twice, so a link loop ends.
Outcome searchDriveC(const QByteArray &driveC, const QByteArray &prefix,
                     const QDeadlineTimer &deadline, QList<QByteArray> *found)
{
    const QByteArray root = canonicalOf(driveC);
    if (root.isEmpty() || !isInside(root, prefix) || !isFolder(root))
        return Outcome::NotFound;
    std::deque<Folder> queue{{driveC, root, {}, 0}};
    QSet<QByteArray> seen{root};
    while (!queue.empty()) {
        if (deadline.hasExpired())
            return Outcome::OutOfTime;
        const Folder folder = std::move(queue.front());
        queue.pop_front();

        bool holdsIni = false;
        bool outOfTime = false;
        QList<QByteArray> plainFolders;
        QList<QByteArray> links;
        readFolder(folder.path, deadline, &outOfTime, [&](const char *name, unsigned char type) {
            const bool iniName = ::strcasecmp(name, "war2.ini") == 0;
            if (iniName && type == DT_REG) {
                holdsIni = true;
            } else if (iniName && type == DT_LNK) {
                struct stat info;
                const QByteArray full = folder.path + '/' + name;
                holdsIni =
                    holdsIni || (::stat(full.constData(), &info) == 0 && S_ISREG(info.st_mode));
            } else if (folder.depth < kDepthBelowDriveC && (type == DT_DIR || type == DT_LNK)) {
                (type == DT_DIR ? plainFolders : links).append(QByteArray(name));
            }
        });
        if (outOfTime)
            return Outcome::OutOfTime;
        if (holdsIni) {
            *found = folder.names;
            return Outcome::Found;
        }

        // A folder may be reached both as itself and through a link, or through a link back up
        // the tree; it is read once, under its own name when it has one here.
        struct Candidate {
            QByteArray name;
            QByteArray canonical;
        };
        QList<Candidate> next;
        const auto take = [&](const QByteArray &name, const QByteArray &canonical) {
            // The game is never installed in Windows' own folder, and it is the biggest one.
            const bool windowsFolder =
                folder.depth == 0 && ::strcasecmp(name.constData(), "windows") == 0;
            if (windowsFolder || !isTypableName(name) || seen.contains(canonical))
                return;
            seen.insert(canonical);
            next.append({name, canonical});
        };
        for (const QByteArray &name : std::as_const(plainFolders))
            take(name, folder.canonical + '/' + name);
        for (const QByteArray &name : std::as_const(links)) {
            const QByteArray target = canonicalOf(folder.path + '/' + name);
            if (!target.isEmpty() && isInside(target, prefix) && isFolder(target))
                take(name, target);
        }
        std::sort(next.begin(), next.end(),
                  [](const Candidate &a, const Candidate &b) { return a.name < b.name; });
        for (Candidate &candidate : next) {
            QList<QByteArray> names = folder.names;
            names.append(candidate.name);
            queue.push_back({folder.path + '/' + candidate.name, std::move(candidate.canonical),
                             std::move(names), folder.depth + 1});
        }
    }
    return Outcome::NotFound;
}

// The letter of the prefix's drive that Wine maps to driveC (canonical), the first in order when
// several do; 0 when none does.
char driveLetterOf(const QByteArray &prefix, const QByteArray &driveC,
                   const QDeadlineTimer &deadline)
{
    const QByteArray dosdevices = prefix + "/dosdevices";
    QList<QByteArray> drives;
    bool outOfTime = false;
    readFolder(dosdevices, deadline, &outOfTime, [&](const char *name, unsigned char) {
        if (std::strlen(name) == 2 && name[0] >= 'a' && name[0] <= 'z' && name[1] == ':')
            drives.append(QByteArray(name));
    });
    std::sort(drives.begin(), drives.end());
    for (const QByteArray &drive : std::as_const(drives)) {
        if (canonicalOf(dosdevices + '/' + drive) == driveC)
            return drive.at(0);
    }
    return 0;
}

struct Prefix {
    QByteArray path;
    bool current = false;
};

// The prefixes a game manager keeps as folders of one folder, in byte order of their names.
void addPrefixesIn(const QString &folder, const QDeadlineTimer &deadline, QList<Prefix> *prefixes)
{
    const QByteArray path = QFile::encodeName(folder);
    QList<QByteArray> names;
    bool outOfTime = false;
    readFolder(path, deadline, &outOfTime, [&](const char *name, unsigned char type) {
        if (type == DT_DIR || type == DT_LNK)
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

QList<Prefix> prefixesInOrder(const QDeadlineTimer &deadline)
{
    const QString home = QDir::homePath();
    QList<Prefix> prefixes{{QFile::encodeName(winePrefix()), true},
                           {QFile::encodeName(home + QStringLiteral("/.wine")), false}};
    addPrefixesIn(home + QStringLiteral("/Games"), deadline, &prefixes);
    addPrefixesIn(dataHome() + QStringLiteral("/wineprefixes"), deadline, &prefixes);
    addPrefixesIn(dataHome() + QStringLiteral("/bottles/bottles"), deadline, &prefixes);
    addPrefixesIn(home + QStringLiteral("/.var/app/com.usebottles.bottles/data/bottles/bottles"),
                  deadline, &prefixes);
    addPrefixesIn(home + QStringLiteral("/.PlayOnLinux/wineprefix"), deadline, &prefixes);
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

QString findGameFolder(std::chrono::milliseconds timeLimit)
{
    const QDeadlineTimer deadline(timeLimit);
    QSet<QByteArray> searched;
    for (const Prefix &prefix : prefixesInOrder(deadline)) {
        if (deadline.hasExpired())
            return QString();
        // The prefix itself may be reached through a link; leaving it is what is not allowed.
        const QByteArray canonical = canonicalOf(prefix.path);
        if (canonical.isEmpty() || searched.contains(canonical))
            continue;
        searched.insert(canonical);
        const QByteArray driveC = prefix.path + "/drive_c";
        QList<QByteArray> names;
        switch (searchDriveC(driveC, canonical, deadline, &names)) {
        case Outcome::OutOfTime:
            return QString();
        case Outcome::NotFound:
            continue;
        case Outcome::Found:
            break;
        }
        if (prefix.current) {
            if (const char letter = driveLetterOf(prefix.path, canonicalOf(driveC), deadline))
                return wineName(letter, names);
        }
        return systemName(driveC, names);
    }
    return QString();
}

#endif
