#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QMimeData;

// A piece of a name on the clipboard or in a drag. Beside the plain text for other programs it
// goes in a type of the program's own that holds its display characters and the game codes behind
// them, so that pasting or dropping it puts back the very codes that were copied: a red colour
// code stays red, though its character is the one a typed "®" has.
inline constexpr char kNameCodesMimeType[] = "application/x-tinctor-name-codes";

// The data for a piece of the name: its display text (code page 1252) and its codes, one each.
QMimeData *nameMimeData(const QByteArray &display, const QByteArray &codes);

// What pasting or dropping data puts into the name: the characters and, where the data is the
// program's own, their codes, the characters being the ones those codes show as. From anything
// else only the plain text comes, to be read as typed.
struct NamePiece {
    QString text;
    std::optional<QByteArray> codes;
    // The program's own type held what no piece of a name could be (another program's bytes, an
    // odd length, a line break): nothing of it is taken, and the user is told.
    bool refused = false;

    bool operator==(const NamePiece &) const = default;
};
// None when the data holds no text at all.
std::optional<NamePiece> namePieceOf(const QMimeData &data);
