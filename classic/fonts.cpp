#include "classic/fonts.h"

#include <QtMath>

namespace
{

QString twinOf(const QString &classicFamily)
{
    return classicFamily == QLatin1String("MS Sans Serif") ? QStringLiteral("Liberation Sans")
                                                           : QStringLiteral("Liberation Serif");
}

} // namespace

void installFontSubstitutes()
{
    for (const char *classic : {"MS Sans Serif", "MS Serif", "Times New Roman"})
        QFont::insertSubstitution(QLatin1String(classic), twinOf(QLatin1String(classic)));
}

QString familyFor(const QString &classicFamily)
{
#ifdef Q_OS_WIN
    return twinOf(classicFamily);
#else
    return classicFamily;
#endif
}

static QFont makeFont(const QString &family, qreal pointSize, bool bold)
{
    QFont font(familyFor(family));
    // The windows are laid out at 96 dots per inch; sizing the text in pixels at that density keeps
    // it inside its box whatever the screen claims. Qt's device pixel ratio scales both together.
    font.setPixelSize(qRound(pointSize * 96.0 / 72.0));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
#ifdef Q_OS_WIN
    // Hinted as fontconfig has Linux hint them, along the height alone.
    font.setHintingPreference(QFont::PreferVerticalHinting);
#endif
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
