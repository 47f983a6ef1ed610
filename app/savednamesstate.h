#pragma once

#include "savednames.h"
#include "tinct130.h"

// The saved-name table the main window keeps for the run; combo1 and cntr show it.
struct tinct130::SavedNamesState {
    SavedNames names;
};
