#include "forms/formlabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

FormLabel::FormLabel(QWidget *parent) : QLabel(parent) {}

namespace
{

// Splits a text without line ends into words and the blank runs before each of them.
struct Word {
    QString blanksBefore;
    QString text;
};

QList<Word> words(const QString &paragraph)
{
    QList<Word> result;
    qsizetype i = 0;
    while (i < paragraph.size()) {
        Word word;
        while (i < paragraph.size() && paragraph.at(i) == u' ')
            word.blanksBefore += paragraph.at(i++);
        while (i < paragraph.size() && paragraph.at(i) != u' ')
            word.text += paragraph.at(i++);
        result.append(word);
    }
    return result;
}

// Breaks a word too wide for any line into pieces that fit, at least one letter each.
QStringList splitLongWord(const QString &word, const QFontMetrics &metrics, int width)
{
    QStringList pieces;
    QString rest = word;
    while (metrics.horizontalAdvance(rest) > width && rest.size() > 1) {
        qsizetype fits = 1;
        while (fits + 1 < rest.size() && metrics.horizontalAdvance(rest.left(fits + 1)) <= width)
            ++fits;
        pieces.append(rest.left(fits));
        rest = rest.mid(fits);
    }
    pieces.append(rest);
    return pieces;
}

} // namespace

QStringList FormLabel::wrapAtBlanks(const QString &text, const QFontMetrics &metrics, int width)
{
    QStringList lines;
    for (const QString &paragraph : text.split(u'\n')) {
        QString line;
        bool lineHasWord = false;
        for (const Word &word : words(paragraph)) {
            // Blanks at the end of a paragraph show nothing.
            if (word.text.isEmpty())
                continue;
            const QString candidate = line + word.blanksBefore + word.text;
            if (!lineHasWord || metrics.horizontalAdvance(candidate) <= width) {
                line = candidate;
                lineHasWord = true;
            } else {
                lines.append(line);
                line = word.text;
            }
            if (metrics.horizontalAdvance(line) > width && !line.contains(u' ')) {
                QStringList pieces = splitLongWord(line, metrics, width);
                line = pieces.takeLast();
                lines.append(pieces);
            }
        }
        lines.append(line);
    }
    return lines;
}

QSize FormLabel::frameAndMargins() const
{
    const QRect inner = contentsRect();
    return size() - inner.size();
}

int FormLabel::heightForWidth(int width) const
{
    const QSize around = frameAndMargins();
    const QFontMetrics metrics = fontMetrics();
    const int lines = int(wrapAtBlanks(text(), metrics, width - around.width()).size());
    return lines * metrics.height() + around.height();
}

QSize FormLabel::sizeHint() const
{
    return size();
}

QSize FormLabel::minimumSizeHint() const
{
    return QSize(0, 0);
}

void FormLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    drawFrame(&p);
    const QRect inner = contentsRect();
    const QFontMetrics metrics = fontMetrics();
    const Qt::Alignment across = alignment() & Qt::AlignHorizontal_Mask;
    int top = inner.top();
    for (const QString &line : wrapAtBlanks(text(), metrics, inner.width())) {
        const QRect lineRect(inner.left(), top, inner.width(), metrics.height());
        style()->drawItemText(&p, lineRect, int(across | Qt::AlignTop), palette(), isEnabled(),
                              line, foregroundRole());
        top += metrics.height();
    }
}
