// Whole-process start-up as the user waits for it: from exec of the program until its splash is
// mapped on an X server (an Xvfb of its own), against a bare Qt window of as many stock widgets
// (barewindow), the two run alternately; then the resident memory of each once it has settled.
// The program starts on a game folder of a 35-line war2.ini and 999 saved names.
// Usage: wholestart <tinctor> <barewindow> [pairs of runs]
#include "app/program.h"
#include "bench/answeringdialogs.h"
#include "bench/benchfolder.h"
#include "bench/census.h"
#include "classic/classiclook.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace
{

using Clock = std::chrono::steady_clock;

constexpr int kSavedNames = 999;
constexpr auto kMapTimeout = std::chrono::seconds(20);
// Long enough for either program to have finished starting and to wait for events.
constexpr auto kSettle = std::chrono::milliseconds(600);

struct Run {
    double milliseconds = 0;
    double residentKiB = 0;
};

struct Launch {
    std::string label;
    std::vector<std::string> argv;
    QByteArray title; // of the window whose mapping ends the measurement
    std::vector<Run> runs;
};

std::vector<char *> pointersTo(std::vector<std::string> &strings)
{
    std::vector<char *> pointers;
    for (std::string &s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The X server, started on a free display that it names through a pipe.
class VirtualScreen
{
public:
    VirtualScreen()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        std::vector<std::string> args = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                         "-screen",   "0",          "1024x768x24",
                                         "-nolisten", "tcp",        "-noreset"};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::vector<char *> argv = pointersTo(args);
        const int spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            m_pid = 0;
            close(fds[0]);
            return;
        }
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            m_display = ":" + number;
    }
    ~VirtualScreen()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string &display() const { return m_display; }

private:
    pid_t m_pid = 0;
    std::string m_display;
};

class Watcher
{
public:
    explicit Watcher(const std::string &display)
    {
        m_connection = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        m_pidAtom = atom("_NET_WM_PID");
        xcb_flush(m_connection);
        m_ok = m_pidAtom != XCB_ATOM_NONE;
    }
    ~Watcher() { xcb_disconnect(m_connection); }
    bool ok() const { return m_ok; }

    // Waits for a top-level window of the process to be mapped; returns the moment it was seen
    // and the window's title.
    std::optional<std::pair<Clock::time_point, QByteArray>> waitForMap(pid_t pid,
                                                                       Clock::time_point until)
    {
        const int fd = xcb_get_file_descriptor(m_connection);
        while (Clock::now() < until) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                const Clock::time_point seen = Clock::now();
                std::optional<xcb_window_t> mapped;
                if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                    const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                    if (map->event == m_root)
                        mapped = map->window;
                }
                std::free(event);
                if (mapped && property(*mapped, m_pidAtom, XCB_ATOM_CARDINAL) ==
                                  QByteArray(reinterpret_cast<const char *>(&pid), sizeof pid))
                    return std::make_pair(seen,
                                          property(*mapped, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
            }
            if (xcb_connection_has_error(m_connection))
                return std::nullopt;
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 50);
        }
        return std::nullopt;
    }

    void drain()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

private:
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }

    QByteArray property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, name, type, 0, 256), nullptr);
        QByteArray value;
        if (reply)
            value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        std::free(reply);
        return value;
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
    bool m_ok = false;
};

