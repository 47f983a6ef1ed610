#include "bench/benchfolder.h"

#include "gamecfg/linetable.h"
#include "gamecfg/pathfile.h"
#include "gamecfg/textlines.h"
#include "lists/savednames.h"
#include "platform/files.h"
#include "platform/lockedrewrite.h"

#include <QDir>
#include <QFile>

BenchFolder::BenchFolder(int savedNames, qint64 iniBytes)
{
    if (!m_dir.isValid() || !QDir().mkpath(gamePath()) || !QDir().mkpath(sparePath()))
        return;
    const QString config = m_dir.filePath(QStringLiteral("config"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    m_valid =
        PathFile().write(gamePath()).ok() && writeWar2Ini(iniBytes) && writeSavedNames(savedNames);
}

QString BenchFolder::gamePath() const
{
    return m_dir.filePath(QStringLiteral("game"));
}

QString BenchFolder::sparePath() const
{
    return m_dir.filePath(QStringLiteral("spare"));
}

bool BenchFolder::writeWar2Ini(qint64 iniBytes) const
{
    QList<QByteArray> lines;
    for (int k = 1; k <= LineTable::kLines; ++k)
        lines.append(k == LineTable::kNameLine ? QByteArray("name=\x03Player")
                                               : "setting" + QByteArray::number(k) + "=1");
    QByteArray bytes = joinLines(lines);
    // Lines of 62 bytes and a line end, then one shorter line to the size.
    const QByteArray filler = QByteArray(62, 'x') + "\r\n";
    while (bytes.size() + filler.size() <= iniBytes)
        bytes += filler;
    if (bytes.size() + 2 <= iniBytes)
        bytes += QByteArray(iniBytes - bytes.size() - 2, 'x') + "\r\n";
    return !replaceLocked(gamePath() + QStringLiteral("/war2.ini"), QStringLiteral("war2.ini"),
                          bytes);
}

bool BenchFolder::writeSavedNames(int count) const
{
    QByteArray records;
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        records += SavedNames::makeRecord("\xAEName" + n, "\x03Name" + n, int(5 + n.size()));
    }
    return !replaceLocked(gamePath() + QStringLiteral("/war2name.dat"),
                          QStringLiteral("war2name.dat"), records);
}
