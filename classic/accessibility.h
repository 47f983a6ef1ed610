#pragma once

class QWidget;

// What the windows offer assistive technology such as screen readers.

// The kind of window a screen reader announces. Qt has no role for a splash screen; a splash is
// offered as a window, named by its caption.
enum class WindowRole { Window, Dialog };

// Offers window, a top-level plain QWidget subclass, with the given role instead of the "filler"
// Qt gives such a widget. Call it first thing in the window's constructor, before anything can
// ask for its accessible interface, which Qt makes once; the role may be changed later.
void offerAsWindow(QWidget *window, WindowRole role);

// Lets container leave out of what it offers assistive technology the children marked with
// keepFromAssistiveTechnology(). Call it first thing in the container's constructor, as above.
// Container must be a plain QWidget subclass (no button, list or the like); its own role and
// texts stay as Qt gives them, or as offerAsWindow() sets them.
void offerOnlyUnmarkedChildren(QWidget *container);

// Has Qt ask this file for the accessible interfaces of the widgets above and of the picture
// boxes (offered as classic/picturebox.h says). The functions above and the picture box's
// constructor call it; once is enough.
void installAccessibleInterfaces();

// Marks a control that holds the program's own working state and is never shown to the user.
void keepFromAssistiveTechnology(QWidget *control);
