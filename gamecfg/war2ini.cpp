#include "gamecfg/war2ini.h"

#include "gamecfg/textlines.h"

#include <optional>

namespace
{

// Line k of the result is line k of over where over has one, else line k of under, else empty;
// replace, where given, takes the place of the name line. Each line is handed to take, which
// counts it or writes it; no line is held apart.
template <typename Take>
void eachLine(QByteArrayView over, QByteArrayView under, std::optional<QByteArrayView> nameLine,
              const Take &take)
{
    LineReader overLines(over);
    LineReader underLines(under);
    bool overLeft = true;
    bool underLeft = true;
    for (int k = 1;; ++k) {
        QByteArrayView fromOver;
        QByteArrayView fromUnder;
        overLeft = overLeft && overLines.next(&fromOver);
        underLeft = underLeft && underLines.next(&fromUnder);
        if (!overLeft && !underLeft && k > War2Ini::kLayoutLines)
            break;
        if (k == War2Ini::kNameLine && nameLine)
            take(*nameLine);
        else
            take(overLeft ? fromOver : fromUnder);
    }
}

// Counted first, so the result is made in one allocation of its size: a file of millions of
// short lines (whose line ends grow to CR LF) is rewritten in its size and the result's.
QByteArray layOut(QByteArrayView over, QByteArrayView under,
                  std::optional<QByteArrayView> nameLine = std::nullopt)
{
    qsizetype size = 0;
    eachLine(over, under, nameLine, [&](QByteArrayView line) { size += line.size() + 2; });
    QByteArray bytes;
    bytes.reserve(size);
    eachLine(over, under, nameLine, [&](QByteArrayView line) { appendLine(bytes, line); });
    return bytes;
}

} // namespace

QByteArray War2Ini::withName(QByteArrayView ini, QByteArrayView code)
{
    const QByteArray line = QByteArray("name=").append(code);
    return layOut(ini, {}, QByteArrayView(line));
}

QByteArray War2Ini::backupOf(QByteArrayView ini)
{
    return layOut(ini, {});
}

QByteArray War2Ini::restored(QByteArrayView ini, QByteArrayView backup)
{
    return layOut(backup, ini);
}
