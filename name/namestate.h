#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class Dialogs;

// The name being composed, kept twice: the display text the name box shows (code page 1252
// bytes) and the code text the game reads, with the count of display characters. Every change of
// the display text runs the change rule: the count follows it, an empty name empties the code text,
// and a name past eleven characters is refused with "Too Long" and cut back in both texts.
class NameState : public QObject
{
    Q_OBJECT
public:
    explicit NameState(Dialogs &dialogs, QObject *parent = nullptr);

    const QByteArray &display() const { return m_display; }
    const QByteArray &code() const { return m_code; }
    int count() const { return m_count; }

    // The display text is assigned as a whole; the code text is left to the caller.
    void setDisplay(const QByteArray &display);

    // An edit of the name box: `removed` characters at `position` gave way to `inserted`. The same
    // edit is made to the code text, the inserted characters entering it as their own bytes, so the
    // name saved stays the name shown wherever the caret was.
    void edit(int position, int removed, const QByteArray &inserted);

    // An insertion button: its code joins the end of the code text, then its character the end of
    // the display text. On a full name both are the twelfth character the change rule cuts off.
    void append(unsigned char code, unsigned char display);

    // A whole name from a list: the display text first (the change rule runs), then the count and
    // the code text.
    void setWhole(const QByteArray &display, int count, const QByteArray &code);

    void setCount(int count);
    void setCode(const QByteArray &code);

signals:
    void changed();

private:
    void applyChangeRule();

    Dialogs &m_dialogs;
    QByteArray m_display;
    QByteArray m_code;
    int m_count = 0;
};
