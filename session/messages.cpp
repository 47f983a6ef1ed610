#include "session/messages.h"

#include "gamecfg/gamepaths.h"
#include "lists/savednames.h"
#include "product.h"

#include <QDir>

namespace
{

using Icon = Dialogs::Icon;

QString actionWord(FileFailure::Action action)
{
    switch (action) {
    case FileFailure::Action::Open:
        return QStringLiteral("open");
    case FileFailure::Action::Create:
        return QStringLiteral("create");
    case FileFailure::Action::Read:
        return QStringLiteral("read");
    case FileFailure::Action::Write:
        return QStringLiteral("write");
    }
    return QString();
}

QString titleOf(Command command)
{
    switch (command) {
    case Command::Save:
        return QStringLiteral("Save");
    case Command::BackUp:
        return QStringLiteral("Back-Up");
    case Command::Restore:
        return QStringLiteral("Restore");
    case Command::AddName:
        return QStringLiteral("Add Name To List");
    case Command::RemoveName:
        return QStringLiteral("Remove Name");
    case Command::ClearAll:
        return QStringLiteral("Clear All Names.");
    case Command::StartUp:
    case Command::SetGameFolder:
        break;
    }
    return QString();
}

// Why a file was refused, where it was the program's own choice: said so that the user can do
// something about it. Otherwise the system's reason and the path.
QString whyRefused(const FileError &error, const QString &fileName)
{
    const QString path = QDir::toNativeSeparators(error.path);
    switch (error.refusal) {
    case FileError::Refusal::UnsafeLink:
        return QStringLiteral("%1 is a symbolic link that belongs to %2, not to you. Another user "
                              "may have put it there to have Tinctor read or overwrite a file of "
                              "their choosing, so Tinctor does not follow it. Remove the link, or "
                              "make it your own.")
            .arg(path, error.owner);
    case FileError::Refusal::Locked:
        return QStringLiteral("another program is changing it (%1). Try again in a moment.")
            .arg(path);
    case FileError::Refusal::KeepsChanging:
        return QStringLiteral("another program kept changing it while Tinctor worked on it (%1). "
                              "Nothing was written; try again in a moment.")
            .arg(path);
    case FileError::Refusal::HardLink:
        return QStringLiteral("%1 is a hard link: the same file has another name too, maybe "
                              "outside this folder. Others may write this folder, and another "
                              "user may have made the link to have Tinctor copy a private file of "
                              "yours where they can read it, so Tinctor does not use it. Remove "
                              "the link, or put a copy of the file in its place.")
            .arg(path);
    case FileError::Refusal::MadeUp:
        return QStringLiteral("%1 is not a file Tinctor can keep %2 in: the system makes up what "
                              "it holds each time it is read. Remove it, or make it a file of its "
                              "own.")
            .arg(path, fileName == QLatin1String("war2path.dat") ? QStringLiteral("a path")
                                                                 : QStringLiteral("anything"));
    case FileError::Refusal::HeldOpen:
        return QStringLiteral("another program has it open (%1), and Windows lets no one replace "
                              "it meanwhile. Nothing was written; close the file in that program, "
                              "or wait until it is done with it, and try again.")
            .arg(path);
    case FileError::Refusal::Empty:
    case FileError::Refusal::None:
        break;
    }
    if (error.number == FileError::PermissionDenied && isSystemProtected(error.path))
        return QStringLiteral("%1 is in a folder that Windows keeps for the programs installed on "
                              "this computer, where only an administrator may change files (%2). "
                              "Start WarCraft 2, change one of its settings and leave it, so that "
                              "Windows keeps a copy of the game's files for you, which Tinctor "
                              "then uses; or install the game in a folder of your own, such as "
                              "C:\\Games.")
            .arg(path, error.reason);
    return describe(error);
}

// Why a character was left out of the name, typed or pasted alike.
QString whatANameHolds()
{
    return QStringLiteral("A name can hold only letters, figures and signs of Western European "
                          "languages, all on one line.");
}

} // namespace

