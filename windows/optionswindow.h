#pragma once

#include "windows/secondarywindow.h"

class Panel3D;
class QPushButton;

// The borderless panel of the three file operations. The window only reports the clicks; the
// main program connects them to the work on the game's files.
class OptionsWindow : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit OptionsWindow();

signals:
    void backUpClicked();
    void restoreClicked();
    void changePathClicked();

private slots:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

private:
    Panel3D *SSPanel1;
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command4;
    QPushButton *Command3;
};
