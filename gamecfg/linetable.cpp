#include "gamecfg/linetable.h"

#include "gamecfg/textlines.h"

LineTable::LineTable(QByteArrayView bytes)
{
    LineReader reader(bytes);
    QByteArrayView line;
    for (int k = 1; k <= kLines && reader.next(&line); ++k)
        m_slots[k] = line.toByteArray();
}

QByteArray LineTable::slot(int k) const
{
    if (k < 1 || k > kLines)
        return QByteArray();
    return m_slots[k];
}

QByteArray LineTable::currentNameCaption() const
{
    return QByteArrayLiteral("Current ") + m_slots[kNameLine];
}
