#pragma once

#include <QByteArray>
#include <QString>

// How a coloured name reads aloud, for screen readers: each run of characters after the name of
// its colour, as in "red G, white ö, gray W, yellow £òW!". Before its first colour code a name is
// yellow; the clear code hides what follows, so the reading ends with "clear". A colour code with
// nothing after it before the next is not read.
QString spokenName(const QByteArray &display);

// "yellow", "red", "white", "gray", "black" or "clear" for a colour code; empty for any other byte.
QString colourName(unsigned char code);
