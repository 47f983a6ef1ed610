#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

// How a coloured name reads aloud, for screen readers: each run of characters after the name of
// its colour, as in "red G, white ö, gray W, yellow £òW!". Before its first colour code a name is
// yellow; the clear code hides what follows, so the reading ends with "clear". A colour code with
// nothing after it before the next is not read. The name is walked in its code text, as the game
// reads it: a typed "®" is a character like any other.
QString spokenName(const QByteArray &code);

// The same reading, built as the characters come with the colours they are in.
class SpokenRuns
{
public:
    SpokenRuns();

    // The characters from here on are in the colour of this colour code; the clear code ends the
    // reading, and nothing after it is read.
    void setColour(unsigned char colourCode);
    void add(QChar shown);
    QString reading() const;

private:
    void endRun();

    QStringList m_runs;
    QString m_colour;
    QString m_text;
    bool m_cleared = false;
};

// "yellow", "red", "white", "gray", "black" or "clear" for a colour code; empty for any other byte.
QString colourName(unsigned char code);
