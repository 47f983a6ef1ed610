#include "gamecfg/linetable.h"

QByteArray LineTable::slot(int k) const
{
    if (k < 1 || k > kLines)
        return QByteArray();
    return m_slots[k];
}

FileError LineTable::load(const QString &path, int *linesBeyond)
{
    QList<QByteArray> lines;
    if (FileError e = readLines(path, lines); e.failed())
        return e;
    const qsizetype kept = qMin<qsizetype>(lines.size(), kLines);
    for (qsizetype i = 0; i < kept; ++i)
        m_slots[i + 1] = lines.at(i);
    if (linesBeyond)
        *linesBeyond = int(lines.size() - kept);
    return {};
}

QList<QByteArray> LineTable::lines35() const
{
    return QList<QByteArray>(m_slots.begin() + 1, m_slots.end());
}

QList<QByteArray> LineTable::linesWithName(const QByteArray &code) const
{
    QList<QByteArray> lines = lines35();
    lines[kNameLine - 1] = QByteArrayLiteral("name=") + code;
    return lines;
}

QByteArray LineTable::currentNameCaption() const
{
    return QByteArrayLiteral("Current ") + m_slots[kNameLine];
}
