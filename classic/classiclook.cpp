#include "classic/classiclook.h"
#include "classic/colours.h"

#include "classic/fonts.h"

#include <QApplication>

QPalette classicPalette()
{
    using namespace Classic;
    const QColor &black = kBlack;
    const QColor &white = kWhite;
    const QColor &grey = kButtonFace;
    const QColor &darkGrey = kDarkGrey;
    const QColor &navy = kNavy;

    // The 16-colour desktop has no shades between its greys, so the inner light of a bevel is
    // the face itself.
    QPalette palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor text = disabled ? darkGrey : black;
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Button, grey);
        palette.setColor(group, QPalette::Light, white);
        palette.setColor(group, QPalette::Midlight, grey);
        palette.setColor(group, QPalette::Dark, darkGrey);
        palette.setColor(group, QPalette::Mid, darkGrey);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::BrightText, white);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Base, disabled ? grey : white);
        palette.setColor(group, QPalette::Window, grey);
        palette.setColor(group, QPalette::Shadow, black);
        palette.setColor(group, QPalette::Highlight, disabled ? darkGrey : navy);
        palette.setColor(group, QPalette::HighlightedText, white);
        palette.setColor(group, QPalette::Link, kBlue);
        palette.setColor(group, QPalette::LinkVisited, QColor(128, 0, 128));
        palette.setColor(group, QPalette::AlternateBase, white);
        palette.setColor(group, QPalette::NoRole, grey);
        palette.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 128));
        palette.setColor(group, QPalette::ToolTipText, black);
        palette.setColor(group, QPalette::PlaceholderText, darkGrey);
    }
    return palette;
}

void applyClassicLook()
{
    installFontSubstitutes();
    // The style first: setting a style may replace the palette with the style's own.
    QApplication::setStyle(createClassicStyle());
    QApplication::setPalette(classicPalette());
    // Boxes and anything else that names no font of its own use the windows' dialog font.
    QApplication::setFont(msSansSerif(8.25));
}
