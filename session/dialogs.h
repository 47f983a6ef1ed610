#pragma once

#include <QString>

// Every blocking dialogue the program shows goes through here, so that the windows can be driven
// headless with a scripted stand-in.
class Dialogs
{
public:
    enum class Icon { None, Warning, Stop };
    enum class Buttons { Ok, YesNo };
    enum class Answer { Ok, Yes, No };

    virtual ~Dialogs() = default;

    // An empty title shows the application's title. defaultButton is the answer Return gives to
    // a Yes / No question: No where Yes would destroy something, so a stray key press keeps it.
    virtual Answer message(const QString &text, const QString &title = QString(),
                           Icon icon = Icon::None, Buttons buttons = Buttons::Ok,
                           Answer defaultButton = Answer::Yes) = 0;
    // Returns an empty text when the user presses Cancel.
    virtual QString input(const QString &prompt, const QString &title,
                          const QString &defaultAnswer) = 0;
    virtual void beep() = 0;
    // Ends the program at once. The caller returns straight away; nothing is written on the way.
    virtual void endProgram() = 0;

    static QString applicationTitle() { return QStringLiteral("Tinctor"); }
};
