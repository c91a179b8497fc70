#include "bench/design/DesignDocuments.h"
#include "design/core/VrkSekkeiCom.h"
#include "platform/proc/ProcessStart.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

// The first load of a large design document in a process that has read
// nothing yet, as when an estimator opens a job: unlike the repeated loads of
// bench_design, it pays for every fresh page of heap. The job is written by a
// child process so that this one starts with a clean heap; the program
// starts as the real programs do, with huge heap pages asked for.
int main(int argc, char** argv)
{
    proc::useLargeHeapPages(argv);
    proc::keepHeapMemory();
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args[1] == QStringLiteral("--write")) {
        designbench::makeJob(QDir(args[2]).filePath(QStringLiteral("job.qe5")));
        CVrkSekkei doc = designbench::makeDocument(designbench::kSheets);
        doc.setKojiFol(args[2]);
        doc.setKojiHozonmei(QStringLiteral("job"));
        return doc.WriteSekkei() == 0 ? 0 : 1;
    }

    QTemporaryDir dir;
    if (QProcess::execute(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--write"), dir.path()}) != 0)
        qFatal("cannot write the job");
    QElapsedTimer timer;
    timer.start();
    CVrkSekkei doc;
    doc.setKojiFol(dir.path());
    doc.setKojiHozonmei(QStringLiteral("job"));
    if (doc.ReadSekkei() != 0)
        qFatal("read: %s", qPrintable(doc.Func_errmsg()));
    std::printf("ColdLoad/ReadSekkei/%d (first load in a fresh process): %lld ms\n",
                designbench::kSheets, static_cast<long long>(timer.elapsed()));

    // The first whole copy of the loaded document (the print copy, the
    // reverse calculation's), which finds no memory given back before it.
    timer.restart();
    {
        CVrkSekkei copy;
        VrkSekkeiCom::CopySekkei(doc, copy);
        std::printf("ColdLoad/CopySekkei/%d (first copy in the process): %lld ms\n",
                    designbench::kSheets, static_cast<long long>(timer.elapsed()));
    }
    return 0;
}
