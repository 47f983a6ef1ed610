#pragma once

#include <QString>

#include <chrono>

// Looking for the game on the first run, so the path prompt can offer the folder the game is in
// rather than a guess. Only folder listings are read: a folder is the game's when its listing
// holds a war2.ini in any letter case.
//
// Where there are no drive letters the places are Wine prefixes, in this order: the current one
// ($WINEPREFIX, by default ~/.wine), ~/.wine when that is another, then the prefixes of the game
// managers: ~/Games/<name>, $XDG_DATA_HOME/wineprefixes/<name> (~/.local/share by default), the
// bottles of Bottles (native and Flatpak) and PlayOnLinux's wineprefix/<name>, each in byte order
// of the names. In each prefix the search goes breadth first, names in byte order, through drive_c
// and three levels of folders below it, skips drive_c's windows folder, and follows a link only
// when it leads to a folder inside the same prefix. A folder in the current prefix is answered as
// Wine names it through the prefix's dosdevices (C:\Games\WAR2); any other as its path on this
// system, so that the path resolves to the same folder whatever prefix Wine uses.
//
// On Windows the places are C:\War2 itself, then C:\Games, %ProgramFiles(x86)% and %ProgramFiles%
// with two levels of folders below each (C:\Program Files\<maker>\<game>), breadth first, names
// in order, following no link or junction. A folder found is answered with backslashes.
//
// The search gives up once timeLimit has passed, so the prompt is never held up for long by a
// large prefix; the answer is then empty, as when nothing is found.
constexpr std::chrono::milliseconds kGameSearchTimeLimit{250};

QString findGameFolder(std::chrono::milliseconds timeLimit = kGameSearchTimeLimit);
