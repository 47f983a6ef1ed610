#pragma once

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QWidget;

// The floor of the start-up benchmarks: the program's windows as stock Qt widgets would make them,
// each widget of the program copied as the nearest stock class, with its text, font, colours and
// picture, in its place within its window. Nothing of the program is used but its pictures,
// which both show from the same pixels.

struct Counterpart {
    enum class Kind { Button, Label, LineEdit, List, ScrollBar, Plain, Panel, Picture, Line } kind;
    QString objectName;
    QString text;
    QRect place; // within the window
    bool visible = true;
    int art = -1;      // the picture it shows (assets/artwork.h), -1 for none
    QString font;      // QFont::toString() with the family that is drawn; empty: the window's
    QColor textColour; // invalid: the style's
    QColor ground;     // invalid: it fills no ground of its own
};

struct WindowPlan {
    QString title;
    QSize size;
    bool frameless = false;
    bool programIcon = false; // the window shows the program's icon
    QString font;
    QColor ground;
    std::vector<Counterpart> widgets;
};

// The plans, one line each and one for each of their widgets, for handing them to the stock
// program's process; tabs part the fields, the text is the last.
QByteArray toLines(const std::vector<WindowPlan> &windows);
// Reads the plans from their lines, at most the given number of windows from the start; empty
// when the lines are not such.
std::optional<std::vector<WindowPlan>> fromLines(const QByteArray &lines, int windows = 1 << 30);

// The window as stock widgets, hidden.
QWidget *makeStockWindow(const WindowPlan &plan);

// What the main window shows of the game folder: "Current " and line 22 of war2.ini, and the
// saved names, the display field of each 24-byte record of war2name.dat, at most 999. Returns
// how many names were listed, -1 when a file could not be read.
int showGameFiles(QWidget *mainWindow, const QString &gameFolder);

// The stock program: the windows of the plans (toLines), the first of them a splash and the second
// the main window, brought up as the program brings up its own. start() reads the splash's plan
// alone and shows the splash centred and, once it has been painted, builds the others centred and
// hidden and shows the game files in the main window; a left click on the splash shows the main
// window and hides the splash.
class StockProgram
{
public:
    explicit StockProgram(QByteArray planLines);
    ~StockProgram();

    // False when the plans or the game files could not be read.
    bool start(const QString &gameFolder);
    QWidget *splash() const { return m_windows.at(0).get(); }
    QWidget *mainWindow() const { return m_windows.at(1).get(); }
    int listed() const { return m_listed; }

private:
    class Watch;

    QByteArray m_planLines;
    std::vector<std::unique_ptr<QWidget>> m_windows;
    std::unique_ptr<Watch> m_watch;
    int m_listed = 0;
};
