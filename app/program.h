#pragma once

#include "app/mainwindow.h"
#include "app/session.h"
#include "windows/aboutwindow.h"
#include "windows/helpwindow.h"
#include "windows/optionswindow.h"
#include "windows/splashwindow.h"
#include "windows/whatsnewwindow.h"

class Dialogs;

// The six windows of the program, created once and only shown and hidden afterwards, and the
// start-up that brings them up.
class Program
{
public:
    explicit Program(Dialogs &dialogs);

    // Centres the windows, shows the splash and loads the game files, or runs the first-run
    // setting. Returns false when the program has ended during start-up.
    bool start();

    Session &session() { return m_session; }
    MainWindow &mainWindow() { return m_main; }
    HelpWindow &helpWindow() { return m_help; }
    OptionsWindow &optionsWindow() { return m_options; }
    AboutWindow &aboutWindow() { return m_about; }
    SplashWindow &splashWindow() { return m_splash; }
    WhatsNewWindow &whatsNewWindow() { return m_new; }

private:
    void connectWindows();

    Dialogs &m_dialogs;
    Session m_session;
    MainWindow m_main;
    HelpWindow m_help;
    OptionsWindow m_options;
    AboutWindow m_about;
    SplashWindow m_splash;
    WhatsNewWindow m_new;
};
