#pragma once

#include "platform/files.h"

#include <QByteArray>
#include <QString>

// Where the game's files are on this system. On Windows a typed path is the system's own. Where
// there are no drive letters the game usually runs under Wine: a path that starts with a drive
// letter and a colon goes through Wine's drive mapping ($WINEPREFIX/dosdevices/c:), any other
// path is a path of this system, and since the game's file system ignores letter case every
// folder on the way and the file name are matched without regard to it: the exact spelling wins,
// else the first match in byte order; a missing file keeps the spelling asked for.

// The system path of fileName in the game folder typed as typedPath. A folder that does not
// exist, or a part of the path that is not a folder, gives PathNotFound (76) naming the typed
// path, and an empty result.
//
// On Windows a game of old installed in a folder the system keeps for itself (C:\Program Files
// (x86)) has the files it writes there as a standard user kept in the user's VirtualStore
// (%LOCALAPPDATA%\VirtualStore\Program Files (x86)\<game>), and reads them from there: where the
// system keeps a copy of the file, the copy is the game's file, and a file that is in neither
// place is made beside the copies.
QString resolveGameFile(const QString &typedPath, const QString &fileName, FileError *error);

// The path lies in a folder the system keeps for itself and the programs installed for everyone
// (Program Files, ProgramData, the Windows folder), which a standard user may not change. Never
// where there are no drive letters.
bool isSystemProtected(const QString &path);

#ifndef Q_OS_WIN
// The Wine prefix drive letters go through: $WINEPREFIX, by default ~/.wine.
QString winePrefix();
#endif

// A typed path as the bytes the system uses for file names, and back, so what the user typed
// comes back unchanged on the next start.
QByteArray encodeTypedPath(const QString &path);
QString decodeTypedPath(const QByteArray &bytes);

// Where the user's path file is kept: the per-user configuration (Linux) or application data
// (Windows) folder; and where an earlier install kept it, empty where there was no such place.
QString pathFileLocation();
QString earlierPathFileLocation();
