#include "app/namebox.h"

#include "name/codepage.h"
#include "name/nameclipboard.h"
#include "name/spokenname.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>

#include <functional>

namespace
{

enum class BoxKey { Other, Undo, Redo, Copy, Cut, Paste };

BoxKey boxKeyOf(const QKeyEvent *event)
{
    if (event->matches(QKeySequence::Undo))
        return BoxKey::Undo;
    // Ctrl+Y and Ctrl+Shift+Z redo on every system, whichever of them is the system's own.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->matches(QKeySequence::Redo) ||
        (event->key() == Qt::Key_Y && modifiers == Qt::ControlModifier) ||
        (event->key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)))
        return BoxKey::Redo;
    if (event->matches(QKeySequence::Copy))
        return BoxKey::Copy;
    if (event->matches(QKeySequence::Cut))
        return BoxKey::Cut;
    if (event->matches(QKeySequence::Paste))
        return BoxKey::Paste;
    return BoxKey::Other;
}

} // namespace

NameBox::NameBox(QWidget *parent) : QLineEdit(parent)
{
    setAccessibleName(QStringLiteral("Your name"));
    describeName();
}

void NameBox::showName(const QString &display, const QByteArray &codes)
{
    m_codes = codes;
    if (text() != display) {
        const QSignalBlocker block(this);
        setText(display);
    }
    describeName();
}

void NameBox::describeName()
{
    // A screen reader reads the box's characters as they are, a colour code as the sign it shows
    // as ("registered" for red); the description reads the name in words, colour by colour, as
    // the game will show it.
    const QString limit = QStringLiteral("At most 11 characters, colour codes included");
    const QString reading = spokenName(m_codes);
    setAccessibleDescription(reading.isEmpty() ? limit : reading + QStringLiteral(". ") + limit);
}

void NameBox::setUndoAvailable(bool undo, bool redo)
{
    m_canUndo = undo;
    m_canRedo = redo;
}

QMimeData *NameBox::selectionData() const
{
    const int start = selectionStart();
    const int length = selectionLength();
    return nameMimeData(encodeCp1252(selectedText()), codesBehind(text(), m_codes, start, length));
}

bool NameBox::event(QEvent *event)
{
    // These keys are the box's even where the window has a shortcut of the same keys.
    if (event->type() == QEvent::ShortcutOverride &&
        boxKeyOf(static_cast<QKeyEvent *>(event)) != BoxKey::Other) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void NameBox::keyPressEvent(QKeyEvent *event)
{
    switch (boxKeyOf(event)) {
    case BoxKey::Undo:
        undo();
        break;
    case BoxKey::Redo:
        redo();
        break;
    case BoxKey::Copy:
        copyTo(QClipboard::Clipboard);
        break;
    case BoxKey::Cut:
        cutSelection();
        break;
    case BoxKey::Paste:
        pasteFrom(QClipboard::Clipboard);
        break;
    case BoxKey::Other:
        // Alt with a letter is an access key's; where no control has that letter it types
        // nothing, as on the desktop the program comes from. AltGr, which types characters,
        // is Ctrl+Alt on Windows and no Alt at all elsewhere.
        if (event->modifiers().testFlag(Qt::AltModifier) &&
            !event->modifiers().testFlag(Qt::ControlModifier) && !event->text().isEmpty() &&
            event->text().front().isPrint()) {
            event->ignore();
            return;
        }
        QLineEdit::keyPressEvent(event);
        // A selection made with the keys, which the line edit has just offered as plain text.
        offerSelection();
        return;
    }
    event->accept();
}

// Characters selected, with the mouse, the keys or the menu, go to the selection that the middle
// button pastes with their codes, as a copy takes them.
void NameBox::offerSelection() const
{
    if (QGuiApplication::clipboard()->supportsSelection())
        copyTo(QClipboard::Selection);
}

void NameBox::copyTo(QClipboard::Mode mode) const
{
    if (hasSelectedText())
        QGuiApplication::clipboard()->setMimeData(selectionData(), mode);
}

void NameBox::cutSelection()
{
    if (!hasSelectedText())
        return;
    copyTo(QClipboard::Clipboard);
    // Taken out as the Delete key takes it: the window follows the box's own edits.
    del();
}

void NameBox::pasteFrom(QClipboard::Mode mode)
{
    const QMimeData *held = QGuiApplication::clipboard()->mimeData(mode);
    const std::optional<NamePiece> piece = held ? namePieceOf(*held) : std::nullopt;
    if (!piece)
        return;
    const int at = hasSelectedText() ? selectionStart() : cursorPosition();
    if (piece->refused) {
        emit piecePut(NameEdit{at, 0, QString(), std::nullopt, true, true});
        return;
    }
    if (piece->text.isEmpty() && !hasSelectedText())
        return;
    put(NameEdit{at, selectionLength(), piece->text, piece->codes, true}, false);
}

void NameBox::put(const NameEdit &edit, bool select)
{
    const qsizetype kept = text().size() - edit.removed;
    emit piecePut(edit);
    // What came in is what the text grew by over what it kept: less than was put where
    // characters were left out or the name was cut at its limit.
    const int came = int(qMax<qsizetype>(0, text().size() - kept));
    if (select)
        setSelection(edit.position, came);
    else
        setCursorPosition(edit.position + came);
}

void NameBox::undo()
{
    const QString before = text();
    emit undoRequested();
    placeCaretAfterChangeFrom(before);
}

void NameBox::redo()
{
    const QString before = text();
    emit redoRequested();
    placeCaretAfterChangeFrom(before);
}

void NameBox::placeCaretAfterChangeFrom(const QString &before)
{
    if (text() != before)
        setCursorPosition(caretAfterChange(before, text()));
}

void NameBox::contextMenuEvent(QContextMenuEvent *event)
{
    // The line edit's own menu, but with the name's undo and redo and the name's clipboard.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [menu](const QString &text, const QKeySequence &keys, bool enabled,
                            const std::function<void()> &command) {
        QAction *action = menu->addAction(
            keys.isEmpty() ? text
                           : text + QLatin1Char('\t') + keys.toString(QKeySequence::NativeText));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, menu, command);
    };
    const bool selected = hasSelectedText();
    const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
    add(QStringLiteral("&Undo"), QKeySequence(QKeySequence::Undo), m_canUndo, [this] { undo(); });
    add(QStringLiteral("&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y), m_canRedo, [this] { redo(); });
    menu->addSeparator();
    add(QStringLiteral("Cu&t"), QKeySequence(QKeySequence::Cut), selected,
        [this] { cutSelection(); });
    add(QStringLiteral("&Copy"), QKeySequence(QKeySequence::Copy), selected,
        [this] { copyTo(QClipboard::Clipboard); });
    add(QStringLiteral("&Paste"), QKeySequence(QKeySequence::Paste),
        clipboard && !clipboard->text().isEmpty(), [this] { pasteFrom(QClipboard::Clipboard); });
    add(QStringLiteral("Delete"), QKeySequence(), selected, [this] { del(); });
    menu->addSeparator();
    add(QStringLiteral("Select All"), QKeySequence(QKeySequence::SelectAll),
        !text().isEmpty() && selectedText() != text(), [this] {
            selectAll();
            offerSelection();
        });
    menu->popup(event->globalPos());
}

bool NameBox::inSelection(const QPoint &point) const
{
    if (!hasSelectedText())
        return false;
    // The box draws its text from an offset, its margins and how far it has scrolled, that only
    // the caret's place tells.
    const QFontMetrics metrics(font());
    const QString shown = text();
    const int offset =
        cursorRect().center().x() - metrics.horizontalAdvance(shown.left(cursorPosition()));
    const int left = offset + metrics.horizontalAdvance(shown.left(selectionStart()));
    const int right = offset + metrics.horizontalAdvance(shown.left(selectionEnd()));
    return point.x() >= left && point.x() < right;
}

void NameBox::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // The third click of a triple click selects everything, as in any line edit.
    const bool thirdClick = m_sinceDoubleClick.isValid() &&
                            m_sinceDoubleClick.elapsed() < QApplication::doubleClickInterval();
    if (event->button() == Qt::LeftButton && !event->modifiers().testFlag(Qt::ShiftModifier) &&
        !thirdClick && inSelection(at)) {
        m_pressOnSelection = at;
        event->accept();
        return;
    }
    m_pressOnSelection.reset();
    QLineEdit::mousePressEvent(event);
}

