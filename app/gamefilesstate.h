#pragma once

#include "linetable.h"
#include "tinct130.h"

// What the main window keeps of the game files for the run: the war2.ini line table.
struct tinct130::GameFileState {
    LineTable lines;
};
