// The name model under any run of what the main window does to it: edits of the name box,
// pastes of any bytes under the program's own clipboard type, insertion buttons, game names, and
// saved names added and selected again.
#include "fuzz/fuzzsupport.h"
#include "lists/gamenames.h"
#include "lists/savednames.h"
#include "name/codepage.h"
#include "name/codetables.h"
#include "name/nameclipboard.h"
#include "name/nameedit.h"
#include "name/namestate.h"

#include <QList>
#include <QMimeData>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace
{

enum class Action {
    Edit,
    PasteOwn,
    Button,
    GameName,
    AddToList,
    SelectFromList,
    kMaxValue = SelectFromList
};

struct SavedName {
    QByteArray record;
    QByteArray display;
    QByteArray code;
    int count;
};

class Run
{
public:
    explicit Run(FuzzedDataProvider &input) : m_input(input) {}

    void step();

private:
    void edit();
    void pasteOwn();
    void button();
    void gameName();
    void addToList();
    void selectFromList();
    void checkName(const char *after) const;

    FuzzedDataProvider &m_input;
    NameState m_name;
    QList<SavedName> m_list;
};

bool isButtonCode(unsigned char code)
{
    for (const InsertionCode &c : insertionCodes()) {
        if (c.code == code)
            return true;
    }
    return false;
}

// A position agrees when its character is what the button of its code shows, or when it was typed
// and so is the same byte in both texts.
bool agrees(unsigned char display, unsigned char code)
{
    return display == code || (isButtonCode(code) && display == displayForCode(code));
}

void Run::checkName(const char *after) const
{
    const QByteArray &display = m_name.display();
    const QByteArray &code = m_name.code();
    if (display.size() != code.size() || display.size() > kMaxNameLength ||
        m_name.count() != display.size())
        qFatal("after %s: display %s, code %s, count %d", after, display.toHex(' ').constData(),
               code.toHex(' ').constData(), m_name.count());
    for (qsizetype i = 0; i < display.size(); ++i) {
        if (!agrees(static_cast<unsigned char>(display[i]), static_cast<unsigned char>(code[i])))
            qFatal("after %s: position %d disagrees: display %s, code %s", after, int(i),
                   display.toHex(' ').constData(), code.toHex(' ').constData());
    }
}

// An edit of the name box as the window sees it: the box's text before and after and the caret
// after. The window works out the edit and lets in only what fits the name, as here.
void Run::edit()
{
    const QString before = decodeCp1252(m_name.display());
    const int size = int(before.size());
    const int position = m_input.ConsumeIntegralInRange(0, size);
    const int removed = m_input.ConsumeIntegralInRange(0, size - position);
    const std::string bytes = m_input.ConsumeRandomLengthString(16);
    const QString inserted = decodeCp1252(QByteArray(bytes.data(), qsizetype(bytes.size())));
    const QString after = QString(before).replace(position, removed, inserted);
    const NameEdit edit = nameEditBetween(before, after, position + int(inserted.size()));
    require(QString(before).replace(edit.position, edit.removed, edit.inserted) == after,
            "the edit worked out gives the box's text again");
    if (!fitsTheName(edit.inserted))
        return;
    const bool cut =
        m_name.edit(edit.position, edit.removed, encodeCp1252(edit.inserted)).has_value();
    const bool tooLong = after.size() > kMaxNameLength;
    require(cut == tooLong, "an edit is cut exactly when it makes the name too long");
    checkName("an edit");
}

// Another program can put any bytes under the program's own type: what is taken shows as its
// codes make it, so the name saved stays the name shown; the rest is refused whole.
void Run::pasteOwn()
{
    const std::string bytes = m_input.ConsumeRandomLengthString(26);
    QMimeData data;
    data.setData(QLatin1String(kNameCodesMimeType),
                 QByteArray(bytes.data(), qsizetype(bytes.size())));
    const std::optional<NamePiece> piece = namePieceOf(data);
    if (bytes.empty()) {
        require(!piece, "no bytes and no text are nothing to paste");
        return;
    }
    require(piece.has_value(), "bytes under the program's type are a piece or refused");
    if (piece->refused) {
        require(piece->text.isEmpty() && !piece->codes, "a refused piece brings nothing");
        return;
    }
    require(piece->codes && piece->codes->size() == piece->text.size() && fitsTheName(piece->text),
            "a piece taken holds a code for each character, every one fit for a name");
    const int size = int(m_name.display().size());
    const int position = m_input.ConsumeIntegralInRange(0, size);
    const int removed = m_input.ConsumeIntegralInRange(0, size - position);
    const bool tooLong = size - removed + piece->text.size() > kMaxNameLength;
    const bool cut =
        m_name.edit(position, removed, encodeCp1252(piece->text), *piece->codes).has_value();
    require(cut == tooLong, "a paste is cut exactly when it makes the name too long");
    checkName("a paste of the program's own type");
}

void Run::button()
{
    const InsertionCode &code =
        insertionCodes()[m_input.ConsumeIntegralInRange(0, kInsertionButtons - 1)];
    const bool tooLong = m_name.display().size() + 1 > kMaxNameLength;
    const bool cut = m_name.append(code.code, code.display).has_value();
    require(cut == tooLong, "a button is cut exactly on a full name");
    checkName("an insertion button");
}

void Run::gameName()
{
    const GameName &entry = gameNames()[m_input.ConsumeIntegralInRange(0, kGameNames - 1)];
    require(!m_name.setWhole(entry.display, entry.code), "a game name fits");
    checkName("a game name");
}

// Add Name To List keeps the record the add path makes of the name as it is now.
void Run::addToList()
{
    if (m_list.size() >= 8)
        m_list.removeFirst();
    const QByteArray record =
        SavedNames::makeRecord(m_name.display(), m_name.code(), m_name.count());
    require(record.size() == SavedNames::kRecordLength, "a record is 24 bytes");
    m_list.append({record, m_name.display(), m_name.code(), m_name.count()});
}

// Selecting a saved name gives back the name exactly as it was added.
void Run::selectFromList()
{
    if (m_list.isEmpty())
        return;
    const SavedName &saved = m_list[m_input.ConsumeIntegralInRange(0, int(m_list.size()) - 1)];
    const SavedNames::Name name = SavedNames::nameOf(saved.record);
    require(!m_name.setWhole(name.display, name.code), "a saved name fits");
    require(m_name.display() == saved.display && m_name.code() == saved.code &&
                m_name.count() == saved.count,
            "a saved name comes back as it was added");
    checkName("a saved name");
}

void Run::step()
{
    switch (m_input.ConsumeEnum<Action>()) {
    case Action::Edit:
        return edit();
    case Action::PasteOwn:
        return pasteOwn();
    case Action::Button:
        return button();
    case Action::GameName:
        return gameName();
    case Action::AddToList:
        return addToList();
    case Action::SelectFromList:
        return selectFromList();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    Run run(input);
    while (input.remaining_bytes() > 0)
        run.step();
    return 0;
}
