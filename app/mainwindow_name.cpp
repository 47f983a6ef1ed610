#include "app/mainwindow.h"

#include "lists/gamenames.h"
#include "name/codepage.h"
#include "name/codetables.h"
#include "platform/dialogs.h"
#include "platform/picturebox.h"
#include "platform/twips.h"
#include "preview/namepicture.h"
#include "preview/previewlayout.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace
{

const QString kClearNotice = QStringLiteral(
    "This is the color you always see that meses up the hole screen (hit the scroll lock key in "
    "the game to clear the screen).");
const QString kPictureNotice =
    QStringLiteral("This key isn't suported by windows but in the game it'll look right. :)");
const QString kPictureNoticeTitle = QStringLiteral("So you know!");
const QString kNothingToPreview =
    QStringLiteral("You must have something in there to preview befor you can preview :)");

// What the name box did to its text: `removed` characters at `position` gave way to `inserted`.
struct BoxEdit {
    int position = 0;
    int removed = 0;
    QString inserted;
};

int commonPrefix(QStringView a, QStringView b)
{
    const qsizetype limit = qMin(a.size(), b.size());
    qsizetype n = 0;
    while (n < limit && a[n] == b[n])
        ++n;
    return int(n);
}

int commonSuffix(QStringView a, QStringView b, qsizetype limit)
{
    qsizetype n = 0;
    while (n < limit && a[a.size() - 1 - n] == b[b.size() - 1 - n])
        ++n;
    return int(n);
}

// Works out the edit from the texts before and after it. The caret stands after whatever was
// typed, pasted or dropped, which tells apart edits the texts alone cannot: Backspace on the
// first of "aa" and on the second leave the same text but remove different codes.
BoxEdit boxEdit(const QString &before, const QString &after, int cursor)
{
    const int prefix = commonPrefix(before, after);
    cursor = qBound(0, cursor, int(after.size()));
    int suffix = int(after.size()) - cursor;
    int start = 0;
    if (suffix <= before.size() &&
        QStringView(before).right(suffix) == QStringView(after).mid(cursor)) {
        start = std::min({prefix, cursor, int(before.size()) - suffix});
    } else {
        start = prefix;
        suffix = commonSuffix(before, after, qMin(before.size(), after.size()) - prefix);
    }
    const int insertedLength = int(after.size()) - suffix - start;
    return BoxEdit{start, int(before.size()) - suffix - start, after.mid(start, insertedLength)};
}

// The name box holds code page 1252 text, one byte a character, on one line of war2.ini.
bool fitsTheName(const QString &inserted)
{
    for (QChar ch : inserted) {
        if (ch.category() == QChar::Other_Control || !charToCp1252(ch))
            return false;
    }
    return true;
}

bool isLineBreakKey(const QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return true;
    if (event->text() == QStringLiteral("\r") || event->text() == QStringLiteral("\n"))
        return true;
    return event->key() == Qt::Key_J && event->modifiers().testFlag(Qt::ControlModifier);
}

void showCell(QLabel *label, const PreviewCell &cell)
{
    label->setText(cell.text ? QString(cp1252ToChar(*cell.text)) : QString());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, cell.colour);
    label->setPalette(palette);
    label->move(twipsToPixels(cell.left), 0);
    label->setVisible(cell.visible);
}

} // namespace

void MainWindow::txtname_Change()
{
    const BoxEdit edit = boxEdit(m_shownText, txtname->text(), txtname->cursorPosition());
    if (!fitsTheName(edit.inserted)) {
        m_dialogs.beep();
        const QSignalBlocker block(txtname);
        txtname->setText(m_shownText);
        txtname->setCursorPosition(edit.position);
        return;
    }
    m_name.edit(edit.position, edit.removed, encodeCp1252(edit.inserted));
}

bool MainWindow::txtname_KeyPress(QKeyEvent *event)
{
    // The name is one line; a line break has nothing to do in it.
    return isLineBreakKey(event);
}

void MainWindow::insertionButton_Click(const InsertionCode &code)
{
    if (code.code == kClearCode)
        m_dialogs.message(kClearNotice);
    else if (code.kind == CodeKind::Picture)
        m_dialogs.message(kPictureNotice, kPictureNoticeTitle);
    m_name.append(code.code, code.display);
    yourkey->setText(QString(cp1252ToChar(code.code)));
}

void MainWindow::cmdPreviwe_Click()
{
    const PreviewCells reset = resetPreviewCells();
    for (int i = 0; i < kPreviewCells; ++i)
        showCell(lbl[i], reset[i]);
    if (m_name.count() <= 0) {
        m_dialogs.message(kNothingToPreview);
        return;
    }
    const PreviewCells cells = layoutPreview(m_name.display(), m_name.count());
    for (int i = 0; i < kPreviewCells; ++i)
        showCell(lbl[i], cells[i]);
}

void MainWindow::HScroll1_Change()
{
    for (PictureBox *picture : picGame)
        picture->hide();
    picGame[HScroll1->value() - 1]->show();
    drawGameNamePictures();
}

void MainWindow::picGame_Click(int n)
{
    const GameName &entry = gameNames().at(n - 1);
    m_name.setWhole(entry.display, entry.count, entry.code);
}

void MainWindow::drawGameNamePictures()
{
    // Each picture is drawn when it is first shown: a run seldom looks at all nine, and start-up
    // needs only those shown at first.
    for (int i = 0; i < kGameNames; ++i) {
        PictureBox *box = picGame[i];
        if (box->isVisibleTo(this) && box->picture().isNull()) {
            const NamePicture picture(gameNames()[i].display, box->size());
            box->setPicture(QPixmap::fromImage(picture.image(devicePixelRatioF())));
        }
    }
}
