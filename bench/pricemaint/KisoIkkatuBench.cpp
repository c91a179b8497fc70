#include "bench/design/DesignDocuments.h"
#include "pricemaint/core/KisoIkkatuLists.h"

#include <benchmark/benchmark.h>

// 単価一括修正 on the recalculation's generated document (2,000 sheets of 25
// rows, 3,000 job unit prices, construction prices nested four deep): the
// seven lists of a side, and a new price in every list that has lines
// followed by the side's recalculation. One sheet in twenty names a market
// price, so that list has lines too.
namespace {

using namespace designbench;
using namespace kisoikkatu;

void addMarketPrices(CVrkSekkei& doc)
{
    int n = 0;
    for (CVrkFol& top : doc.fol) {
        for (CVrkFol& folder : top.fol) {
            for (CVrkTanka& sheet : folder.tanka) {
                if (n++ % 20 == 0)
                    sheet.ShijoTankaCode = QStringLiteral("S%1").arg(n % 50, 5, 10, QChar(u'0'));
            }
        }
    }
}

void BM_BuildLists(benchmark::State& state)
{
    CalcJob job(int(state.range(0)));
    addMarketPrices(job.doc);
    for (auto _ : state) {
        const Lists lists = BuildLists(job.doc, 0);
        benchmark::DoNotOptimize(lists[Sonota].size());
    }
    state.SetComplexityN(state.range(0));
}

void BM_ReplaceAndRecalc(benchmark::State& state)
{
    CalcJob job(int(state.range(0)));
    addMarketPrices(job.doc);
    if (job.doc.ReCalc(0, 0) != 0)
        state.SkipWithError(qPrintable(job.doc.Func_errmsg()));
    Lists lists = BuildLists(job.doc, 0);
    int round = 0;
    for (auto _ : state) {
        // Prices that differ from the last round's, so every round changes
        // the document.
        const QString price = QString::number(1000 + round++ % 2);
        for (List& list : lists) {
            if (!list.isEmpty())
                list.front().newPrice = price;
        }
        if (ReplaceAndRecalc(job.doc, 0, lists) != 0)
            state.SkipWithError(qPrintable(job.doc.Func_errmsg()));
        benchmark::DoNotOptimize(job.doc.cyokkoGen);
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_BuildLists)
    ->Arg(kSheets / 4)
    ->Arg(kSheets)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ReplaceAndRecalc)
    ->Arg(kSheets / 4)
    ->Arg(kSheets)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
