#pragma once

#include "secondarywindow.h"

class QPushButton;

// The program's name, version, author and date.
class frmAbout : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit frmAbout();

private slots:
    void Command1_Click();

private:
    QPushButton *Command1;
};
