#include "app/savednamespanel.h"

#include "classic/button3d.h"
#include "classic/colours.h"
#include "classic/fonts.h"
#include "classic/pushbutton.h"
#include "classic/twips.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScopedValueRollback>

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

} // namespace

SavedNamesPanel::SavedNamesPanel(QAbstractItemModel *names, QWidget *parent) : QWidget(parent)
{
    placeTwips(this, kLeft, kTop, 2895 - kLeft, 5670 - kTop);

    m_addButton = new PushButton(QStringLiteral("Add Name To List"), this);
    m_addButton->setObjectName(QStringLiteral("Command47"));
    m_addButton->setFont(msSansSerif(9.75));
    place(m_addButton, 120, 3480, 2775, 255);

    const QColor &blue = Classic::kBlue;
    m_removeButton = new Button3D(QStringLiteral("Remove Name"), this);
    m_removeButton->setObjectName(QStringLiteral("cmdRemName"));
    place(m_removeButton, 120, 3780, 1335, 315);
    m_clearAllButton = new Button3D(QStringLiteral("Clear All Names"), this);
    m_clearAllButton->setObjectName(QStringLiteral("cmdClearAllNames"));
    place(m_clearAllButton, 1560, 3780, 1335, 315);
    for (Button3D *b : {m_removeButton, m_clearAllButton}) {
        b->setCaptionColour(blue);
        b->setFont(msSansSerif(8.26, false));
    }

    auto *caption = new QLabel(QStringLiteral("Your Names:"), this);
    caption->setObjectName(QStringLiteral("Label3"));
    caption->setTextFormat(Qt::PlainText);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(caption, 120, 4200, 1095, 255);

    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("combo1"));
    m_list->setAccessibleName(QStringLiteral("Your Names"));
    m_list->setAccessibleDescription(
        QStringLiteral("Your saved names; choosing one makes it the current name"));
    Classic::fillBackground(m_list, Classic::kButtonFace);
    // Every entry is one line in one font; measuring 999 of them one by one slows start-up.
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    place(m_list, 120, 4440, 2775, 1230);

    connect(m_addButton, &QPushButton::clicked, this, &SavedNamesPanel::addRequested);
    connect(m_removeButton, &QPushButton::clicked, this, &SavedNamesPanel::removeRequested);
    connect(m_clearAllButton, &QPushButton::clicked, this, &SavedNamesPanel::clearAllRequested);
    // No entry is selected after a command changes the list, and the change chooses no name on its
    // way (putting a row in or taking the selected one out can move the selection); after an Add
    // the list shows its top, as a list filled anew does. Connected before the list itself is, so
    // that it finds no current row to move on to and select when that row is taken out.
    const auto unselect = [this] {
        const QScopedValueRollback following(m_followingTheList, true);
        m_list->selectionModel()->clear();
    };
    connect(names, &QAbstractItemModel::rowsAboutToBeRemoved, this, unselect);
    connect(names, &QAbstractItemModel::modelAboutToBeReset, this, unselect);
    connect(names, &QAbstractItemModel::rowsInserted, this, [this, unselect] {
        unselect();
        m_list->scrollToTop();
    });
    m_list->setModel(names);
    // Where another program changed the file, the selected entry stays with its name (the model
    // moves it); whatever the selection does on the way chooses nothing. Connected after the
    // list is, so the flag is down only once its selection has followed the change.
    connect(names, &QAbstractItemModel::layoutAboutToBeChanged, this,
            [this] { m_followingTheList = true; });
    connect(names, &QAbstractItemModel::layoutChanged, this,
            [this] { m_followingTheList = false; });
    // Choosing follows the selection: the current row also moves, unselected, when the list
    // takes the focus from the keyboard, and that must not replace the name being edited.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_followingTheList && m_list->selectionModel()->hasSelection())
            emit nameChosen();
    });
    // A click takes the entry clicked even where it is selected already, over whatever the name
    // has become since; one that selects it has just taken it, and takes the same name again.
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (m_list->selectionModel()->isSelected(index))
            emit nameChosen();
    });
}

int SavedNamesPanel::selectedRow() const
{
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}
