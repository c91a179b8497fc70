#include "platform/db/Database.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/CVrkCalc.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/core/VrkSqlFunc.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

constexpr int RowsEach = 20;
constexpr int Depth = 4;
constexpr int BasicPrices = RowsEach;

QString codeOf(int n)
{
    return QStringLiteral("A%1").arg(n * 10, 9, 10, QLatin1Char('0'));
}

QString basicOf(int n)
{
    return QStringLiteral("T%1").arg(n, 9, 10, QLatin1Char('0'));
}

db::Database makeDatabase(const QString& path, const char* script)
{
    QFile file(QString::fromUtf8(VRK_UNITPRICE_DIR) + u'/' + QString::fromUtf8(script));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("schema missing");
    auto created = db::Database::create(path);
    if (!created || !created->executeScript(QString::fromUtf8(file.readAll())).ok())
        qFatal("cannot create database");
    return std::move(*created);
}

// Tan.ktd with 20 basic prices and Tan.std with unitPrices construction unit
// prices of 20 rows in chains of four: the first of each chain uses the
// second, the second the third, the third the fourth. Every row carries a
// quantity formula, so each recalculation evaluates all of them.
struct Databases
{
    QTemporaryDir dir;
    db::Database ktd;
    db::Database std;
    QList<CSekou> tops;

    explicit Databases(int unitPrices)
    {
        ktd = makeDatabase(dir.filePath(QStringLiteral("Tan.ktd")), "Tan.ktd.sql");
        std = makeDatabase(dir.filePath(QStringLiteral("Tan.std")), "Tan.std.sql");
        QString msg;
        {
            auto transaction = ktd.transaction();
            for (int n = 0; n < BasicPrices; ++n) {
                QStringList item(11);
                item[2] = basicOf(n);
                item[3] = QStringLiteral("0201");
                item[4] = QStringLiteral("普通作業員");
                item[6] = QStringLiteral("人");
                item[7] = QString::number(20000 + 100 * n);
                item[10] = QStringLiteral("02");
                if (VrkSqlFunc::AddKisotanRec(ktd, 0, item, msg) != 0)
                    qFatal("cannot add basic price");
            }
            (void)transaction->commit();
        }
        auto transaction = std.transaction();
        for (int n = 1; n <= unitPrices; ++n) {
            CSekou s;
            s.CODE = codeOf(n);
            s.Kubun = QStringLiteral("0201");
            s.Name = QStringLiteral("掘削工");
            s.Tani = QStringLiteral("m3");
            s.amount = QStringLiteral("100");
            const bool usesNext = n % Depth != 0 && n < unitPrices;
            for (int r = 0; r < RowsEach; ++r) {
                CGyo g;
                g.CODE = usesNext && r == 0 ? codeOf(n + 1) : basicOf(r);
                g.Tani = QStringLiteral("人");
                g.amount = QStringLiteral("1.5");
                g.tanka = QStringLiteral("1");
                g.siki = QStringLiteral("<S>0.5*3+#1_S*0|1.5");
                s.gyo.append(g);
            }
            if (VrkSqlFunc::WriteSekou(std, s, VrkSqlFunc::SekouWrite::Insert, msg) != 0)
                qFatal("cannot add construction unit price");
        }
        (void)transaction->commit();
        for (int n = 1; n <= unitPrices; n += Depth) {
            CSekou top;
            top.setDb(&std);
            if (!top.GetTanka(codeOf(n)))
                qFatal("cannot read back");
            tops.append(top);
        }
    }
};

// Rows recalculated per second over every unit price of the database; the
// argument is the number of unit prices, so the rate shows whether the work
// grows linearly with the rows. A bulk run holds one transaction around all
// its unit prices (each is still written whole, as a savepoint); a single
// call commits each top unit price on its own and so pays the file system's
// flush for every one.
void recalcAll(benchmark::State& state, bool bulk)
{
    const int unitPrices = int(state.range(0));
    Databases data(unitPrices);
    CVrkKitei kit;
    CVrkCalc calc;
    calc.kit = &kit;
    calc.db1 = &data.ktd;
    calc.db2 = &data.std;
    for (auto _ : state) {
        std::optional<db::Transaction> transaction;
        if (bulk) {
            auto begun = data.std.transaction();
            if (!begun)
                qFatal("cannot begin");
            transaction.emplace(std::move(*begun));
        }
        for (const CSekou& top : data.tops) {
            CSekou result;
            if (!calc.Recalc(top, result))
                state.SkipWithError(calc.msg.toUtf8().constData());
            benchmark::DoNotOptimize(result.total);
        }
        if (bulk)
            (void)transaction->commit();
    }
    state.counters["rows/s"] = benchmark::Counter(double(unitPrices) * RowsEach,
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RecalcNestedBulk(benchmark::State& state)
{
    recalcAll(state, true);
}
BENCHMARK(BM_RecalcNestedBulk)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RecalcNestedEachCommitted(benchmark::State& state)
{
    recalcAll(state, false);
}
BENCHMARK(BM_RecalcNestedEachCommitted)->Arg(1250)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
