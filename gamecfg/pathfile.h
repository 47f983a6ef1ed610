#pragma once

#include "platform/files.h"

#include <QString>

// The file that remembers the game folder: one line, the path exactly as typed, then CR LF.
// Windows keeps it at c:\war2path.dat; elsewhere it lives in the program's configuration folder,
// $XDG_CONFIG_HOME/tinctor/war2path.dat (by default ~/.config/tinctor/war2path.dat).
class PathFile
{
public:
    explicit PathFile(const QString &location = defaultLocation());

    static QString defaultLocation();
    const QString &location() const { return m_location; }

    // Every line read replaces the path, so the last line wins; an empty file or an empty last
    // line leaves *path empty (unset), and so does a missing file, which is created empty with its
    // folder where that can be done.
    FileError read(QString *path) const;
    // Replaces the file with the path and CR LF, creating the folder when needed.
    FileError write(const QString &path) const;

private:
    FileError ensureFolder() const;

    QString m_location;
};
