#include "name/nameclipboard.h"

#include "name/codepage.h"
#include "name/nameedit.h"
#include "name/namestate.h"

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

std::optional<NamePiece> namePieceOf(const QMimeData &data)
{
    const QByteArray own = data.data(QLatin1String(kNameCodesMimeType));
    if (!own.isEmpty() && own.size() % 2 == 0) {
        const QString text = decodeCp1252(own.left(own.size() / 2));
        const QByteArray codes = own.mid(own.size() / 2);
        // Data that could not have come from a name (another program's, under our type) is
        // taken for its plain text alone.
        if (fitsTheName(text) && !holdsLineBreak(codes))
            return NamePiece{text, codes};
    }
    if (!data.hasText())
        return std::nullopt;
    return NamePiece{data.text(), std::nullopt};
}
