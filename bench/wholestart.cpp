// Whole-process start-up as the user waits for it, on an X server of its own (Xvfb): from exec of
// the program until its splash is mapped and first painted, then, once it has finished starting,
// from a click on the splash until the main window is mapped and first painted; and the peak of
// its resident memory. Then again with the click made the moment the splash is mapped, as by a
// user who clicks it away at once: from exec until the main window is mapped and first painted. The
// floor is the stock program (stockprogram): stock Qt widgets in place of the program's, in the
// same style, fonts and pictures, showing the splash first and the main window at the click. The
// two run alternately. A paint is seen through X's DAMAGE extension, the click made through XTEST.
// Both start on a game folder of a 35-line war2.ini and 999 saved names. Usage: wholestart
// <tinctor> <stockprogram> [pairs of runs]
#include "app/program.h"
#include "bench/answeringdialogs.h"
#include "bench/benchfolder.h"
#include "bench/census.h"
#include "classic/classiclook.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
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
constexpr auto kWindowTimeout = std::chrono::seconds(20);
// Long enough for either program to have finished starting and to wait for events.
constexpr auto kSettle = std::chrono::milliseconds(600);
// Long enough for the main window to have finished its first paints.
constexpr auto kSettleAfterClick = std::chrono::milliseconds(300);

// When the splash is clicked: once both programs have finished starting, or the moment it is
// mapped.
enum class Click { Settled, AtOnce };

struct Run {
    double splashMapped = 0;  // ms from exec
    double splashPainted = 0; // ms from exec
    double mainMapped = 0;    // ms from the click, clicked at once: from exec
    double mainPainted = 0;   // ms from the click, clicked at once: from exec
    double peakKiB = 0;       // the resident memory's high-water mark, the main window up
    double residentKiB = 0;   // and the resident memory then
};

struct Launch {
    std::string label;
    std::vector<std::string> argv;
    std::vector<Run> runs;
    std::vector<Run> clickedAtOnce;
};

// The two windows the user waits for; the stock program gives its own the same titles.
struct Titles {
    QByteArray splash;
    QByteArray main;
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

// What the X server tells of the windows of the measured process: when each was mapped and
// when it was first drawn on. Every top-level window is watched for damage from its creation on,
// before its owner can draw on it.
class Watcher
{
public:
    explicit Watcher(const std::string &display)
    {
        m_connection = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const xcb_query_extension_reply_t *damage =
            xcb_get_extension_data(m_connection, &xcb_damage_id);
        const xcb_query_extension_reply_t *test =
            xcb_get_extension_data(m_connection, &xcb_test_id);
        if (!damage || !damage->present || !test || !test->present)
            return;
        m_damageNotify = uint8_t(damage->first_event + XCB_DAMAGE_NOTIFY);
        std::free(xcb_damage_query_version_reply(
            m_connection, xcb_damage_query_version(m_connection, 1, 1), nullptr));
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        m_pidAtom = atom("_NET_WM_PID");
        xcb_flush(m_connection);
        m_ok = m_pidAtom != XCB_ATOM_NONE;
    }
    ~Watcher() { xcb_disconnect(m_connection); }
    bool ok() const { return m_ok; }

    struct Window {
        pid_t pid = 0;
        QByteArray title;
        std::optional<Clock::time_point> mapped;
        std::optional<Clock::time_point> painted;
        QRect geometry;
    };
    enum class Moment { Mapped, Painted };

    // Waits until a top-level window of the process with that title has been mapped, or first
    // painted; the moment the server told it.
    std::optional<Clock::time_point> waitFor(pid_t pid, const QByteArray &title, Moment moment,
                                             Clock::time_point until)
    {
        const int fd = xcb_get_file_descriptor(m_connection);
        while (true) {
            readEvents();
            for (const auto &[id, w] : m_windows) {
                if (w.pid == pid && w.title == title) {
                    const auto &when = moment == Moment::Mapped ? w.mapped : w.painted;
                    if (when)
                        return when;
                }
            }
            if (Clock::now() >= until || xcb_connection_has_error(m_connection))
                return std::nullopt;
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 20);
        }
    }

    // The moments the window was mapped and first painted.
    std::optional<std::pair<Clock::time_point, Clock::time_point>>
    waitForMapAndPaint(pid_t pid, const QByteArray &title, Clock::time_point until)
    {
        const auto mapped = waitFor(pid, title, Moment::Mapped, until);
        const auto painted = mapped ? waitFor(pid, title, Moment::Painted, until) : std::nullopt;
        if (!painted)
            return std::nullopt;
        return std::make_pair(*mapped, *painted);
    }

