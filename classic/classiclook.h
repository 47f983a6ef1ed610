#pragma once

#include <QPalette>

class QStyle;

// The windows were drawn for the classic 16-colour desktop: light grey faces, black text, a navy
// highlight. A desktop theme must not repaint them, so the whole application takes the classic
// style and a palette of its own in which every role of every group is set (a role left unset
// would be filled in from the desktop's theme, dark or not).

// Call once, after the application object is made and before any window is: the style, the
// palette, the default font and the font substitutes.
void applyClassicLook();

QPalette classicPalette();

// Qt's built-in "Windows" style, with the message boxes and input boxes of the 16-bit desktop:
// no icons on the buttons, the buttons centred, the classic stop sign. The caller owns it.
QStyle *createClassicStyle();
