#pragma once

#include "dialogs.h"

#include <QStringList>

// The benchmarks' stand-in for the message boxes: every box is answered at once (OK, or Yes to a
// question), and the texts of boxes with the stop icon are kept, so a benchmark can refuse to
// report the time of a command that failed.
class BenchDialogs : public Dialogs
{
public:
    Answer message(const QString &text, const QString &, Icon icon, Buttons buttons) override
    {
        if (icon == Icon::Stop)
            m_failures.append(text);
        return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    QString input(const QString &, const QString &, const QString &defaultAnswer) override
    {
        return defaultAnswer;
    }
    void beep() override {}
    void endProgram() override { m_ended = true; }
    bool programEnded() const override { return m_ended; }

    const QStringList &failures() const { return m_failures; }

private:
    QStringList m_failures;
    bool m_ended = false;
};
