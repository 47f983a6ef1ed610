#pragma once

// The names of the temporary files a rewrite makes next to the file it replaces:
// ".<file name>.tinctor-" and six letters or digits. A write that never came to its rename leaves
// one behind, known for what it is by its name. Not for use outside platform/.

#include <QByteArray>
#include <QRandomGenerator>

namespace TemporaryNames
{

inline constexpr char kMark[] = ".tinctor-";
inline constexpr int kSuffixLength = 6;
// After the prefix, the name of the file that locks a missing file (filelock.h).
inline constexpr char kLockSuffix[] = "lock";

// The file name as the system spells it: its bytes, or on Windows its UTF-8.
inline QByteArray prefixOf(const QByteArray &fileName)
{
    return '.' + fileName + kMark;
}

inline bool isTemporaryOf(const QByteArray &entry, const QByteArray &prefix)
{
    if (!entry.startsWith(prefix) || entry.size() != prefix.size() + kSuffixLength)
        return false;
    for (qsizetype i = prefix.size(); i < entry.size(); ++i) {
        const char c = entry.at(i);
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return true;
}

inline QByteArray randomSuffix()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray suffix;
    for (int i = 0; i < kSuffixLength; ++i)
        suffix += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return suffix;
}

} // namespace TemporaryNames
