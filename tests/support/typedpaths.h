#pragma once

// Game folders as a user types them, and paths compared as the system compares them. Where there
// are no drive letters a typed path is the path itself, or one on drive C that Wine's drive
// mapping takes to the prefix's drive_c. On Windows a typed path is the system's own, with
// backslashes, and drive C is the machine's: a test folder stands in for it.

#include <QDir>
#include <QString>

inline QString typedPath(const QString &folder)
{
    return QDir::toNativeSeparators(folder);
}

// typed ("C:\War2") as the test types it: as it is under Wine, where it reaches driveC (the
// prefix's drive_c) through the mapping; on Windows with driveC, a test folder, for the drive.
// A path not on drive C is as it is.
inline QString onDriveC(const QString &typed, [[maybe_unused]] const QString &driveC)
{
#ifdef Q_OS_WIN
    if (typed.startsWith(QLatin1String("C:"), Qt::CaseInsensitive))
        return QDir::toNativeSeparators(driveC) + typed.mid(2);
#endif
    return typed;
}

// A path as the system tells paths apart: Windows takes either slash and ignores letter case.
inline QString comparablePath(const QString &path)
{
#ifdef Q_OS_WIN
    return QDir::fromNativeSeparators(path).toCaseFolded();
#else
    return path;
#endif
}

inline bool samePath(const QString &a, const QString &b)
{
    return comparablePath(a) == comparablePath(b);
}

inline bool pathStartsWith(const QString &path, const QString &start)
{
    return comparablePath(path).startsWith(comparablePath(start));
}
