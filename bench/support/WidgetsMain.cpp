#include "bench/support/RunBenchmarks.h"
#include "platform/proc/ProcessStart.h"

#include <QApplication>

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
    return benchsupport::runBenchmarks(argc, argv);
}
