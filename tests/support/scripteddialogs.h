#pragma once

#include "session/dialogs.h"

#include <QList>
#include <QString>

// Stands in for the real dialogues in tests: records every box shown and answers from a queue
// that the test fills before it acts. A box nobody expected fails the test.
class ScriptedDialogs : public Dialogs
{
public:
    enum class Kind { Message, Input };

    struct Shown {
        Kind kind;
        QString text;  // message text, or the input box's prompt
        QString title; // as passed; empty means the application's title
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        QString defaultAnswer;
        Answer defaultButton = Answer::Yes; // of a question
    };

    // The next box of the given kind gets this answer. Messages with an OK button only are
    // answered OK without a script entry unless strict() is set.
    void answerMessage(Answer answer);
    void answerInput(const QString &answer);
    // Every box, OK-only messages included, must have been scripted.
    void setStrict(bool strict) { m_strict = strict; }

    Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons,
                   Answer defaultButton) override;
    QString input(const QString &prompt, const QString &title,
                  const QString &defaultAnswer) override;
    void beep() override
    {
        ++m_beeps;
        m_events.append(QStringLiteral("beep"));
    }
    void endProgram() override
    {
        m_ended = true;
        m_events.append(QStringLiteral("end"));
    }
    bool programEnded() const { return m_ended; }

    const QList<Shown> &shown() const { return m_shown; }
    // Texts of the messages shown, in order.
    QStringList messageTexts() const;
    // "message:<text>", "input:<prompt>", "beep", "end", in the order they happened.
    const QStringList &events() const { return m_events; }
    int beeps() const { return m_beeps; }
    bool hasPendingAnswers() const
    {
        return !m_messageAnswers.isEmpty() || !m_inputAnswers.isEmpty();
    }
    void clear();

private:
    QList<Shown> m_shown;
    QList<Answer> m_messageAnswers;
    QList<QString> m_inputAnswers;
    QStringList m_events;
    int m_beeps = 0;
    bool m_ended = false;
    bool m_strict = false;
};
