#include "name/namestate.h"

#include "name/codetables.h"

bool holdsLineBreak(QByteArrayView bytes)
{
    return bytes.contains('\r') || bytes.contains('\n');
}

QByteArray withoutLineBreaks(QByteArray bytes)
{
    bytes.replace('\r', QByteArray()).replace('\n', QByteArray());
    return bytes;
}

NameState::Cut NameState::applyChangeRule()
{
    m_count = int(m_display.size());
    if (m_display.isEmpty()) {
        m_code.clear();
        m_count = 0;
    }
    if (m_count <= kMaxNameLength)
        return std::nullopt;
    const NameText overlong = text();
    m_display.truncate(kMaxNameLength);
    m_code.truncate(kMaxNameLength);
    m_count = kMaxNameLength;
    return overlong;
}

NameState::Cut NameState::setDisplay(const QByteArray &display)
{
    m_display = display;
    return applyChangeRule();
}

NameState::Cut NameState::edit(int position, int removed, const QByteArray &inserted)
{
    return edit(position, removed, inserted, inserted);
}

NameState::Cut NameState::edit(int position, int removed, const QByteArray &inserted,
                               const QByteArray &insertedCodes)
{
    position = qBound(0, position, int(m_display.size()));
    removed = qBound(0, removed, int(m_display.size()) - position);
    m_display.replace(position, removed, inserted);

    // The code text mirrors the display text position by position.
    const QByteArray codes = withoutLineBreaks(insertedCodes);
    const int codePosition = qMin(position, int(m_code.size()));
    const int codeRemoved = qBound(0, removed, int(m_code.size()) - codePosition);
    m_code.replace(codePosition, codeRemoved, codes);

    return applyChangeRule();
}

void NameState::restore(const NameText &name)
{
    m_display = name.display;
    m_code = name.code;
    m_count = name.count;
}

NameState::Cut NameState::append(unsigned char code, unsigned char display)
{
    m_code.append(char(code));
    m_display.append(char(display));
    return applyChangeRule();
}

NameState::Cut NameState::setWhole(const QByteArray &display, const QByteArray &code)
{
    m_display = display;
    const Cut cut = applyChangeRule();
    m_code = withoutLineBreaks(code);
    return cut;
}
