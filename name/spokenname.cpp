#include "name/spokenname.h"

#include "name/codepage.h"
#include "name/codetables.h"

#include <QStringList>

QString colourName(unsigned char code)
{
    switch (code) {
    case 2:
        return QStringLiteral("yellow");
    case 3:
        return QStringLiteral("red");
    case 4:
        return QStringLiteral("white");
    case 5:
        return QStringLiteral("gray");
    case 6:
        return QStringLiteral("black");
    case kClearCode:
        return QStringLiteral("clear");
    default:
        return QString();
    }
}

QString spokenName(const QByteArray &display)
{
    QStringList runs;
    QString colour = colourName(kYellowCode);
    QString text;
    const auto endRun = [&] {
        if (!text.isEmpty())
            runs.append(colour + QLatin1Char(' ') + text);
        text.clear();
    };
    for (char byte : display) {
        const ColourCode *code = colourForDisplay(static_cast<unsigned char>(byte));
        if (!code) {
            text.append(cp1252ToChar(static_cast<unsigned char>(byte)));
            continue;
        }
        endRun();
        colour = colourName(code->code);
        if (code->clear) {
            runs.append(colour);
            break;
        }
    }
    endRun();
    return runs.join(QStringLiteral(", "));
}
