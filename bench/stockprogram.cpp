// The floor of the whole-process start-up: stock Qt doing for the user what the program does, in
// the same style, with the same fonts and pictures, and nothing else of the program. Only the
// splash's plan is read before the splash is shown, as the program builds nothing else first.
// Usage: stockprogram <plan file> <game folder>
#include "bench/counterpart.h"

#include <QApplication>
#include <QFile>
#include <QStyleFactory>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: stockprogram <plan file> <game folder>\n");
        return 2;
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    StockProgram program(file.readAll());
    if (!program.start(QString::fromLocal8Bit(argv[2])))
        return 1;
    return app.exec();
}
