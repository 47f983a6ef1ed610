#pragma once

// What another process, and another user of the machine, can do to the player's files: a child
// process that acts once, or that does something and then stays (a lock held, a file kept open)
// until the test lets it go. As root, the child drops to the user "nobody" where a test asks for
// another user.

#ifdef Q_OS_UNIX
#include <QString>

#include <functional>
#include <optional>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

struct OtherUser {
    uid_t uid = 0;
    gid_t gid = 0;

    // "nobody", where the tests run as root and the system knows that user.
    static std::optional<OtherUser> nobody()
    {
        const passwd *entry = ::getpwnam("nobody");
        if (::geteuid() != 0 || !entry)
            return std::nullopt;
        return OtherUser{entry->pw_uid, entry->pw_gid};
    }

    QString name() const
    {
        const passwd *entry = ::getpwuid(uid);
        return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
    }

    // In a child process that has just been made: from here on, this user and nothing else.
    bool become() const
    {
        return ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
    }
};

// Runs act in a child process, as user where one is given; its exit code, or -1 when the child
// could not become the user or did not end by itself.
inline int runAsChild(const std::function<int()> &act,
                      const std::optional<OtherUser> &user = std::nullopt)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(user && !user->become() ? 125 : act());
    if (child < 0)
        return -1;
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status) == 125 ? -1 : WEXITSTATUS(status);
}

// A child process that does setUp (as user, where given) and then stays as it is until the object
// goes. ready() tells whether setUp went through.
class HeldByChild
{
public:
    explicit HeldByChild(const std::function<bool()> &setUp,
                         const std::optional<OtherUser> &user = std::nullopt)
    {
        int told[2];
        int release[2];
        if (::pipe(told) != 0)
            return;
        if (::pipe(release) != 0) {
            ::close(told[0]);
            ::close(told[1]);
            return;
        }
        m_child = ::fork();
        if (m_child == 0) {
            ::close(told[0]);
            ::close(release[1]);
            const char answer = (!user || user->become()) && setUp() ? 'y' : 'n';
            [[maybe_unused]] const ssize_t sent = ::write(told[1], &answer, 1);
            char ignored;
            while (::read(release[0], &ignored, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(told[1]);
        ::close(release[0]);
        m_release = release[1];
        char answer = 'n';
        m_ready = m_child > 0 && ::read(told[0], &answer, 1) == 1 && answer == 'y';
        ::close(told[0]);
    }
    ~HeldByChild() { letGo(); }
    HeldByChild(const HeldByChild &) = delete;
    HeldByChild &operator=(const HeldByChild &) = delete;

    bool ready() const { return m_ready; }

    // The child ends, and with it whatever it held.
    void letGo()
    {
        if (m_release >= 0)
            ::close(m_release);
        m_release = -1;
        if (m_child > 0) {
            int status = 0;
            ::waitpid(m_child, &status, 0);
        }
        m_child = -1;
    }

private:
    pid_t m_child = -1;
    int m_release = -1;
    bool m_ready = false;
};
#endif
