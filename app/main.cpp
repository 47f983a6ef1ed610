#include "app/commandline.h"
#include "app/program.h"
#include "app/qtdialogs.h"
#include "classic/classiclook.h"

#include <QApplication>

#include <cstdio>
#include <memory>

#ifdef Q_OS_WIN
#include <QDir>
#include <QFontDatabase>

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

// Qt asks the system to make the program aware of each screen's density in the way Windows 10
// has since 2017, as the manifest has it already; a system without that way (Wine) refuses with
// a warning, and keeps the earlier way that the manifest also names: there Qt is told to keep it.
// The platform's options go one after the other, each behind a colon.
QString densityAwarenessOption()
{
    using IsValid = BOOL(WINAPI *)(DPI_AWARENESS_CONTEXT);
    const auto isValid = reinterpret_cast<IsValid>(reinterpret_cast<void (*)()>(
        ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "IsValidDpiAwarenessContext")));
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
    const auto perMonitorV2 = reinterpret_cast<DPI_AWARENESS_CONTEXT>(-4);
    return isValid && isValid(perMonitorV2) ? QString() : QStringLiteral(":dpiawareness=2");
}

// The fonts the windows are drawn in, carried in the program (packaging/windows), so that they
// look the same whatever fonts the machine has.
void loadCarriedFonts()
{
    const QDir fonts(QStringLiteral(":/fonts"));
    for (const QString &name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(fonts.filePath(name));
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

    if (QString platform = platformToChoose(arguments, QProcessEnvironment::systemEnvironment());
        !platform.isEmpty()) {
#ifdef Q_OS_WIN
        platform += densityAwarenessOption();
#endif
        qputenv("QT_QPA_PLATFORM", platform.toLatin1());
    }

    std::unique_ptr<QApplication> app;
    {
        const WindowSystemGuard guard;
        app = std::make_unique<QApplication>(argc, argv);
    }
#ifdef Q_OS_WIN
    loadCarriedFonts();
#endif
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
