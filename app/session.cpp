#include "app/session.h"

#include "gamecfg/gamefiles.h"
#include "gamecfg/gamefinder.h"
#include "lists/gamenames.h"
#include "name/codepage.h"
#include "name/codetables.h"

#include <QFileInfo>

#include <QFileInfo>

namespace
{

// One spelling for every command, so that where a folder holds more than one spelling of the file
// (a folder that tells case apart), the list is read from and written to the same one.
const QString kNamesFileName = QStringLiteral("war2name.dat");
const QString kPathFileName = QStringLiteral("war2path.dat");

using Action = FileFailure::Action;

} // namespace

Session::Session(const PathFile &pathFile, QObject *parent) : QObject(parent), m_pathFile(pathFile)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &Session::gameFilesChanged);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &Session::gameFilesChanged);
}

Outcome Session::startUpFailure(const QString &fileName, const FileError &error) const
{
    return Outcome::failure(Command::StartUp, {Action::Open, fileName, error});
}

Outcome Session::readGameFolder()
{
    // Reading creates the file, so whether this is the very first start is told before.
    m_pathFileWasMissing = !QFileInfo::exists(m_pathFile.location());
    QString path;
    if (const FileError e = m_pathFile.read(&path); !e.ok())
        return startUpFailure(kPathFileName, e);
    useGameFolder(GameFolder(path));
    return Outcome::done();
}

QString Session::lookForGameFolder() const
{
    return m_pathFileWasMissing ? findGameFolder() : QString();
}

Outcome Session::load()
{
    m_name.setCount(0);
    emit nameChanged();

    Outcome outcome;
    int linesBeyond = 0;
    QString iniPath;
    if (const FileError e = GameFiles(m_folder, m_lines).loadAtStartUp(&linesBeyond, &iniPath);
        !e.ok())
        return startUpFailure(GameFiles::kIniName, e);
    if (linesBeyond > 0)
        outcome.then(
            Outcome::notice(Notice::LinesBeyondTheTable, iniPath, LineTable::kLines + linesBeyond));

    FileError error;
    const QString namesPath = m_folder.resolve(kNamesFileName, &error);
    if (error.ok())
        error = ensureFile(namesPath);
    int unlisted = 0;
    if (error.ok())
        error = m_savedNames.load(namesPath, &unlisted);
    if (!error.ok())
        return outcome.then(startUpFailure(kNamesFileName, error));
    emit savedNamesChanged();
    if (unlisted > 0)
        outcome.then(Outcome::notice(Notice::NamesBeyondTheList, namesPath,
                                     SavedNames::kCapacity + unlisted));

    showCurrentName();
    watchGameFiles(iniPath, namesPath);
    return outcome;
}

void Session::watchGameFiles(const QString &iniPath, const QString &namesPath)
{
    m_iniPath = iniPath;
    m_namesPath = namesPath;
    // The folder too: a file replaced by a rename (as this program and most editors save) is a new
    // file, which the watch on the old one no longer sees.
    m_watcher.addPath(QFileInfo(iniPath).absolutePath());
    m_watcher.addPaths({iniPath, namesPath});
}

void Session::gameFilesChanged()
{
    const QStringList watched = m_watcher.files();
    for (const QString &path : {m_iniPath, m_namesPath}) {
        if (!watched.contains(path) && QFileInfo::exists(path))
            m_watcher.addPath(path);
    }
    rereadSavedNames();
    rereadCurrentName();
}

// A file that is gone holds no names; one that cannot be read now keeps the list as it is, and
// the next command on it says why.
void Session::rereadSavedNames()
{
    SavedNames now;
    const FileError error = now.load(m_namesPath);
    if (error.failed() && error.number != FileError::FileNotFound)
        return;
    if (now.records() == m_savedNames.records())
        return;
    m_savedNames = now;
    emit savedNamesChanged();
}

