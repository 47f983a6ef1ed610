#include "classic/fonts.h"

#include <QtMath>

void installFontSubstitutes()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Serif"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
}

static QFont makeFont(const QString &family, qreal pointSize, bool bold)
{
    QFont font(family);
    // The windows are laid out at 96 dots per inch; sizing the text in pixels at that density keeps
    // it inside its box whatever the screen claims. Qt's device pixel ratio scales both together.
    font.setPixelSize(qRound(pointSize * 96.0 / 72.0));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont msSansSerif(qreal pointSize, bool bold)
{
    return makeFont(QStringLiteral("MS Sans Serif"), pointSize, bold);
}

QFont msSerif(qreal pointSize, bool bold)
{
    return makeFont(QStringLiteral("MS Serif"), pointSize, bold);
}

QFont timesNewRoman(qreal pointSize, bool bold)
{
    return makeFont(QStringLiteral("Times New Roman"), pointSize, bold);
}
