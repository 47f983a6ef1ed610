#pragma once

// A game folder that this process cannot write while the files in it stay writable, as on a
// share mounted read-only for new files or a folder whose rights were taken away. Everything it
// changes is put back as it was when it goes.

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// The folder's mode becomes r-x for everyone. The administrator writes into any folder whatever
// its mode, so a test run as the administrator acts, while this lives, as the user "nobody", who
// is given the files; the folders above that it could not pass through (it keeps the
// administrator's groups) are opened for passing, and for nothing more, while this lives.
class ReadOnlyFolder
{
public:
    ReadOnlyFolder(const QString &folder, const QStringList &writableFiles) : m_folder(folder)
    {
        struct stat st {
        };
        if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
            return;
        m_folderMode = st.st_mode & 07777;
        if (geteuid() == 0) {
            const passwd *nobody = getpwnam("nobody");
            if (!nobody)
                return;
            for (QString up = QFileInfo(folder).absolutePath(); up != QLatin1String("/");
                 up = QFileInfo(up).absolutePath()) {
                const QByteArray encoded = QFile::encodeName(up);
                if (::stat(encoded.constData(), &st) == 0 &&
                    (st.st_mode & (S_IXGRP | S_IXOTH)) != (S_IXGRP | S_IXOTH) &&
                    ::chmod(encoded.constData(), (st.st_mode & 07777) | S_IXGRP | S_IXOTH) == 0)
                    m_opened.append({encoded, st.st_mode & 07777});
            }
            for (const QString &file : writableFiles) {
                const QByteArray encoded = QFile::encodeName(file);
                if (::stat(encoded.constData(), &st) != 0 ||
                    ::chown(encoded.constData(), nobody->pw_uid, nobody->pw_gid) != 0)
                    return;
                m_given.append({encoded, {st.st_uid, st.st_gid}});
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
        if (m_folderMode)
            chmod(QFile::encodeName(m_folder).constData(), *m_folderMode);
        for (const auto &[file, owner] : m_given)
            [[maybe_unused]] const int back = chown(file.constData(), owner.first, owner.second);
        for (const auto &[up, mode] : m_opened)
            chmod(up.constData(), mode);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool isReady() const { return m_ready; }

private:
    QString m_folder;
    std::optional<mode_t> m_folderMode;
    QList<std::pair<QByteArray, mode_t>> m_opened;
    QList<std::pair<QByteArray, std::pair<uid_t, gid_t>>> m_given;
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