Wording wordingOf(const NoticeReport &report)
{
    const QString path = QDir::toNativeSeparators(report.path);
    switch (report.notice) {
    case Notice::Saved:
        return {QStringLiteral(" Your War2.ini has been updated... If you have any problems "
                               "restore your War2.ini if you Backed it up."),
                QStringLiteral("Save")};
    case Notice::BackedUp:
        return {QStringLiteral("Your War2.ini has been Backed-Up as war2ini.clr."),
                QStringLiteral("Back-Up")};
    case Notice::Restored:
        return {QStringLiteral("Your war2.ini has been Restored!"), QStringLiteral("Restore")};
    case Notice::TooLong:
        return {QStringLiteral("Your name can only be 11 characters long!"),
                QStringLiteral("Too Long"), Icon::Stop};
    case Notice::CharactersLeftOut:
        return {QStringLiteral("Some of those characters cannot be part of a name, so they were "
                               "left out. ") +
                    whatANameHolds(),
                QString()};
    case Notice::CharacterNotTyped:
        return {QStringLiteral("That character cannot be part of a name, so it was left out. ") +
                    whatANameHolds(),
                QString()};
    case Notice::ClearColour:
        return {QStringLiteral("This is the color you always see that meses up the hole screen "
                               "(hit the scroll lock key in the game to clear the screen)."),
                QString()};
    case Notice::PictureKey:
        return {QStringLiteral(
                    "This key isn't suported by windows but in the game it'll look right. :)"),
                QStringLiteral("So you know!")};
    case Notice::NothingToPreview:
        return {
            QStringLiteral("You must have something in there to preview befor you can preview :)"),
            QString()};
    case Notice::ListFull:
        return {QStringLiteral("The Array is Full Sorry you can not add more names."),
                QStringLiteral("Array Full"), Icon::Stop};
    case Notice::RestartNeeded:
        return {QStringLiteral("You must restart the Tinctor now."), QStringLiteral("Seting Path")};
    case Notice::TrailingBackslash:
        return {QStringLiteral("Please Don't have a '\\' at the end of your Path"), QString()};
    case Notice::Freeware:
        return {QStringLiteral("Tinctor is freeware by %1. You may use it and give it away, free "
                               "of charge.")
                    .arg(QString::fromUtf8(kAuthorName)),
                QString()};
    case Notice::StopPoking:
        return {QStringLiteral("STOP POKING ME!!!"), QStringLiteral(":)")};
    case Notice::NamesBeyondTheList:
        return {QStringLiteral("%1 holds %2 names. Tinctor lists the first %3; the other %4 stay "
                               "in the file but are not listed.")
                    .arg(path)
                    .arg(report.number)
                    .arg(SavedNames::kCapacity)
                    .arg(report.number - SavedNames::kCapacity),
                QString()};
    case Notice::NameMoved:
        return {QStringLiteral("The list of names had been changed by another program, and it has "
                               "been refreshed. No name was removed: choose the name again to "
                               "remove it."),
                QStringLiteral("Remove Name"), Icon::Stop};
    case Notice::NoNameChosen:
        return {QStringLiteral("Choose a name in the list first, then click Remove Name."),
                QStringLiteral("Remove Name")};
    case Notice::NotSynced:
        return {QStringLiteral("The change has been made, but the system could not confirm that "
                               "it is safely on the disk: %1 (%2). Should the computer stop before "
                               "it has written it out, the change may be lost.")
                    .arg(report.reason, path),
                QString(), Icon::Warning};
    }
    return {};
}

Wording wordingOf(const FailureReport &report)
{
    const FileError &error = report.failure.error;
    if (report.command == Command::StartUp) {
        if (error.number == FileError::PathNotFound)
            return {QStringLiteral("ERROR 76: That path does not exist! you must select the "
                                   "corect path. You can do this by clicking on OPTIONS then "
                                   "CHANGE PATH."),
                    QString(), Icon::Stop};
        return {QStringLiteral("Tinctor could not open a file it needs: %1")
                    .arg(whyRefused(error, report.failure.fileName)),
                QString(), Icon::Stop};
    }
    // A Back-Up of a war2.ini that is gone or empty would put nothing over a good backup.
    if (report.command == Command::BackUp && report.failure.action == FileFailure::Action::Read &&
        report.failure.fileName == QLatin1String("war2.ini")) {
        const QString path = QDir::toNativeSeparators(error.path);
        if (error.number == FileError::FileNotFound)
            return {QStringLiteral("There is no War2.ini to back up (%1). Your war2ini.clr has "
                                   "not been changed.")
                        .arg(path),
                    titleOf(report.command), Icon::Stop};
        if (error.refusal == FileError::Refusal::Empty)
            return {QStringLiteral("Your War2.ini is empty (%1), so there is nothing to back up. "
                                   "Your war2ini.clr has not been changed.")
                        .arg(path),
                    titleOf(report.command), Icon::Stop};
    }
    // A Restore of an empty backup would put nothing over war2.ini.
    if (report.command == Command::Restore && report.failure.action == FileFailure::Action::Read &&
        error.refusal == FileError::Refusal::Empty)
        return {QStringLiteral("Your war2ini.clr is empty (%1), so there is nothing to restore. "
                               "Your war2.ini has not been changed.")
                    .arg(QDir::toNativeSeparators(error.path)),
                titleOf(report.command), Icon::Stop};
    return {QStringLiteral("Could not %1 %2: %3")
                .arg(actionWord(report.failure.action), report.failure.fileName,
                     whyRefused(error, report.failure.fileName)),
            titleOf(report.command), Icon::Stop};
}

Wording clearAllQuestion()
{
    return {QStringLiteral("Are you sure you wish to DELETE ALL names in the list?"),
            QStringLiteral("Clear All Names.")};
}

PathPrompt pathPrompt()
{
    return {QStringLiteral("Please Enter The Path Of Your WarCraft 2."), QStringLiteral("Path"),
            QStringLiteral("C:\\War2")};
}

bool Presenter::show(const Outcome &outcome, const ShowName &showName)
{
    for (const Report &report : outcome.reports) {
        if (const auto *notice = std::get_if<NoticeReport>(&report)) {
            if (notice->nameOnScreen && showName)
                showName(*notice->nameOnScreen);
            const Wording w = wordingOf(*notice);
            m_dialogs.message(w.text, w.title, w.icon);
        } else if (const auto *failure = std::get_if<FailureReport>(&report)) {
            const Wording w = wordingOf(*failure);
            m_dialogs.message(w.text, w.title, w.icon);
        } else {
            m_dialogs.beep();
        }
    }
    if (outcome.endsProgram)
        m_dialogs.endProgram();
    return !outcome.endsProgram;
}

bool Presenter::confirmClearAll()
{
    const Wording w = clearAllQuestion();
    // No is the default: a stray Return deletes nothing.
    return m_dialogs.message(w.text, w.title, w.icon, Dialogs::Buttons::YesNo,
                             Dialogs::Answer::No) == Dialogs::Answer::Yes;
}

QString Presenter::askForGameFolder(const QString &offered)
{
    const PathPrompt prompt = pathPrompt();
    return m_dialogs.input(prompt.text, prompt.title,
                           offered.isEmpty() ? prompt.defaultAnswer : offered);
}
