#include "program.h"

#include "dialogs.h"
#include "gamefiles.h"
#include "pathfile.h"
#include "pathsetup.h"
#include "windowparts.h"

Program::Program(Dialogs &dialogs) : m_dialogs(dialogs), m_main(dialogs)
{
    connectWindows();
}

void Program::connectWindows()
{
    QObject::connect(&m_main, &tinct130::optionsRequested, &m_options, &frmOptions::showInFront);
    QObject::connect(&m_main, &tinct130::helpRequested, &m_help, &frmHelp::showInFront);
    QObject::connect(&m_main, &tinct130::aboutRequested, &m_about, &frmAbout::showInFront);
    QObject::connect(&m_main, &tinct130::whatsNewRequested, &m_new, &frmnew::showInFront);
    QObject::connect(&m_options, &frmOptions::backUpClicked, &m_main, &tinct130::backUp_Click);
    QObject::connect(&m_options, &frmOptions::restoreClicked, &m_main, &tinct130::restore_Click);
    QObject::connect(&m_options, &frmOptions::changePathClicked, &m_main,
                     &tinct130::changePath_Click);
    QObject::connect(&m_splash, &frmSplash::showMainWindow, &m_main, [this] {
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
    if (const FileError error = pathFile.read(&path)) {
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
