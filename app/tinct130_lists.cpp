#include "savednamesstate.h"

FileError tinct130::loadSavedNames()
{
    return {};
}

void tinct130::Command47_Click() {}

void tinct130::cmdRemName_Click() {}

void tinct130::cmdClearAllNames_Click() {}

void tinct130::combo1_Click() {}
