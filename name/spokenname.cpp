#include "name/spokenname.h"

#include "name/codepage.h"
#include "name/codetables.h"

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

SpokenRuns::SpokenRuns() : m_colour(colourName(kYellowCode)) {}

void SpokenRuns::endRun()
{
    if (!m_text.isEmpty())
        m_runs.append(m_colour + QLatin1Char(' ') + m_text);
    m_text.clear();
}

void SpokenRuns::setColour(unsigned char colourCode)
{
    if (m_cleared)
        return;
    endRun();
    m_colour = colourName(colourCode);
    if (colourCode == kClearCode) {
        m_runs.append(m_colour);
        m_cleared = true;
    }
}

void SpokenRuns::add(QChar shown)
{
    if (!m_cleared)
        m_text.append(shown);
}

QString SpokenRuns::reading() const
{
    SpokenRuns all = *this;
    all.endRun();
    return all.m_runs.join(QStringLiteral(", "));
}

QString spokenName(const QByteArray &code)
{
    SpokenRuns runs;
    for (char c : code) {
        const auto byte = static_cast<unsigned char>(c);
        if (colourForCode(byte))
            runs.setColour(byte);
        else
            runs.add(cp1252ToChar(displayForCode(byte)));
    }
    return runs.reading();
}
