#pragma once

#include "platform/files.h"

#include <QString>

// The file that remembers the game folder: one line, the path exactly as typed, then CR LF.
// Windows keeps it in the user's application data, %APPDATA%\Tinctor\war2path.dat; elsewhere it
// lives in the program's configuration folder, $XDG_CONFIG_HOME/tinctor/war2path.dat (by default
// ~/.config/tinctor/war2path.dat).
class PathFile
{
public:
    // While there is no file at location, one at earlierLocation (an earlier install's) is read.
    explicit PathFile(const QString &location = defaultLocation(),
                      const QString &earlierLocation = earlierDefaultLocation());

    static QString defaultLocation();
    // Where earlier versions kept it: c:\war2path.dat on Windows; none elsewhere.
    static QString earlierDefaultLocation();
    const QString &location() const { return m_location; }

    // Every line read replaces the path, so the last line wins; an empty file or an empty last
    // line leaves *path empty (unset), and so does a missing file, which is left missing.
    FileError read(QString *path) const;
    // Replaces the file with the path and CR LF, creating the folder when needed.
    FileError write(const QString &path) const;

private:
    FileError ensureFolder() const;

    QString m_location;
    QString m_earlierLocation;
};
