#include "gamecfg/gamefiles.h"

#include "gamecfg/war2ini.h"
#include "platform/lockedrewrite.h"

namespace
{

using Action = FileFailure::Action;

void keep(LineTable *lines, QByteArrayView bytes)
{
    if (lines)
        *lines = LineTable(bytes);
}

FileError emptyFile(const QString &path)
{
    FileError empty{FileError::PathFileAccess, path, QStringLiteral("The file is empty")};
    empty.refusal = FileError::Refusal::Empty;
    return empty;
}

} // namespace

GameFiles::GameFiles(const GameFolder &folder) : m_folder(folder) {}

FileError GameFiles::loadAtStartUp(LineTable *lines, QString *path, FileStamp *stamp) const
{
    FileError error;
    const QString file = m_folder.resolve(kIniName, &error);
    if (error.failed())
        return error;
    if (const FileError e = ensureFile(file); e.failed())
        return e;
    QByteArray bytes;
    if (const FileError e = readBytes(file, bytes, stamp); e.failed())
        return e;
    keep(lines, bytes);
    if (path)
        *path = file;
    return {};
}

FileResult GameFiles::save(const QByteArray &code, LineTable *lines, FileWritten *written) const
{
    QString path;
    if (FileResult failure = resolve(kIniName, &path))
        return failure;
    return rewriteIni(
        path, [&](const QByteArray &ini) { return War2Ini::withName(ini, code); }, lines, written);
}

FileResult GameFiles::backUp(LineTable *lines, FileWritten *written) const
{
    QString source;
    if (FileResult failure = resolve(kIniName, &source))
        return failure;
    QString backup;
    if (FileResult failure = resolve(kBackupName, &backup))
        return failure;
    // A war2.ini deleted or emptied while the program runs is no settings to keep: a backup of
    // it would put empty lines over the good one.
    QByteArray ini;
    if (const FileError e = readSettled(source, ini); e.failed())
        return FileFailure{Action::Read, kIniName, e};
    keep(lines, ini);
    if (ini.isEmpty())
        return FileFailure{Action::Read, kIniName, emptyFile(source)};
    return replaceLocked(backup, kBackupName, War2Ini::backupOf(ini), written);
}

FileResult GameFiles::restore(LineTable *lines, FileWritten *written) const
{
    QString backup;
    if (FileResult failure = resolve(kBackupName, &backup))
        return failure;
    QString target;
    if (FileResult failure = resolve(kIniName, &target))
        return failure;
    QByteArray backupBytes;
    if (const FileError e = readSettled(backup, backupBytes); e.failed())
        return FileFailure{Action::Read, kBackupName, e};
    // An empty backup (one a Back-Up that never finished may have left) holds no settings: put
    // over war2.ini, it would leave the table's lines there as if they had been restored.
    if (backupBytes.isEmpty())
        return FileFailure{Action::Read, kBackupName, emptyFile(backup)};
    return rewriteIni(
        target, [&](const QByteArray &ini) { return War2Ini::restored(ini, backupBytes); }, lines,
        written);
}

QStringList GameFiles::paths() const
{
    QStringList found;
    for (const QString &name : {kIniName, kBackupName}) {
        FileError error;
        const QString path = m_folder.resolve(name, &error);
        if (error.ok())
            found.append(path);
    }
    return found;
}

FileResult GameFiles::rewriteIni(const QString &path, const Layout &layout, LineTable *lines,
                                 FileWritten *written)
{
    LineTable left;
    if (FileResult failure = rewriteLocked(
            path, kIniName,
            [&](const FileNow &now) {
                // Only the lines the table keeps are held on to: the rest of a long file is no
                // memory's business once written.
                const QByteArray bytes = layout(now.bytes);
                left = LineTable(bytes);
                return bytes;
            },
            written))
        return failure;
    if (lines)
        *lines = left;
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
