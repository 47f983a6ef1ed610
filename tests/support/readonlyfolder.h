#pragma once

// A game folder that this process cannot write while the files in it stay writable, as on a
// share mounted read-only for new files or a folder whose rights were taken away.

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// The folder's mode becomes r-x for everyone. The administrator writes into any folder whatever
// its mode, so a test run as the administrator acts, while this lives, as the user "nobody", who
// is given the files; the folders above are opened for others (and for the administrator's group,
// which the process keeps) to pass through.
class ReadOnlyFolder
{
public:
    ReadOnlyFolder(const QString &folder, const QStringList &writableFiles) : m_folder(folder)
    {
        if (geteuid() == 0) {
            const passwd *nobody = getpwnam("nobody");
            if (!nobody)
                return;
            for (QString up = QFileInfo(folder).absolutePath(); up != QLatin1String("/");
                 up = QFileInfo(up).absolutePath()) {
                struct stat st {
                };
                if (stat(QFile::encodeName(up).constData(), &st) == 0 &&
                    (st.st_mode & (S_IXGRP | S_IXOTH)) != (S_IXGRP | S_IXOTH))
                    chmod(QFile::encodeName(up).constData(), st.st_mode | S_IXGRP | S_IXOTH);
            }
            for (const QString &file : writableFiles) {
                if (chown(QFile::encodeName(file).constData(), nobody->pw_uid, nobody->pw_gid) != 0)
                    return;
            }
            m_runtime = qgetenv("XDG_RUNTIME_DIR");
            qunsetenv("XDG_RUNTIME_DIR"); // the session's own folder belongs to the administrator
            chmod(QFile::encodeName(folder).constData(), 0555);
            m_ready = seteuid(nobody->pw_uid) == 0;
            m_switched = m_ready;
            return;
        }
        m_ready = chmod(QFile::encodeName(folder).constData(), 0555) == 0;
    }
    ~ReadOnlyFolder()
    {
        if (m_switched) {
            [[maybe_unused]] const int back = seteuid(0);
            if (!m_runtime.isNull())
                qputenv("XDG_RUNTIME_DIR", m_runtime);
        }
        chmod(QFile::encodeName(m_folder).constData(), 0755);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool isReady() const { return m_ready; }

private:
    QString m_folder;
    QByteArray m_runtime;
    bool m_ready = false;
    bool m_switched = false;
};
#else
class ReadOnlyFolder
{
public:
    ReadOnlyFolder(const QString &, const QStringList &) {}
    bool isReady() const { return false; }
};
#endif
