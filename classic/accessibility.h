#pragma once

class QWidget;

// What the windows offer assistive technology such as screen readers.

// Lets container leave out of what it offers assistive technology the children marked with
// keepFromAssistiveTechnology(). Call it first thing in the container's constructor, before
// anything can ask for its accessible interface, which Qt makes once. Container must be a plain
// QWidget subclass (no button, list or the like); its own role and texts stay as Qt gives them.
void offerOnlyUnmarkedChildren(QWidget *container);

// Marks a control that holds the program's own working state and is never shown to the user.
void keepFromAssistiveTechnology(QWidget *control);