    // A left click in the middle of the process's window of that title, as the pointer makes it.
    bool click(pid_t pid, const QByteArray &title)
    {
        readEvents();
        for (const auto &[id, w] : m_windows) {
            if (w.pid != pid || w.title != title || !w.mapped)
                continue;
            const QPoint centre = w.geometry.center();
            xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root,
                                int16_t(centre.x()), int16_t(centre.y()), 0);
            xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, m_root, 0, 0,
                                0);
            xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, m_root, 0, 0,
                                0);
            xcb_flush(m_connection);
            return true;
        }
        return false;
    }

    // Forgets every window: the next run starts afresh.
    void reset()
    {
        readEvents();
        m_windows.clear();
    }

private:
    void readEvents()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            const Clock::time_point seen = Clock::now();
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto *create = reinterpret_cast<xcb_create_notify_event_t *>(event);
                if (create->parent == m_root) {
                    xcb_damage_create(m_connection, xcb_generate_id(m_connection), create->window,
                                      XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                    xcb_flush(m_connection);
                    m_windows[create->window] = Window{};
                }
            } else if (type == XCB_MAP_NOTIFY) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                if (map->event == m_root) {
                    Window &w = m_windows[map->window];
                    w.mapped = seen;
                    const QByteArray pid = property(map->window, m_pidAtom);
                    if (pid.size() == sizeof(pid_t))
                        std::memcpy(&w.pid, pid.constData(), sizeof(pid_t));
                    w.title = property(map->window, XCB_ATOM_WM_NAME);
                    w.geometry = geometryOf(map->window);
                }
            } else if (type == m_damageNotify) {
                const auto *damage = reinterpret_cast<xcb_damage_notify_event_t *>(event);
                const auto w = m_windows.find(damage->drawable);
                if (w != m_windows.end() && !w->second.painted)
                    w->second.painted = seen;
            }
            std::free(event);
        }
    }

    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }

    QByteArray property(xcb_window_t window, xcb_atom_t name)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr);
        QByteArray value;
        if (reply)
            value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        std::free(reply);
        return value;
    }

    QRect geometryOf(xcb_window_t window)
    {
        xcb_get_geometry_reply_t *reply =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        QRect rect;
        if (reply)
            rect = QRect(reply->x, reply->y, reply->width, reply->height);
        std::free(reply);
        return rect;
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
    uint8_t m_damageNotify = 0;
    std::map<xcb_window_t, Window> m_windows;
    bool m_ok = false;
};

