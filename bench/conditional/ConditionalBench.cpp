/*
 * Times the parts of the conditional price code that need no window: table reading and writing,
 * the classification search, the machine table, the evaluator and the plan build. The benchmarks
 * that need a database share the generated one and fetch its path or folder before their loops, so
 * making it is not timed. The plan build gets its prices from MemorySource instead. Results of the
 * wrong size and failed calls are reported through SkipWithError, which marks the run as failed
 * without leaving the loop body at once.
 */
#include "GeneratedJkd.h"
#include "base/core/VrkDBIO.h"
#include "conditional/core/CorvanSub.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JKTKosyuList.h"
#include "conditional/core/JktBuild.h"
#include "platform/db/Database.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/CSekou.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace generated_jkd;

void BM_ReadJkt(benchmark::State& state)
{
    const QString path = Generated::instance().path();
    int k = 0;
    for (auto _ : state) {
        // A new table object for each pass, so rows of the previous read cannot count towards
        // RowsPerTable.
        ClsJKT table;
        // 7919 shares no factor with 5000, so the numbers jump about the file and reach all tables
        // before one repeats: k = 0, 1, 2 gives tables 1, 2920, 839.
        if (JKTEditCom::ReadJkt(path, (k++ * 7919) % Tables + 1, table) != 0 ||
            table.TankaCnt() != RowsPerTable)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_ReadJkt)->Unit(benchmark::kMillisecond);

void BM_WriteJkt(benchmark::State& state)
{
    const QString path = Generated::instance().path();
    // Read once before the loop, so that just the writing is timed. The write goes into the
    // database the other benchmarks read, so the content must stay what was read.
    ClsJKT table;
    if (JKTEditCom::ReadJkt(path, 17, table) != 0)
        qFatal("cannot read table 17");
    for (auto _ : state) {
        if (JKTEditCom::WriteJkt(path, table) != 0)
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_WriteJkt)->Unit(benchmark::kMillisecond);

// From the start to the end of the walk: each of the 20 大分類 is a hit.
void BM_ClassificationTextWalk(benchmark::State& state)
{
    const QString path = Generated::instance().path();
    for (auto _ : state) {
        qint32 order = -1;
        qint32 level = -1;
        int hits = 0;
        // order and level carry the position from one call to the next. Both start at -1, and an
        // order that is not positive ends the walk without being counted.
        do {
            JKTKosyuList::SearchHit hit;
            QString error;
            if (JKTKosyuList::FindBunruiText(path, QStringLiteral("大分類"), 1, order, level, hit,
                                             error) != 0)
                state.SkipWithError("search failed");
            hits += order > 0 ? 1 : 0;
        } while (order > 0);
        // Assigned, not added up, so the counter shows the hits of the last walk and not a sum
        // over the passes.
        state.counters["hits"] = hits;
    }
}
BENCHMARK(BM_ClassificationTextWalk)->Unit(benchmark::kMillisecond);

void BM_LoadSonryoTable(benchmark::State& state)
{
    // LoadSonryoTable takes no path, so the shared folder setting must point to the generated
    // database before the first call.
    JKTEditCom::CurCorvanFol = Generated::instance().folder();
    for (auto _ : state) {
        CorvanSub::LoadSonryoTable();
        if (CorvanSub::SonryoTable().size() != MachineRows)
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadSonryoTable)->Unit(benchmark::kMillisecond);

// 100,000 calls of the kind a build makes: assignments and row formulas.
void BM_Evaluator100k(benchmark::State& state)
{
    for (auto _ : state) {
        // The evaluator keeps variables between calls: dositu and sekou must be assigned before
        // the row formulas read them.
        JktEvaluator e;
        // The assignments the row formulas read, summed as their results are.
        double sum = e.calculate(u"dositu=1.4").value + e.calculate(u"sekou=160").value;
        for (int i = 0; i < 100000; ++i) {
            // Odd passes give 100/160*1.25 + 0.4*0.5 = 0.98125, even ones assign kyori =
            // sqrt(224)/2, about 7.48.
            const auto r = e.calculate(i % 2 ? QStringView(u"100/sekou*1.25+(dositu-1)*0.5")
                                             : QStringView(u"kyori=sqrt(dositu*sekou)/2"));
            sum += r.value;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Evaluator100k)->Unit(benchmark::kMillisecond);

// Prices in memory: the plan itself, without the databases.
class MemorySource : public JktBuild::PriceSource
{
public:
    qint32 basicPrice(const QString& code, CKisotan& price) override
    {
        price.CODE = code;
        price.HimokuCode = QStringLiteral("02");
        return 0;
    }
    qint32 constructionPrice(const QString& code, CSekou& price) override
    {
        price.CODE = code;
        return 0;
    }
    qint32 operationTitle(const QString& code, CorvanSub::KihonUntenTitleRec& title) override
    {
        title.code = code;
        return 0;
    }
    qint32 operationRows(const QString& code, QList<CorvanSub::KihonUntenDataRec>& rows) override
    {
        // The caller may hand in a list that is already filled; clearing it keeps the answer at 20
        // rows.
        rows.clear();
        for (int i = 0; i < 20; ++i) {
            const QString item = i % 5 == 4   ? QStringLiteral("QS%1").arg(i, 8, 10, QLatin1Char('0'))
                                 : i == 19 ? QString()
                                           : QStringLiteral("T%1").arg(i, 9, 10, QLatin1Char('0'));
            // The formula names a, the variable BM_Plan99Rows adds to its table.
            rows.append({code, item, {}, QStringLiteral("名称"), {}, QStringLiteral("ｈ"),
                         QStringLiteral("1.5*a"), {}});
        }
        return 0;
    }
    qint32 wageRatio(const QString&, double& ratio) override
    {
        ratio = 1;
        return 0;
    }
};

void BM_Plan99Rows(benchmark::State& state)
{
    JKTEditCom::CurCorvanFol = Generated::instance().folder();
    // Loaded before the loop, so the plan is timed without it.
    CorvanSub::LoadSonryoTable();
    ClsJKT table;
    auto a = std::make_shared<ClsHGyo>();
    a->Kubun = JktHensuKind::SuchiNyuryoku;
    a->ValName = QStringLiteral("a");
    a->SyosuKeta = 2;
    table.AddHensu(a);
    for (int i = 1; i <= 99; ++i) {
        auto row = std::make_shared<ClsTGyo>();
        row->Kubun = i == 99 ? JktRowKind::Syozappi : JktRowKind::Unten;
        row->TankaCode = QStringLiteral("QA%1").arg(i, 8, 10, QLatin1Char('0'));
        // Row 99 is the Syozappi row with a constant; the others divide by a and by their own
        // number, so no two of their formulas are alike.
        row->Shiki = i == 99 ? QStringLiteral("3") : QStringLiteral("100/a/%1").arg(i);
        row->SyozappiRitu = QStringLiteral("○");
        row->AddUntenT(std::make_shared<ClsUSel>(ClsUSel{QStringLiteral("T000000001"), QStringLiteral("a*2"), 0}));
        table.AddTanka(row);
    }
    JktBuild::Answers answers;
    answers.lines = {{2, 1, -1, QStringLiteral("250")}};
    MemorySource source;
    for (auto _ : state) {
        // Plan and outcome start empty in each pass, so the count of 99 checks this build alone.
        JktBuild::Plan plan;
        JktBuild::Outcome outcome;
        if (JktBuild::Build(table, answers, source, {QString(), false, 1, 1}, plan, outcome) != 0 ||
            plan.rows.size() != 99)
            state.SkipWithError(qPrintable(outcome.message));
        benchmark::DoNotOptimize(plan);
    }
}
BENCHMARK(BM_Plan99Rows)->Unit(benchmark::kMillisecond);

} // namespace
