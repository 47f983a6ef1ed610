// Start-up as a whole on a random game folder and path file, as the session runs it: whatever
// the folder holds (files of any bytes, folders, pipes, links that lead nowhere or round in a
// circle, both spellings of a name), start-up ends without hanging, says what went wrong, changes
// nothing that was there, makes at most the empty files it needs, and what it shows is what the
// files hold.
#include "bench/answeringdialogs.h"
#include "fuzz/fuzzsupport.h"
#include "gamecfg/gamefiles.h"
#include "session/messages.h"
#include "session/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

const QStringList kNames{QStringLiteral("War2.ini"),     QStringLiteral("war2.ini"),
                         QStringLiteral("WAR2.INI"),     QStringLiteral("War2name.dat"),
                         QStringLiteral("war2name.dat"), QStringLiteral("WAR2NAME.DAT"),
                         QStringLiteral("war2ini.clr"),  QStringLiteral("readme.txt")};

// An entry of any kind at `path`; with `plainAllowed` false only one that is not a plain file, for
// the path file, whose plain contents must keep naming a folder inside the run's own.
void makeEntry(FuzzedDataProvider &input, const QString &path, bool plainAllowed = true)
{
    const QByteArray encoded = QFile::encodeName(path);
    switch (input.ConsumeIntegralInRange(0, plainAllowed ? 9 : 3)) {
    case 0:
        require(QDir().mkpath(path), "a folder entry is made");
        break;
    case 1:
        require(::mkfifo(encoded.constData(), 0644) == 0, "a pipe entry is made");
        break;
    case 2:
        require(::symlink("nowhere", encoded.constData()) == 0, "a dangling link is made");
        break;
    case 3:
        require(::symlink(QFile::encodeName(QFileInfo(path).fileName()).constData(),
                          encoded.constData()) == 0,
                "a self link is made");
        break;
    default: {
        // A war2name.dat of more than 999 names comes from repeating a short piece.
        const int copies = input.ConsumeIntegralInRange(1, 1100);
        const QByteArray unit = bytesOf(input.ConsumeRandomLengthString(600));
        writeScratch(path,
                     unit.repeated(qMax<qsizetype>(
                         1, qMin<qsizetype>(copies, 30000 / qMax<qsizetype>(1, unit.size())))));
        break;
    }
    }
}

bool isOneOf(const QString &name, const QString &spelling)
{
    return name.compare(spelling, Qt::CaseInsensitive) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const QString root = freshScratchFolder(QStringLiteral("start"));
    const QString game = root + QStringLiteral("/game");
    const QString pathFile = root + QStringLiteral("/config/war2path.dat");
    require(QDir().mkpath(root + QStringLiteral("/config")), "the configuration folder is made");

    // The path file names a folder under the run's own folder, and only there: a path of random
    // bytes could name any folder of this machine, and start-up makes its files in the one named.
    if (input.ConsumeIntegralInRange(0, 5) != 0) {
        QByteArray name =
            input.ConsumeBool() ? QByteArray("game") : bytesOf(input.ConsumeRandomLengthString(24));
        for (char &c : name) {
            if (c == '/' || c == '\\' || c == '\r' || c == '\n')
                c = '_';
        }
        if (name.isEmpty() || name == "." || name == "..")
            name = "nowhere";
        static const QByteArray kEndings[] = {"", "\r\n", "\r\n\r\n", "\n", "\r"};
        writeScratch(pathFile, QFile::encodeName(root) + '/' + name +
                                   kEndings[input.ConsumeIntegralInRange(0, 4)]);
    }
    if (input.ConsumeBool())
        makeEntry(input, pathFile + QStringLiteral(".other")); // company for the path file
    if (input.ConsumeIntegralInRange(0, 9) == 0 && !QFileInfo::exists(pathFile))
        makeEntry(input, pathFile, false);
    if (input.ConsumeIntegralInRange(0, 7) != 0) {
        require(QDir().mkpath(game), "the game folder is made");
        const int entries = input.ConsumeIntegralInRange(0, 6);
        for (int i = 0; i < entries; ++i) {
            const QString path =
                game + QLatin1Char('/') +
                kNames.at(input.ConsumeIntegralInRange<int>(0, int(kNames.size()) - 1));
            if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
                makeEntry(input, path);
        }
    }
    const QMap<QString, QByteArray> gameBefore = snapshotOf(game);
    const QMap<QString, QByteArray> configBefore = snapshotOf(root + QStringLiteral("/config"));

    Session session{PathFile(pathFile)};
    Outcome outcome = session.readGameFolder();
    const bool loading = outcome.isDone() && session.gameFolder().isSet();
    if (loading)
        outcome = session.load();
    AnsweringDialogs dialogs;
    Presenter(dialogs).show(outcome);

    // Nothing that was there changes; what start-up makes is an empty file it needs.
    const QMap<QString, QByteArray> gameAfter = snapshotOf(game);
    for (auto it = gameBefore.begin(); it != gameBefore.end(); ++it)
        require(gameAfter.value(it.key()) == it.value(), "start-up changes nothing it finds");
    for (auto it = gameAfter.begin(); it != gameAfter.end(); ++it) {
        if (gameBefore.contains(it.key()))
            continue;
        require(loading, "only loading makes files");
        require(isOneOf(it.key(), QStringLiteral("war2.ini")) ||
                    isOneOf(it.key(), QStringLiteral("war2name.dat")),
                "start-up makes only the files it reads");
        require(it.value() == "file ", "what start-up makes is empty");
    }
    for (const QString &made : gameAfter.keys())
        require(gameBefore.contains(made) ||
                    !std::any_of(gameBefore.keyBegin(), gameBefore.keyEnd(),
                                 [&](const QString &name) { return isOneOf(name, made); }),
                "a file is made only where no spelling of it is there");
    const QMap<QString, QByteArray> configAfter = snapshotOf(root + QStringLiteral("/config"));
    for (auto it = configBefore.begin(); it != configBefore.end(); ++it)
        require(configAfter.value(it.key()) == it.value(), "the path file stays as it was");

    // Every failure is told with its reason, with the stop icon.
    for (const Report &report : outcome.reports) {
        if (const auto *failure = std::get_if<FailureReport>(&report))
            require(!failure->failure.error.reason.isEmpty(), "a failure carries its reason");
    }
    require(outcome.hasFailure() == (dialogs.failures() > 0),
            "a failure is shown with the stop icon, and only a failure");

    // What the session shows is what the files hold.
    if (loading && !outcome.hasFailure()) {
        FileError error;
        QByteArray ini;
        require(readBytes(session.gameFolder().resolve(GameFiles::kIniName, &error), ini).ok(),
                "war2.ini reads again");
        require(session.currentName() == "Current " + referenceLines(ini).value(21),
                "the current name is line 22");
        QByteArray names;
        require(
            readBytes(session.gameFolder().resolve(QStringLiteral("war2name.dat"), &error), names)
                .ok(),
            "war2name.dat reads again");
        const int complete =
            int(qMin<qsizetype>(names.size() / SavedNames::kRecordLength, SavedNames::kCapacity));
        require(session.savedNames().count() == complete, "the list holds the file's names");
        for (int i = 0; i < complete; ++i)
            require(
                session.savedNames().record(i) ==
                    names.mid(qsizetype(i) * SavedNames::kRecordLength, SavedNames::kRecordLength),
                "each listed name is the file's record");
    }
    return 0;
}
