#pragma once

#include "windows/secondarywindow.h"

class QPushButton;

// The changes of each version, newest first, under a request to report errors.
class WhatsNewWindow : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit WhatsNewWindow();

private slots:
    void Command1_Click();

private:
    void addVersionBlocks();

    QPushButton *Command1;
};
