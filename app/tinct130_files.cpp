#include "gamefilesstate.h"

void tinct130::Form_Load() {}

void tinct130::cmdSave_Click() {}

void tinct130::showCurrentName() {}

void tinct130::backUp_Click() {}

void tinct130::restore_Click() {}

void tinct130::changePath_Click() {}
