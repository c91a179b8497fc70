/*
 * Times the merging of unit-price databases and the backup of a job database. Each benchmark
 * generates its own files in a temporary folder, from the schema scripts of the source tree and a
 * recursive SQL fill, and then calls the measured function in its loop. A failure while preparing
 * ends the process through qFatal, while an unexpected result of the measured call marks only that
 * benchmark as failed. Where a pass changes its destination, the state the next pass needs is put
 * back with the timer paused.
 */
#include "job/core/VrkDBMerge.h"
#include "job/core/VrkKojiBackup.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

// An exclusive upper bound on the code numbers: step 1 fills 0 to 4999, step 2 fills 0, 2, … 4998,
// which is 2,500 codes.
constexpr int kCodes = 5'000;
constexpr int kRowsPerCode = 20;

QString script(const QString& relative)
{
    QFile file(QStringLiteral(VRK_SOURCE_DIR "/data/") + relative);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing script %s", qPrintable(relative));
    return QString::fromUtf8(file.readAll());
}

void makeDatabase(const QString& path, const QStringList& scripts, const QString& fill)
{
    // The folders of a set do not exist before its first file, so the parent is made here; makeSet
    // relies on it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto database = db::Database::create(path, QStringLiteral("dozoruz"));
    if (!database)
        qFatal("create: %s", qPrintable(database.error().text));
    // The scripts run in list order and before the transaction, so the tables exist when the fill
    // starts.
    for (const QString& name : scripts) {
        if (!database->executeScript(script(name)).ok())
            qFatal("script %s", qPrintable(name));
    }
    // One transaction spans the whole fill, so the two INSERT statements of a construction-price
    // file are committed together.
    auto transaction = database->transaction();
    const db::Error error = database->executeScript(fill);
    if (!error.ok())
        qFatal("fill: %s", qPrintable(error.text));
    if (!transaction->commit().ok())
        qFatal("commit");
}

// Construction prices S00000… with their rows and basic prices K00000…;
// step 2 gives every other code, so the destination holds half of them.
void makeSet(const QString& root, int step, const QString& name)
{
    // The recursion adds the step for as long as the result stays below kCodes. The text is a WITH
    // clause, which serves only the one statement put after it; a second INSERT needs its own.
    const QString codes = QStringLiteral(
                              "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + %1 FROM n "
                              "WHERE i + %1 < %2) ")
                              .arg(step)
                              .arg(kCodes);
    // QString::arg reads the %05 inside the printf formats as marker 5. Each call replaces the
    // lowest marker left, so one arg too many on either literal would go into the SQL format
    // instead of failing.
    makeDatabase(root + QStringLiteral("/Sekotan/Tan.std"), {QStringLiteral("unitprice/Tan.std.sql")},
                 codes +
                     QStringLiteral("INSERT INTO D_施工単価H (コード, 名称, 規格, 単位, 単価) "
                                    "SELECT printf('S%05d', i), '%1' || i, '規格', 'm3', '12345' "
                                    "FROM n;")
                         .arg(name) +
                     QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + %1 "
                                    "FROM n WHERE i + %1 < %2), r(j) AS (SELECT 1 UNION ALL "
                                    "SELECT j + 1 FROM r WHERE j < %3) "
                                    "INSERT INTO D_施工単価G (親コード, 行番号, コード, 名称, 数量, "
                                    "単価) SELECT printf('S%05d', i), j, printf('K%05d', j), "
                                    "'%4', '1.5', '100' FROM n, r;")
                         .arg(step)
                         .arg(kCodes)
                         .arg(kRowsPerCode)
                         .arg(name));
    // The rows above name K00001 to K00020 whatever the step, so a set made with step 2 has rows
    // whose odd-numbered basic prices are not in its own file.
    makeDatabase(root + QStringLiteral("/Kisotan/Tan.ktd"), {QStringLiteral("unitprice/Tan.ktd.sql")},
                 codes + QStringLiteral("INSERT INTO D_基礎単価 (コード, 名称, 単価) "
                                        "SELECT printf('K%05d', i), '%1' || i, '100' FROM n;")
                             .arg(name));
}

// The value is a high-water mark that never falls, counted in kilobytes on Linux.
long peakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void copyFile(const QString& from, const QString& to)
{
    // QFile::copy does not overwrite, so an earlier target has to go first. On the first pass
    // there is none, and the result of remove is ignored.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        qFatal("copy %s", qPrintable(to));
}

