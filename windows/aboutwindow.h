#pragma once

#include "windows/secondarywindow.h"

class QPushButton;

// The program's name, version, author and date.
class AboutWindow : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit AboutWindow();

private slots:
    void Command1_Click();

private:
    QPushButton *Command1;
};
