// Back-Up and Restore, as the session runs them, in random order on random war2.ini and
// war2ini.clr files that another program may rewrite between the commands: each copies the files
// as they are at that moment through the line table into the 35-line layout, leaves its source as
// it was, and leaves nothing else behind in the game folder.
#include "app/session.h"
#include "fuzz/fuzzsupport.h"

#include <QFile>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace
{

QByteArray layout(const LineTable &table)
{
    QByteArray bytes;
    for (const QByteArray &line : table.lines35())
        bytes += line + "\r\n";
    return bytes;
}

QByteArray fileFrom(FuzzedDataProvider &input)
{
    return bytesOf(input.ConsumeRandomLengthString(1200));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const QString folder = freshScratchFolder(QStringLiteral("game"));
    const QString ini = folder + QStringLiteral("/war2.ini");
    const QString backup = folder + QStringLiteral("/war2ini.clr");
    const QString pathFile = scratchPath(QStringLiteral("war2path.dat"));
    writeScratch(pathFile, QFile::encodeName(folder) + "\r\n");
    writeScratch(ini, fileFrom(input));
    if (input.ConsumeBool())
        writeScratch(backup, fileFrom(input));

    Session session{PathFile(pathFile)};
    require(session.readGameFolder().isDone(), "the path file reads");
    require(!session.load().hasFailure(), "the game files load");

    for (int step = 0; step < 8 && input.remaining_bytes() > 0; ++step) {
        const QMap<QString, QByteArray> before = snapshotOf(folder);
        // Each command starts from the files as they are, not from what the table held.
        LineTable expected;
        switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0: {
            require(expected.load(ini).ok(), "war2.ini reads");
            require(!session.backUp().hasFailure(), "Back-Up goes through");
            require(readScratch(backup) == layout(expected), "the backup is war2.ini as it is now");
            QMap<QString, QByteArray> after = snapshotOf(folder);
            after.remove(QStringLiteral("war2ini.clr"));
            QMap<QString, QByteArray> kept = before;
            kept.remove(QStringLiteral("war2ini.clr"));
            require(after == kept, "Back-Up changes the backup only");
            break;
        }
        case 1: {
            const bool there = QFile::exists(backup);
            const LineTable tableBefore = session.lines();
            const QByteArray currentName = session.currentName();
            const Outcome outcome = session.restore();
            if (!there) {
                require(outcome.hasFailure(), "Restore without a backup fails");
                require(snapshotOf(folder) == before, "a failed Restore changes nothing");
                require(session.lines().lines35() == tableBefore.lines35(),
                        "a failed Restore leaves the table");
                require(session.currentName() == currentName, "and the current name");
                continue;
            }
            // war2.ini's own lines stay past the backup's last one.
            require(expected.load(ini).ok() && expected.load(backup).ok(), "the files read");
            require(!outcome.hasFailure(), "Restore goes through");
            require(readScratch(ini) == layout(expected), "war2.ini is the backup as it is now");
            require(session.currentName() == expected.currentNameCaption(),
                    "the current name is the restored line 22");
            QMap<QString, QByteArray> after = snapshotOf(folder);
            after.remove(QStringLiteral("war2.ini"));
            QMap<QString, QByteArray> kept = before;
            kept.remove(QStringLiteral("war2.ini"));
            require(after == kept, "Restore changes war2.ini only");
            break;
        }
        default:
            // The game, or a text editor, writes one of the files meanwhile.
            writeScratch(input.ConsumeBool() ? ini : backup, fileFrom(input));
            continue;
        }
        require(session.lines().lines35() == expected.lines35(),
                "the table holds what the command read");
    }
    return 0;
}
