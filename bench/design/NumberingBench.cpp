/*
 * Times numbering, reverse calculation and tree building on a design document of kSheets sheets.
 * The cases share one document, built and prepared on the first call of job(), so its set-up cost
 * stays out of the loops as long as job() is called before them. Cases that write into a document
 * of their own leave the shared one as it was, while the numbering run and the manual form are
 * handed the shared one itself.
 */
#include "bench/design/DesignDocuments.h"
#include "design/core/SekkeiGou.h"
#include "design/core/SekkeiGyakusan.h"
#include "design/core/SekkeiKaiso.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/ui/numbering/frmVrkGouManual.h"

#include <QApplication>
#include <QRadioButton>

#include <benchmark/benchmark.h>

namespace {

using namespace designbench;

CalcJob& job()
{
    static CalcJob shared(kSheets);
    // Runs once, after shared exists. Both sides are recalculated before SetToshiNo_SekouTan is
    // called for either; the || chain stops at the first non-zero status, and qFatal then ends the
    // process.
    static const bool ready = [] {
        CVrkSekkei& doc = shared.doc;
        if (doc.ReCalc(0, 0) != 0 || doc.ReCalc(1, 0) != 0 || doc.SetToshiNo_SekouTan(0) != 0 ||
            doc.SetToshiNo_SekouTan(1) != 0)
            qFatal("prepare: %s", qPrintable(doc.Func_errmsg()));
        return true;
    }();
    (void)ready;
    return shared;
}

CVrkGouParam numbering()
{
    CVrkGouParam param;
    param.top = QStringLiteral("第");
    param.Tail = QStringLiteral("号");
    param.TopSekou = QStringLiteral("施第");
    param.TopKyotu = QStringLiteral("共第");
    param.Kubun = QStringLiteral("02");
    param.sekkeiGen = 1;
    param.sekkeiHen = 1;
    return param;
}

// 自動付与 of the sheets and of both sides' construction prices.
void BM_AutoNumber(benchmark::State& state)
{
    CVrkSekkei& doc = job().doc;
    const CVrkGouParam param = numbering();
    for (auto _ : state) {
        // A new run is built each round on the same document, so later rounds start from whatever
        // Apply left there. The callback answers true every time.
        sekkeigou::GouRun run(doc, param, [] { return true; });
        if (run.AutoNumber(QString()) != 0)
            state.SkipWithError("numbering failed");
        run.Apply();
    }
}

// 単価番号付与（個別）opened on the document, then re-sorted.
void BM_GouManualOpen(benchmark::State& state)
{
    CVrkSekkei& doc = job().doc;
    for (auto _ : state) {
        frmVrkGouManual form;
        form.sekkei = &doc;
        form.show();
        QApplication::processEvents();
        state.PauseTiming();
        // Closing is not timed, but the form's destructor runs at the end of the loop body, after
        // ResumeTiming, and is counted.
        form.close();
        state.ResumeTiming();
    }
}

void BM_GouManualResort(benchmark::State& state)
{
    frmVrkGouManual form;
    form.sekkei = &job().doc;
    form.show();
    QApplication::processEvents();
    int order = 0;
    for (auto _ : state) {
        form.optJun[size_t(order)]->setChecked(true);
        QApplication::processEvents();
        // Alternates 0, 1, 0, so consecutive rounds pick different buttons; setChecked on a button
        // already checked would emit no toggled signal.
        order = 1 - order;
    }
    form.close();
}

// 計算 of the reverse calculation: copy, scale and recalculate one side.
void BM_GyakusanCompute(benchmark::State& state)
{
    const CVrkSekkei& doc = job().doc;
    for (auto _ : state) {
        CVrkSekkei work;
        if (sekkeigyakusan::Compute(doc, 1.07, work) != 0)
            state.SkipWithError(qPrintable(work.Func_errmsg()));
        benchmark::DoNotOptimize(work.cyokkoGen);
    }
}

// 採用 into both sides, with their recalculation.
void BM_GyakusanAdopt(benchmark::State& state)
{
    CVrkSekkei work;
    // Scaled once by 1.07 outside the loop; on failure SkipWithError keeps the loop from running.
    if (sekkeigyakusan::Compute(job().doc, 1.07, work) != 0)
        state.SkipWithError(qPrintable(work.Func_errmsg()));
    for (auto _ : state) {
        state.PauseTiming();
        // Adopt writes into its document, so each round gets a fresh copy, made with the clock
        // stopped.
        CVrkSekkei doc;
        VrkSekkeiCom::CopySekkei(job().doc, doc);
        doc.Title = job().doc.Title;
        state.ResumeTiming();
        QString message;
        if (sekkeigyakusan::Adopt(doc, work, true, true, message) != 0)
            state.SkipWithError(qPrintable(message));
        benchmark::DoNotOptimize(doc.cyokkoHen);
    }
}

// The level view's tree of a sheet whose construction prices nest four deep.
void BM_KaisoTree(benchmark::State& state)
{
    const CVrkSekkei& doc = job().doc;
    const CVrkTanka& sheet = doc.fol[0].fol[0].tanka[0];
    qsizetype nodes = 0;
    for (auto _ : state) {
        nodes = sekkeikaiso::BuildTree(doc, sheet).size();
        benchmark::DoNotOptimize(nodes);
    }
    // Reports the node count of the last tree built, beside the time.
    state.counters["nodes"] = double(nodes);
}

BENCHMARK(BM_AutoNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GouManualOpen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GouManualResort)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_GyakusanCompute)->Unit(benchmark::kMillisecond);
// The fixed count replaces the library's own choice, which goes by timed work and would not see
// the untimed copy in each round.
BENCHMARK(BM_GyakusanAdopt)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_KaisoTree)->Unit(benchmark::kMillisecond);

} // namespace
