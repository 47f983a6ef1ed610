#include "gamecfg/textlines.h"

LineReader::LineReader(QByteArrayView bytes) : m_bytes(bytes)
{
    if (bytes.contains(QByteArrayView("\r\n")))
        m_end = "\r\n";
    else if (bytes.contains('\n'))
        m_end = "\n";
    else
        m_end = "\r";
}

bool LineReader::next(QByteArrayView *line)
{
    if (m_at >= m_bytes.size())
        return false;
    const qsizetype end = m_bytes.indexOf(m_end, m_at);
    if (end < 0) {
        *line = m_bytes.sliced(m_at);
        m_at = m_bytes.size();
    } else {
        *line = m_bytes.sliced(m_at, end - m_at);
        m_at = end + m_end.size();
    }
    return true;
}

QList<QByteArray> splitLines(QByteArrayView bytes, qsizetype most)
{
    QList<QByteArray> lines;
    LineReader reader(bytes);
    QByteArrayView line;
    while ((most < 0 || lines.size() < most) && reader.next(&line))
        lines.append(line.toByteArray());
    return lines;
}

void appendLine(QByteArray &bytes, QByteArrayView line)
{
    bytes.append(line);
    bytes.append("\r\n", 2);
}

QByteArray joinLines(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines)
        appendLine(bytes, line);
    return bytes;
}
