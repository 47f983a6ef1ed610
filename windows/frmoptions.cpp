#include "frmoptions.h"

#include "fonts.h"
#include "panel3d.h"
#include "windowparts.h"

#include <QPushButton>

frmOptions::frmOptions()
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

    connect(Command1, &QPushButton::clicked, this, &frmOptions::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmOptions::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmOptions::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmOptions::Command4_Click);

    setTabOrder(Command4, Command3);
    setTabOrder(Command3, Command2);
    setTabOrder(Command2, Command1);
    setTabOrder(Command1, Command4);
    Command4->setFocus();
}

void frmOptions::Command1_Click()
{
    emit backUpClicked();
}

void frmOptions::Command2_Click()
{
    emit restoreClicked();
}

void frmOptions::Command3_Click()
{
    hide();
}

void frmOptions::Command4_Click()
{
    emit changePathClicked();
}
