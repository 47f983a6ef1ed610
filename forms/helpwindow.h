#pragma once

#include "forms/secondarywindow.h"

enum class Art;
class PictureBox;

// The help page: static texts, the colour words in their own colours, and the four glyph
// pictures of the picture keys.
class HelpWindow : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit HelpWindow();

private:
    void addTexts();
    void addColourWords();
    // The picture is named for screen readers, which cannot see it.
    PictureBox *addPicture(const QString &objectName, int left, Art art,
                           const QString &accessibleName);
};
