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

// Qt's built-in "Windows" style, with the controls and boxes of the 16-bit desktop: push buttons
// outlined in black with the bevel inside, sunken text boxes and lists, scroll bars with a solid
// trough and one focus mark on the thumb, each edge whole logical pixels thick at any screen
// density; dotted focus rectangles of whole logical pixels; no icons on the boxes' buttons, the
// buttons centred, the classic stop sign. The caller owns it.
QStyle *createClassicStyle();