double residentKiB(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

// The environment of the measured programs: this one's, on the X server, with its output in the
// log file.
std::vector<std::string> childEnvironment(const std::string &display, const QString &runtimeDir)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0 &&
            entry.rfind("XDG_RUNTIME_DIR=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("DISPLAY=" + display);
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back("XDG_RUNTIME_DIR=" + runtimeDir.toStdString());
    return env;
}

std::optional<Run> measure(Launch &launch, Watcher &watcher, std::vector<std::string> &env,
                           const std::string &log)
{
    watcher.drain();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char *> argv = pointersTo(launch.argv);
    std::vector<char *> envp = pointersTo(env);
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "%s: %s\n", argv[0], std::strerror(spawned));
        return std::nullopt;
    }
    const auto mapped = watcher.waitForMap(pid, start + kMapTimeout);
    std::optional<Run> run;
    if (!mapped) {
        std::fprintf(stderr, "%s: no window mapped (output in %s)\n", launch.label.c_str(),
                     log.c_str());
    } else if (mapped->second != launch.title) {
        std::fprintf(stderr, "%s: the first window mapped is \"%s\", not \"%s\"\n",
                     launch.label.c_str(), mapped->second.constData(), launch.title.constData());
    } else {
        std::this_thread::sleep_for(kSettle);
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "%s: ended on its own (output in %s)\n", launch.label.c_str(),
                         log.c_str());
            return std::nullopt;
        }
        run = Run{std::chrono::duration<double, std::milli>(mapped->first - start).count(),
                  residentKiB(pid)};
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::vector<double> field(const std::vector<Run> &runs, double Run::*member)
{
    std::vector<double> values;
    for (const Run &r : runs)
        values.push_back(r.*member);
    return values;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: wholestart <tinctor> <barewindow> [pairs of runs]\n");
        return 2;
    }
    const int pairs = argc == 4 ? std::max(1, std::atoi(argv[3])) : 31;

    // The census of the program's widgets, taken offscreen in this process.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    applyClassicLook();
    const BenchFolder folder(kSavedNames); // its path file is found through XDG_CONFIG_HOME
    QTemporaryDir work;
    if (!folder.isValid() || !work.isValid()) {
        std::fprintf(stderr, "wholestart: the game folder could not be set up\n");
        return 1;
    }
    std::vector<Counterpart> widgets;
    QSize mainSize;
    {
        AnsweringDialogs dialogs;
        Program program(dialogs);
        widgets = census(program);
        mainSize = program.mainWindow().size();
    }
    const QString censusFile = work.filePath(QStringLiteral("census"));
    {
        QFile file(censusFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(toLines(widgets)) < 0)
            return 1;
    }
    const QString runtimeDir = work.filePath(QStringLiteral("runtime"));
    if (!QDir().mkpath(runtimeDir) ||
        !QFile::setPermissions(runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return 1;

    const VirtualScreen screen;
    if (screen.display().empty()) {
        std::fprintf(stderr, "wholestart: Xvfb did not start\n");
        return 1;
    }
    Watcher watcher(screen.display());
    if (!watcher.ok()) {
        std::fprintf(stderr, "wholestart: cannot watch display %s\n", screen.display().c_str());
        return 1;
    }
    std::vector<std::string> env = childEnvironment(screen.display(), runtimeDir);
    const std::string log = work.filePath(QStringLiteral("output.log")).toStdString();

    Launch launches[] = {
        {"tinctor", {argv[1]}, "Splash", {}},
        {"bare window",
         {argv[2], censusFile.toStdString(), std::to_string(mainSize.width()),
          std::to_string(mainSize.height())},
         "Bare window",
         {}},
    };
    // One untimed round of each, so both run from the page cache.
    for (Launch &l : launches) {
        if (!measure(l, watcher, env, log))
            return 1;
    }
    std::vector<double> ratios;
    for (int i = 0; i < pairs; ++i) {
        // Alternating which goes first evens out drifts of the machine between the two.
        Launch &first = launches[i % 2];
        Launch &second = launches[1 - i % 2];
        const auto a = measure(first, watcher, env, log);
        const auto b = a ? measure(second, watcher, env, log) : std::nullopt;
        if (!a || !b)
            return 1;
        first.runs.push_back(*a);
        second.runs.push_back(*b);
        ratios.push_back(launches[0].runs.back().milliseconds /
                         launches[1].runs.back().milliseconds);
    }

    std::printf("Whole-process start-up, exec until the first window is mapped on Xvfb; "
                "%d alternating pairs of runs, %zu widgets in the bare window\n",
                pairs, widgets.size());
    std::printf("%-12s %12s %12s %12s %14s\n", "", "median ms", "min ms", "max ms", "resident MiB");
    for (const Launch &l : launches) {
        const std::vector<double> ms = field(l.runs, &Run::milliseconds);
        std::printf("%-12s %12.1f %12.1f %12.1f %14.1f\n", l.label.c_str(), median(ms),
                    *std::min_element(ms.begin(), ms.end()),
                    *std::max_element(ms.begin(), ms.end()),
                    median(field(l.runs, &Run::residentKiB)) / 1024);
    }
    std::printf("start-up ratio (median of the pairs' ratios): %.3f\n", median(ratios));
    std::printf("resident memory ratio (of the medians):       %.3f\n",
                median(field(launches[0].runs, &Run::residentKiB)) /
                    median(field(launches[1].runs, &Run::residentKiB)));
    return 0;
}
