#pragma once

#include "forms/secondarywindow.h"

#include <QList>

class QLabel;

// The program's name, version, author and date.
class AboutWindow : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit AboutWindow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The author, e-mail and date lines, one under another.
    QList<QLabel *> m_creditLines;
};
