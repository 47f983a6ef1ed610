#include "forms/optionswindow.h"
#include "classic/colours.h"

#include "classic/fonts.h"
#include "classic/panel3d.h"
#include "forms/windowparts.h"

#include <QPushButton>

OptionsWindow::OptionsWindow()
    : SecondaryWindow(QStringLiteral("frmOptions"), QStringLiteral("Options"), 3660, 1515,
                      Frame::None)
{
    Panel3D *panel = addPanel(this, QStringLiteral("SSPanel1"), Classic::kTeal, 0, 0, 3675, 1515);

    QPushButton *backUp = addButton(panel, QStringLiteral("Command1"), QStringLiteral("Back-Up"),
                                    120, 180, 1695, 375);
    QPushButton *restore = addButton(panel, QStringLiteral("Command2"), QStringLiteral("Restore"),
                                     1860, 180, 1695, 375);
    QPushButton *changePath = addButton(panel, QStringLiteral("Command4"),
                                        QStringLiteral("Change path"), 960, 600, 1815, 375);
    QPushButton *goBack = addButton(panel, QStringLiteral("Command3"), QStringLiteral("Go Back"),
                                    1200, 1080, 1335, 255);
    for (QPushButton *big : {backUp, restore, changePath})
        big->setFont(msSansSerif(12));

    connect(backUp, &QPushButton::clicked, this, &OptionsWindow::backUpRequested);
    connect(restore, &QPushButton::clicked, this, &OptionsWindow::restoreRequested);
    connect(goBack, &QPushButton::clicked, this, &QWidget::hide);
    connect(changePath, &QPushButton::clicked, this, &OptionsWindow::changePathRequested);

    setTabOrder(changePath, goBack);
    setTabOrder(goBack, restore);
    setTabOrder(restore, backUp);
    setTabOrder(backUp, changePath);
    changePath->setFocus();
}
