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

static void bringUp(QWidget &window)
{
    // Shown without blocking; a window already shown only comes to the front.
    window.show();
    window.raise();
    window.activateWindow();
}

void Program::connectWindows()
{
    QObject::connect(&m_main, &tinct130::optionsRequested, &m_options, [this] { bringUp(m_options); });
    QObject::connect(&m_main, &tinct130::helpRequested, &m_help, [this] { bringUp(m_help); });
    QObject::connect(&m_main, &tinct130::aboutRequested, &m_about, [this] { bringUp(m_about); });
    QObject::connect(&m_main, &tinct130::whatsNewRequested, &m_new, [this] { bringUp(m_new); });
    QObject::connect(&m_options, &frmOptions::backUpClicked, &m_main, &tinct130::backUp_Click);
    QObject::connect(&m_options, &frmOptions::restoreClicked, &m_main, &tinct130::restore_Click);
    QObject::connect(&m_options, &frmOptions::changePathClicked, &m_main,
                     &tinct130::changePath_Click);
    QObject::connect(&m_splash, &frmSplash::showMainWindow, &m_main, [this] { bringUp(m_main); });
}

bool Program::start()
{
    for (QWidget *w : std::initializer_list<QWidget *>{&m_main, &m_help, &m_options, &m_about,
                                                      &m_splash, &m_new})
        centreOnScreen(w);

    m_main.hide();
    bringUp(m_splash);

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
