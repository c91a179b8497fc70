/*
 * Times the job selection window over a folder of 2,000 jobs, from the call to its closing.
 * jobFolder() builds the folder once, from one job database copied under the other names, and the
 * list is rebuilt from those files. The benchmark then opens the window modally and lets a timer
 * queued beforehand close it, so no user is needed.
 */
#include "apps/Vrk5/forms/frmVrkKojiSet.h"
#include "job/core/CVrkKojiTitle.h"
#include "job/core/VrkSubFol.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int kJobs = 2'000;


QString schema(const QString& name)
{
    QFile file(QStringLiteral(VRK_SOURCE_DIR "/data/jobs/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing schema %s", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

// The local database object is destroyed on return, so the caller may copy the finished file.
void makeDatabase(const QString& path, const QStringList& scripts)
{
    auto database = db::Database::create(path, QStringLiteral("dozoruz"));
    if (!database)
        qFatal("create: %s", qPrintable(database.error().text));
    for (const QString& script : scripts) {
        if (!database->executeScript(schema(script)).ok())
            qFatal("schema %s", qPrintable(script));
    }
}

// A job folder of kJobs jobs and their list.
const QString& jobFolder()
{
    // Declared before path, whose initializer uses it. Being static, it keeps the directory on
    // disk until the program ends.
    static QTemporaryDir folder;
    // The lambda is called on the spot and only on the first call of jobFolder(); later calls
    // return the stored path.
    static const QString path = [] {
        const QDir dir(folder.path());
        const QString first = dir.filePath(QStringLiteral("J00000.qe5"));
        makeDatabase(first, {"title.sql", "sekkei.sql", "keihi.sql"});
        CVrkKojiTitle title;
        title.KojiFol = folder.path();
        title.KojiHozonmei = QStringLiteral("J00000");
        // These fields are copied into each job along with the file, so all the rows of the list
        // show the same values.
        title.MituNo = QStringLiteral("R7-00001");
        title.Nen = QStringLiteral("2025");
        title.Tuki = QStringLiteral("4");
        title.hi = QStringLiteral("1");
        title.Kojimei = QStringLiteral("県道１号線道路改良工事");
        title.haccyusya = QStringLiteral("県土木事務所");
        title.Kakaku = vb::Currency::fromInteger(123456789).value();
        if (title.WriteTitle() != 0)
            qFatal("title: %s", qPrintable(title.msg));
        // Starts at 1 because J00000 is the original; the copies end at J01999.
        for (int i = 1; i < kJobs; ++i)
            QFile::copy(first, dir.filePath(QStringLiteral("J%1.qe5").arg(i, 5, 10, QChar(u'0'))));
        makeDatabase(dir.filePath(QStringLiteral("VrkKoji.lst")), {"kojilist.sql"});
        if (!VrkSubFol::RebuildKojiList(folder.path()))
            qFatal("rebuild failed");
        return folder.path();
    }();
    return path;
}

// From the call until the window has shown the folder's list and is closed
// again: the list read, the grid filled and the first screen painted.
void BM_OpenJobSelection(benchmark::State& state)
{
    const QString folder = jobFolder();
    for (auto _ : state) {
        // Must be queued before FormShow, which does not return while the window is open. The
        // timer fires in the modal event loop and closes whichever dialog is active there; with
        // none active it does nothing.
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->close();
        });
        QString kojiFol = folder;
        // The last of the jobs, number kJobs - 1; it has to follow when kJobs changes.
        QString hozonmei = QStringLiteral("J01999");
        // Closing the window without a choice must still give 0; another value counts as a failed
        // opening.
        if (frmVrkKojiSet::FormShow(nullptr, kojiFol, hozonmei) != 0)
            state.SkipWithError("open failed");
    }
    state.SetItemsProcessed(state.iterations() * kJobs);
}
BENCHMARK(BM_OpenJobSelection)->Unit(benchmark::kMillisecond);

} // namespace
