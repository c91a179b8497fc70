#include "bench/design/DesignDocuments.h"
#include "design/ui/window/SekkeiMainController.h"
#include "platform/proc/ProcessStart.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

// What the save of a large job costs in memory and processor time, each
// measured in a process of its own that has opened nothing else, as when an
// estimator saves a job: a job stored as its rows give it, which asks
// nothing, and one whose every sheet holds figures its rows no longer give,
// whose question names them (answered はい, its text going to stderr). The
// peak is the resident high-water mark from just before the save to its end,
// less what the process held before it: what the save itself takes.

namespace {

qint64 statusKb(const char* field)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 +
           usage.ru_stime.tv_sec * 1e3 + usage.ru_stime.tv_usec / 1e3;
}

int write(const QString& folder, int sheets, bool stale)
{
    designbench::setCalculationKit();
    CVrkSekkei doc = designbench::makeJobFolder(folder, sheets, QString());
    // As made, every figure of a sheet is empty: what no recalculation leaves.
    if (!stale && (doc.ReCalc(0, 0) != 0 || doc.ReCalc(1, 0) != 0))
        return 1;
    return doc.WriteSekkei() == 0 ? 0 : 1;
}

int save(const QString& folder)
{
    designbench::setCalculationKit();
    SekkeiMainController controller;
    if (!controller.Load(folder, QStringLiteral("job")))
        return 1;
    controller.compactJob = [](QString&) {
        return 0;
    };
    // Resets the high-water mark to what is resident now.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return 2;
    clear.close();
    const qint64 before = statusKb("VmRSS:");
    const double cpu = cpuMs();
    if (controller.SaveSekkeisyo() != 0)
        return 3;
    std::printf("%lld %lld %.0f\n", static_cast<long long>(statusKb("VmHWM:") - before),
                static_cast<long long>(before), cpuMs() - cpu);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    proc::useLargeHeapPages(argv);
    proc::keepHeapMemory();
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 5 && args[1] == QStringLiteral("--write"))
        return write(args[2], args[3].toInt(), args[4] == QStringLiteral("1"));
    if (args.size() == 3 && args[1] == QStringLiteral("--save"))
        return save(args[2]);

    QTemporaryDir root;
    qputenv("VRK_WINDIR", root.path().toUtf8());
    qputenv("VRK_PROGDIR", root.path().toUtf8());
    for (const int sheets : {1'000, 4'000}) {
        for (const bool stale : {false, true}) {
            QTemporaryDir dir;
            if (QProcess::execute(QCoreApplication::applicationFilePath(),
                                  {QStringLiteral("--write"), dir.path(), QString::number(sheets),
                                   stale ? QStringLiteral("1") : QStringLiteral("0")}) != 0)
                qFatal("cannot write the job");
            QProcess child;
            child.setProcessChannelMode(QProcess::SeparateChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--save"), dir.path()});
            if (!child.waitForFinished(-1) || child.exitCode() != 0) {
                std::printf("SaveMemory/%d/%s: ERROR OCCURRED (save exited %d)\n", sheets,
                            stale ? "stale" : "consistent", child.exitCode());
                continue;
            }
            const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
            const double growth = figures.value(0).toDouble() / 1024.0;
            const double held = figures.value(1).toDouble() / 1024.0;
            std::printf("SaveMemory/%d/%s: peak %.1f MB during the save (%.1f MB held after "
                        "opening, %.1f MB more), %s ms processor time\n",
                        sheets, stale ? "stale" : "consistent", held + growth, held, growth,
                        figures.value(2).constData());
        }
    }
    return 0;
}
