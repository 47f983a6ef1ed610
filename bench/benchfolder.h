#pragma once

#include <QString>
#include <QTemporaryDir>

// A game folder set up as a user's would be: the path file naming it (through XDG_CONFIG_HOME), a
// war2.ini of 35 lines (padded with more lines to iniBytes where that is more) and a war2name.dat
// of as many names as a benchmark asks for.
class BenchFolder
{
public:
    explicit BenchFolder(int savedNames, qint64 iniBytes = 0);

    bool isValid() const { return m_valid; }
    QString gamePath() const;
    // A folder beside the game folder, on the same file system, that no program watches.
    QString sparePath() const;

private:
    bool writeWar2Ini(qint64 iniBytes) const;
    bool writeSavedNames(int count) const;

    QTemporaryDir m_dir;
    bool m_valid = false;
};
