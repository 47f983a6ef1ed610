#include "session/session.h"

#include "gamecfg/gamefiles.h"
#include "lists/gamenames.h"
#include "name/codepage.h"
#include "name/codetables.h"
#include "platform/lockedrewrite.h"

#include <QFileInfo>

namespace
{

const QString kPathFileName = QStringLiteral("war2path.dat");

using Action = FileFailure::Action;

} // namespace

Session::Session(const PathFile &pathFile, QObject *parent) : QObject(parent), m_pathFile(pathFile)
{
    // Another program may rewrite a file hundreds of times a second; what it wrote meanwhile is
    // read once, a moment after the first change.
    m_reread.setSingleShot(true);
    m_reread.setInterval(kRereadDelayMs);
    connect(&m_reread, &QTimer::timeout, this, &Session::rereadGameFiles);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &Session::gameFilesChanged);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &Session::gameFilesChanged);
}

Outcome Session::startUpFailure(const QString &fileName, const FileError &error) const
{
    return Outcome::failure(Command::StartUp, {Action::Open, fileName, error});
}

Outcome Session::readGameFolder()
{
    m_pathFileWasMissing = !QFileInfo::exists(m_pathFile.location());
    QString path;
    if (const FileError e = m_pathFile.read(&path); !e.ok())
        return startUpFailure(kPathFileName, e);
    useGameFolder(GameFolder(path));
    return Outcome::done();
}

void Session::startLookingForGameFolder()
{
    if (!m_gameSearch && !QFileInfo::exists(m_pathFile.location()))
        m_gameSearch = std::make_unique<GameSearch>();
}

QString Session::lookForGameFolder()
{
    if (!m_pathFileWasMissing)
        return QString();
    if (!m_gameSearch)
        m_gameSearch = std::make_unique<GameSearch>();
    return m_gameSearch->result();
}

QString Session::namesPath(FileError *error) const
{
    // One spelling for every command, so that where a folder holds more than one spelling of the
    // file (a folder that tells case apart), the list is read from and written to the same one.
    return m_folder.resolve(SavedNames::kFileName, error);
}

Outcome Session::load()
{
    m_name.setCount(0);
    emit nameChanged();

    QString iniPath;
    if (const FileError e = GameFiles(m_folder).loadAtStartUp(&m_lines, &iniPath, &m_iniStamp);
        e.failed())
        return startUpFailure(GameFiles::kIniName, e);

    FileError error;
    const QString names = namesPath(&error);
    if (error.ok())
        error = ensureFile(names);
    if (error.ok())
        error = m_savedNames.load(names, &m_namesStamp);
    if (error.failed())
        return startUpFailure(SavedNames::kFileName, error);
    emit savedNamesChanged();
    Outcome outcome;
    if (const int unlisted = savedNames().unlisted(); unlisted > 0)
        outcome.then(
            Outcome::notice(Notice::NamesBeyondTheList, names, SavedNames::kCapacity + unlisted));

    showCurrentName();
    sweepLeftovers();
    watchGameFiles(iniPath, names);
    return outcome;
}

void Session::sweepLeftovers() const
{
    QStringList paths = GameFiles(m_folder).paths();
    FileError error;
    const QString names = namesPath(&error);
    if (error.ok())
        paths.append(names);
    ::sweepLeftovers(paths);
}

void Session::watchGameFiles(const QString &iniPath, const QString &namesPath)
{
    m_iniPath = iniPath;
    m_namesPath = namesPath;
    // The folder too: a file replaced by a rename (as this program and most editors save) is a new
    // file, which the watch on the old one no longer sees.
    m_watcher.addPath(QFileInfo(iniPath).absolutePath());
    m_watcher.addPaths({iniPath, namesPath});
    m_iniWatched = m_iniStamp.inode;
    m_namesWatched = m_namesStamp.inode;
}

void Session::gameFilesChanged()
{
    if (!m_reread.isActive())
        m_reread.start();
}

void Session::watchAgain(const QString &path, const FileStamp &now, quint64 *watchedInode)
{
    if (!now.exists || (now.inode == *watchedInode && m_watcher.files().contains(path)))
        return;
    m_watcher.removePath(path);
    m_watcher.addPath(path);
    *watchedInode = now.inode;
}

void Session::rereadGameFiles()
{
    // Watched again first, so that a change made while the file is read is not missed.
    const FileStamp names = stampOf(m_namesPath);
    const FileStamp ini = stampOf(m_iniPath);
    watchAgain(m_namesPath, names, &m_namesWatched);
    watchAgain(m_iniPath, ini, &m_iniWatched);
    // A file as the session last read or wrote it is not read again: its own writes, and every
    // change that a command of its own has since read.
    if (names != m_namesStamp)
        rereadSavedNames();
    if (ini != m_iniStamp)
        rereadCurrentName();
}

