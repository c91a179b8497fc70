/*
 * Times the reading of a job list, the listing of job files and the rebuilding of the list, over a
 * folder of 2,000 jobs. JobFolder creates one real job database, copies it under the other names
 * and builds the list from them. The benchmarks share a single folder, made on first use ahead of
 * the timed loop. Setup errors end the program through qFatal, so nothing is measured on a
 * half-built folder.
 */
#include "job/core/CVrkKojiListRead.h"
#include "job/core/CVrkKojiTitle.h"
#include "job/core/VrkSubFol.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Includes the first job, so JobFolder makes 1,999 copies; the benchmarks also check their results
// against it.
constexpr int kJobs = 2'000;

QString schema(const QString& name)
{
    QFile file(QStringLiteral(VRK_SOURCE_DIR "/data/jobs/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing schema %s", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

// Runs the scripts in the order given. The database is a local object, so it is gone when the
// function returns and the file can be copied.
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

// A job folder of kJobs jobs with their titles and a job list naming them.
// The jobs are byte copies of one, made while nothing has it open.
class JobFolder
{
public:
    JobFolder()
    {
        const QDir dir(folder_.path());
        const QString first = dir.filePath(QStringLiteral("J00000.qe5"));
        makeDatabase(first, {"title.sql", "sekkei.sql", "keihi.sql"});
        CVrkKojiTitle title;
        // Folder and name must match the file created above, J00000 without its extension.
        title.KojiFol = folder_.path();
        title.KojiHozonmei = QStringLiteral("J00000");
        title.Kojimei = QStringLiteral("県道１号線道路改良工事");
        title.haccyusya = QStringLiteral("県土木事務所");
        if (title.WriteTitle() != 0)
            qFatal("title: %s", qPrintable(title.msg));
        // Numbers are padded to five digits: i = 7 gives J00007.qe5, and the last is J01999.qe5.
        for (int i = 1; i < kJobs; ++i)
            QFile::copy(first, dir.filePath(QStringLiteral("J%1.qe5").arg(i, 5, 10, QChar(u'0'))));
        // The list database comes after the copies, and the rebuild last, since it needs both.
        makeDatabase(dir.filePath(QStringLiteral("VrkKoji.lst")), {"kojilist.sql"});
        if (!VrkSubFol::RebuildKojiList(folder_.path()))
            qFatal("rebuild failed");
    }

    [[nodiscard]] QString path() const { return folder_.path(); }

private:
    // Deletes the folder with all its jobs when the object is destroyed.
    QTemporaryDir folder_;
};

JobFolder& jobFolder()
{
    // Static, so the library can call a benchmark several times without the folder being built
    // again; it lasts until the program ends.
    static JobFolder folder;
    return folder;
}

void BM_ReadList(benchmark::State& state)
{
    const QString folder = jobFolder().path();
    for (auto _ : state) {
        CVrkKojiListRead list;
        list.KojiFol = folder;
        // The count is checked as well as the status, so a list short of jobs does not pass as a
        // fast read.
        if (list.ReadList() != 0 || list.gyo.size() != kJobs)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(list.gyo.data());
    }
    state.SetItemsProcessed(state.iterations() * kJobs);
}
BENCHMARK(BM_ReadList)->Unit(benchmark::kMillisecond);

void BM_ListKojiFiles(benchmark::State& state)
{
    const QString folder = jobFolder().path();
    QStringList names;
    for (auto _ : state) {
        // The folder also holds VrkKoji.lst, which must not be counted: the expected result is the
        // job files alone.
        if (VrkSubFol::ListKojiFiles(names, folder) != kJobs)
            state.SkipWithError("list failed");
    }
    state.SetItemsProcessed(state.iterations() * kJobs);
}
BENCHMARK(BM_ListKojiFiles)->Unit(benchmark::kMillisecond);

// Opens every job database of the folder.
void BM_RebuildKojiList(benchmark::State& state)
{
    const QString folder = jobFolder().path();
    for (auto _ : state) {
        if (!VrkSubFol::RebuildKojiList(folder))
            state.SkipWithError("rebuild failed");
    }
    state.SetItemsProcessed(state.iterations() * kJobs);
}
// A fixed three iterations keep the run short, as each one opens 2,000 databases.
BENCHMARK(BM_RebuildKojiList)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
