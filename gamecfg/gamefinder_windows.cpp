#include "gamecfg/gamefinder.h"

#include "gamecfg/searchlimit.h"

#include <QDir>
#include <QStringList>

#include <algorithm>
#include <deque>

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

QString findGameFolder(std::chrono::milliseconds timeLimit, const std::atomic_bool *stop)
{
    const Limit limit(timeLimit, stop);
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
        const QString found = searchBelow(place, maxDepth, limit, &outOfTime);
        if (!found.isEmpty() || outOfTime)
            return found;
    }
    return QString();
}
