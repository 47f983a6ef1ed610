#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QtMessageHandler>

// The desktop entry the windows belong to: its file name without ".desktop" is the Wayland app
// id, and the X11 window class is the application name, which the entry names as its
// StartupWMClass, so a dock ties the running window to the launcher and its icon.
inline constexpr char kDesktopId[] = "org.example.Tinctor";
inline constexpr char kProgramName[] = "tinctor";

// Names the program and its version for Qt; call it before anything reads them. This sets no
// display name, which Qt would append to every window title.
void setApplicationIdentity();

// What the command line asks for. It is read before any window exists or a display is
// touched, so --help and --version answer on a terminal with no desktop.
struct CommandLineOutcome {
    bool startProgram = true;
    int exitCode = 0;   // when the program is not started
    QString output;     // for standard output
    QString error;      // for standard error, one line
    QString gameFolder; // --game-folder: the game folder for this run, as typed
};
CommandLineOutcome readCommandLine(const QStringList &arguments);

// The one line to print when there is plainly no display to open a window on (neither X11 nor
// Wayland is named, and no Qt platform is chosen), or an empty text.
QString missingDisplayMessage(const QStringList &arguments, const QProcessEnvironment &environment);

// The Qt platform to ask for, when the environment and the command line leave Qt to a guess that
// cannot work: "wayland" where a Wayland display is set but no X display, else empty. On Windows,
// unless a platform is chosen, the Windows platform with the FreeType font engine.
QString platformToChoose(const QStringList &arguments, const QProcessEnvironment &environment);

// Held while the QApplication is made. Qt ends a program whose window system cannot be
// reached with a fatal message and an abort; instead this prints one line that says what is
// wrong and ends the program with status 1. Qt's messages on the way are kept back and printed
// when the window system is up, as they would have been.
class WindowSystemGuard
{
public:
    WindowSystemGuard();
    ~WindowSystemGuard();
    WindowSystemGuard(const WindowSystemGuard &) = delete;
    WindowSystemGuard &operator=(const WindowSystemGuard &) = delete;

    // The line printed for Qt's fatal message fatal, given the messages Qt sent before it.
    static QString failureLine(const QStringList &earlierMessages, const QString &fatal,
                               const QProcessEnvironment &environment);

private:
    static void handleMessage(QtMsgType type, const QMessageLogContext &context,
                              const QString &message);

    QtMessageHandler m_previous;
};
