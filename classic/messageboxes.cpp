#include "classic/messageboxes.h"

#include "classic/fonts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QWidget>

namespace
{

// The boxes' margins, and the room between the stop sign and the text, and the text and the
// buttons.
constexpr int kBoxMargin = 12;

// The standard buttons' captions as the 16-bit boxes have them: Yes and No with their access keys,
// OK and Cancel without. A desktop theme has its own (GTK's underline the O of OK), so every box
// gets these whatever the desktop.
QString classicCaption(QDialogButtonBox::StandardButton button)
{
    switch (button) {
    case QDialogButtonBox::Ok:
        return QStringLiteral("OK");
    case QDialogButtonBox::Cancel:
        return QStringLiteral("Cancel");
    case QDialogButtonBox::Yes:
        return QStringLiteral("&Yes");
    case QDialogButtonBox::No:
        return QStringLiteral("&No");
    default:
        return QString();
    }
}

// A box is a window of its own and takes nothing from the window it belongs to, so it is given the
// windows' font itself; the desktop's icons on OK, Cancel, Yes and No are taken off again, and its
// captions replaced by the classic ones.
void classicBoxLook(QDialog *box)
{
    box->setFont(msSansSerif(8.25));
    for (QAbstractButton *button : box->findChildren<QAbstractButton *>())
        button->setIcon(QIcon());
    for (QDialogButtonBox *row : box->findChildren<QDialogButtonBox *>()) {
        for (QAbstractButton *button : row->buttons()) {
            const QString caption = classicCaption(row->standardButton(button));
            if (!caption.isEmpty())
                button->setText(caption);
        }
    }
}

// The 16-bit message box: without an icon the text stands centred between equal margins; beside
// the stop sign it starts level with the sign's top, or, one line only, is centred against it.
// The buttons are centred beneath. Qt's own layout keeps an indent on the left for an icon that
// is not there and puts a short text at the sign's top, so it is replaced.
void layOutMessageBox(QMessageBox *box)
{
    QLabel *text = nullptr;
    QLabel *icon = nullptr;
    for (QLabel *label : box->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (!label->pixmap().isNull())
            icon = label;
        else if (label->text() == box->text())
            text = label;
    }
    auto *buttons = box->findChild<QDialogButtonBox *>();
    if (!text || !buttons)
        return;
    buttons->setCenterButtons(true);

    delete box->layout();
    auto *column = new QVBoxLayout(box);
    column->setSizeConstraint(QLayout::SetNoConstraint);
    column->setContentsMargins(kBoxMargin, kBoxMargin, kBoxMargin, kBoxMargin);
    column->setSpacing(kBoxMargin);
    if (icon) {
        auto *row = new QHBoxLayout;
        row->setSpacing(kBoxMargin);
        row->addWidget(icon, 0, Qt::AlignTop);
        // The text takes the row's height, which is the sign's where the text is shorter.
        row->addWidget(text, 1);
        text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        column->addLayout(row);
    } else {
        text->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        // What is centred is the letters, not their advance: where the system rounds each
        // letter to whole pixels (Windows) a line can end in more room after its last letter
        // than before its first, and the text is moved over by the difference.
        const QFontMetrics metrics(text->font());
        const QRect ink = metrics.tightBoundingRect(text->text());
        const int before = ink.left();
        const int after = metrics.horizontalAdvance(text->text()) - ink.right() - 1;
        text->setContentsMargins(qMax(after - before, 0), 0, qMax(before - after, 0), 0);
        column->addWidget(text);
    }
    column->addWidget(buttons);
}

// The 16-bit input box: the prompt at the top left, OK and Cancel stacked at the right, and the
// field across the bottom. Qt's box is one column (prompt, field, buttons), and it puts another
// field in the column's second place when its mode changes, so the field stays there.
void layOutInputBox(QInputDialog *box)
{
    auto *column = qobject_cast<QBoxLayout *>(box->layout());
    auto *prompt = box->findChild<QLabel *>();
    auto *field = box->findChild<QLineEdit *>();
    auto *buttons = box->findChild<QDialogButtonBox *>();
    if (!column || !prompt || !field || !buttons)
        return;
    column->removeWidget(prompt);
    column->removeWidget(buttons);
    buttons->setOrientation(Qt::Vertical);
    buttons->setCenterButtons(false);
    prompt->setWordWrap(true);
    prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    prompt->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Wide enough for a one-line prompt of the usual length; a longer one wraps.
    prompt->setMinimumWidth(qMin(prompt->fontMetrics().horizontalAdvance(prompt->text()),
                                 prompt->fontMetrics().averageCharWidth() * 40));

    auto *top = new QHBoxLayout;
    top->setSpacing(kBoxMargin);
    top->addWidget(prompt, 1, Qt::AlignLeft | Qt::AlignTop);
    top->addWidget(buttons, 0, Qt::AlignTop);
    column->insertLayout(0, top, 1);
    column->setContentsMargins(kBoxMargin, kBoxMargin, kBoxMargin, kBoxMargin);
    column->setSpacing(kBoxMargin);
}

// Qt's input box selects its answer as it comes up, which leaves the caret at the end and a long
// path scrolled to its end. The answer stays selected, so that typing replaces it, but the caret
// goes to its start, so the box shows where the path begins, and all of it where it fits.
class InputBox : public QInputDialog
{
public:
    using QInputDialog::QInputDialog;

protected:
    void showEvent(QShowEvent *event) override
    {
        QInputDialog::showEvent(event);
        if (auto *field = findChild<QLineEdit *>()) {
            const int length = int(field->text().size());
            field->setSelection(length, -length);
        }
    }
};

} // namespace

std::unique_ptr<QMessageBox> classicMessageBox(const QString &text, const QString &title,
                                               QMessageBox::Icon icon,
                                               QMessageBox::StandardButtons buttons,
                                               QWidget *parent)
{
    auto box = std::make_unique<QMessageBox>(icon, title, text, buttons, parent);
    // Names and file contents may look like markup; show them as they are.
    box->setTextFormat(Qt::PlainText);
    classicBoxLook(box.get());
    layOutMessageBox(box.get());
    return box;
}

std::unique_ptr<QInputDialog> classicInputBox(const QString &prompt, const QString &title,
                                              const QString &defaultAnswer, QWidget *parent)
{
    auto box = std::make_unique<InputBox>(parent);
    box->setInputMode(QInputDialog::TextInput);
    box->setWindowTitle(title);
    box->setLabelText(prompt);
    box->setTextValue(defaultAnswer);
    // The buttons exist once the box has been laid out for its mode.
    box->ensurePolished();
    box->adjustSize();
    classicBoxLook(box.get());
    layOutInputBox(box.get());
    box->adjustSize();
    return box;
}
