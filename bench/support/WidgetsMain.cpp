#include "platform/proc/ProcessStart.h"

#include <QApplication>

#include <benchmark/benchmark.h>

// The main of benchmarks that make windows: the application object lives for
// the whole run and goes before Qt's own statics do. The process starts as
// the programs start theirs (see Main.cpp).
int main(int argc, char** argv)
{
    proc::useLargeHeapPages(argv);
    proc::keepHeapMemory();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
