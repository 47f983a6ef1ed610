#include "gamecfg/gamefiles.h"

#include "platform/filereport.h"

#include <QDir>

namespace
{

const QString kLoadName = QStringLiteral("War2.ini");
const QString kSaveName = QStringLiteral("war2.ini");
const QString kBackUpName = QStringLiteral("war2ini.clr");
const QString kRestoreName = QStringLiteral("War2ini.clr");

const QString kSaveTitle = QStringLiteral("Save");
const QString kBackUpTitle = QStringLiteral("Back-Up");
const QString kRestoreTitle = QStringLiteral("Restore");

QString tooLongNotice(const QString &path, int linesBeyond)
{
    return QStringLiteral("%1 has %2 lines. Tinctor keeps lines 1 to 35; lines from 36 on are "
                          "not written back by Save.")
        .arg(QDir::toNativeSeparators(path))
        .arg(LineTable::kLines + linesBeyond);
}

} // namespace

GameFiles::GameFiles(const GameFolder &folder, LineTable &table, Dialogs &dialogs)
    : m_folder(folder), m_table(table), m_dialogs(dialogs)
{
}

FileError GameFiles::loadAtStartUp()
{
    FileError error;
    const QString path = m_folder.resolve(kLoadName, &error);
    if (error.failed())
        return error;
    if (FileError e = ensureFile(path); e.failed())
        return e;
    int linesBeyond = 0;
    if (FileError e = m_table.load(path, &linesBeyond); e.failed())
        return e;
    if (linesBeyond > 0)
        m_dialogs.message(tooLongNotice(path, linesBeyond));
    return {};
}

bool GameFiles::save(const QByteArray &code)
{
    if (!writeFile(kSaveName, m_table.linesWithName(code), kSaveTitle))
        return false;
    m_dialogs.message(QStringLiteral(" Your War2.ini has been updated... If you have any problems "
                                     "restore your War2.ini if you Backed it up."),
                      kSaveTitle);
    return true;
}

bool GameFiles::backUp()
{
    QString source;
    if (!resolve(kLoadName, kBackUpTitle, &source))
        return false;
    if (FileError e = ensureFile(source); e.failed())
        return reportFailure(QStringLiteral("create"), kLoadName, e, kBackUpTitle);
    // The lines read are what War2.ini holds now, so the table keeps them even if writing the
    // backup fails.
    if (FileError e = m_table.load(source); e.failed())
        return reportFailure(QStringLiteral("read"), kLoadName, e, kBackUpTitle);
    if (!writeFile(kBackUpName, m_table.lines35(), kBackUpTitle))
        return false;
    m_dialogs.message(QStringLiteral("Your War2.ini has been Backed-Up as war2ini.clr."),
                      kBackUpTitle);
    return true;
}

bool GameFiles::restore(const std::function<void()> &restored)
{
    QString backup;
    if (!resolve(kRestoreName, kRestoreTitle, &backup))
        return false;
    // Read into a copy: a missing or unreadable backup, or a failed write, must leave the table
    // (and the current name shown from it) matching the war2.ini that is on disk.
    LineTable read = m_table;
    if (FileError e = read.load(backup); e.failed())
        return reportFailure(QStringLiteral("read"), kRestoreName, e, kRestoreTitle);
    if (!writeFile(kSaveName, read.lines35(), kRestoreTitle))
        return false;
    m_table = read;
    if (restored)
        restored();
    m_dialogs.message(QStringLiteral("Your war2.ini has been Restored!"), kRestoreTitle);
    return true;
}

void GameFiles::reportStartUpFailure(Dialogs &dialogs, const FileError &error)
{
    if (error.number == FileError::PathNotFound) {
        dialogs.message(QStringLiteral("ERROR 76: That path does not exist! you must select the "
                                       "corect path. You can do this by clicking on OPTIONS then "
                                       "CHANGE PATH."),
                        QString(), Dialogs::Icon::Stop);
        return;
    }
    dialogs.message(
        QStringLiteral("Tinctor could not open a file it needs: %1").arg(describe(error)),
        QString(), Dialogs::Icon::Stop);
}

bool GameFiles::resolve(const QString &fileName, const QString &title, QString *path)
{
    FileError error;
    *path = m_folder.resolve(fileName, &error);
    if (error.ok())
        return true;
    return reportFailure(QStringLiteral("open"), fileName, error, title);
}

bool GameFiles::writeFile(const QString &fileName, const QList<QByteArray> &lines,
                          const QString &title)
{
    QString path;
    if (!resolve(fileName, title, &path))
        return false;
    if (FileError e = writeLines(path, lines); e.failed())
        return reportFailure(QStringLiteral("write"), fileName, e, title);
    return true;
}

bool GameFiles::reportFailure(const QString &action, const QString &fileName,
                              const FileError &error, const QString &title)
{
    reportFileFailure(m_dialogs, action, fileName, error, title);
    return false;
}
