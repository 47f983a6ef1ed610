#include "name/nameedit.h"

#include "name/codepage.h"

#include <algorithm>
#include <iterator>

namespace
{

int commonPrefix(QStringView a, QStringView b)
{
    const qsizetype limit = qMin(a.size(), b.size());
    qsizetype n = 0;
    while (n < limit && a[n] == b[n])
        ++n;
    return int(n);
}

int commonSuffix(QStringView a, QStringView b, qsizetype limit)
{
    qsizetype n = 0;
    while (n < limit && a[a.size() - 1 - n] == b[b.size() - 1 - n])
        ++n;
    return int(n);
}

} // namespace

NameEdit nameEditBetween(QStringView before, QStringView after, int caret)
{
    const int prefix = commonPrefix(before, after);
    caret = qBound(0, caret, int(after.size()));
    int suffix = int(after.size()) - caret;
    int start = 0;
    if (suffix <= before.size() && before.right(suffix) == after.mid(caret)) {
        start = std::min({prefix, caret, int(before.size()) - suffix});
    } else {
        start = prefix;
        suffix = commonSuffix(before, after, qMin(before.size(), after.size()) - prefix);
    }
    const int insertedLength = int(after.size()) - suffix - start;
    return NameEdit{start, int(before.size()) - suffix - start,
                    after.mid(start, insertedLength).toString()};
}

int caretAfterChange(QStringView before, QStringView after)
{
    const int prefix = commonPrefix(before, after);
    return int(after.size()) -
           commonSuffix(before, after, qMin(before.size(), after.size()) - prefix);
}

namespace
{

bool fits(QChar ch)
{
    return ch.category() != QChar::Other_Control && charToCp1252(ch);
}

} // namespace

bool fitsTheName(QStringView inserted)
{
    return std::all_of(inserted.begin(), inserted.end(), [](QChar ch) { return fits(ch); });
}

QString whatFitsTheName(QStringView text)
{
    QString fitting;
    fitting.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(fitting),
                 [](QChar ch) { return fits(ch); });
    return fitting;
}

QByteArray codesBehind(QStringView text, const QByteArray &codes, int position, int length)
{
    position = qBound(0, position, int(text.size()));
    length = qBound(0, length, int(text.size()) - position);
    QByteArray behind = codes.mid(position, length);
    if (behind.size() < length)
        behind +=
            encodeCp1252(text.mid(position + behind.size(), length - behind.size()).toString());
    return behind;
}

std::optional<NameEdit> movedEdit(QStringView text, const QByteArray &codes, int from, int length,
                                  int to)
{
    from = qBound(0, from, int(text.size()));
    length = qBound(0, length, int(text.size()) - from);
    to = qBound(0, to, int(text.size()));
    if (length == 0 || (to >= from && to <= from + length))
        return std::nullopt;
    // The stretch from the nearer end to the farther: the moved piece and the characters it
    // passes change places within it.
    const int start = qMin(from, to);
    const int end = qMax(from + length, to);
    const int passedStart = to < from ? to : from + length;
    const int passedLength = end - start - length;
    QString inserted;
    QByteArray insertedCodes;
    const auto take = [&](int at, int n) {
        inserted += text.mid(at, n);
        insertedCodes += codesBehind(text, codes, at, n);
    };
    if (to < from) {
        take(from, length);
        take(passedStart, passedLength);
    } else {
        take(passedStart, passedLength);
        take(from, length);
    }
    return NameEdit{start, end - start, inserted, insertedCodes, false};
}
