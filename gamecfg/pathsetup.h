#pragma once

#include "gamecfg/pathfile.h"
#include "platform/dialogs.h"

#include <QString>

// Asking for the game folder: on the first run and from the options window's "Change path". Both
// end the program on every branch; the new path takes effect at the next start.
class PathSetup
{
public:
    explicit PathSetup(Dialogs &dialogs, const PathFile &pathFile = PathFile());

    // The path the user accepted, exactly as typed. An empty answer, or one that ends with a
    // backslash, ends the program and gives an empty result; nothing is written.
    QString prompt();
    // The freeware notice, the prompt, the path file, the restart message, the end. Returns the
    // accepted path (empty when refused); the program has ended either way.
    QString firstRun();
    // The prompt, the path file, the restart message, the end.
    void changePath();

    static QString freewareNotice();

private:
    void store(const QString &path);

    Dialogs &m_dialogs;
    PathFile m_pathFile;
};