// A file that is gone holds no names; one that cannot be read now keeps the list as it is, and
// the next command on it says why.
void Session::rereadSavedNames()
{
    SavedNames now;
    FileStamp read;
    const FileError error = now.load(m_namesPath, &read);
    emit gameFileReread(m_namesPath);
    m_namesStamp = read;
    if (error.failed() && error.number != FileError::FileNotFound)
        return;
    if (now == savedNames())
        return;
    const bool shownChanges = now.listed() != savedNames().listed();
    m_savedNames.show(now);
    if (shownChanges)
        emit savedNamesChanged();
}

void Session::rereadCurrentName()
{
    QByteArray bytes;
    FileStamp read;
    const FileError error = readBytes(m_iniPath, bytes, &read);
    emit gameFileReread(m_iniPath);
    m_iniStamp = read;
    if (error.failed() && error.number != FileError::FileNotFound)
        return;
    keepLines(LineTable(bytes));
}

Outcome Session::setGameFolder(const QString &answer)
{
    if (answer.isEmpty())
        return Outcome::endProgram();
    if (answer.endsWith(QLatin1Char('\\')))
        return Outcome::notice(Notice::TrailingBackslash).andEnd();
    if (const FileError e = m_pathFile.write(answer); !e.ok())
        return Outcome::failure(Command::SetGameFolder, {Action::Write, kPathFileName, e}).andEnd();
    return Outcome::notice(Notice::RestartNeeded).andEnd();
}

void Session::showCurrentName()
{
    m_currentName = m_lines.currentNameCaption();
    emit currentNameChanged();
}

// The current name is what war2.ini holds: after a command has read or written the file, it shows
// the file as the command left it.
void Session::keepLines(const LineTable &lines)
{
    m_lines = lines;
    if (m_lines.currentNameCaption() != m_currentName)
        showCurrentName();
}

// Once the rename is done the change is made, and a retry would make it twice: a folder that
// could not be synced is a warning after the command's own words, not a failure.
Outcome Session::written(Outcome outcome, const FileWritten &written)
{
    sweepLeftovers();
    if (written.unsynced.failed()) {
        Outcome warning = Outcome::notice(Notice::NotSynced, written.unsynced.path);
        std::get<NoticeReport>(warning.reports.first()).reason = written.unsynced.reason;
        outcome.then(warning);
    }
    return outcome;
}

Outcome Session::save()
{
    LineTable lines;
    FileWritten file;
    if (const FileResult failure = GameFiles(m_folder).save(m_name.code(), &lines, &file))
        return Outcome::failure(Command::Save, *failure);
    m_iniStamp = file.stamp;
    keepLines(lines);
    return written(Outcome::notice(Notice::Saved), file);
}

Outcome Session::backUp()
{
    LineTable read;
    FileWritten file;
    const FileResult failure = GameFiles(m_folder).backUp(&read, &file);
    // What was read of war2.ini is the current name, whatever became of the backup; a war2.ini
    // that is gone or empty holds none.
    if (!failure || failure->fileName != GameFiles::kIniName ||
        failure->error.number == FileError::FileNotFound ||
        failure->error.refusal == FileError::Refusal::Empty)
        keepLines(read);
    if (failure)
        return Outcome::failure(Command::BackUp, *failure);
    return written(Outcome::notice(Notice::BackedUp), file);
}

Outcome Session::restore()
{
    LineTable restored;
    FileWritten file;
    if (const FileResult failure = GameFiles(m_folder).restore(&restored, &file))
        return Outcome::failure(Command::Restore, *failure);
    m_iniStamp = file.stamp;
    keepLines(restored);
    return written(Outcome::notice(Notice::Restored), file);
}

// Add, Remove and Clear All read war2name.dat as it is when they run; whatever they find, the
// list then shows the file as it is.
Outcome Session::namesChanged(Command command, const SavedNames::Change &change)
{
    if (change.failure)
        return Outcome::failure(command, *change.failure);
    m_namesStamp = change.written.stamp;
    if (change.kind != SavedNames::Change::Kind::None)
        emit savedNamesChanged();
    if (change.full)
        return written(Outcome::notice(Notice::ListFull), change.written);
    if (change.gone)
        return written(Outcome::notice(Notice::NameMoved), change.written);
    return written(Outcome::done(), change.written);
}

Outcome Session::addName()
{
    FileError error;
    const QString path = namesPath(&error);
    if (error.failed())
        return Outcome::failure(Command::AddName, {Action::Open, SavedNames::kFileName, error});
    return namesChanged(Command::AddName,
                        m_savedNames.add(path, m_name.display(), m_name.code(), m_name.count()));
}

Outcome Session::removeName(int row)
{
    if (row < 0)
        return Outcome::notice(Notice::NoNameChosen);
    FileError error;
    const QString path = namesPath(&error);
    if (error.failed())
        return Outcome::failure(Command::RemoveName, {Action::Open, SavedNames::kFileName, error});
    // A record that is no longer where the list showed it (another copy removed or moved it) is
    // not looked for elsewhere: nothing is removed, and the list shows the file again.
    return namesChanged(Command::RemoveName, m_savedNames.remove(path, row));
}

