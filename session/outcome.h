#pragma once

#include "name/namestate.h"
#include "platform/filefailure.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

// What a command of the session did, for the windows to show. The session decides what happened;
// how it is worded is the shell's (app/messages.h).

// Something the user is told, with an OK button.
enum class Notice {
    Saved,
    BackedUp,
    Restored,
    TooLong,
    CharactersLeftOut, // a paste or a drop held characters the name cannot hold
    CharacterNotTyped, // a typed character the name cannot hold
    ClearColour,
    PictureKey,
    NothingToPreview,
    ListFull,
    RestartNeeded,
    TrailingBackslash,
    Freeware,
    StopPoking,
    NamesBeyondTheList, // war2name.dat holds more names than the list shows
    NameMoved,          // Remove found the list changed by another program: nothing removed
    NoNameChosen,       // Remove with no entry of the list selected
    NotSynced,          // the change is made, but its folder could not be synced to the disk
};

// The commands whose failures name a file; a failure's title is its command's.
enum class Command { StartUp, Save, BackUp, Restore, SetGameFolder, AddName, RemoveName, ClearAll };

struct NoticeReport {
    Notice notice;
    QString path = {};   // the file a notice is about, where it names one
    int number = 0;      // how many names the file holds, where it says
    QString reason = {}; // the system's, where a notice gives one
    // The name the name box shows while the notice is up, where that is not the name as the
    // command left it.
    std::optional<NameText> nameOnScreen = std::nullopt;
};

struct FailureReport {
    Command command;
    FileFailure failure;
};

struct BeepReport {
};

using Report = std::variant<NoticeReport, FailureReport, BeepReport>;

struct Outcome {
    // In the order the user meets them.
    QList<Report> reports;
    bool endsProgram = false;

    static Outcome done() { return {}; }
    static Outcome notice(Notice notice, const QString &path = QString(), int number = 0)
    {
        return {{NoticeReport{notice, path, number}}, false};
    }
    static Outcome failure(Command command, const FileFailure &failure)
    {
        return {{FailureReport{command, failure}}, false};
    }
    static Outcome beep() { return {{BeepReport{}}, false}; }
    static Outcome endProgram() { return {{}, true}; }

    // This outcome followed by the next one.
    Outcome &then(const Outcome &next)
    {
        reports += next.reports;
        endsProgram = endsProgram || next.endsProgram;
        return *this;
    }
    Outcome &andEnd()
    {
        endsProgram = true;
        return *this;
    }

    // Nothing to show and the program goes on.
    bool isDone() const { return reports.isEmpty() && !endsProgram; }
    bool hasFailure() const
    {
        for (const Report &r : reports) {
            if (std::holds_alternative<FailureReport>(r))
                return true;
        }
        return false;
    }
};
