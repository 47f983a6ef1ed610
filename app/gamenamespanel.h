#pragma once

#include "lists/gamenames.h"

#include <QWidget>

#include <array>

class PictureBox;
class QScrollBar;

// The nine game names, one picture at a time under "Game Names:", with the scroll bar that flips
// between them. A click on the picture tells which game name was chosen.
class GameNamesPanel : public QWidget
{
    Q_OBJECT
public:
    explicit GameNamesPanel(QWidget *parent = nullptr);

signals:
    // n counts from 1.
    void gameNameChosen(int n);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showPictureOfScrollValue();
    void drawPictureInFront();

    std::array<PictureBox *, kGameNames> m_pictures{};
    QScrollBar *m_scrollBar;
};
