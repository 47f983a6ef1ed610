#include "app/program.h"

#include "assets/artwork.h"
#include "forms/windowparts.h"
#include "session/dialogs.h"
#include "session/messages.h"

#include <QEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>

namespace
{

// On a platform that never paints the splash (or a screen that never shows it) start-up goes on
// after this long rather than waiting for ever.
constexpr int kLongestSplashWaitMs = 500;

// Ends the event loop at the splash's first paint. The loop returns once the paint in progress,
// and the handing of its pixels to the screen, has finished.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QEventLoop &loop) : m_loop(loop) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_loop.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop &m_loop;
};

} // namespace

// Loading a font first sets up the font database, which reads the system's font configuration;
// that and loading the splash's fonts are most of its first paint. Done in a thread while the
// splash is built and shown, the paint finds the database ready.
class Program::FontsAhead
{
public:
    FontsAhead()
        : m_thread(QThread::create([] {
              for (const QFont &font : SplashWindow::textFonts())
                  QFontMetrics(font).height();
          }))
    {
        m_thread->start();
    }
    ~FontsAhead() { m_thread->wait(); }

private:
    std::unique_ptr<QThread> m_thread;
};

struct Program::Windows {
    explicit Windows(Session &session, Dialogs &dialogs) : main(session, dialogs) {}

    MainWindow main;
    HelpWindow help;
    OptionsWindow options;
    AboutWindow about;
    WhatsNewWindow whatsNew;
};

Program::Program(Dialogs &dialogs, const PathFile &pathFile)
    : m_dialogs(dialogs), m_fontsAhead(std::make_unique<FontsAhead>()), m_session(pathFile)
{
    // Every window and every box of the program shows its icon, in its frame and in the task
    // bar.
    QGuiApplication::setWindowIcon(programIcon());
}

Program::~Program() = default;

Program::Windows &Program::windows()
{
    if (!m_windows) {
        m_windows = std::make_unique<Windows>(m_session, m_dialogs);
        connectWindows();
        if (m_windowsBuilt)
            m_windowsBuilt();
    }
    return *m_windows;
}

MainWindow &Program::mainWindow()
{
    return windows().main;
}

HelpWindow &Program::helpWindow()
{
    return windows().help;
}

OptionsWindow &Program::optionsWindow()
{
    return windows().options;
}

AboutWindow &Program::aboutWindow()
{
    return windows().about;
}

WhatsNewWindow &Program::whatsNewWindow()
{
    return windows().whatsNew;
}

void Program::connectWindows()
{
    MainWindow &main = m_windows->main;
    QObject::connect(&main, &MainWindow::optionsRequested, &m_windows->options,
                     &OptionsWindow::showInFront);
    QObject::connect(&main, &MainWindow::helpRequested, &m_windows->help, &HelpWindow::showInFront);
    QObject::connect(&main, &MainWindow::aboutRequested, &m_windows->about,
                     &AboutWindow::showInFront);
    QObject::connect(&main, &MainWindow::whatsNewRequested, &m_windows->whatsNew,
                     &WhatsNewWindow::showInFront);
    QObject::connect(&m_windows->options, &OptionsWindow::backUpRequested, &main,
                     &MainWindow::backUp);
    QObject::connect(&m_windows->options, &OptionsWindow::restoreRequested, &main,
                     &MainWindow::restore);
    QObject::connect(&m_windows->options, &OptionsWindow::changePathRequested, &main,
                     &MainWindow::changeGameFolder);
    QObject::connect(&m_splash, &SplashWindow::mainWindowRequested, &main, [&main] {
        main.show();
        main.raise();
        main.activateWindow();
    });
}

void Program::waitUntilSplashIsPainted()
{
    QEventLoop loop;
    FirstPaint firstPaint(loop);
    m_splash.installEventFilter(&firstPaint);
    QTimer::singleShot(kLongestSplashWaitMs, &loop, &QEventLoop::quit);
    // Clicks and keys wait for the windows they may ask for.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_splash.removeEventFilter(&firstPaint);
}

bool Program::start()
{
    // The splash goes up first, in its place among the six centred windows; the others are
    // centred as soon as they are built, so none of them is seen elsewhere.
    centreOnScreen(&m_splash);
    m_splash.showInFront();
    if (!m_windows)
        waitUntilSplashIsPainted();
    // On the first run the search for the game goes on while the windows are built and the
    // freeware notice is read.
    if (m_folderForThisRun.isEmpty())
        m_session.startLookingForGameFolder();
    Windows &w = windows();
    for (QWidget *window :
         std::initializer_list<QWidget *>{&w.main, &w.help, &w.options, &w.about, &w.whatsNew})
        centreOnScreen(window);
    w.main.hide();

    if (!m_folderForThisRun.isEmpty()) {
        m_session.useGameFolder(GameFolder(m_folderForThisRun));
        return w.main.loadGameFiles();
    }
    // A path file that cannot be read is told, and the program goes on without game files.
    const Outcome read = m_session.readGameFolder();
    if (!read.isDone())
        return w.main.present(read);
    if (!m_session.gameFolder().isSet()) {
        // The first run: every way through it ends the program.
        Presenter presenter(m_dialogs);
        presenter.show(Outcome::notice(Notice::Freeware));
        const QString answer = presenter.askForGameFolder(m_session.lookForGameFolder());
        return presenter.show(m_session.setGameFolder(answer));
    }
    return w.main.loadGameFiles();
}