void Session::rereadCurrentName()
{
    LineTable now;
    const FileError error = now.load(m_iniPath);
    if (error.failed() && error.number != FileError::FileNotFound)
        return;
    m_lines = now;
    if (now.currentNameCaption() != m_currentName)
        showCurrentName();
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

Outcome Session::save()
{
    if (const FileResult failure = GameFiles(m_folder, m_lines).save(m_name.code()))
        return Outcome::failure(Command::Save, *failure);
    return Outcome::notice(Notice::Saved);
}

Outcome Session::backUp()
{
    if (const FileResult failure = GameFiles(m_folder, m_lines).backUp())
        return Outcome::failure(Command::BackUp, *failure);
    return Outcome::notice(Notice::BackedUp);
}

Outcome Session::restore()
{
    if (const FileResult failure = GameFiles(m_folder, m_lines).restore())
        return Outcome::failure(Command::Restore, *failure);
    showCurrentName();
    return Outcome::notice(Notice::Restored);
}

// Add and Remove read war2name.dat as it is when they run; whatever they find, the list then shows
// the file as it is.
Outcome Session::addName()
{
    FileError error;
    const QString path = m_folder.resolve(kNamesFileName, &error);
    if (!error.ok())
        return Outcome::failure(Command::AddName, {Action::Open, kNamesFileName, error});
    const SavedNames::Change change =
        m_savedNames.add(path, m_name.display(), m_name.code(), m_name.count());
    if (change.failed())
        return Outcome::failure(Command::AddName, {change.action, kNamesFileName, change.error});
    emit savedNamesChanged();
    if (change.full)
        return Outcome::notice(Notice::ListFull);
    return Outcome::done();
}

Outcome Session::removeName(int row)
{
    if (row < 0)
        return Outcome::beep();
    FileError error;
    const QString path = m_folder.resolve(kNamesFileName, &error);
    if (!error.ok())
        return Outcome::failure(Command::RemoveName, {Action::Open, kNamesFileName, error});
    // A record that is no longer where the list showed it (another copy removed or moved it) is
    // not looked for elsewhere: nothing is removed, and the list shows the file again.
    const SavedNames::Change change = m_savedNames.remove(path, row);
    if (change.failed())
        return Outcome::failure(Command::RemoveName, {change.action, kNamesFileName, change.error});
    emit savedNamesChanged();
    return Outcome::done();
}

Outcome Session::clearAllNames()
{
    FileError error;
    const QString path = m_folder.resolve(kNamesFileName, &error);
    if (error.number == FileError::PathNotFound) {
        // With no game folder there is no file left to hold these names.
        m_savedNames = SavedNames();
        error = {};
    } else if (error.ok()) {
        error = m_savedNames.clear(path);
    }
    if (!error.ok())
        return Outcome::failure(Command::ClearAll, {Action::Write, kNamesFileName, error});
    emit savedNamesChanged();
    return Outcome::done();
}

Outcome Session::chooseSavedName(int row)
{
    // The name comes back as it was added: the display field cut to the stored count, that many
    // bytes of the code field, and the count of what is shown, through the name's change rule.
    m_name.setCount(0);
    if (row < 0) {
        emit nameChanged();
        return Outcome::done();
    }
    const SavedNames::Name saved = SavedNames::nameOf(m_savedNames.record(row));
    return changedName(m_name.setWhole(saved.display, saved.count, saved.code));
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
    return changedName(m_name.append(inserted->code, inserted->display), notice);
}

Outcome Session::editName(const NameEdit &edit)
{
    if (!fitsTheName(edit.inserted))
        return Outcome::beep();
    return changedName(m_name.edit(edit.position, edit.removed, encodeCp1252(edit.inserted)));
}

Outcome Session::chooseGameName(int n)
{
    const GameName &entry = gameNames().at(n - 1);
    return changedName(m_name.setWhole(entry.display, entry.count, entry.code));
}

Outcome Session::setName(const NameText &name)
{
    return changedName(m_name.setWhole(name.display, name.count, name.code));
}

Outcome Session::changedName(const NameState::Cut &cut, Outcome before)
{
    emit nameChanged();
    if (!cut)
        return before;
    Outcome tooLong = Outcome::notice(Notice::TooLong);
    std::get<NoticeReport>(tooLong.reports.first()).nameOnScreen = *cut;
    return before.then(tooLong);
}

Outcome Session::preview()
{
    m_preview = resetPreviewCells();
    if (m_name.count() <= 0)
        return Outcome::notice(Notice::NothingToPreview);
    m_preview = layoutPreview(m_name.display(), m_name.count());
    return Outcome::done();
}
