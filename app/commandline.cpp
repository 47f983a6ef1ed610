#include "app/commandline.h"

#include "product.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

// QApplication takes its own options from the same command line (and a session manager restarts
// the program with -session), so the parser must let them through. Each takes its value as the
// next argument, as Qt reads them.
struct QtOption {
    const char *name;
    const char *valueName;   // nullptr for a plain switch
    const char *description; // nullptr for one only let through, not shown in --help
};
constexpr QtOption kQtOptions[] = {
#ifdef Q_OS_WIN
    // Windows has one window system, and Qt no display to choose on it.
    {"platform", "name",
     "Shows the windows through the Qt platform plugin <name> with its options, such as "
     "windows:fontengine=native for the system's own font drawing."},
#else
    {"platform", "name",
     "Shows the windows through the Qt platform plugin <name>, such as xcb or wayland."},
    {"display", "name", "Opens the windows on the X display <name>."},
#endif
    {"platformpluginpath", "path", nullptr},
    {"platformtheme", "name", nullptr},
    {"plugin", "name", nullptr},
    {"session", "id", nullptr},
    {"style", "name", nullptr},
    {"stylesheet", "file", nullptr},
    {"qwindowgeometry", "geometry", nullptr},
    {"geometry", "geometry", nullptr},
    {"qwindowtitle", "title", nullptr},
    {"qwindowicon", "icon", nullptr},
    {"reverse", nullptr, nullptr},
    {"sync", nullptr, nullptr},
    {"nograb", nullptr, nullptr},
    {"dograb", nullptr, nullptr},
    {"widgetcount", nullptr, nullptr},
};

QString programName()
{
    return QString::fromLatin1(kProgramName);
}

} // namespace

void setApplicationIdentity()
{
    QCoreApplication::setApplicationName(programName());
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
}

CommandLineOutcome readCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Qt's own options are written with one dash (-platform xcb); so are ours, if the user likes.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Composes a coloured multiplayer name for WarCraft 2 and writes it into "
                       "the game's war2.ini."));
    // Qt's addHelpOption() would add --help-all, whose Qt part needs a running application.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and ends."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the program's version and ends."));
    // For a player with the game in more than one Wine prefix: the path file stays as it is.
    const QCommandLineOption gameFolder(
        {QStringLiteral("g"), QStringLiteral("game-folder")},
        QStringLiteral("Uses the game folder <path>, typed as the path prompt takes it, for "
                       "this run only; the folder remembered for other runs is neither read nor "
                       "changed."),
        QStringLiteral("path"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(gameFolder);
    for (const QtOption &qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        if (qt.valueName)
            option.setValueName(QString::fromLatin1(qt.valueName));
        if (qt.description)
            option.setDescription(QString::fromLatin1(qt.description));
        else
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    CommandLineOutcome outcome;
    const QString prefix = programName() + QStringLiteral(": ");
    const QString seeHelp = QStringLiteral("; see %1 --help.").arg(programName());
    if (!parser.parse(arguments)) {
        outcome.startProgram = false;
        outcome.exitCode = EXIT_FAILURE;
        QString error = parser.errorText();
        if (error.endsWith(QLatin1Char('.')))
            error.chop(1);
        outcome.error = prefix + error + seeHelp;
        return outcome;
    }
    if (parser.isSet(help)) {
        outcome.startProgram = false;
        // Qt's usage line names the program as it was called, or a placeholder while no
        // application runs; the program's own name reads better in either case.
        const QString text = parser.helpText();
        outcome.output = QStringLiteral("Usage: %1 [options]").arg(programName()) +
                         text.mid(text.indexOf(QLatin1Char('\n')));
        return outcome;
    }
    const auto refuse = [&](const QString &why) {
        outcome.startProgram = false;
        outcome.exitCode = EXIT_FAILURE;
        outcome.error = prefix + why + seeHelp;
        return outcome;
    };
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("unexpected argument '%1'")
                          .arg(parser.positionalArguments().constFirst()));
    if (parser.isSet(version)) {
        outcome.startProgram = false;
        outcome.output =
            programName() + QLatin1Char(' ') + QString::fromLatin1(kVersion) + QLatin1Char('\n');
        return outcome;
    }
    if (parser.isSet(gameFolder)) {
        outcome.gameFolder = parser.value(gameFolder);
        if (outcome.gameFolder.isEmpty())
            return refuse(QStringLiteral("--game-folder needs a folder"));
    }
    return outcome;
}

namespace
{

// A platform or display chosen on the command line or for Qt, which is left to Qt to try.
[[maybe_unused]] bool windowSystemChosen(const QStringList &arguments,
                                         const QProcessEnvironment &environment)
{
    for (const QString &argument : arguments) {
        const QString word = argument.startsWith(QStringLiteral("--")) ? argument.mid(2)
                             : argument.startsWith(QLatin1Char('-'))   ? argument.mid(1)
                                                                       : QString();
        if (word == QStringLiteral("platform") || word == QStringLiteral("display"))
            return true;
    }
    return !environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty();
}

} // namespace

QString missingDisplayMessage(const QStringList &arguments, const QProcessEnvironment &environment)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (windowSystemChosen(arguments, environment))
        return QString();
    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (!environment.value(QString::fromLatin1(variable)).isEmpty())
            return QString();
    return programName() +
           QStringLiteral(": no display to show the windows on (neither DISPLAY nor "
                          "WAYLAND_DISPLAY is set); start Tinctor from a desktop session.");
#else
    Q_UNUSED(arguments);
    Q_UNUSED(environment);
    return QString();
#endif
}

