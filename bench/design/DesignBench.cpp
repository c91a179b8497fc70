#include "bench/design/DesignDocuments.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/VrkSekkeiCom.h"
#include "job/core/CVrkKiteiIO.h"
#include "job/core/VrkDec.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace designbench;

struct Job
{
    explicit Job(int sheets)
    {
        makeJob(QDir(dir.path()).filePath(QStringLiteral("job.qe5")));
        doc = makeDocument(sheets);
        doc.setKojiFol(dir.path());
        doc.setKojiHozonmei(QStringLiteral("job"));
        if (doc.WriteSekkei() != 0)
            qFatal("write: %s", qPrintable(doc.Func_errmsg()));
    }
    QTemporaryDir dir;
    CVrkSekkei doc;
};

void BM_WriteSekkei(benchmark::State& state)
{
    Job job(int(state.range(0)));
    for (auto _ : state) {
        if (job.doc.WriteSekkei() != 0)
            state.SkipWithError("write failed");
    }
    state.SetComplexityN(state.range(0));
}

void BM_ReadSekkei(benchmark::State& state)
{
    Job job(int(state.range(0)));
    for (auto _ : state) {
        CVrkSekkei doc;
        doc.setKojiFol(job.dir.path());
        doc.setKojiHozonmei(QStringLiteral("job"));
        if (doc.ReadSekkei() != 0)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(doc.fol.size());
    }
    state.SetComplexityN(state.range(0));
}

void BM_ReCalc(benchmark::State& state)
{
    CalcJob job(int(state.range(0)));
    for (auto _ : state) {
        if (job.doc.ReCalc(0, 0) != 0 || job.doc.ReCalc(1, 0) != 0)
            state.SkipWithError(qPrintable(job.doc.Func_errmsg()));
        benchmark::DoNotOptimize(job.doc.cyokkoHen);
    }
    state.SetComplexityN(state.range(0));
}

void BM_CopySekkei(benchmark::State& state)
{
    CalcJob job(int(state.range(0)));
    if (job.doc.ReCalc(0, 0) != 0 || job.doc.ReCalc(1, 0) != 0)
        state.SkipWithError(qPrintable(job.doc.Func_errmsg()));
    for (auto _ : state) {
        CVrkSekkei copy;
        VrkSekkeiCom::CopySekkei(job.doc, copy);
        benchmark::DoNotOptimize(copy.fol.size());
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_WriteSekkei)
    ->Arg(kSheets / 4)
    ->Arg(kSheets / 2)
    ->Arg(kSheets)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ReadSekkei)
    ->Arg(kSheets / 4)
    ->Arg(kSheets / 2)
    ->Arg(kSheets)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK(BM_ReCalc)
    ->Arg(kSheets / 4)
    ->Arg(kSheets / 2)
    ->Arg(kSheets)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
// Up to twice the full size, to show that the copy stays linear. Each size is
// timed after a first copy has come and gone, so that every size measures the
// copy into memory the process already holds, as in a program that has made
// one before. The first copy in a process also takes its memory fresh from
// the system, which bench_design_coldload times.
BENCHMARK(BM_CopySekkei)
    ->Arg(kSheets / 4)
    ->Arg(kSheets / 2)
    ->Arg(kSheets)
    ->Arg(kSheets * 2)
    ->MinWarmUpTime(0.2)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
