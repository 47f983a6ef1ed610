#pragma once

#include <QWidget>

class Button3D;
class QAbstractItemModel;
class QListView;
class QPushButton;

// The user's saved names: "Add Name To List", "Remove Name", "Clear All Names" and the list. The
// panel only shows the names of its model and tells which button was pressed and which entry was
// chosen.
class SavedNamesPanel : public QWidget
{
    Q_OBJECT
public:
    explicit SavedNamesPanel(QAbstractItemModel *names, QWidget *parent = nullptr);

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
    QListView *m_list;
    // While the list follows a change of its names, the selection it loses chooses nothing.
    bool m_followingTheList = false;
};
