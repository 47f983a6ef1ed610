#include "app/gamefilesstate.h"

#include "gamecfg/gamefiles.h"
#include "gamecfg/pathsetup.h"
#include "name/codepage.h"

#include <QLabel>

GameFiles MainWindow::gameFiles()
{
    return GameFiles(GameFolder(gamePath()), m_files->lines, m_dialogs);
}

void MainWindow::Form_Load()
{
    m_name.setCount(0);
    bspace->setText(QString(QChar(8)));

    FileError error = gameFiles().loadAtStartUp();
    if (error.ok())
        error = loadSavedNames();
    if (error.failed()) {
        GameFiles::reportStartUpFailure(m_dialogs, error);
        return;
    }
    showCurrentName();
}

void MainWindow::cmdSave_Click()
{
    gameFiles().save(m_name.code());
}

void MainWindow::showCurrentName()
{
    cname->setText(decodeCp1252(m_files->lines.currentNameCaption()));
}

void MainWindow::backUp_Click()
{
    gameFiles().backUp();
}

void MainWindow::restore_Click()
{
    gameFiles().restore([this] { showCurrentName(); });
}

void MainWindow::changePath_Click()
{
    PathSetup(m_dialogs).changePath();
}
