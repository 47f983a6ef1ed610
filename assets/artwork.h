#pragma once
#include <QIcon>
#include <QPixmap>
#include <QSize>

// Every picture the program shows. The SVGs under assets/ are the source; the build renders
// them at device pixel ratios 1 and 2 into raw pixels that the program shows in place, so no
// picture is parsed or drawn at run time. The pictures are drawn on a pixel grid of their
// logical size, so they stay sharp at a whole device pixel ratio. The functions need a
// QGuiApplication.
enum class Art {
    ProgramIcon,
    Save,
    Options,
    Help,
    About,
    WhatsNew,
    Exit, // toolbar, 32 x 32
    KeyDisc,
    KeyFolder,
    KeySlotConnector,
    KeySlot, // picture keys 30x29, 30x29, 30x30, 30x30
    HelpSlot,
    HelpSlotConnector,
    HelpDisc,
    HelpFolder, // help pictures 13x13, 15x12, 13x13, 12x12
    Peon,       // 48 x 48
    Splash      // 394 x 195
};

QSize artSize(Art art); // logical pixel size
// size * ratio device pixels with the ratio set, for ratio 1 and 2; a ratio above 1 gets the
// ratio 2 picture, which the painter scales to the screen.
QPixmap artPixmap(Art art, qreal devicePixelRatio = 1.0);
QIcon programIcon(); // the program icon at 16, 32, 48, 64, 128
