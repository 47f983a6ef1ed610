#pragma once

#include <QByteArray>

#include <array>

// The nine ready-made coloured names players commonly use, each in both forms of a name: the
// display text the name box shows and the code text the game reads, with its count.
struct GameName {
    QByteArray display;
    int count;
    QByteArray code;
};

inline constexpr int kGameNames = 9;
const std::array<GameName, kGameNames> &gameNames();
