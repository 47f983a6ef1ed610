#include "fonts.h"
#include "qtdialogs.h"
#include "tinct130.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    installFontSubstitutes();
    QtDialogs dialogs;
    tinct130 w(dialogs);
    dialogs.setParent(&w);
    w.show();
    return app.exec();
}
