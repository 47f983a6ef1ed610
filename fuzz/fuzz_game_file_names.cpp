// The game files' names resolved in random folder listings, the way a case-sensitive disk may
// hold them (war2.ini next to WAR2.INI, a folder War2 next to WAR2): the exact spelling wins, else
// the first match in byte order, else the name as asked; a game folder that is not there, or is
// not a folder, is error 76; both spellings the program uses for one file reach the same entry
// unless one of them exists as spelt.
#include "fuzz/fuzzsupport.h"
#include "gamecfg/gamefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace
{

const QStringList kBases{QStringLiteral("war2.ini"), QStringLiteral("war2name.dat"),
                         QStringLiteral("war2ini.clr")};

// The spellings the program asks for, each pair one file.
const QList<QStringList> kAsked{
    {QStringLiteral("War2.ini"), QStringLiteral("war2.ini")},
    {QStringLiteral("War2name.dat"), QStringLiteral("war2name.dat")},
    {QStringLiteral("war2ini.clr"), QStringLiteral("War2ini.clr")},
};

QString caseVariant(const QString &base, std::uint32_t mask)
{
    QString name = base;
    for (qsizetype i = 0; i < name.size() && i < 32; ++i) {
        if (mask & (1u << i))
            name[i] = name.at(i).toUpper();
    }
    return name;
}

QString nameFrom(FuzzedDataProvider &input, const QStringList &bases)
{
    if (input.ConsumeIntegralInRange(0, 7) == 0) {
        QByteArray raw = bytesOf(input.ConsumeRandomLengthString(12));
        raw.replace('/', '_').replace('\0', '_');
        const QString name = QFile::decodeName(raw);
        if (!name.isEmpty() && name != QLatin1String(".") && name != QLatin1String(".."))
            return name;
    }
    return caseVariant(bases.at(input.ConsumeIntegralInRange<int>(0, int(bases.size()) - 1)),
                       input.ConsumeIntegral<std::uint32_t>());
}

void makeEntry(FuzzedDataProvider &input, const QString &path)
{
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return;
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
        require(QDir().mkpath(path), "a folder entry is made");
        break;
    case 1:
        require(QFile::link(QStringLiteral("nowhere"), path), "a link entry is made");
        break;
    default:
        writeScratch(path, "x");
        break;
    }
}

// The rule, worked out from the listing alone.
QString expectedEntry(const QString &folder, const QString &name)
{
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    if (entries.contains(name))
        return name;
    QString best;
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0 &&
            (best.isEmpty() || QFile::encodeName(entry) < QFile::encodeName(best)))
            best = entry;
    }
    return best.isEmpty() ? name : best;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const QString wine = freshScratchFolder(QStringLiteral("wine"));
    qputenv("WINEPREFIX", QFile::encodeName(wine));
    const QString drive = wine + QStringLiteral("/drive_c");
    require(QDir().mkpath(drive) && QDir().mkpath(wine + QStringLiteral("/dosdevices")),
            "the Wine drive is made");
    require(QFile::link(QStringLiteral("../drive_c"), wine + QStringLiteral("/dosdevices/c:")),
            "drive C is linked");

    // Candidates for the game folder in the root of C:, then the files in each that is a folder.
    const int folders = input.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < folders; ++i)
        makeEntry(input, drive + QLatin1Char('/') + nameFrom(input, {QStringLiteral("war2")}));
    for (const QFileInfo &folder : QDir(drive).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const int files = input.ConsumeIntegralInRange(0, 6);
        for (int i = 0; i < files; ++i)
            makeEntry(input,
                      folder.absoluteFilePath() + QLatin1Char('/') + nameFrom(input, kBases));
    }
    const QString typedName =
        caseVariant(QStringLiteral("war2"), input.ConsumeIntegral<std::uint32_t>());
    const QString separator = input.ConsumeBool() ? QStringLiteral("\\") : QStringLiteral("/");
    const QString typed =
        (input.ConsumeBool() ? QStringLiteral("C:") : QStringLiteral("c:")) + separator + typedName;

    const QString folderEntry = expectedEntry(drive, typedName);
    const QString gameFolder = drive + QLatin1Char('/') + folderEntry;
    const bool folderThere = QFileInfo(gameFolder).isDir();
    const GameFolder folder(typed);
    for (const QStringList &spellings : kAsked) {
        QStringList resolved;
        for (const QString &asked : spellings) {
            FileError error;
            const QString path = folder.resolve(asked, &error);
            if (!folderThere) {
                require(error.number == FileError::PathNotFound, "no game folder is error 76");
                require(path.isEmpty(), "no game folder resolves to no file");
                continue;
            }
            require(error.ok(), "a game folder resolves its files");
            const QFileInfo info(path);
            require(QFileInfo(info.absolutePath()).canonicalFilePath() ==
                        QFileInfo(gameFolder).canonicalFilePath(),
                    "the file lies in the folder the typed path names");
            require(info.fileName() == expectedEntry(gameFolder, asked),
                    "exact spelling first, else the first match in byte order, else as asked");
            resolved.append(info.fileName());
        }
        const auto spelt = [&](const QString &name) {
            const QFileInfo entry(gameFolder + QLatin1Char('/') + name);
            return entry.exists() || entry.isSymLink();
        };
        if (resolved.size() == 2 && !spelt(spellings[0]) && !spelt(spellings[1]) &&
            expectedEntry(gameFolder, spellings[0]) != spellings[0])
            require(resolved[0] == resolved[1], "both spellings of one file reach one entry");
    }
    return 0;
}
