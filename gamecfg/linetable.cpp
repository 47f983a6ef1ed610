#include "gamecfg/linetable.h"

QList<QByteArray> LineTable::splitFileLines(const QByteArray &bytes)
{
    QByteArray end("\r\n");
    if (!bytes.contains(end))
        end = bytes.contains('\n') ? QByteArray("\n") : QByteArray("\r");
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype at = bytes.indexOf(end); at >= 0; at = bytes.indexOf(end, start)) {
        lines.append(bytes.mid(start, at - start));
        start = at + end.size();
    }
    if (start < bytes.size())
        lines.append(bytes.mid(start));
    return lines;
}

QByteArray LineTable::slot(int k) const
{
    if (k < 1 || k > kLines)
        return QByteArray();
    return m_slots[k];
}

int LineTable::fill(const QByteArray &bytes)
{
    const QList<QByteArray> lines = splitFileLines(bytes);
    const qsizetype kept = qMin<qsizetype>(lines.size(), kLines);
    for (qsizetype i = 0; i < kept; ++i)
        m_slots[i + 1] = lines.at(i);
    qsizetype last = lines.size();
    while (last > kept && lines.at(last - 1).isEmpty())
        --last;
    return int(last - kept);
}

FileError LineTable::load(const QString &path, int *linesBeyond)
{
    QByteArray bytes;
    if (FileError e = readBytes(path, bytes); e.failed())
        return e;
    const int beyond = fill(bytes);
    if (linesBeyond)
        *linesBeyond = beyond;
    return {};
}

QList<QByteArray> LineTable::lines35() const
{
    return QList<QByteArray>(m_slots.begin() + 1, m_slots.end());
}

QList<QByteArray> LineTable::linesWithName(const QByteArray &code) const
{
    QList<QByteArray> lines = lines35();
    QByteArray oneLine = code;
    oneLine.replace('\r', QByteArray()).replace('\n', QByteArray());
    lines[kNameLine - 1] = QByteArrayLiteral("name=") + oneLine;
    return lines;
}

QByteArray LineTable::fileBytes(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + "\r\n";
    return bytes;
}

QByteArray LineTable::currentNameCaption() const
{
    return QByteArrayLiteral("Current ") + m_slots[kNameLine];
}
