#pragma once

#include <QFont>

// The windows name their fonts by the classic Windows families. Those families map onto the
// metric-compatible Liberation fonts here, and only here, so texts fit the boxes they were laid out
// for.
void installFontSubstitutes();

// The family a font of the windows names for a classic one. On Windows the system's own fonts of
// those names would win over any substitute (its MS Sans Serif is drawn from bitmaps that have no
// bold at these sizes, its Times New Roman is the machine's), so there the windows name the
// Liberation fonts the program carries; elsewhere the classic name, which maps onto them.
QString familyFor(const QString &classicFamily);

QFont msSansSerif(qreal pointSize, bool bold = true);
QFont msSerif(qreal pointSize, bool bold = true);
QFont timesNewRoman(qreal pointSize, bool bold = true);
