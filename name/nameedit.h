#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// What the name box did to its text: `removed` characters at `position` gave way to `inserted`.
struct NameEdit {
    int position = 0;
    int removed = 0;
    QString inserted;
    // The game codes of the inserted characters, one each, where they came with them: a piece of
    // a name copied, cut or dragged within the program. Without them each character enters as
    // typed, as its own byte.
    std::optional<QByteArray> codes = std::nullopt;
    // Pasted or dropped rather than typed: characters the name cannot hold are left out, and the
    // user told so, where a typed one is refused.
    bool pasted = false;
    // A paste or a drop of data that no name could hold: nothing of it enters, the user is told.
    bool refused = false;

    bool operator==(const NameEdit &) const = default;
};

// Works out the edit from the box's text before and after it and the caret after it. The caret
// stands after whatever was typed, pasted or dropped, which tells apart edits the texts alone
// cannot: Backspace on the first of "aa" and on the second leave the same text but remove
// different codes.
NameEdit nameEditBetween(QStringView before, QStringView after, int caret);

// Where the caret goes when the box's text changed from `before` to `after` other than by the box's
// own editing (undo, redo): at the end of what changed, as far as the texts tell.
int caretAfterChange(QStringView before, QStringView after);

// Whether inserted text may enter the name: code page 1252 characters (one byte each) that are
// not control characters, since the name is the rest of one line of war2.ini.
bool fitsTheName(QStringView inserted);
// The characters of a text that may enter the name, in their order.
QString whatFitsTheName(QStringView text);

// The codes behind `length` characters of the name box's text from `position`: the code text at
// the same places. Past the end of a code text shorter than the box's text (a name whose two
// texts drifted apart in a list) each character stands for itself, as if typed.
QByteArray codesBehind(QStringView text, const QByteArray &codes, int position, int length);

// Moving `length` characters at `from` to the place `to` of the same text (counted before the
// move), as the one edit of the stretch between that it comes to: the moved characters and those
// they pass keep their codes. None when `to` lies within the moved characters or at their ends,
// where the text would stay as it is.
std::optional<NameEdit> movedEdit(QStringView text, const QByteArray &codes, int from, int length,
                                  int to);
