#pragma once

// The file layer's own pieces on a POSIX system, on descriptors. A path is walked one name at a
// time from the root, so that what was looked at is what gets opened; a file once open is read,
// locked and replaced through its descriptor and its folder's. Not for use outside platform/.

#include "platform/files.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

#include <sys/stat.h>

namespace Posix
{

// A descriptor, closed when it goes out of scope.
class Fd
{
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    Fd(Fd &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd &operator=(Fd &&other) noexcept
    {
        reset(std::exchange(other.m_fd, -1));
        return *this;
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd() { reset(); }

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void reset(int fd = -1);
    // The descriptor, no longer closed here.
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd = -1;
};

// Where a path leads: the folder that holds the file, open, and the file's name in it. Where the
// path ends in a link, the folder and the name are those of the file the link leads to.
struct Place {
    Fd folder;
    QByteArray name;
    QString folderPath; // the folder's own path, every link on the way resolved
    bool exists = false;
    struct stat st = {}; // the file's, where it exists
};

// Walks path from the root. A symbolic link is followed only where that is safe: it belongs to
// this user, or it belongs to its folder's owner and no one else may change the folder's entries
// (no one else may write the folder, or its sticky bit keeps them from replacing what is not
// theirs). Any other link is refused, naming it and its owner, since another user may have put
// it there to have this program read or write a file of their choosing.
//
// A missing folder, or a part of the path that is not a folder, is PathNotFound. A link at the
// end that leads to no file is refused, so that no file is ever made through it; so is a folder
// at the end, and anything else that is not a plain file.
FileError locate(const QString &path, Place *place);

FileError systemFailure(int err, const QString &path);
FileError tooLarge(const QString &path);
FileError requirePlain(const struct stat &st, const QString &path);

// One file; the same file in the same state (its size and times unchanged).
bool sameFile(const struct stat &a, const struct stat &b);
bool sameState(const struct stat &a, const struct stat &b);
FileStamp stampOf(const struct stat &st);

// Tells whether the file behind a descriptor was written (or its attributes changed) since the
// watch began or was last cleared. A file system's times are kept to a clock tick, so two writes
// within one tick leave the same times behind; the system's change notices see each of them.
// Where no notice can be had, it sees nothing and the times alone tell.
class ChangeWatch
{
public:
    explicit ChangeWatch(int fd);
    ~ChangeWatch();
    ChangeWatch(const ChangeWatch &) = delete;
    ChangeWatch &operator=(const ChangeWatch &) = delete;

    void clear();
    bool sawChange();

private:
    int m_watch = -1;
    quint64 m_seenUpTo = 0;
};

// Reads the file behind fd from its start: all of it (refused past kMaxFileSize), or no more
// than most bytes when most is not negative. A read during which the file changed (its size or
// times, or a change notice) is made again, a few times over; a file that keeps changing is
// refused, and so is one the system makes up as it is read. With settle, a file whose contents
// changed a moment ago is taken only once it has stayed as read for the settle time by the
// program's own clock (files.h: readSettled). *read gets the file's state as read.
FileError readSteadily(int fd, const QString &path, QByteArray *bytes, struct stat *read,
                       ChangeWatch *watch, bool settle, qint64 most = -1);

// A file the program makes belongs to the owner and group of its folder, as far as the process
// may give it away: the administrator working in a user's folder leaves the user's files behind.
void takeFolderOwnership(int fd, int folderFd);

// Replaces the file place names with bytes in one step: a temporary file of the program's own
// next to it (".<name>.tinctor-" and six letters or digits), carrying what the file behind like
// carries (owner, group, mode, attributes), written and synced, then renamed over the file once
// stillAsRead agrees (else Changed); the folder is synced after. A folder that takes no new file
// says so, naming the folder.
FileWritten replace(const Place &place, int like, const QByteArray &bytes, const QString &path,
                    const std::function<bool()> &stillAsRead);

// What writes of the named files that never came to their rename left behind in the folder, and
// the files that locked them while they were missing: the names of those entries, for each file
// name that has any.
QHash<QByteArray, QList<QByteArray>> findLeftovers(int folderFd,
                                                   const QList<QByteArray> &fileNames);
// Removes such a temporary file where it is (still) a plain file. Best effort: what cannot be
// removed stays.
void removeLeftover(int folderFd, const QByteArray &entry);

} // namespace Posix