// Merging 5,000 construction prices of 20 rows and 5,000 basic prices into a
// set holding half of them, replacing those.
void BM_MergeOverwrite(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    makeSet(root + QStringLiteral("/src"), 1, QStringLiteral("新"));
    makeSet(root + QStringLiteral("/half"), 2, QStringLiteral("旧"));
    const VrkDBMerge::Folders source{root + QStringLiteral("/src/Sekotan"),
                                     root + QStringLiteral("/src/Kisotan")};
    const VrkDBMerge::Folders dest{root + QStringLiteral("/dst/Sekotan"),
                                   root + QStringLiteral("/dst/Kisotan")};
    // The destination gets its files from copyFile, which makes no folders, so they are made here.
    QDir().mkpath(dest.sekotanfol);
    QDir().mkpath(dest.kisotanfol);
    for (auto _ : state) {
        // Every pass must start from the half set again. Without the fresh copies the second pass
        // would replace all 5,000 codes instead of adding 2,500 and replacing 2,500.
        state.PauseTiming();
        copyFile(root + QStringLiteral("/half/Sekotan/Tan.std"), dest.sekotanfol + "/Tan.std");
        copyFile(root + QStringLiteral("/half/Kisotan/Tan.ktd"), dest.kisotanfol + "/Tan.ktd");
        state.ResumeTiming();
        QString message;
        if (VrkDBMerge::merge(source, dest, VrkDBMerge::Overwrite, message) != 0)
            state.SkipWithError(qPrintable(message));
    }
}
// The fixed count keeps the library from calling the function again with more iterations, which
// would repeat the costly setup. Real time also counts waiting for the disk, which CPU time leaves
// out.
BENCHMARK(BM_MergeOverwrite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same source with one construction price named by 100,000,000
// characters: the merge refuses it before writing anything. The counter is
// how far the process's peak memory grew meanwhile.
void BM_MergeRefusesAHugeName(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    makeSet(root + QStringLiteral("/src"), 1, QStringLiteral("新"));
    makeSet(root + QStringLiteral("/dst"), 2, QStringLiteral("旧"));
    {
        // The block closes the database before the merge opens the same file. Here the password is
        // passed in connection-string form, unlike the bare one given to create.
        auto source = db::Database::open(root + QStringLiteral("/src/Sekotan/Tan.std"),
                                         QStringLiteral(";pwd=dozoruz"));
        if (!source || !source
                            ->execute(QStringLiteral("UPDATE D_施工単価H SET 名称 = "
                                                     "printf('%.*c', 100000000, 'x') WHERE "
                                                     "単価管理番号 = 0 AND コード = 'S02500'"))
                            .ok())
            qFatal("huge name");
    }
    const VrkDBMerge::Folders source{root + QStringLiteral("/src/Sekotan"),
                                     root + QStringLiteral("/src/Kisotan")};
    const VrkDBMerge::Folders dest{root + QStringLiteral("/dst/Sekotan"),
                                   root + QStringLiteral("/dst/Kisotan")};
    // Taken after the long name is stored, so the counter shows only growth beyond the peak the
    // setup had already reached.
    const long peakBefore = peakMemoryKb();
    for (auto _ : state) {
        QString message;
        // Refusal is the expected result here, so a merge that returns 0 counts as a failure too.
        // The passes share one destination without restoring it, which relies on the refusal
        // leaving it unchanged.
        if (VrkDBMerge::merge(source, dest, VrkDBMerge::Overwrite, message) != db::FieldTooSmall)
            state.SkipWithError(qPrintable(QStringLiteral("not refused: ") + message));
    }
    state.counters["peak_growth_MB"] = double(peakMemoryKb() - peakBefore) / 1024.0;
}
BENCHMARK(BM_MergeRefusesAHugeName)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Backing up a job database of about 50 MB into another folder, as a new
// file and over the backup made before.
void BM_BackupJob(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString jobs = dir.path() + QStringLiteral("/jobs");
    const QString backup = dir.path() + QStringLiteral("/backup");
    QDir().mkpath(backup);
    // Integer division groups the rows by 40 under a parent, and the pair stays unique: i = 1
    // gives parent 0 row 1, and i = 290000 gives parent 7250 row 0.
    makeDatabase(jobs + QStringLiteral("/BIG.qe5"),
                 {QStringLiteral("jobs/title.sql"), QStringLiteral("jobs/sekkei.sql"),
                  QStringLiteral("jobs/keihi.sql")},
                 QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                "WHERE i < 290000) "
                                "INSERT INTO \"1位の単価明細\" (親no, 行番号, コード, 名称, 規格, "
                                "単位, 数量, 単価, 金額, 摘要) SELECT i / 40, i % 40, "
                                "printf('C%06d', i), '掘削（土砂）バックホウ', "
                                "'山積0.8m3（平積0.6m3）', 'm3', '1234.5', '56789', '70123456', "
                                "'運搬距離 ' || i FROM n;"));
    // With 0 the backup is deleted before each pass; with 1 it stays, so from the second pass on
    // each backup meets the one before.
    const bool replace = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!replace)
            QFile::remove(backup + QStringLiteral("/BIG.qe5"));
        state.ResumeTiming();
        // An empty string means success; otherwise it is the reason for the failure.
        const QString reason = VrkKojiBackup::backupKoji(jobs, QStringLiteral("BIG"), backup);
        if (!reason.isEmpty())
            state.SkipWithError(qPrintable(reason));
    }
    state.counters["MB"] = double(QFileInfo(jobs + QStringLiteral("/BIG.qe5")).size()) / 1e6;
}
BENCHMARK(BM_BackupJob)->Arg(0)->Arg(1)->ArgNames({"replace"})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
