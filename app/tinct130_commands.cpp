#include "tinct130.h"

#include "dialogs.h"

void tinct130::cmdOption_Click()
{
    emit optionsRequested();
}

void tinct130::cmdHelp_Click()
{
    emit helpRequested();
}

void tinct130::cmdAbout_Click()
{
    emit aboutRequested();
}

void tinct130::cmdWhatNew_Click()
{
    emit whatsNewRequested();
}

void tinct130::CmdExit_Click()
{
    m_dialogs.endProgram();
}

void tinct130::Picture5_Click()
{
    m_dialogs.beep();
    m_dialogs.message(QStringLiteral("STOP POKING ME!!!"), QStringLiteral(":)"));
}
