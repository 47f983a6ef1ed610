#pragma once

#include "forms/secondarywindow.h"

// The borderless panel of the three file operations. The window only reports the clicks; the
// main program connects them to the work on the game's files.
class OptionsWindow : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit OptionsWindow();

signals:
    void backUpRequested();
    void restoreRequested();
    void changePathRequested();
};
