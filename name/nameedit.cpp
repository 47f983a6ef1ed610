#include "name/nameedit.h"

#include "name/codepage.h"

#include <algorithm>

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

bool fitsTheName(QStringView inserted)
{
    for (QChar ch : inserted) {
        if (ch.category() == QChar::Other_Control || !charToCp1252(ch))
            return false;
    }
    return true;
}
