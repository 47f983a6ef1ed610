#pragma once

#include <QByteArray>
#include <QList>
#include <QWidget>

class Button3D;
class QListWidget;
class QPushButton;
class SavedNames;

// The user's saved names: "Add Name To List", "Remove Name", "Clear All Names" and the list. The
// panel only shows the names and tells which button was pressed and which entry was chosen.
class SavedNamesPanel : public QWidget
{
    Q_OBJECT
public:
    explicit SavedNamesPanel(QWidget *parent = nullptr);

    void showNames(const SavedNames &names);
    // The selected entry, from 0; -1 when none is. Not the current entry: the list moves its
    // current row without selecting anything when it takes the focus from the keyboard.
    int selectedRow() const;

signals:
    void addRequested();
    void removeRequested();
    void clearAllRequested();
    // An entry became selected.
    void nameChosen();

private:
    QPushButton *m_addButton;
    Button3D *m_removeButton;
    Button3D *m_clearAllButton;
    QListWidget *m_list;
    // The records the list shows, one entry each.
    QList<QByteArray> m_shownRecords;
};
