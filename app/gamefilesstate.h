#pragma once

#include "tinct130.h"

// What the main window keeps of the game files for the run.
struct tinct130::GameFiles {
};
