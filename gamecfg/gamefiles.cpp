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

} // namespace

GameFiles::GameFiles(const GameFolder &folder) : m_folder(folder) {}

FileError GameFiles::loadAtStartUp(LineTable *lines, QString *path) const
{
    FileError error;
    const QString file = m_folder.resolve(kIniName, &error);
    if (error.failed())
        return error;
    if (const FileError e = ensureFile(file); e.failed())
        return e;
    QByteArray bytes;
    if (const FileError e = readBytes(file, bytes); e.failed())
        return e;
    keep(lines, bytes);
    if (path)
        *path = file;
    return {};
}

FileResult GameFiles::save(const QByteArray &code, LineTable *lines) const
{
    QString path;
    if (FileResult failure = resolve(kIniName, &path))
        return failure;
    return rewriteIni(
        path, [&](const QByteArray &ini) { return War2Ini::withName(ini, code); }, lines);
}

FileResult GameFiles::backUp(LineTable *lines) const
{
    QString source;
    if (FileResult failure = resolve(kIniName, &source))
        return failure;
    QString backup;
    if (FileResult failure = resolve(kBackupName, &backup))
        return failure;
    if (const FileError e = ensureFile(source); e.failed())
        return FileFailure{Action::Create, kIniName, e};
    FileNow now;
    if (const FileError e = readNow(source, now); e.failed())
        return FileFailure{Action::Read, kIniName, e};
    keep(lines, now.bytes);
    return replaceLocked(backup, kBackupName, War2Ini::backupOf(now.bytes));
}

FileResult GameFiles::restore(LineTable *lines) const
{
    QString backup;
    if (FileResult failure = resolve(kBackupName, &backup))
        return failure;
    QString target;
    if (FileResult failure = resolve(kIniName, &target))
        return failure;
    QByteArray backupBytes;
    if (const FileError e = readBytes(backup, backupBytes); e.failed())
        return FileFailure{Action::Read, kBackupName, e};
    return rewriteIni(
        target, [&](const QByteArray &ini) { return War2Ini::restored(ini, backupBytes); }, lines);
}

FileResult GameFiles::rewriteIni(const QString &path, const Layout &layout, LineTable *lines)
{
    QByteArray written;
    if (FileResult failure = rewriteLocked(path, kIniName, [&](const FileNow &now) {
            written = layout(now.bytes);
            return written;
        }))
        return failure;
    keep(lines, written);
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
