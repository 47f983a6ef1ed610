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

// Where a test's earlier install keeps its path file, in the test's folder root: on Windows in
// place of c:\war2path.dat, so that the machine's own never answers for the test's. Elsewhere
// there is none.
inline QString earlierPathFileIn([[maybe_unused]] const QString &root)
{
#ifdef Q_OS_WIN
    return root + QStringLiteral("/war2path.dat");
#else
    return QString();
#endif
}
