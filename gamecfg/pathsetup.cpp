#include "gamecfg/pathsetup.h"

#include "product.h"

PathSetup::PathSetup(Dialogs &dialogs, const PathFile &pathFile)
    : m_dialogs(dialogs), m_pathFile(pathFile)
{
}

QString PathSetup::freewareNotice()
{
    return QStringLiteral("Tinctor is freeware by %1. You may use it and give it away, free of "
                          "charge.")
        .arg(QString::fromUtf8(kAuthorName));
}

QString PathSetup::prompt()
{
    const QString answer =
        m_dialogs.input(QStringLiteral("Please Enter The Path Of Your WarCraft 2."),
                        QStringLiteral("Path"), QStringLiteral("C:\\War2"));
    if (answer.isEmpty()) {
        m_dialogs.endProgram();
        return QString();
    }
    if (answer.endsWith(QLatin1Char('\\'))) {
        m_dialogs.message(QStringLiteral("Please Don't have a '\\' at the end of your Path"));
        m_dialogs.endProgram();
        return QString();
    }
    return answer;
}

QString PathSetup::firstRun()
{
    m_dialogs.message(freewareNotice());
    const QString path = prompt();
    if (path.isEmpty())
        return QString();
    store(path);
    return path;
}

void PathSetup::changePath()
{
    const QString path = prompt();
    if (!path.isEmpty())
        store(path);
}

// Writes the path file and ends the program; the restart message only when the file was written.
void PathSetup::store(const QString &path)
{
    const FileError error = m_pathFile.write(path);
    if (error.failed()) {
        m_dialogs.message(QStringLiteral("Could not write war2path.dat: %1").arg(describe(error)),
                          QString(), Dialogs::Icon::Stop);
    } else {
        m_dialogs.message(QStringLiteral("You must restart the Tinctor now."),
                          QStringLiteral("Seting Path"));
    }
    m_dialogs.endProgram();
}
