#pragma once

#include "app/mainwindow.h"
#include "forms/aboutwindow.h"
#include "forms/helpwindow.h"
#include "forms/optionswindow.h"
#include "forms/splashwindow.h"
#include "forms/whatsnewwindow.h"
#include "session/session.h"

#include <functional>
#include <memory>

class Dialogs;

// The six windows of the program, created once and only shown and hidden afterwards, and the
// start-up that brings them up. Only the splash is built with the program: the user waits for
// nothing else before it is on the screen. The five others are built once it has been painted.
// Its fonts are loaded in a thread of their own meanwhile.
class Program
{
public:
    // pathFile remembers the game folder; by default it is kept where gamecfg/pathfile.h says.
    explicit Program(Dialogs &dialogs, const PathFile &pathFile = PathFile());
    ~Program();

    // Shows the splash centred; once it has been painted, builds the other windows centred and
    // hidden, then loads the game files, or runs the first-run setting. Returns false when the
    // program has ended during start-up.
    bool start();
    // The game folder for this run, typed as the path prompt takes it: start() then neither reads
    // nor writes the path file, and does not look for the game.
    void useGameFolderForThisRun(const QString &typedPath) { m_folderForThisRun = typedPath; }

    // Called once, as soon as the five windows besides the splash exist.
    void whenWindowsAreBuilt(std::function<void()> built) { m_windowsBuilt = std::move(built); }

    Session &session() { return m_session; }
    SplashWindow &splashWindow() { return m_splash; }
    // These build the five windows if start() has not built them yet.
    MainWindow &mainWindow();
    HelpWindow &helpWindow();
    OptionsWindow &optionsWindow();
    AboutWindow &aboutWindow();
    WhatsNewWindow &whatsNewWindow();

private:
    struct Windows;
    class FontsAhead;

    Windows &windows();
    void waitUntilSplashIsPainted();
    void connectWindows();

    Dialogs &m_dialogs;
    // Before the splash, so its fonts are loading while it is built.
    std::unique_ptr<FontsAhead> m_fontsAhead;
    Session m_session;
    SplashWindow m_splash;
    std::unique_ptr<Windows> m_windows;
    std::function<void()> m_windowsBuilt;
    QString m_folderForThisRun;
};
