#include "fonts.h"
#include "program.h"
#include "qtdialogs.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    installFontSubstitutes();
    QtDialogs dialogs;
    Program program(dialogs);
    dialogs.setParent(&program.mainWindow());
    if (!program.start())
        return 0;
    return app.exec();
}
