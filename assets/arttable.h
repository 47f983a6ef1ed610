#pragma once
#include "assets/artwork.h"

#include <QSize>

// Where each picture's SVG lies under assets/ and the logical size the windows lay it out for;
// the SVG viewBoxes match these sizes. The build renders every picture from here at device
// pixel ratios 1 and 2, and the program icon at each of its icon sizes.
struct ArtSource {
    Art art;
    const char *file;
    QSize size;
};

inline constexpr ArtSource artSources[] = {
    {Art::ProgramIcon, "icons/tinctor.svg", {32, 32}},
    {Art::Save, "toolbar/save.svg", {32, 32}},
    {Art::Options, "toolbar/options.svg", {32, 32}},
    {Art::Help, "toolbar/help.svg", {32, 32}},
    {Art::About, "toolbar/about.svg", {32, 32}},
    {Art::WhatsNew, "toolbar/whatsnew.svg", {32, 32}},
    {Art::Exit, "toolbar/exit.svg", {32, 32}},
    {Art::KeyDisc, "keys/disc.svg", {30, 29}},
    {Art::KeyFolder, "keys/folder.svg", {30, 29}},
    {Art::KeySlotConnector, "keys/slot-connector.svg", {30, 30}},
    {Art::KeySlot, "keys/slot.svg", {30, 30}},
    {Art::HelpSlot, "help/slot.svg", {13, 13}},
    {Art::HelpSlotConnector, "help/slot-connector.svg", {15, 12}},
    {Art::HelpDisc, "help/disc.svg", {13, 13}},
    {Art::HelpFolder, "help/folder.svg", {12, 12}},
    {Art::Peon, "pictures/peon.svg", {48, 48}},
    {Art::Splash, "pictures/splash.svg", {394, 195}},
};

inline constexpr int artRatios[] = {1, 2};
inline constexpr int programIconSides[] = {16, 32, 48, 64, 128};

constexpr const ArtSource &artSource(Art art)
{
    for (const ArtSource &source : artSources) {
        if (source.art == art)
            return source;
    }
    return artSources[0];
}
