#include "app/commandline.h"
#include "app/program.h"
#include "classic/classiclook.h"
#include "classic/qtdialogs.h"

#include <QApplication>

#include <cstdio>
#include <memory>

namespace
{

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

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
        if (!command.output.isEmpty())
            printLine(stdout, command.output);
        if (!command.error.isEmpty())
            printLine(stderr, command.error);
        return command.exitCode;
    }
    if (const QString missing =
            missingDisplayMessage(arguments, QProcessEnvironment::systemEnvironment());
        !missing.isEmpty()) {
        printLine(stderr, missing);
        return EXIT_FAILURE;
    }

    std::unique_ptr<QApplication> app;
    {
        const WindowSystemGuard guard;
        app = std::make_unique<QApplication>(argc, argv);
    }
    applyClassicLook();
    QtDialogs dialogs;
    Program program(dialogs);
    // Boxes shown while no window of the program is active belong to the main window, which
    // start() builds once the splash is up.
    program.whenWindowsAreBuilt([&] { dialogs.setParent(&program.mainWindow()); });
    if (!program.start())
        return 0;
    return app->exec();
}
