#include "app/program.h"
#include "platform/fonts.h"
#include "platform/qtdialogs.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Lets the desktop match the window to its entry and icon. (No display name is set: Qt would
    // append it to every window title.)
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Tinctor"));
    installFontSubstitutes();
    QtDialogs dialogs;
    Program program(dialogs);
    dialogs.setParent(&program.mainWindow());
    if (!program.start())
        return 0;
    return app.exec();
}
