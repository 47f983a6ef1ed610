#include "app/program.h"

#include "gamecfg/gamefiles.h"
#include "gamecfg/pathfile.h"
#include "gamecfg/pathsetup.h"
#include "platform/dialogs.h"
#include "windows/windowparts.h"

Program::Program(Dialogs &dialogs) : m_dialogs(dialogs), m_main(dialogs)
{
    connectWindows();
}

void Program::connectWindows()
{
    QObject::connect(&m_main, &MainWindow::optionsRequested, &m_options,
                     &OptionsWindow::showInFront);
    QObject::connect(&m_main, &MainWindow::helpRequested, &m_help, &HelpWindow::showInFront);
    QObject::connect(&m_main, &MainWindow::aboutRequested, &m_about, &AboutWindow::showInFront);
    QObject::connect(&m_main, &MainWindow::whatsNewRequested, &m_new, &WhatsNewWindow::showInFront);
    QObject::connect(&m_options, &OptionsWindow::backUpClicked, &m_main, &MainWindow::backUp_Click);
    QObject::connect(&m_options, &OptionsWindow::restoreClicked, &m_main,
                     &MainWindow::restore_Click);
    QObject::connect(&m_options, &OptionsWindow::changePathClicked, &m_main,
                     &MainWindow::changePath_Click);
    QObject::connect(&m_splash, &SplashWindow::showMainWindow, &m_main, [this] {
        m_main.show();
        m_main.raise();
        m_main.activateWindow();
    });
}

bool Program::start()
{
    for (QWidget *w : std::initializer_list<QWidget *>{&m_main, &m_help, &m_options, &m_about,
                                                       &m_splash, &m_new})
        centreOnScreen(w);

    m_main.hide();
    m_splash.showInFront();

    QString path;
    const PathFile pathFile;
    if (const FileError error = pathFile.read(&path); error.failed()) {
        GameFiles::reportStartUpFailure(m_dialogs, error);
        return true;
    }
    if (path.isEmpty()) {
        PathSetup(m_dialogs, pathFile).firstRun();
        return !m_dialogs.programEnded();
    }
    m_main.setGamePath(path);
    m_main.Form_Load();
    return !m_dialogs.programEnded();
}
