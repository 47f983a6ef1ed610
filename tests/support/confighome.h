#pragma once

#include <QFile>
#include <QString>
#include <QtGlobal>

// The program's configuration home made home for the test: $XDG_CONFIG_HOME, or on Windows the
// user's application data, %APPDATA%.
inline void setConfigurationHome(const QString &home)
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home));
    qputenv("APPDATA", QFile::encodeName(home));
}

// Where the program keeps war2path.dat in that home.
inline QString pathFileIn(const QString &home)
{
#ifdef Q_OS_WIN
    return home + QStringLiteral("/Tinctor/war2path.dat");
#else
    return home + QStringLiteral("/tinctor/war2path.dat");
#endif
}
