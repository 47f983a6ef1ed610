#include "session/savednamesmodel.h"

#include "name/codepage.h"
#include "name/spokenname.h"

FileError SavedNamesModel::load(const QString &path, FileStamp *stamp)
{
    SavedNames next;
    if (FileError e = next.load(path, stamp); e.failed())
        return e;
    show(next);
    return {};
}

SavedNames::Change SavedNamesModel::add(const QString &path, const QByteArray &display,
                                        const QByteArray &code, int count)
{
    SavedNames next = m_names;
    const SavedNames::Change change = next.add(path, display, code, count);
    follow(next, change);
    return change;
}

SavedNames::Change SavedNamesModel::remove(const QString &path, int row)
{
    SavedNames next = m_names;
    const SavedNames::Change change = next.remove(path, row);
    follow(next, change);
    return change;
}

SavedNames::Change SavedNamesModel::clear(const QString &path)
{
    SavedNames next = m_names;
    const SavedNames::Change change = next.clear(path);
    follow(next, change);
    return change;
}

namespace
{

// Where the record shown at row is in now: at the same place if it holds the same bytes there,
// else the nearest place that does (the earlier of two as near); -1 when now has it nowhere.
int placeIn(const SavedNames &now, const QByteArray &record, int row)
{
    const auto holds = [&](int r) { return r >= 0 && r < now.count() && now.record(r) == record; };
    for (int distance = 0; distance <= qMax(row, now.count() - row); ++distance) {
        if (holds(row - distance))
            return row - distance;
        if (holds(row + distance))
            return row + distance;
    }
    return -1;
}

} // namespace

void SavedNamesModel::show(const SavedNames &now)
{
    // Only the count of names past the list changed: no row is any different.
    if (now.listed() == m_names.listed()) {
        m_names = now;
        return;
    }
    // Another program changed the file. The rows the views hold on to (the selected entry, the
    // current one) stay with their names while the file still has them, so a Remove that
    // follows takes the name the user chose; one whose name is gone is let go.
    emit layoutAboutToBeChanged();
    const QModelIndexList held = persistentIndexList();
    QList<int> places;
    for (const QModelIndex &index : held)
        places.append(placeIn(now, m_names.record(index.row()), index.row()));
    m_names = now;
    QModelIndexList moved;
    for (int place : std::as_const(places))
        moved.append(place < 0 ? QModelIndex() : index(place, 0));
    changePersistentIndexList(held, moved);
    emit layoutChanged();
}

void SavedNamesModel::follow(const SavedNames &next, const SavedNames::Change &change)
{
    using Kind = SavedNames::Change::Kind;
    switch (change.failure ? Kind::None : change.kind) {
    case Kind::None:
        return;
    case Kind::Inserted:
        beginInsertRows({}, change.row, change.row);
        m_names = next;
        endInsertRows();
        return;
    case Kind::Removed:
        // Where the file holds more names than the list, the next one moves up into the last
        // row: that is more than one row's change.
        if (next.count() == m_names.count() - 1) {
            beginRemoveRows({}, change.row, change.row);
            m_names = next;
            endRemoveRows();
            return;
        }
        break;
    case Kind::Reset:
        break;
    }
    beginResetModel();
    m_names = next;
    endResetModel();
}

int SavedNamesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_names.count();
}

QVariant SavedNamesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_names.count())
        return {};
    const QByteArray record = m_names.record(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return decodeCp1252(SavedNames::displayField(record));
    case Qt::AccessibleTextRole:
        // Read as words, colour by colour, as the coloured names are.
        return spokenName(SavedNames::nameOf(record).code);
    default:
        return {};
    }
}
