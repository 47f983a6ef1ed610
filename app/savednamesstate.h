#pragma once

#include "app/mainwindow.h"
#include "lists/savednames.h"

// The saved-name table the main window keeps for the run; combo1 and cntr show it.
struct MainWindow::SavedNamesState {
    SavedNames names;
};
