#pragma once

#include "tinct130.h"

// The saved-name table the main window keeps for the run.
struct tinct130::SavedNamesState {
};
