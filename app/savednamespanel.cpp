#include "app/savednamespanel.h"

#include "classic/button3d.h"
#include "classic/fonts.h"
#include "classic/twips.h"
#include "lists/savednames.h"
#include "name/codepage.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace
{

// The panel's corner in the window and its size, in twips.
constexpr int kLeft = 120;
constexpr int kTop = 3480;

// Controls are placed by their twips in the window, so the table reads as the window's layout.
void place(QWidget *control, int left, int top, int width, int height)
{
    placeTwips(control, left - kLeft, top - kTop, width, height);
}

// Add and Remove change one record of up to 999: where the records differ from those the list
// shows by one put in or taken out, the row of that one, so only it changes; -1 for any other
// change (loading, Clear All), which fills the list anew. The records are shared with the table,
// so most of the comparing finds the same bytes.
int singleChangedRow(const QList<QByteArray> &shown, const QList<QByteArray> &wanted)
{
    if (qAbs(shown.size() - wanted.size()) != 1)
        return -1;
    const qsizetype common = qMin(shown.size(), wanted.size());
    qsizetype row = 0;
    while (row < common && shown.at(row) == wanted.at(row))
        ++row;
    // Past that row, the rest must match one place further on.
    const qsizetype putIn = wanted.size() > shown.size() ? 1 : 0;
    for (qsizetype r = row; r < common; ++r) {
        if (shown.at(r + 1 - putIn) != wanted.at(r + putIn))
            return -1;
    }
    return int(row);
}

QString entryOf(const QByteArray &record)
{
    return decodeCp1252(SavedNames::displayField(record));
}

} // namespace

SavedNamesPanel::SavedNamesPanel(QWidget *parent) : QWidget(parent)
{
    placeTwips(this, kLeft, kTop, 2895 - kLeft, 5670 - kTop);

    m_addButton = new QPushButton(QStringLiteral("Add Name To List"), this);
    m_addButton->setObjectName(QStringLiteral("Command47"));
    m_addButton->setFont(msSansSerif(9.75));
    place(m_addButton, 120, 3480, 2775, 255);

    const QColor blue(0, 0, 255);
    m_removeButton = new Button3D(QStringLiteral("Remove Name"), this);
    m_removeButton->setObjectName(QStringLiteral("cmdRemName"));
    place(m_removeButton, 120, 3780, 1335, 315);
    m_clearAllButton = new Button3D(QStringLiteral("Clear All Names"), this);
    m_clearAllButton->setObjectName(QStringLiteral("cmdClearAllNames"));
    place(m_clearAllButton, 1560, 3780, 1335, 315);
    for (Button3D *b : {m_removeButton, m_clearAllButton}) {
        b->setCaptionColor(blue);
        b->setFont(msSansSerif(8.26, false));
    }

    auto *caption = new QLabel(QStringLiteral("Your Names:"), this);
    caption->setObjectName(QStringLiteral("Label3"));
    caption->setTextFormat(Qt::PlainText);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(caption, 120, 4200, 1095, 255);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("combo1"));
    m_list->setAccessibleName(QStringLiteral("Your Names"));
    m_list->setAccessibleDescription(
        QStringLiteral("Your saved names; choosing one makes it the current name"));
    QPalette palette = m_list->palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    palette.setColor(QPalette::Base, QColor(192, 192, 192));
    m_list->setPalette(palette);
    m_list->setAutoFillBackground(true);
    // Every entry is one line in one font; measuring 999 of them one by one slows start-up.
    m_list->setUniformItemSizes(true);
    place(m_list, 120, 4440, 2775, 1230);

    connect(m_addButton, &QPushButton::clicked, this, &SavedNamesPanel::addRequested);
    connect(m_removeButton, &QPushButton::clicked, this, &SavedNamesPanel::removeRequested);
    connect(m_clearAllButton, &QPushButton::clicked, this, &SavedNamesPanel::clearAllRequested);
    // Choosing follows the selection: the current row also moves, unselected, when the list
    // takes the focus from the keyboard, and that must not replace the name being edited.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_list->selectedItems().isEmpty())
            emit nameChosen();
    });
}

void SavedNamesPanel::showNames(const SavedNames &names)
{
    const QList<QByteArray> &records = names.records();
    // Putting a row in or taking the selected one out can move the selection on its way; that
    // must not choose a saved name.
    const QSignalBlocker block(m_list);
    const int row = singleChangedRow(m_shownRecords, records);
    if (row >= 0 && records.size() > m_shownRecords.size()) {
        // Add: as if the list were filled again, it shows its top.
        m_list->insertItem(row, entryOf(records.at(row)));
        m_list->scrollToTop();
    } else if (row >= 0) {
        delete m_list->takeItem(row);
    } else {
        QStringList entries;
        entries.reserve(records.size());
        for (const QByteArray &record : records)
            entries.append(entryOf(record));
        m_list->clear();
        m_list->addItems(entries);
    }
    m_shownRecords = records;
    // No entry is selected afterwards.
    m_list->selectionModel()->clear();
}

int SavedNamesPanel::selectedRow() const
{
    const QList<QListWidgetItem *> items = m_list->selectedItems();
    return items.isEmpty() ? -1 : m_list->row(items.first());
}
