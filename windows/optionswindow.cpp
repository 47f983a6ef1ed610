#include "windows/optionswindow.h"

#include "platform/fonts.h"
#include "platform/panel3d.h"
#include "windows/windowparts.h"

#include <QPushButton>

OptionsWindow::OptionsWindow()
    : SecondaryWindow(QStringLiteral("frmOptions"), QStringLiteral("Options"), 3660, 1515,
                      Frame::None)
{
    SSPanel1 = addPanel(this, QStringLiteral("SSPanel1"), QColor(0, 128, 128), 0, 0, 3675, 1515);

    Command1 = addButton(SSPanel1, QStringLiteral("Command1"), QStringLiteral("Back-Up"), 120, 180,
                         1695, 375);
    Command2 = addButton(SSPanel1, QStringLiteral("Command2"), QStringLiteral("Restore"), 1860, 180,
                         1695, 375);
    Command4 = addButton(SSPanel1, QStringLiteral("Command4"), QStringLiteral("Change path"), 960,
                         600, 1815, 375);
    Command3 = addButton(SSPanel1, QStringLiteral("Command3"), QStringLiteral("Go Back"), 1200,
                         1080, 1335, 255);
    for (QPushButton *big : {Command1, Command2, Command4})
        big->setFont(msSansSerif(12));

    connect(Command1, &QPushButton::clicked, this, &OptionsWindow::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &OptionsWindow::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &OptionsWindow::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &OptionsWindow::Command4_Click);

    setTabOrder(Command4, Command3);
    setTabOrder(Command3, Command2);
    setTabOrder(Command2, Command1);
    setTabOrder(Command1, Command4);
    Command4->setFocus();
}

void OptionsWindow::Command1_Click()
{
    emit backUpClicked();
}

void OptionsWindow::Command2_Click()
{
    emit restoreClicked();
}

void OptionsWindow::Command3_Click()
{
    hide();
}

void OptionsWindow::Command4_Click()
{
    emit changePathClicked();
}
