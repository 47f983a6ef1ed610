#pragma once

#include "secondarywindow.h"

class QPushButton;

// The changes of each version, newest first, under a request to report errors.
class frmnew : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit frmnew();

private slots:
    void Command1_Click();

private:
    void addVersionBlocks();

    QPushButton *Command1;
};
