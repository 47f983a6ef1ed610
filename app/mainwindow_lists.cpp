#include "app/savednamesstate.h"

#include "gamecfg/gamefolder.h"
#include "name/codepage.h"
#include "platform/dialogs.h"
#include "platform/filereport.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>

namespace
{

// Start-up and Clear All spell the file one way, Add and Remove the other; the game folder is
// matched without regard to case, so both reach the same file.
const QString kLoadName = QStringLiteral("War2name.dat");
const QString kWriteName = QStringLiteral("war2name.dat");

const QString kAddTitle = QStringLiteral("Add Name To List");
const QString kRemoveTitle = QStringLiteral("Remove Name");
const QString kClearTitle = QStringLiteral("Clear All Names.");

QString unlistedNotice(const QString &path, int unlisted)
{
    return QStringLiteral("%1 holds %2 names. Tinctor lists the first %3; the other %4 stay in "
                          "the file but are not listed.")
        .arg(QDir::toNativeSeparators(path))
        .arg(SavedNames::kCapacity + unlisted)
        .arg(SavedNames::kCapacity)
        .arg(unlisted);
}

void showSavedNames(QListWidget *list, QLabel *counter, const SavedNames &names)
{
    QStringList entries;
    entries.reserve(names.count());
    for (const QByteArray &record : names.records())
        entries.append(decodeCp1252(SavedNames::displayField(record)));
    list->clear();
    list->addItems(entries);
    counter->setText(QString::number(names.count()));
}

// The selected entry, not the current one: the list moves its current row without selecting
// anything when it takes the focus from the keyboard.
int selectedRow(const QListWidget *list)
{
    const QList<QListWidgetItem *> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}

} // namespace

FileError MainWindow::loadSavedNames()
{
    FileError error;
    const QString path = GameFolder(gamePath()).resolve(kLoadName, &error);
    if (error.failed())
        return error;
    if (FileError e = ensureFile(path); e.failed())
        return e;
    int unlisted = 0;
    if (FileError e = m_saved->names.load(path, &unlisted); e.failed())
        return e;
    showSavedNames(combo1, cntr, m_saved->names);
    if (unlisted > 0)
        m_dialogs.message(unlistedNotice(path, unlisted));
    return {};
}

void MainWindow::Command47_Click()
{
    SavedNames &names = m_saved->names;
    if (names.isFull()) {
        m_dialogs.message(QStringLiteral("The Array is Full Sorry you can not add more names."),
                          QStringLiteral("Array Full"), Dialogs::Icon::Stop);
        return;
    }
    FileError error;
    const QString path = GameFolder(gamePath()).resolve(kWriteName, &error);
    if (error.ok())
        error = names.add(path, m_name.display(), m_name.code(), m_name.count());
    if (error.failed())
        return reportFileFailure(m_dialogs, QStringLiteral("write"), kWriteName, error, kAddTitle);
    showSavedNames(combo1, cntr, names);
}

void MainWindow::cmdRemName_Click()
{
    const int row = selectedRow(combo1);
    if (row < 0) {
        m_dialogs.beep();
        return;
    }
    FileError error;
    const QString path = GameFolder(gamePath()).resolve(kWriteName, &error);
    if (error.ok())
        error = m_saved->names.remove(path, row);
    if (error.failed())
        return reportFileFailure(m_dialogs, QStringLiteral("write"), kWriteName, error,
                                 kRemoveTitle);
    showSavedNames(combo1, cntr, m_saved->names);
}

void MainWindow::cmdClearAllNames_Click()
{
    if (m_dialogs.message(QStringLiteral("Are you sure you wish to DELETE ALL names in the list?"),
                          kClearTitle, Dialogs::Icon::None,
                          Dialogs::Buttons::YesNo) != Dialogs::Answer::Yes)
        return;
    FileError error;
    const QString path = GameFolder(gamePath()).resolve(kLoadName, &error);
    if (error.number == FileError::PathNotFound) {
        // With no game folder there is no file left to hold these names.
        m_saved->names = SavedNames();
        error = {};
    } else if (error.ok()) {
        error = m_saved->names.clear(path);
    }
    if (error.failed())
        return reportFileFailure(m_dialogs, QStringLiteral("delete"), kLoadName, error,
                                 kClearTitle);
    showSavedNames(combo1, cntr, m_saved->names);
}

void MainWindow::combo1_Click()
{
    // The name comes back as it was added: the display field cut to the stored count, that many
    // bytes of the code field, and the count of what is shown, through the name's change rule.
    m_name.setCount(0);
    const int row = selectedRow(combo1);
    if (row < 0)
        return;
    const SavedNames::Name name = SavedNames::nameOf(m_saved->names.record(row));
    m_name.setWhole(name.display, name.count, name.code);
}
