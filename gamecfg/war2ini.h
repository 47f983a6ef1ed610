#pragma once

#include <QByteArray>
#include <QByteArrayView>

// war2.ini as Save, Back-Up and Restore write it, bytes in and bytes out. The file is not parsed:
// it is a layout of lines whose line 22 is the name line. Each function keeps every line it is
// given, past the 35th too, writes each followed by CR LF, and fills the layout of 35 lines with
// empty ones where there are fewer. Lines are bytes: the name line carries the game's codes.
namespace War2Ini
{

inline constexpr int kLayoutLines = 35;
inline constexpr int kNameLine = 22;

// Save: line 22 becomes "name=" and the code text, whatever it held. The code text is a name's,
// which holds no CR or LF (the name state keeps them out).
QByteArray withName(QByteArrayView ini, QByteArrayView code);

// Back-Up: the lines of war2.ini.
QByteArray backupOf(QByteArrayView ini);

// Restore: the backup's lines over those of war2.ini, so where a backup (not written by this
// program) has fewer lines than war2.ini, the lines of war2.ini after them stay.
QByteArray restored(QByteArrayView ini, QByteArrayView backup);

} // namespace War2Ini
