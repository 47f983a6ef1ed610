// The baseline of the whole-process start-up: a bare Qt window holding stock widgets where the
// program has its widgets, shown at once. Nothing of the program is linked in.
// Usage: barewindow <census file> <width> <height>
#include "bench/counterpart.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: barewindow <census file> <width> <height>\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const auto widgets = fromLines(file.readAll());
    if (!widgets)
        return 1;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(QByteArray(argv[2]).toInt(), QByteArray(argv[3]).toInt());
    for (const Counterpart &c : *widgets)
        makeStock(c, &window);
    window.show();
    return app.exec();
}
