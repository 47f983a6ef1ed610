#pragma once

#include "app/mainwindow.h"
#include "gamecfg/linetable.h"

// What the main window keeps of the game files for the run: the war2.ini line table.
struct MainWindow::GameFileState {
    LineTable lines;
};
