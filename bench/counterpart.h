#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

class QWidget;

// A widget of the program as the baseline copies it: the nearest stock class, its text, and its
// place within its window.
struct Counterpart {
    enum class Kind { Button, Label, LineEdit, List, ScrollBar, Plain } kind;
    QString text;
    QRect place;
};

// The stock widget standing in for one of the program's, placed where it is.
QWidget *makeStock(const Counterpart &counterpart, QWidget *parent);

// One line per widget, for handing the census to the bare window's own process:
// kind, left, top, width, height, then the text to the end of the line.
QByteArray toLines(const std::vector<Counterpart> &widgets);
std::optional<std::vector<Counterpart>> fromLines(const QByteArray &lines);
