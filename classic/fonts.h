#pragma once

#include <QFont>

// The windows name their fonts by the classic Windows families. Those families map onto the
// metric-compatible Liberation fonts here, and only here, so texts fit the boxes they were laid out
// for.
void installFontSubstitutes();

QFont msSansSerif(qreal pointSize, bool bold = true);
QFont msSerif(qreal pointSize, bool bold = true);
QFont timesNewRoman(qreal pointSize, bool bold = true);
