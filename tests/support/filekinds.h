#pragma once

// Whatever can stand where the program expects a plain file, made for real in a test folder, and
// a look at what stands at a path without following a link, so a test can see that nothing was
// replaced, nothing made through a link and nothing left behind.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// The kinds a game file may turn out to be, other than a plain file.
inline QStringList hostileFileKinds()
{
    return {QStringLiteral("named pipe"), QStringLiteral("character device"),
            QStringLiteral("dangling link"), QStringLiteral("self link"), QStringLiteral("folder")};
}

// Makes an entry of that kind at path; false when it could not. A device is an endless file: root
// makes its own zero device in the test folder rather than link to the system's, so a writer
// that replaced what a link leads to could never reach /dev.
inline bool makeFileOfKind(const QString &kind, const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (kind == QLatin1String("named pipe"))
        return ::mkfifo(encoded.constData(), 0644) == 0;
    if (kind == QLatin1String("character device")) {
        if (::geteuid() == 0)
            return ::mknod(encoded.constData(), S_IFCHR | 0666, makedev(1, 5)) == 0;
        return ::symlink("/dev/zero", encoded.constData()) == 0;
    }
    if (kind == QLatin1String("dangling link"))
        return ::symlink("gone-for-good", encoded.constData()) == 0;
    if (kind == QLatin1String("self link"))
        return ::symlink(QFile::encodeName(QFileInfo(path).fileName()).constData(),
                         encoded.constData()) == 0;
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(path + QStringLiteral("/inside"));
    return false;
}

inline QString kindAt(const QString &path)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("nothing");
    if (S_ISLNK(st.st_mode)) {
        QByteArray target(4096, '\0');
        const ssize_t size =
            ::readlink(QFile::encodeName(path).constData(), target.data(), size_t(target.size()));
        return QStringLiteral("link to ") + QFile::decodeName(target.left(qMax<ssize_t>(size, 0)));
    }
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("named pipe");
    if (S_ISCHR(st.st_mode))
        return QStringLiteral("character device");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("folder");
    if (S_ISREG(st.st_mode))
        return QStringLiteral("plain file of %1 bytes").arg(st.st_size);
    return QStringLiteral("other");
}
#endif

// Every entry of a folder, hidden ones included, with what it is, one a line.
inline QString folderListing(const QString &folder)
{
    QStringList entries;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
#ifdef Q_OS_UNIX
        entries.append(name + QStringLiteral(": ") + kindAt(dir.filePath(name)));
#else
        entries.append(name);
#endif
    }
    return entries.join(QLatin1Char('\n'));
}