void NameBox::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressOnSelection) {
        QLineEdit::mouseMoveEvent(event);
        return;
    }
    if (event->buttons().testFlag(Qt::LeftButton) &&
        (event->position().toPoint() - *m_pressOnSelection).manhattanLength() >
            QApplication::startDragDistance()) {
        m_pressOnSelection.reset();
        startDrag();
    }
}

void NameBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressOnSelection && event->button() == Qt::LeftButton) {
        // A click on the selection that dragged nothing puts the caret where it was.
        m_pressOnSelection.reset();
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        return;
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && event->button() == Qt::MiddleButton) {
        // The middle button pastes the selection at the caret, which its press put there.
        deselect();
        pasteFrom(QClipboard::Selection);
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        offerSelection();
}

void NameBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        m_sinceDoubleClick.start();
}

void NameBox::startDrag()
{
    auto *drag = new QDrag(this);
    drag->setMimeData(selectionData());
    m_dragged = Dragged{selectionStart(), selectionLength(), false};
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction);
    const Dragged dragged = *m_dragged;
    m_dragged.reset();
    // Moved out to another program: the characters leave the name as a cut takes them.
    if (action == Qt::MoveAction && !dragged.droppedHere) {
        setSelection(dragged.from, dragged.length);
        del();
    }
}

void NameBox::dropEvent(QDropEvent *event)
{
    const std::optional<NamePiece> piece = namePieceOf(*event->mimeData());
    if (!piece || isReadOnly()) {
        event->ignore();
        return;
    }
    const int at = cursorPositionAt(event->position().toPoint());
    if (piece->refused) {
        // Not taken: a program that moved it keeps it.
        event->ignore();
        emit piecePut(NameEdit{at, 0, QString(), std::nullopt, true, true});
        return;
    }
    event->acceptProposedAction();
    if (m_dragged && event->dropAction() == Qt::MoveAction) {
        // Characters of the box moved within it: the one edit of the stretch they cross, the codes
        // of every character kept.
        m_dragged->droppedHere = true;
        const Dragged dragged = *m_dragged;
        if (const std::optional<NameEdit> move =
                movedEdit(text(), m_codes, dragged.from, dragged.length, at)) {
            emit piecePut(*move);
            setSelection(at < dragged.from ? at : at - dragged.length, dragged.length);
        } else {
            setSelection(dragged.from, dragged.length);
        }
        return;
    }
    put(NameEdit{at, 0, piece->text, piece->codes, true}, true);
}
