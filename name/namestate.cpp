#include "name/namestate.h"

#include "name/codetables.h"
#include "platform/dialogs.h"

NameState::NameState(Dialogs &dialogs, QObject *parent) : QObject(parent), m_dialogs(dialogs) {}

void NameState::applyChangeRule()
{
    m_count = int(m_display.size());
    if (m_display.isEmpty()) {
        m_code.clear();
        m_count = 0;
    }
    if (m_count > kMaxNameLength) {
        emit changed();
        m_dialogs.message(QStringLiteral("Your name can only be 11 characters long!"),
                          QStringLiteral("Too Long"), Dialogs::Icon::Stop);
        m_display.truncate(kMaxNameLength);
        m_code.truncate(kMaxNameLength);
        m_count = kMaxNameLength;
    }
}

void NameState::setDisplay(const QByteArray &display)
{
    m_display = display;
    applyChangeRule();
    emit changed();
}

void NameState::edit(int position, int removed, const QByteArray &inserted)
{
    position = qBound(0, position, int(m_display.size()));
    removed = qBound(0, removed, int(m_display.size()) - position);
    m_display.replace(position, removed, inserted);

    // The code text mirrors the display text position by position; CR and LF never enter it, as
    // it is written as the rest of one line.
    QByteArray codes = inserted;
    codes.replace('\r', QByteArray()).replace('\n', QByteArray());
    const int codePosition = qMin(position, int(m_code.size()));
    const int codeRemoved = qBound(0, removed, int(m_code.size()) - codePosition);
    m_code.replace(codePosition, codeRemoved, codes);

    applyChangeRule();
    emit changed();
}

void NameState::append(unsigned char code, unsigned char display)
{
    m_code.append(char(code));
    m_display.append(char(display));
    applyChangeRule();
    emit changed();
}

void NameState::setWhole(const QByteArray &display, int count, const QByteArray &code)
{
    m_display = display;
    applyChangeRule();
    m_count = count;
    m_code = code;
    emit changed();
}

void NameState::setCount(int count)
{
    m_count = count;
    emit changed();
}

void NameState::setCode(const QByteArray &code)
{
    m_code = code;
    emit changed();
}
