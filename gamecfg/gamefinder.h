#pragma once

#include <QString>

#include <atomic>
#include <chrono>

class QThread;

// Looking for the game on the first run, so the path prompt can offer the folder the game is in
// rather than a guess. Only folder listings are read: a folder is the game's when its listing
// holds a war2.ini in any letter case.
//
// Where there are no drive letters the places are Wine prefixes, in this order: the current one
// ($WINEPREFIX, by default ~/.wine), ~/.wine when that is another, then the prefixes of the game
// managers: ~/Games/<name>, $XDG_DATA_HOME/wineprefixes/<name> (~/.local/share by default), the
// bottles of Bottles (native and Flatpak) and PlayOnLinux's wineprefix/<name>, each in byte order
// of the names. In each prefix the search looks at drive_c and three levels of folders below it,
// skips drive_c's windows folder, and follows a link only when it leads to a folder inside the
// same prefix. It looks first where the game is usually installed: drive_c itself, then the
// folders whose names begin with "war" (in any letter case) in drive_c, Games, GOG Games, Program
// Files, Program Files (x86) and GOG Galaxy\Games, in that order and in byte order of the names
// in each; only then does it go through every folder breadth first, names in byte order. A folder
// in the current prefix is answered as Wine names it through the prefix's dosdevices
// (C:\Games\WAR2); any other as its path on this system, so that the path resolves to the same
// folder whatever prefix Wine uses.
//
// On Windows the places are C:\War2 itself, then C:\Games, C:\GOG Games, %ProgramFiles(x86)% and
// %ProgramFiles% with three levels of folders below each (C:\Program Files\<maker>\<game>, and a
// game manager's library: C:\Program Files (x86)\GOG Galaxy\Games\<game>), then the copies the
// system keeps for the user of what programs wrote into the last two
// (%LOCALAPPDATA%\VirtualStore\Program Files (x86)\...; a game found there is answered as the
// folder it is installed in, which must be there), then the folders that the system's uninstall
// entries name as install locations, with one level below each; breadth first, names in order,
// following no link or junction. A folder found is answered with backslashes.
//
// The search gives up once timeLimit has passed, or as soon as *stop is set, so the prompt is
// never held up for long by a huge prefix or a slow disk; the answer is then empty, as when
// nothing is found. The limit is several times what a prefix of fifty thousand folders takes once
// the system has read them before.
constexpr std::chrono::milliseconds kGameSearchTimeLimit{3000};

QString findGameFolder(std::chrono::milliseconds timeLimit = kGameSearchTimeLimit,
                       const std::atomic_bool *stop = nullptr);

// The search in a thread of its own, started at once: it goes on while the start-up windows and
// the first notice are up, so its answer is there when the prompt asks for it.
class GameSearch
{
public:
    explicit GameSearch(std::chrono::milliseconds timeLimit = kGameSearchTimeLimit);
    // Tells the search to stop, and waits for it to end.
    ~GameSearch();
    GameSearch(const GameSearch &) = delete;
    GameSearch &operator=(const GameSearch &) = delete;

    bool isFinished() const;
    // The folder found, or empty. While the search is still going this waits for it, at most
    // until its time limit has passed, handling all the thread's events but the user's input, so
    // the windows on the screen are still painted.
    QString result();

private:
    std::chrono::steady_clock::time_point m_giveUpAt;
    std::atomic_bool m_stop{false};
    QString m_found; // written by the search's thread before it ends
    QThread *m_thread;
};
