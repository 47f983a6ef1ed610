#include "bench/counterpart.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

QWidget *makeStock(const Counterpart &c, QWidget *parent)
{
    QWidget *w = nullptr;
    switch (c.kind) {
    case Counterpart::Kind::Button:
        w = new QPushButton(c.text, parent);
        break;
    case Counterpart::Kind::Label:
        w = new QLabel(c.text, parent);
        break;
    case Counterpart::Kind::LineEdit:
        w = new QLineEdit(c.text, parent);
        break;
    case Counterpart::Kind::List:
        w = new QListWidget(parent);
        break;
    case Counterpart::Kind::ScrollBar:
        w = new QScrollBar(Qt::Horizontal, parent);
        break;
    case Counterpart::Kind::Plain:
        w = new QWidget(parent);
        break;
    }
    w->setGeometry(c.place);
    return w;
}

QByteArray toLines(const std::vector<Counterpart> &widgets)
{
    QByteArray lines;
    for (const Counterpart &c : widgets) {
        // A line break in a text would end its line early; the baseline does without it.
        QString text = c.text;
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines += QByteArray::number(int(c.kind)) + ' ' + QByteArray::number(c.place.left()) + ' ' +
                 QByteArray::number(c.place.top()) + ' ' + QByteArray::number(c.place.width()) +
                 ' ' + QByteArray::number(c.place.height()) + ' ' + text.toUtf8() + '\n';
    }
    return lines;
}

std::optional<std::vector<Counterpart>> fromLines(const QByteArray &lines)
{
    std::vector<Counterpart> widgets;
    for (const QByteArray &line : lines.split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 6)
            return std::nullopt;
        bool ok[5];
        const int numbers[] = {fields[0].toInt(&ok[0]), fields[1].toInt(&ok[1]),
                               fields[2].toInt(&ok[2]), fields[3].toInt(&ok[3]),
                               fields[4].toInt(&ok[4])};
        for (bool fine : ok) {
            if (!fine)
                return std::nullopt;
        }
        if (numbers[0] < 0 || numbers[0] > int(Counterpart::Kind::Plain))
            return std::nullopt;
        const qsizetype textStart = fields[0].size() + fields[1].size() + fields[2].size() +
                                    fields[3].size() + fields[4].size() + 5;
        widgets.push_back({Counterpart::Kind(numbers[0]), QString::fromUtf8(line.mid(textStart)),
                           QRect(numbers[1], numbers[2], numbers[3], numbers[4])});
    }
    return widgets;
}
