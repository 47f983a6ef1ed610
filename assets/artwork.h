#pragma once
#include <QIcon>
#include <QPixmap>
#include <QSize>

// Every picture the program shows is an SVG in the "artwork" resource of tinctor_assets.
// The pictures are drawn on a pixel grid of their logical size, so they stay sharp when
// rendered at a whole device pixel ratio. The functions need a QGuiApplication.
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

QSize artSize(Art art);                                   // logical pixel size
QPixmap artPixmap(Art art, qreal devicePixelRatio = 1.0); // size * ratio device pixels, ratio set
QIcon programIcon();                                      // the program icon at 16, 32, 48, 64, 128
QString artResource(Art art);                             // the ":/..." resource path of its SVG
