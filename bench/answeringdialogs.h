#pragma once

#include "session/dialogs.h"

#include <QList>
#include <QString>

#include <algorithm>

// A stand-in for the message boxes that answers every box at once, OK (or Yes to a question), and
// keeps what was shown. It never blocks and needs no Qt Test, so the benchmarks can drive the real
// program with it.
class AnsweringDialogs : public Dialogs
{
public:
    struct Shown {
        QString text;
        QString title;
        Icon icon;
    };

    Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons,
                   Answer) override
    {
        m_shown.append({text, title, icon});
        return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    QString input(const QString &, const QString &, const QString &defaultAnswer) override
    {
        return defaultAnswer;
    }
    void beep() override {}
    void endProgram() override { m_ended = true; }
    bool programEnded() const { return m_ended; }

    // Boxes with the stop icon: the program reports failures with them.
    int failures() const
    {
        return int(std::count_if(m_shown.begin(), m_shown.end(),
                                 [](const Shown &s) { return s.icon == Icon::Stop; }));
    }

private:
    QList<Shown> m_shown;
    bool m_ended = false;
};
