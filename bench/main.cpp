// The benchmarks run with the real windows, so they need the application object first; the
// offscreen platform (QT_QPA_PLATFORM=offscreen) lets them run without a display.
#include "classic/classiclook.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace
{

QtMessageHandler qtHandler = nullptr;

// The offscreen platform warns at every raise() of a window; that says nothing about the figures.
void quietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support")))
        return;
    qtHandler(type, context, text);
}

} // namespace

int main(int argc, char *argv[])
{
    qtHandler = qInstallMessageHandler(quietOffscreen);
    QApplication app(argc, argv);
    applyClassicLook();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
