#include "bench/support/RunBenchmarks.h"
#include "platform/proc/ProcessStart.h"

#include <QApplication>
#include <QTemporaryDir>

// The main of benchmarks that make windows: the application object lives for
// the whole run and goes before Qt's own statics do. The process starts as
// the programs start theirs (see Main.cpp).
int main(int argc, char** argv)
{
    proc::useLargeHeapPages(argv);
    proc::keepHeapMemory();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // What Qt keeps for the user (the file chooser's folders, history and
    // column widths) goes to a folder of the run's own, never to the
    // settings of the user who runs the benchmarks.
    const QTemporaryDir settings;
    if (settings.isValid())
        qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    QApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv);
}
