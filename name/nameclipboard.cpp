#include "name/nameclipboard.h"

#include "name/codepage.h"
#include "name/codetables.h"
#include "name/nameedit.h"

#include <QMimeData>

// The program's own data is the display bytes followed by as many code bytes.

QMimeData *nameMimeData(const QByteArray &display, const QByteArray &codes)
{
    auto *data = new QMimeData;
    data->setText(decodeCp1252(display));
    if (codes.size() == display.size())
        data->setData(QLatin1String(kNameCodesMimeType), display + codes);
    return data;
}

namespace
{

// What the name box shows for codes, when every one of them may be part of a name: a line
// break, or a control character that no button gives, is none.
std::optional<QString> shownFor(QByteArrayView codes)
{
    QString shown;
    shown.reserve(codes.size());
    for (char c : codes)
        shown.append(cp1252ToChar(displayForCode(static_cast<unsigned char>(c))));
    if (!fitsTheName(shown))
        return std::nullopt;
    return shown;
}

} // namespace

std::optional<NamePiece> namePieceOf(const QMimeData &data)
{
    // Any program can put bytes under our type, so they are read as outside input: only the
    // codes are taken, and the box shows what they make, whatever the display half says. What
    // no copy of a name could have made is refused whole, plain text beside it or not.
    const QByteArray own = data.data(QLatin1String(kNameCodesMimeType));
    if (!own.isEmpty()) {
        const QByteArray codes = own.mid(own.size() / 2);
        const std::optional<QString> shown = own.size() % 2 == 0 ? shownFor(codes) : std::nullopt;
        if (!shown)
            return NamePiece{QString(), std::nullopt, true};
        return NamePiece{*shown, codes};
    }
    if (!data.hasText())
        return std::nullopt;
    return NamePiece{data.text(), std::nullopt};
}
