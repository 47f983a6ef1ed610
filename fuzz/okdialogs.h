#pragma once

#include "dialogs.h"

// The fuzzers' stand-in for the message boxes: every box is answered at once with OK (or Yes),
// and the boxes titled "Too Long" are counted so a run can tell when the length limit spoke.
class OkDialogs : public Dialogs
{
public:
    Answer message(const QString &, const QString &title, Icon, Buttons buttons) override
    {
        if (title == QLatin1String("Too Long"))
            ++m_tooLong;
        return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    QString input(const QString &, const QString &, const QString &defaultAnswer) override
    {
        return defaultAnswer;
    }
    void beep() override {}
    void endProgram() override { m_ended = true; }
    bool programEnded() const override { return m_ended; }

    int tooLongShown() const { return m_tooLong; }

private:
    int m_tooLong = 0;
    bool m_ended = false;
};
