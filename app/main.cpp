#include "app/commandline.h"
#include "app/program.h"
#include "app/qtdialogs.h"
#include "classic/classiclook.h"

#include <QApplication>

#include <cstdio>
#include <memory>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace
{

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

#ifdef Q_OS_WIN
// A windowed program has no console of its own, so what --help and --version print would go
// nowhere in a command prompt: the text goes to the console of the prompt that started it. A
// stream already sent somewhere (a pipe, a file) stays where it was sent.
void useParentConsole()
{
    const auto unset = [](DWORD which) {
        const HANDLE handle = ::GetStdHandle(which);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE ||
               ::GetFileType(handle) == FILE_TYPE_UNKNOWN;
    };
    const bool outUnset = unset(STD_OUTPUT_HANDLE);
    const bool errUnset = unset(STD_ERROR_HANDLE);
    if ((!outUnset && !errUnset) || !::AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (outUnset)
        std::freopen("CONOUT$", "w", stdout);
    if (errUnset)
        std::freopen("CONOUT$", "w", stderr);
}
#endif

void printLine(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    if (!text.endsWith(QLatin1Char('\n')))
        std::fputc('\n', stream);
}

} // namespace

int main(int argc, char *argv[])
{
    setApplicationIdentity();
    // The command line is answered before any window system is touched.
    const QStringList arguments = argumentsOf(argc, argv);
    const CommandLineOutcome command = readCommandLine(arguments);
    if (!command.startProgram) {
#ifdef Q_OS_WIN
        useParentConsole();
#endif
        if (!command.output.isEmpty())
            printLine(stdout, command.output);
        if (!command.error.isEmpty())
            printLine(stderr, command.error);
        return command.exitCode;
    }
    if (const QString missing =
            missingDisplayMessage(arguments, QProcessEnvironment::systemEnvironment());
        !missing.isEmpty()) {
#ifdef Q_OS_WIN
        useParentConsole();
#endif
        printLine(stderr, missing);
        return EXIT_FAILURE;
    }

    if (const QString platform =
            platformToChoose(arguments, QProcessEnvironment::systemEnvironment());
        !platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform.toLatin1());

    std::unique_ptr<QApplication> app;
    {
        const WindowSystemGuard guard;
        app = std::make_unique<QApplication>(argc, argv);
    }
    applyClassicLook();
    QtDialogs dialogs;
    Program program(dialogs);
    if (!command.gameFolder.isEmpty())
        program.useGameFolderForThisRun(command.gameFolder);
    // Boxes shown while no window of the program is active belong to the main window, which
    // start() builds once the splash is up.
    program.whenWindowsAreBuilt([&] { dialogs.setParent(&program.mainWindow()); });
    if (!program.start())
        return 0;
    return app->exec();
}
