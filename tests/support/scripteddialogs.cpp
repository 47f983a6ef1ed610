#include "tests/support/scripteddialogs.h"

#include <QTest>

void ScriptedDialogs::answerMessage(Answer answer)
{
    m_messageAnswers.append(answer);
}

void ScriptedDialogs::answerInput(const QString &answer)
{
    m_inputAnswers.append(answer);
}

Dialogs::Answer ScriptedDialogs::message(const QString &text, const QString &title, Icon icon,
                                         Buttons buttons, Answer defaultButton)
{
    m_shown.append({Kind::Message, text, title, icon, buttons, QString(), defaultButton});
    m_events.append(QStringLiteral("message:") + text);
    if (!m_messageAnswers.isEmpty())
        return m_messageAnswers.takeFirst();
    if (buttons == Buttons::YesNo || m_strict) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected message box: ") + text), __FILE__,
                     __LINE__);
        return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
    return Answer::Ok;
}

QString ScriptedDialogs::input(const QString &prompt, const QString &title,
                               const QString &defaultAnswer)
{
    m_shown.append({Kind::Input, prompt, title, Icon::None, Buttons::Ok, defaultAnswer});
    m_events.append(QStringLiteral("input:") + prompt);
    if (m_inputAnswers.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected input box: ") + prompt), __FILE__,
                     __LINE__);
        return QString();
    }
    return m_inputAnswers.takeFirst();
}

QStringList ScriptedDialogs::messageTexts() const
{
    QStringList texts;
    for (const Shown &s : m_shown) {
        if (s.kind == Kind::Message)
            texts.append(s.text);
    }
    return texts;
}

void ScriptedDialogs::clear()
{
    m_shown.clear();
    m_messageAnswers.clear();
    m_inputAnswers.clear();
    m_events.clear();
    m_beeps = 0;
    m_ended = false;
}