QString platformToChoose(const QStringList &arguments, const QProcessEnvironment &environment)
{
#if defined(Q_OS_WIN)
    // The windows are drawn in the fonts the program carries by the rasteriser that draws them
    // on Linux, so that they look the same on every Windows and as they do there; the system's
    // own engine would draw the narrowed texts as narrow letters on wide advances.
    if (!windowSystemChosen(arguments, environment))
        return QStringLiteral("windows:fontengine=freetype");
#elif defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Qt tries X11 unless the session says it is a Wayland one; a Wayland display with no X
    // display beside it (a compositor started by hand, a session without Xwayland) is the only
    // one there is to show the windows on.
    if (!windowSystemChosen(arguments, environment) &&
        environment.value(QStringLiteral("DISPLAY")).isEmpty() &&
        !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
        return QStringLiteral("wayland");
#else
    Q_UNUSED(arguments);
    Q_UNUSED(environment);
#endif
    return QString();
}

namespace
{

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::vector<HeldMessage> heldMessages;

} // namespace

WindowSystemGuard::WindowSystemGuard() : m_previous(qInstallMessageHandler(&handleMessage)) {}

WindowSystemGuard::~WindowSystemGuard()
{
    qInstallMessageHandler(m_previous);
    for (const HeldMessage &held : std::exchange(heldMessages, {})) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
        if (m_previous)
            m_previous(held.type, context, held.text);
        else
            std::fprintf(stderr, "%s\n",
                         qPrintable(qFormatLogMessage(held.type, context, held.text)));
    }
}

QString WindowSystemGuard::failureLine(const QStringList &earlierMessages, const QString &fatal,
                                       const QProcessEnvironment &environment)
{
    const QString prefix = programName() + QStringLiteral(": ");
    const QString wayland = environment.value(QStringLiteral("WAYLAND_DISPLAY"));
    for (const QString &message : earlierMessages) {
        if (message.contains(QStringLiteral("Could not find the Qt platform plugin \"wayland"))) {
            return prefix + QStringLiteral("cannot open a window on the Wayland display %1: Qt's "
                                           "Wayland platform plugin is not installed (the "
                                           "package qt6-wayland), and no X display is set.")
                                .arg(wayland);
        }
        if (message.contains(QStringLiteral("Failed to create wl_display"))) {
            return prefix +
                   QStringLiteral("cannot reach the Wayland display %1; start Tinctor from a "
                                  "desktop session.")
                       .arg(wayland.isEmpty() ? QStringLiteral("(WAYLAND_DISPLAY is not set)")
                                              : wayland);
        }
        if (message.contains(QStringLiteral("could not connect to display"))) {
            const QString display = environment.value(QStringLiteral("DISPLAY"));
            return prefix +
                   QStringLiteral("cannot reach the display %1; start Tinctor from a "
                                  "desktop session.")
                       .arg(display.isEmpty() ? QStringLiteral("(DISPLAY is not set)") : display);
        }
    }
    return prefix + QStringLiteral("cannot open a window: ") +
           fatal.section(QLatin1Char('\n'), 0, 0);
}

void WindowSystemGuard::handleMessage(QtMsgType type, const QMessageLogContext &context,
                                      const QString &message)
{
    if (type != QtFatalMsg) {
        heldMessages.push_back({type, QByteArray(context.category), message});
        return;
    }
    QStringList earlier;
    for (const HeldMessage &held : heldMessages)
        earlier.append(held.text);
    const QString line = failureLine(earlier, message, QProcessEnvironment::systemEnvironment());
    std::fprintf(stderr, "%s\n", qPrintable(line));
    std::fflush(stderr);
    // Qt is half made: leave without running its destructors.
    std::_Exit(EXIT_FAILURE);
}
