#pragma once

#include "session/dialogs.h"
#include "session/outcome.h"

#include <QString>

#include <functional>

// The wording of everything the program tells the user or asks, in one place.

struct Wording {
    QString text;
    QString title; // empty: the application's title
    Dialogs::Icon icon = Dialogs::Icon::None;

    bool operator==(const Wording &) const = default;
};

Wording wordingOf(const NoticeReport &report);
Wording wordingOf(const FailureReport &report);

// Clear All's question, answered Yes or No.
Wording clearAllQuestion();

// The path prompt: its text, its title and the answer it offers.
struct PathPrompt {
    QString text;
    QString title;
    QString defaultAnswer;
};
PathPrompt pathPrompt();

// Shows what a command did through the dialogues, in order, and ends the program when the
// outcome says so. Where a report has a name of its own to show while it is up, showName gets it
// first; the caller shows the session's name again afterwards.
class Presenter
{
public:
    using ShowName = std::function<void(const NameText &name)>;

    explicit Presenter(Dialogs &dialogs) : m_dialogs(dialogs) {}

    // Returns false when the program has ended.
    bool show(const Outcome &outcome, const ShowName &showName = {});

    bool confirmClearAll();
    // The answer to the path prompt; empty when the user cleared it or pressed Cancel. A folder
    // to offer, when there is one, replaces the prompt's usual answer.
    QString askForGameFolder(const QString &offered = QString());

private:
    Dialogs &m_dialogs;
};
