#include "app/session.h"

#include "gamecfg/gamefiles.h"
#include "lists/gamenames.h"
#include "name/codepage.h"
#include "name/codetables.h"

namespace
{

// Start-up and Clear All spell the file one way, Add and Remove the other; the game folder is
// matched without regard to case, so both reach the same file.
const QString kNamesLoadName = QStringLiteral("War2name.dat");
const QString kNamesWriteName = QStringLiteral("war2name.dat");
const QString kPathFileName = QStringLiteral("war2path.dat");

using Action = FileFailure::Action;

} // namespace

Session::Session(const PathFile &pathFile, QObject *parent) : QObject(parent), m_pathFile(pathFile)
{
}

Outcome Session::startUpFailure(const QString &fileName, const FileError &error) const
{
    return Outcome::failure(Command::StartUp, {Action::Open, fileName, error});
}

Outcome Session::readGameFolder()
{
    QString path;
    if (const FileError e = m_pathFile.read(&path); !e.ok())
        return startUpFailure(kPathFileName, e);
    useGameFolder(GameFolder(path));
    return Outcome::done();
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
        return startUpFailure(QStringLiteral("War2.ini"), e);
    if (linesBeyond > 0)
        outcome.then(
            Outcome::notice(Notice::LinesBeyondTheTable, iniPath, LineTable::kLines + linesBeyond));

    FileError error;
    const QString namesPath = m_folder.resolve(kNamesLoadName, &error);
    if (error.ok())
        error = ensureFile(namesPath);
    int unlisted = 0;
    if (error.ok())
        error = m_savedNames.load(namesPath, &unlisted);
    if (!error.ok())
        return outcome.then(startUpFailure(kNamesLoadName, error));
    emit savedNamesChanged();
    if (unlisted > 0)
        outcome.then(Outcome::notice(Notice::NamesBeyondTheList, namesPath,
                                     SavedNames::kCapacity + unlisted));

    showCurrentName();
    return outcome;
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

Outcome Session::addName()
{
    if (m_savedNames.isFull())
        return Outcome::notice(Notice::ListFull);
    FileError error;
    const QString path = m_folder.resolve(kNamesWriteName, &error);
    if (error.ok())
        error = m_savedNames.add(path, m_name.display(), m_name.code(), m_name.count());
    if (!error.ok())
        return Outcome::failure(Command::AddName, {Action::Write, kNamesWriteName, error});
    emit savedNamesChanged();
    return Outcome::done();
}

Outcome Session::removeName(int row)
{
    if (row < 0)
        return Outcome::beep();
    FileError error;
    const QString path = m_folder.resolve(kNamesWriteName, &error);
    if (error.ok())
        error = m_savedNames.remove(path, row);
    if (!error.ok())
        return Outcome::failure(Command::RemoveName, {Action::Write, kNamesWriteName, error});
    emit savedNamesChanged();
    return Outcome::done();
}

Outcome Session::clearAllNames()
{
    FileError error;
    const QString path = m_folder.resolve(kNamesLoadName, &error);
    if (error.number == FileError::PathNotFound) {
        // With no game folder there is no file left to hold these names.
        m_savedNames = SavedNames();
        error = {};
    } else if (error.ok()) {
        error = m_savedNames.clear(path);
    }
    if (!error.ok())
        return Outcome::failure(Command::ClearAll, {Action::Write, kNamesLoadName, error});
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
