#pragma once

#include "windows/secondarywindow.h"

// The program's name, version, author and date.
class AboutWindow : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit AboutWindow();
};
