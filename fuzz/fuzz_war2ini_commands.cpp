// Save, Back-Up and Restore, as the session runs them, in random order on random war2.ini and
// war2ini.clr files that another program may rewrite between the commands: each works on the
// files as they are at that moment, writes what its layout makes of them (Back-Up nothing of an
// empty war2.ini, Restore nothing of an empty backup), leaves its source as it was and nothing
// else behind in the game folder, and the current name follows war2.ini.
#include "fuzz/fuzzsupport.h"
#include "gamecfg/war2ini.h"
#include "session/session.h"

#include <QFile>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace
{

// The folder holds what it held before, but for the one file a command may change.
bool onlyChanged(const QMap<QString, QByteArray> &before, const QString &folder,
                 const QString &file)
{
    QMap<QString, QByteArray> after = snapshotOf(folder);
    QMap<QString, QByteArray> kept = before;
    after.remove(file);
    kept.remove(file);
    return after == kept;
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
        const QByteArray iniBefore = readScratch(ini);
        // Each command starts from the files as they are, not from what the session read before.
        QByteArray written;
        switch (input.ConsumeIntegralInRange(0, 4)) {
        case 0: {
            const QByteArray code = bytesOf(input.ConsumeRandomLengthString(11));
            require(!session.setName({code, code, int(code.size())}).hasFailure(), "a name is set");
            require(!session.save().hasFailure(), "Save goes through");
            written = War2Ini::withName(iniBefore, session.name().code());
            require(readScratch(ini) == written, "war2.ini is saved as it is now");
            require(onlyChanged(before, folder, QStringLiteral("war2.ini")),
                    "Save changes war2.ini only");
            break;
        }
        case 1: {
            const Outcome outcome = session.backUp();
            if (iniBefore.isEmpty()) {
                // An empty war2.ini holds nothing to keep: the good backup stays.
                require(outcome.hasFailure(), "Back-Up of an empty war2.ini is refused");
                require(snapshotOf(folder) == before, "and changes no file");
                written = iniBefore;
                break;
            }
            require(!outcome.hasFailure(), "Back-Up goes through");
            require(readScratch(backup) == War2Ini::backupOf(iniBefore),
                    "the backup is war2.ini as it is now");
            require(onlyChanged(before, folder, QStringLiteral("war2ini.clr")),
                    "Back-Up changes the backup only");
            written = iniBefore;
            break;
        }
        case 2: {
            const bool there = QFile::exists(backup);
            const QByteArray currentName = session.currentName();
            const Outcome outcome = session.restore();
            // An empty backup holds nothing to restore, as a missing one.
            if (!there || readScratch(backup).isEmpty()) {
                require(outcome.hasFailure(), "Restore without a backup fails");
                require(snapshotOf(folder) == before, "a failed Restore changes nothing");
                require(session.currentName() == currentName, "and leaves the current name");
                continue;
            }
            require(!outcome.hasFailure(), "Restore goes through");
            written = War2Ini::restored(iniBefore, readScratch(backup));
            require(readScratch(ini) == written, "war2.ini is the backup over war2.ini as it is");
            require(onlyChanged(before, folder, QStringLiteral("war2.ini")),
                    "Restore changes war2.ini only");
            break;
        }
        default:
            // The game, or a text editor, writes one of the files meanwhile.
            writeScratch(input.ConsumeBool() ? ini : backup, fileFrom(input));
            continue;
        }
        require(session.currentName() == "Current " + referenceLines(written).value(21),
                "the current name is line 22 of war2.ini as the command left it");
    }
    return 0;
}
