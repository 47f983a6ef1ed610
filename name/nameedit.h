#pragma once

#include <QString>
#include <QStringView>

// What the name box did to its text: `removed` characters at `position` gave way to `inserted`.
struct NameEdit {
    int position = 0;
    int removed = 0;
    QString inserted;

    bool operator==(const NameEdit &) const = default;
};

// Works out the edit from the box's text before and after it and the caret after it. The caret
// stands after whatever was typed, pasted or dropped, which tells apart edits the texts alone
// cannot: Backspace on the first of "aa" and on the second leave the same text but remove
// different codes.
NameEdit nameEditBetween(QStringView before, QStringView after, int caret);

// Whether inserted text may enter the name: code page 1252 characters (one byte each) that are
// not control characters, since the name is the rest of one line of war2.ini.
bool fitsTheName(QStringView inserted);
