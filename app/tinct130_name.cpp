#include "tinct130.h"

#include "codetables.h"

#include <QKeyEvent>

void tinct130::txtname_Change() {}

bool tinct130::txtname_KeyPress(QKeyEvent *)
{
    return false;
}

void tinct130::insertionButton_Click(const InsertionCode &) {}

void tinct130::cmdPreviwe_Click() {}

void tinct130::HScroll1_Change() {}

void tinct130::picGame_Click(int) {}

void tinct130::drawGameNamePictures() {}
