#pragma once

#include "name/nameedit.h"

#include <QByteArray>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPoint>

#include <optional>

class QMimeData;

// The name box. The user types in it as in any line edit, and the window follows its typing
// (name/nameedit.h). What a line edit would do with characters alone goes through the name
// instead, since a character of the box may stand for a colour code or a glyph: copying, cutting
// and dragging carry the codes behind the selected characters (name/nameclipboard.h); a paste or
// a drop comes out as an edit bringing them back; undo and redo are the name's own steps, each of
// both texts at once. The box's own undo, which knows only characters, is never used.
class NameBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit NameBox(QWidget *parent = nullptr);

    // The name to show, and the codes behind its characters.
    void showName(const QString &display, const QByteArray &codes);
    // Whether the name has a step to undo and one to redo, for the box's menu.
    void setUndoAvailable(bool undo, bool redo);

    // What copying, cutting or dragging the selected characters carries.
    QMimeData *selectionData() const;

signals:
    // A paste, a drop, or characters dragged to another place of the box.
    void piecePut(const NameEdit &edit);
    void undoRequested();
    void redoRequested();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void copyTo(QClipboard::Mode mode) const;
    void offerSelection() const;
    void cutSelection();
    void pasteFrom(QClipboard::Mode mode);
    void undo();
    void redo();
    // Puts a piece of a name in place of `removed` characters at `position`; the characters that
    // came in are selected afterwards or, with `select` false, the caret stands after them.
    void put(const NameEdit &edit, bool select);
    // After an undo or a redo, the caret stands at the end of what changed.
    void placeCaretAfterChangeFrom(const QString &before);
    bool inSelection(const QPoint &point) const;
    void describeName();
    void startDrag();

    QByteArray m_codes;
    bool m_canUndo = false;
    bool m_canRedo = false;
    // A left press on the selection, which may start a drag.
    std::optional<QPoint> m_pressOnSelection;
    // Since the last double click, for the third click that selects everything.
    QElapsedTimer m_sinceDoubleClick;
    // While a drag from the box runs: the characters dragged, and whether they were dropped in the
    // box itself.
    struct Dragged {
        int from;
        int length;
        bool droppedHere;
    };
    std::optional<Dragged> m_dragged;
};
