#pragma once

#include "gamecfg/gamefinder.h"
#include "gamecfg/gamefolder.h"
#include "gamecfg/linetable.h"
#include "gamecfg/pathfile.h"
#include "name/nameedit.h"
#include "name/namehistory.h"
#include "name/namestate.h"
#include "preview/previewlayout.h"
#include "session/outcome.h"
#include "session/savednamesmodel.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <memory>

// The state of one run of the program and every command on it, without a widget: the game folder,
// the war2.ini line table, the saved names, the name being composed and the preview. Each command
// gives back what happened (session/outcome.h) for the windows to show; the signals tell them which
// part of the state to show again.
//
// The files are the core's business (gamecfg/, lists/): each command calls it to read and write
// them while it runs, and nothing of a file stays open between commands. Once loaded, the saved
// names and the current name follow war2name.dat and war2.ini as the game, another copy of the
// program or an editor changes them: the changes that come in a while are read in one go, a
// moment later, and only a file that is not as the session last read or wrote it is read again.
class Session : public QObject
{
    Q_OBJECT
public:
    explicit Session(const PathFile &pathFile = PathFile(), QObject *parent = nullptr);

    const GameFolder &gameFolder() const { return m_folder; }
    const LineTable &lines() const { return m_lines; }
    const SavedNames &savedNames() const { return m_savedNames.names(); }
    // The saved names for the list box to show.
    SavedNamesModel *savedNamesModel() { return &m_savedNames; }
    const NameState &name() const { return m_name; }
    // "Current " and line 22 of war2.ini as it is on disk; empty until the game files are loaded.
    const QByteArray &currentName() const { return m_currentName; }
    const PreviewCells &previewCells() const { return m_preview; }

    // Start-up. Reads the game folder from the path file; an unset folder is no failure (the
    // caller then asks for one).
    Outcome readGameFolder();
    // When there is no path file, starts looking for the game folder on this system
    // (gamecfg/gamefinder.h) in a thread of its own, so the answer is ready when the path prompt
    // comes. Call it as early as start-up can.
    void startLookingForGameFolder();
    // When readGameFolder found no path file, the game folder found for the path prompt to offer,
    // waiting for the search if it is still going; else, or when none is found, empty. Only an
    // accepted answer makes the file, so a first run that was refused, or ended before an answer,
    // looks again the next time; a path file whose last line is empty offers the prompt's usual
    // answer.
    QString lookForGameFolder();
    // The game folder for the rest of the run, as read from the path file.
    void useGameFolder(const GameFolder &folder) { m_folder = folder; }
    // The game files of a set folder: the war2.ini table, the saved names, the current name. The
    // first failure stops the loading there.
    Outcome load();
    // The answer to the path prompt, on the first run and from Change path: an accepted path is
    // stored for the next start; every answer ends the program.
    Outcome setGameFolder(const QString &answer);

    // war2.ini and its backup.
    Outcome save();
    Outcome backUp();
    Outcome restore();

    // The saved names. A row counts from 0; -1 is no row.
    Outcome addName();
    Outcome removeName(int row);
    // Empties the list and its file; the caller has asked the user first.
    Outcome clearAllNames();
    Outcome chooseSavedName(int row);

    // The name. Every change of it is a step that undoName takes back and redoName makes again.
    // What an insertion button adds; a byte no button inserts adds nothing.
    Outcome insertCode(unsigned char code);
    // An edit of the name box. A typed character the name cannot hold refuses the edit, and the
    // user is told, once for keys that come within kTypingBurstMs of each other; of a paste or a
    // drop, those characters are left out and the user is told.
    Outcome editName(const NameEdit &edit);
    // n counts from 1.
    Outcome chooseGameName(int n);
    Outcome setName(const NameText &name);
    Outcome undoName();
    Outcome redoName();
    bool canUndoName() const { return m_nameHistory.canUndo(); }
    bool canRedoName() const { return m_nameHistory.canRedo(); }
    Outcome preview();

    // How long the changes to the game files are gathered before they are read.
    static constexpr int kRereadDelayMs = 200;
    // Refused keys each typed within this long of the one before are told of once.
    static constexpr int kTypingBurstMs = 1000;

signals:
    void nameChanged();
    void savedNamesChanged();
    void currentNameChanged();
    // A game file that something else changed was read again.
    void gameFileReread(const QString &path);

private:
    Outcome startUpFailure(const QString &fileName, const FileError &error) const;
    // war2name.dat in the game folder, as every command spells it.
    QString namesPath(FileError *error) const;
    // What a command on the saved names did, for the user.
    Outcome namesChanged(Command command, const SavedNames::Change &change);
    // A command's outcome, and the warning that its change may not be on the disk yet.
    Outcome written(Outcome outcome, const FileWritten &written);
    // The lines of war2.ini as a command left it.
    void keepLines(const LineTable &lines);
    // What killed writes of the game files left behind goes, wherever no other copy is at work.
    void sweepLeftovers() const;
    void watchGameFiles(const QString &iniPath, const QString &namesPath);
    // A watched file or the game folder changed: a reread is due.
    void gameFilesChanged();
    // Whichever file is not as it was last read or written is read again.
    void rereadGameFiles();
    void watchAgain(const QString &path, const FileStamp &now, quint64 *watchedInode);
    void rereadSavedNames();
    void rereadCurrentName();
    // Tells the windows of a change of the name from `before`, makes it a step of the history,
    // and adds "Too Long" where the change rule had to cut the name.
    Outcome changedName(const NameText &before, const NameState::Cut &cut,
                        Outcome first = Outcome::done(), std::optional<int> typedAt = std::nullopt);
    void showCurrentName();
    Outcome refusedTyping();

    PathFile m_pathFile;
    bool m_pathFileWasMissing = false;
    std::unique_ptr<GameSearch> m_gameSearch;
    GameFolder m_folder;
    LineTable m_lines;
    SavedNamesModel m_savedNames;
    NameState m_name;
    NameHistory m_nameHistory{m_name};
    QByteArray m_currentName;
    QElapsedTimer m_sinceRefusedKey;
    PreviewCells m_preview = resetPreviewCells();
    QFileSystemWatcher m_watcher;
    QTimer m_reread;
    QString m_iniPath;
    QString m_namesPath;
    // Each file as the session last read or wrote it; one found so is not read again.
    FileStamp m_iniStamp;
    FileStamp m_namesStamp;
    // The file each watch is on: one replaced by a rename is a new file to watch.
    quint64 m_iniWatched = 0;
    quint64 m_namesWatched = 0;
};
