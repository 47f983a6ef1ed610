#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// CR and LF never enter a name: its code text is written as the rest of one line of war2.ini, and
// a line break in it would start a line of its own there.
bool holdsLineBreak(QByteArrayView bytes);
QByteArray withoutLineBreaks(QByteArray bytes);

// A name in the three forms the editor keeps of it.
struct NameText {
    QByteArray display; // code page 1252 bytes, as the name box shows them
    QByteArray code;    // the bytes the game reads
    int count = 0;      // display characters

    bool operator==(const NameText &) const = default;
};

// The name being composed, kept twice: the display text the name box shows and the code text the
// game reads, with the count of display characters. Every change of the display text runs the
// change rule: the count follows it, an empty name empties the code text, and a name past eleven
// characters is cut back in both texts.
//
// A change that the rule had to cut gives back the name as it stood just before the cut, which
// is what the name box shows while the user is told the name is too long; it is nothing
// otherwise.
class NameState
{
public:
    using Cut = std::optional<NameText>;

    const QByteArray &display() const { return m_display; }
    const QByteArray &code() const { return m_code; }
    int count() const { return m_count; }
    NameText text() const { return {m_display, m_code, m_count}; }

    // The display text is assigned as a whole; the code text is left to the caller.
    [[nodiscard]] Cut setDisplay(const QByteArray &display);

    // An edit of the name box: `removed` characters at `position` gave way to `inserted`. The same
    // edit is made to the code text, the inserted characters entering it as their own bytes, so the
    // name saved stays the name shown wherever the caret was.
    [[nodiscard]] Cut edit(int position, int removed, const QByteArray &inserted);
    // The same, where the inserted characters bring their codes with them: a piece of a name
    // copied or dragged within the program, whose colour codes and glyphs must stay what they are.
    [[nodiscard]] Cut edit(int position, int removed, const QByteArray &inserted,
                           const QByteArray &codes);

    // An insertion button: its code joins the end of the code text, then its character the end of
    // the display text. On a full name both are the twelfth character the change rule cuts off.
    [[nodiscard]] Cut append(unsigned char code, unsigned char display);

    // A whole name from a list: the display text first (the change rule runs, the count follows
    // it), then the code text as the list has it, which may be longer than what it shows.
    [[nodiscard]] Cut setWhole(const QByteArray &display, const QByteArray &code);

    // A name as it once was, all three forms at once, as undo and redo bring it back.
    void restore(const NameText &name);

    void setCount(int count) { m_count = count; }

private:
    Cut applyChangeRule();

    QByteArray m_display;
    QByteArray m_code;
    int m_count = 0;
};
