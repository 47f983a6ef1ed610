#include "gamecfg/gamefiles.h"

namespace
{

const QString kLoadName = QStringLiteral("War2.ini");
const QString kSaveName = QStringLiteral("war2.ini");
const QString kBackUpName = QStringLiteral("war2ini.clr");
const QString kRestoreName = QStringLiteral("War2ini.clr");

using Action = FileFailure::Action;

} // namespace

GameFiles::GameFiles(const GameFolder &folder, LineTable &table) : m_folder(folder), m_table(table)
{
}

FileError GameFiles::loadAtStartUp(int *linesBeyond, QString *path)
{
    FileError error;
    const QString file = m_folder.resolve(kLoadName, &error);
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
    return writeFile(kSaveName, m_table.linesWithName(code));
}

FileResult GameFiles::backUp()
{
    QString source;
    if (FileResult failure = resolve(kLoadName, &source))
        return failure;
    if (const FileError e = ensureFile(source); !e.ok())
        return FileFailure{Action::Create, kLoadName, e};
    // The lines read are what War2.ini holds now, so the table keeps them even if writing the
    // backup fails.
    if (const FileError e = m_table.load(source); !e.ok())
        return FileFailure{Action::Read, kLoadName, e};
    return writeFile(kBackUpName, m_table.lines35());
}

FileResult GameFiles::restore()
{
    QString backup;
    if (FileResult failure = resolve(kRestoreName, &backup))
        return failure;
    // Read into a copy: a missing or unreadable backup, or a failed write, must leave the table
    // (and the current name shown from it) matching the war2.ini that is on disk.
    LineTable read = m_table;
    if (const FileError e = read.load(backup); !e.ok())
        return FileFailure{Action::Read, kRestoreName, e};
    if (FileResult failure = writeFile(kSaveName, read.lines35()))
        return failure;
    m_table = read;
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

FileResult GameFiles::writeFile(const QString &fileName, const QList<QByteArray> &lines) const
{
    QString path;
    if (FileResult failure = resolve(fileName, &path))
        return failure;
    if (const FileError e = writeLines(path, lines); !e.ok())
        return FileFailure{Action::Write, fileName, e};
    return std::nullopt;
}
