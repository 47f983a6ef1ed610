#include "gamecfg/war2ini.h"

#include "gamecfg/textlines.h"

#include <optional>

namespace
{

// Line k of the result is line k of over where over has one, else line k of under, else empty;
// replace, where given, takes the place of the name line. One pass over each, with no line held
// apart: a file of millions of lines is rewritten in twice its size.
QByteArray layOut(QByteArrayView over, QByteArrayView under,
                  std::optional<QByteArrayView> nameLine = std::nullopt)
{
    QByteArray bytes;
    bytes.reserve(qMax(over.size(), under.size()) + War2Ini::kLayoutLines * 2 + 32);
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
            appendLine(bytes, *nameLine);
        else
            appendLine(bytes, overLeft ? fromOver : fromUnder);
    }
    return bytes;
}

} // namespace

QByteArray War2Ini::withName(QByteArrayView ini, QByteArrayView code)
{
    QByteArray line("name=");
    for (char c : code) {
        if (c != '\r' && c != '\n')
            line.append(c);
    }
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