Outcome Session::clearAllNames()
{
    FileError error;
    const QString path = namesPath(&error);
    if (error.failed()) {
        // With no game folder there is no file left to hold these names.
        m_savedNames.show(SavedNames());
        emit savedNamesChanged();
        return Outcome::done();
    }
    return namesChanged(Command::ClearAll, m_savedNames.clear(path));
}

Outcome Session::chooseSavedName(int row)
{
    // The name comes back as it was added: the display field cut to the stored count, that many
    // bytes of the code field, and the count of what is shown, through the name's change rule.
    const NameText before = m_name.text();
    m_name.setCount(0);
    if (row < 0)
        return changedName(before, std::nullopt);
    const SavedNames::Name saved = SavedNames::nameOf(savedNames().record(row));
    return changedName(before, m_name.setWhole(saved.display, saved.code));
}

Outcome Session::insertCode(unsigned char code)
{
    const InsertionCode *inserted = insertionCode(code);
    if (!inserted)
        return Outcome::done();
    Outcome notice;
    if (inserted->code == kClearCode)
        notice = Outcome::notice(Notice::ClearColour);
    else if (inserted->kind == CodeKind::Picture)
        notice = Outcome::notice(Notice::PictureKey);
    for (Report &report : notice.reports)
        std::get<NoticeReport>(report).nameOnScreen = m_name.text();
    const NameText before = m_name.text();
    return changedName(before, m_name.append(inserted->code, inserted->display), notice);
}

Outcome Session::editName(const NameEdit &edit)
{
    if (edit.refused)
        return Outcome::notice(Notice::CharactersLeftOut);
    QString inserted = edit.inserted;
    if (!edit.codes && !fitsTheName(inserted)) {
        if (!edit.pasted)
            return refusedTyping();
        inserted = whatFitsTheName(edit.inserted);
    }
    const bool leftOut = inserted.size() < edit.inserted.size();
    if (leftOut && inserted.isEmpty() && edit.removed == 0)
        return Outcome::notice(Notice::CharactersLeftOut);

    const NameText before = m_name.text();
    const QByteArray display = encodeCp1252(inserted);
    const NameState::Cut cut =
        m_name.edit(edit.position, edit.removed, display, edit.codes.value_or(display));
    Outcome outcome;
    if (leftOut) {
        // Told with the pasted characters in the box, as many as there are before any cut.
        outcome = Outcome::notice(Notice::CharactersLeftOut);
        std::get<NoticeReport>(outcome.reports.first()).nameOnScreen = cut;
    }
    const bool typed = !edit.pasted && !edit.codes && edit.removed == 0 && inserted.size() == 1;
    return changedName(before, cut, outcome,
                       typed ? std::optional<int>(edit.position) : std::nullopt);
}

// Told once for a burst of keys: a key held down, or a run typed on a keyboard of another
// script, would otherwise bring up a box for every character.
Outcome Session::refusedTyping()
{
    const bool inBurst =
        m_sinceRefusedKey.isValid() && m_sinceRefusedKey.elapsed() < kTypingBurstMs;
    m_sinceRefusedKey.start();
    if (inBurst)
        return Outcome::beep();
    Outcome notice = Outcome::notice(Notice::CharacterNotTyped);
    // The box shows the name without the character while it is up.
    std::get<NoticeReport>(notice.reports.first()).nameOnScreen = m_name.text();
    return notice;
}

Outcome Session::chooseGameName(int n)
{
    const GameName &entry = gameNames().at(n - 1);
    const NameText before = m_name.text();
    return changedName(before, m_name.setWhole(entry.display, entry.code));
}

Outcome Session::setName(const NameText &name)
{
    const NameText before = m_name.text();
    return changedName(before, m_name.setWhole(name.display, name.code));
}

Outcome Session::undoName()
{
    if (m_nameHistory.undo())
        emit nameChanged();
    return Outcome::done();
}

Outcome Session::redoName()
{
    if (m_nameHistory.redo())
        emit nameChanged();
    return Outcome::done();
}

Outcome Session::changedName(const NameText &before, const NameState::Cut &cut, Outcome first,
                             std::optional<int> typedAt)
{
    m_nameHistory.record(before, typedAt);
    emit nameChanged();
    if (!cut)
        return first;
    Outcome tooLong = Outcome::notice(Notice::TooLong);
    std::get<NoticeReport>(tooLong.reports.first()).nameOnScreen = *cut;
    return first.then(tooLong);
}

Outcome Session::preview()
{
    m_preview = resetPreviewCells();
    if (m_name.count() <= 0)
        return Outcome::notice(Notice::NothingToPreview);
    m_preview = layoutPreview(m_name.code(), m_name.count());
    return Outcome::done();
}
