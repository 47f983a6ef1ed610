#include "app/mainwindow.h"

#include "platform/dialogs.h"

void MainWindow::cmdOption_Click()
{
    emit optionsRequested();
}

void MainWindow::cmdHelp_Click()
{
    emit helpRequested();
}

void MainWindow::cmdAbout_Click()
{
    emit aboutRequested();
}

void MainWindow::cmdWhatNew_Click()
{
    emit whatsNewRequested();
}

void MainWindow::CmdExit_Click()
{
    m_dialogs.endProgram();
}

void MainWindow::Picture5_Click()
{
    m_dialogs.beep();
    m_dialogs.message(QStringLiteral("STOP POKING ME!!!"), QStringLiteral(":)"));
}
