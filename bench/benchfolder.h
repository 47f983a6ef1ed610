#pragma once

#include <QString>
#include <QTemporaryDir>

// A game folder set up as a user's would be: the path file naming it (through XDG_CONFIG_HOME), a
// war2.ini of 35 lines and a war2name.dat of as many names as a benchmark asks for.
class BenchFolder
{
public:
    explicit BenchFolder(int savedNames);

    bool isValid() const { return m_valid; }
    QString gamePath() const;

private:
    bool writeWar2Ini() const;
    bool writeSavedNames(int count) const;

    QTemporaryDir m_dir;
    bool m_valid = false;
};
