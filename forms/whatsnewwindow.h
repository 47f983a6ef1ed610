#pragma once

#include "forms/secondarywindow.h"

// The changes of each version, newest first, under a request to report errors.
class WhatsNewWindow : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit WhatsNewWindow();

private:
    void addVersionBlocks();
};
