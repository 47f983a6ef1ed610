#pragma once

#include "lists/savednames.h"

#include <QAbstractListModel>

// The saved names as the list box shows them: one row a record, its display field (padding
// included) as code page 1252 text. The session runs every command through here, so the model
// tells its views exactly what changed (a row put in or taken out, or all anew) instead of their
// working it out afterwards.
class SavedNamesModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    const SavedNames &names() const { return m_names; }

    // The commands of SavedNames, on the list shown.
    FileError load(const QString &path, FileStamp *stamp = nullptr);
    SavedNames::Change add(const QString &path, const QByteArray &display, const QByteArray &code,
                           int count);
    SavedNames::Change remove(const QString &path, int row);
    SavedNames::Change clear(const QString &path);
    // The list as the file holds it now, when something else has changed it.
    void show(const SavedNames &now);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    // Moves to next, which change made of the list, telling the views.
    void follow(const SavedNames &next, const SavedNames::Change &change);

    SavedNames m_names;
};
