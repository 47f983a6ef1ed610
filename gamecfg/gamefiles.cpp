#include "gamecfg/gamefiles.h"

#include "platform/lockedrewrite.h"

namespace
{

using Action = FileFailure::Action;

} // namespace

GameFiles::GameFiles(const GameFolder &folder, LineTable &table) : m_folder(folder), m_table(table)
{
}

FileError GameFiles::loadAtStartUp(int *linesBeyond, QString *path)
{
    FileError error;
    const QString file = m_folder.resolve(kIniName, &error);
    if (!error.ok())
        return error;
    if (const FileError e = ensureFile(file); !e.ok())
        return e;
    if (const FileError e = m_table.load(file, linesBeyond); !e.ok())
        return e;
    if (path)
        *path = file;
    return {};
}

FileResult GameFiles::save(const QByteArray &code)
{
    QString path;
    if (FileResult failure = resolve(kIniName, &path))
        return failure;
    bool read = false;
    const FileError error = rewriteLocked(path, [&](FileNow &file) {
        read = true;
        LineTable now;
        now.fill(file.bytes);
        file.bytes = LineTable::fileBytes(now.linesWithName(code));
        return true;
    });
    if (!error.ok())
        return FileFailure{read ? Action::Write : Action::Read, kIniName, error};
    return std::nullopt;
}

FileResult GameFiles::backUp()
{
    QString source;
    if (FileResult failure = resolve(kIniName, &source))
        return failure;
    QString backup;
    if (FileResult failure = resolve(kBackupName, &backup))
        return failure;
    if (const FileError e = ensureFile(source); !e.ok())
        return FileFailure{Action::Create, kIniName, e};
    FileNow now;
    if (const FileError e = readNow(source, now); !e.ok())
        return FileFailure{Action::Read, kIniName, e};
    LineTable read;
    read.fill(now.bytes);
    m_table = read;
    if (const FileError e = replaceLocked(backup, LineTable::fileBytes(read.lines35())); !e.ok())
        return FileFailure{Action::Write, kBackupName, e};
    return std::nullopt;
}

FileResult GameFiles::restore()
{
    QString backup;
    if (FileResult failure = resolve(kBackupName, &backup))
        return failure;
    QString target;
    if (FileResult failure = resolve(kIniName, &target))
        return failure;
    QByteArray backupBytes;
    if (const FileError e = readBytes(backup, backupBytes); !e.ok())
        return FileFailure{Action::Read, kBackupName, e};
    LineTable restored;
    bool read = false;
    const FileError error = rewriteLocked(target, [&](FileNow &file) {
        read = true;
        restored.fill(file.bytes);
        restored.fill(backupBytes);
        file.bytes = LineTable::fileBytes(restored.lines35());
        return true;
    });
    if (!error.ok())
        return FileFailure{read ? Action::Write : Action::Read, kIniName, error};
    m_table = restored;
    return std::nullopt;
}

FileResult GameFiles::resolve(const QString &fileName, QString *path) const
{
    FileError error;
    *path = m_folder.resolve(fileName, &error);
    if (error.ok())
        return std::nullopt;
    return FileFailure{Action::Open, fileName, error};
}
