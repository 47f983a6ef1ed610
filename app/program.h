#pragma once

#include "frmabout.h"
#include "frmhelp.h"
#include "frmnew.h"
#include "frmoptions.h"
#include "frmsplash.h"
#include "tinct130.h"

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

    tinct130 &mainWindow() { return m_main; }
    frmHelp &helpWindow() { return m_help; }
    frmOptions &optionsWindow() { return m_options; }
    frmAbout &aboutWindow() { return m_about; }
    frmSplash &splashWindow() { return m_splash; }
    frmnew &whatsNewWindow() { return m_new; }

private:
    void connectWindows();

    Dialogs &m_dialogs;
    tinct130 m_main;
    frmHelp m_help;
    frmOptions m_options;
    frmAbout m_about;
    frmSplash m_splash;
    frmnew m_new;
};
