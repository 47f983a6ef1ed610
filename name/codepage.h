#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

#include <optional>

// Windows code page 1252, as the name box and the lists show bytes. Lossless for all 256 bytes:
// the five bytes the code page leaves undefined map to the C1 control characters of the same value.
QChar cp1252ToChar(unsigned char byte);
std::optional<unsigned char> charToCp1252(QChar ch);

QString decodeCp1252(const QByteArray &bytes);
// Characters outside the code page become '?': a caller that must not lose one asks
// charToCp1252() of each first.
QByteArray encodeCp1252(const QString &text);