// A figure of /proc/<pid>/status in KiB, such as "VmRSS:" or "VmHWM:".
double statusKiB(pid_t pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toDouble();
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

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

std::optional<Run> measure(Launch &launch, const Titles &titles, Watcher &watcher,
                           std::vector<std::string> &env, const std::string &log, Click when)
{
    watcher.reset();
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
    const auto fail = [&](const char *what) -> std::optional<Run> {
        std::fprintf(stderr, "%s: %s (output in %s)\n", launch.label.c_str(), what, log.c_str());
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return std::nullopt;
    };
    // The figures once the main window is up and has settled, its times counted from mainFrom.
    using Moments = std::pair<Clock::time_point, Clock::time_point>;
    const auto finish = [&](const Moments &splash, const Moments &mainWindow,
                            Clock::time_point mainFrom) {
        std::this_thread::sleep_for(kSettleAfterClick);
        const Run run{msBetween(start, splash.first),
                      msBetween(start, splash.second),
                      msBetween(mainFrom, mainWindow.first),
                      msBetween(mainFrom, mainWindow.second),
                      statusKiB(pid, "VmHWM:"),
                      statusKiB(pid, "VmRSS:")};
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return run;
    };
    if (when == Click::AtOnce) {
        const auto mapped =
            watcher.waitFor(pid, titles.splash, Watcher::Moment::Mapped, start + kWindowTimeout);
        if (!mapped || !watcher.click(pid, titles.splash))
            return fail("no splash mapped to click");
        const auto splash = watcher.waitForMapAndPaint(pid, titles.splash, start + kWindowTimeout);
        const auto mainWindow =
            watcher.waitForMapAndPaint(pid, titles.main, start + kWindowTimeout);
        if (!splash || !mainWindow)
            return fail("no splash and main window painted after a click at once");
        return finish(*splash, *mainWindow, start);
    }
    const auto splash = watcher.waitForMapAndPaint(pid, titles.splash, start + kWindowTimeout);
    if (!splash)
        return fail("no splash mapped and painted");
    std::this_thread::sleep_for(kSettle);
    if (waitpid(pid, nullptr, WNOHANG) == pid)
        return fail("ended on its own");
    if (watcher.waitFor(pid, titles.main, Watcher::Moment::Mapped, Clock::now()))
        return fail("the main window came up before the click");
    const Clock::time_point click = Clock::now();
    if (!watcher.click(pid, titles.splash))
        return fail("no splash to click");
    const auto mainWindow = watcher.waitForMapAndPaint(pid, titles.main, click + kWindowTimeout);
    if (!mainWindow)
        return fail("no main window mapped and painted after the click");
    return finish(*splash, *mainWindow, click);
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
        std::fprintf(stderr, "usage: wholestart <tinctor> <stockprogram> [pairs of runs]\n");
        return 2;
    }
    const int pairs = argc == 4 ? std::max(1, std::atoi(argv[3])) : 31;

    // The plans of the program's windows, taken offscreen in this process.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    applyClassicLook();
    const BenchFolder folder(kSavedNames); // its path file is found through XDG_CONFIG_HOME
    QTemporaryDir work;
    if (!folder.isValid() || !work.isValid()) {
        std::fprintf(stderr, "wholestart: the game folder could not be set up\n");
        return 1;
    }
    std::vector<WindowPlan> plans;
    {
        AnsweringDialogs dialogs;
        Program program(dialogs);
        plans = census(program);
    }
    const Titles titles{plans.at(0).title.toUtf8(), plans.at(1).title.toUtf8()};
    std::size_t widgets = 0;
    for (const WindowPlan &plan : plans)
        widgets += plan.widgets.size();
    const QString planFile = work.filePath(QStringLiteral("plans"));
    {
        QFile file(planFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(toLines(plans)) < 0)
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
        std::fprintf(stderr, "wholestart: cannot watch display %s (DAMAGE and XTEST needed)\n",
                     screen.display().c_str());
        return 1;
    }
    std::vector<std::string> env = childEnvironment(screen.display(), runtimeDir);
    const std::string log = work.filePath(QStringLiteral("output.log")).toStdString();

    Launch launches[] = {
        {"tinctor", {argv[1]}, {}, {}},
        {"stock", {argv[2], planFile.toStdString(), folder.gamePath().toStdString()}, {}, {}},
    };
    // One untimed round of each, so both run from the page cache.
    for (Launch &l : launches) {
        if (!measure(l, titles, watcher, env, log, Click::Settled))
            return 1;
    }
    for (const Click when : {Click::Settled, Click::AtOnce}) {
        for (int i = 0; i < pairs; ++i) {
            // Alternating which goes first evens out drifts of the machine between the two.
            Launch &first = launches[i % 2];
            Launch &second = launches[1 - i % 2];
            const auto a = measure(first, titles, watcher, env, log, when);
            const auto b = a ? measure(second, titles, watcher, env, log, when) : std::nullopt;
            if (!a || !b)
                return 1;
            (when == Click::Settled ? first.runs : first.clickedAtOnce).push_back(*a);
            (when == Click::Settled ? second.runs : second.clickedAtOnce).push_back(*b);
        }
    }

    std::printf("Whole processes on Xvfb, %d alternating pairs of runs; the stock program has "
                "%zu stock widgets in %zu windows\n",
                pairs, widgets, plans.size());
    const auto table = [&](std::vector<Run> Launch::*runsOf, const char *heading) {
        const std::vector<Run> &ours = launches[0].*runsOf;
        const std::vector<Run> &stock = launches[1].*runsOf;
        std::printf("\n%s\n", heading);
        std::printf("%-26s %12s %12s %12s %12s\n", "median (fastest) ms", "splash map",
                    "splash paint", "main map", "main paint");
        const auto row = [](const char *label, const std::vector<Run> &runs) {
            std::printf("%-26s", label);
            for (double Run::*m :
                 {&Run::splashMapped, &Run::splashPainted, &Run::mainMapped, &Run::mainPainted}) {
                const std::vector<double> v = field(runs, m);
                std::printf(" %5.1f (%4.1f)", median(v), *std::min_element(v.begin(), v.end()));
            }
            std::printf("\n");
        };
        row("tinctor", ours);
        row("stock", stock);
        std::printf("%-26s", "ratio (median of pairs)");
        for (double Run::*m :
             {&Run::splashMapped, &Run::splashPainted, &Run::mainMapped, &Run::mainPainted}) {
            std::vector<double> ratios;
            for (int i = 0; i < pairs; ++i)
                ratios.push_back(ours[i].*m / stock[i].*m);
            std::printf(" %12.3f", median(ratios));
        }
        std::printf("\n");
        const double peak0 = median(field(ours, &Run::peakKiB));
        const double peak1 = median(field(stock, &Run::peakKiB));
        const double rss0 = median(field(ours, &Run::residentKiB));
        const double rss1 = median(field(stock, &Run::residentKiB));
        std::printf("memory, median MiB            peak    resident\n");
        std::printf("%-26s %11.1f %11.1f\n", "tinctor", peak0 / 1024, rss0 / 1024);
        std::printf("%-26s %11.1f %11.1f\n", "stock", peak1 / 1024, rss1 / 1024);
        std::printf("%-26s %11.3f %11.3f\n", "ratio", peak0 / peak1, rss0 / rss1);
    };
    table(&Launch::runs, "The splash clicked once both have finished starting (splash: from exec; "
                         "main window: from the click)");
    table(&Launch::clickedAtOnce, "The splash clicked the moment it is mapped (all from exec)");
    return 0;
}
