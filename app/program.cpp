#include "app/program.h"

#include "app/messages.h"
#include "platform/dialogs.h"
#include "windows/windowparts.h"

Program::Program(Dialogs &dialogs) : m_dialogs(dialogs), m_main(m_session, dialogs)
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
    QObject::connect(&m_options, &OptionsWindow::backUpClicked, &m_main, &MainWindow::backUp);
    QObject::connect(&m_options, &OptionsWindow::restoreClicked, &m_main, &MainWindow::restore);
    QObject::connect(&m_options, &OptionsWindow::changePathClicked, &m_main,
                     &MainWindow::changeGameFolder);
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

    // A path file that cannot be read is told, and the program goes on without game files.
    const Outcome read = m_session.readGameFolder();
    if (!read.isDone())
        return m_main.present(read);
    if (!m_session.gameFolder().isSet()) {
        // The first run: every way through it ends the program.
        Presenter presenter(m_dialogs);
        presenter.show(Outcome::notice(Notice::Freeware));
        return presenter.show(m_session.setGameFolder(presenter.askForGameFolder()));
    }
    return m_main.loadGameFiles();
}
