#include "gamefilesstate.h"

#include "codepage.h"
#include "gamefiles.h"
#include "pathsetup.h"

#include <QLabel>

GameFiles tinct130::gameFiles()
{
    return GameFiles(GameFolder(gamePath()), m_files->lines, m_dialogs);
}

void tinct130::Form_Load()
{
    m_name.setCount(0);
    bspace->setText(QString(QChar(8)));

    FileError error = gameFiles().loadAtStartUp();
    if (!error)
        error = loadSavedNames();
    if (error) {
        GameFiles::reportStartUpFailure(m_dialogs, error);
        return;
    }
    showCurrentName();
}

void tinct130::cmdSave_Click()
{
    gameFiles().save(m_name.code());
}

void tinct130::showCurrentName()
{
    cname->setText(decodeCp1252(m_files->lines.currentNameCaption()));
}

void tinct130::backUp_Click()
{
    gameFiles().backUp();
}

void tinct130::restore_Click()
{
    gameFiles().restore([this] { showCurrentName(); });
}

void tinct130::changePath_Click()
{
    PathSetup(m_dialogs).changePath();
}
