/*
 * Times CSekou::GetTanka, which loads one construction unit price together with its rows from a
 * database in a temporary directory. The first benchmark to ask for a store builds it before its
 * timing loop starts, and the store then lives until the process ends. Codes come from codeOf both
 * when the store is filled and when it is read, so the two sides must keep using the same
 * numbering. The three loops differ in whether the receiving object is reused and in whether the
 * rows are alike or varied.
 */
#include "platform/db/Database.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/VrkSqlFunc.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int UnitPrices = 10'000;
constexpr int RowsEach = 20;

// Multiplies by ten and pads to nine digits: 1 gives A000000010 and 10,000 gives A000100000.
QString codeOf(int n)
{
    return QStringLiteral("A%1").arg(n * 10, 9, 10, QLatin1Char('0'));
}

// Tan.std with 10,000 construction unit prices of 20 rows each. Rows of one
// price are alike unless varied: then every row refers to another unit price
// with its own name, unit, quantity and amounts, as real prices do, so that
// no text repeats from one row to the next but the parent code.
struct Store
{
    QTemporaryDir dir;
    // Declared after dir, so it is destroyed before the directory is removed.
    db::Database database;

    explicit Store(bool varied = false)
    {
        QFile schema(QStringLiteral(VRK_UNITPRICE_SCHEMA));
        if (!schema.open(QIODevice::ReadOnly))
            qFatal("schema missing");
        auto created = db::Database::create(dir.filePath(QStringLiteral("Tan.std")));
        if (!created || !created->executeScript(QString::fromUtf8(schema.readAll())).ok())
            qFatal("cannot create Tan.std");
        database = std::move(*created);
        // One transaction spans all 10,000 writes, so that filling the store does not pay for a
        // commit per unit price.
        auto transaction = database.transaction();
        for (int n = 1; n <= UnitPrices; ++n) {
            CSekou s;
            s.CODE = codeOf(n);
            s.Kubun = QStringLiteral("0201");
            s.Name = QStringLiteral("掘削工");
            s.kikaku = QStringLiteral("バックホウ 0.8m3");
            s.Tani = QStringLiteral("m3");
            s.amount = QStringLiteral("100");
            s.tanka = QStringLiteral("850");
            s.total = QStringLiteral("85000");
            for (int r = 0; r < RowsEach; ++r) {
                CGyo g;
                g.CODE = QStringLiteral("T%1").arg(r, 9, 10, QLatin1Char('0'));
                g.Name = QStringLiteral("普通作業員");
                g.Tani = QStringLiteral("人");
                g.amount = QStringLiteral("1.5");
                g.tanka = QStringLiteral("21500");
                g.total = QStringLiteral("32250");
                g.siki = QStringLiteral("<S>0.5*3|1.5");
                g.Himokus[2].Gaku = QStringLiteral("32250");
                if (varied) {
                    static const QString units[] = {QStringLiteral("人"), QStringLiteral("m3"),
                                                    QStringLiteral("台"), QStringLiteral("式")};
                    // Differs for every row of the store, from 20 (n = 1, r = 0) to 200,019 (n =
                    // 10,000, r = 19). For k = 20 the row gets the amount 1.75, the price 1020,
                    // the total 1785 and the formula <S>20*3|60.
                    const int k = n * RowsEach + r;
                    g.CODE = QStringLiteral("T%1").arg(k % 5000, 9, 10, QLatin1Char('0'));
                    g.Kubun = QStringLiteral("01%1").arg(r % 7, 2, 10, QLatin1Char('0'));
                    g.Name = QStringLiteral("材料%1").arg(k % 997);
                    g.kikaku = QStringLiteral("規格%1").arg(k % 131);
                    g.Tani = units[r % 4];
                    g.amount = QString::number(1.0 + (k % 17) / 4.0);
                    g.tanka = QString::number(1000 + k % 3001);
                    g.total = QString::number((1000 + k % 3001) * (1.0 + (k % 17) / 4.0));
                    g.siki = QStringLiteral("<S>%1*3|%2").arg(k % 29).arg(k % 29 * 3);
                    // Slot 2 was filled above for the alike rows. Left in place, it would give
                    // four rows out of five a second filled slot beside the one set next.
                    g.Himokus[2].Gaku.clear();
                    g.Himokus[r % 5].Gaku = g.total;
                }
                s.gyo.append(g);
            }
            QString msg;
            if (VrkSqlFunc::WriteSekou(database, s, VrkSqlFunc::SekouWrite::Insert, msg) != 0)
                qFatal("write failed");
        }
        if (!transaction->commit().ok())
            qFatal("commit failed");
    }
};

Store& store()
{
    // Built on the first call, so a run filtered to other benchmarks does not pay for this store.
    static Store s;
    return s;
}

Store& variedStore()
{
    static Store s(true);
    return s;
}

void BM_GetTankaByCode(benchmark::State& state)
{
    Store& s = store();
    CSekou sekou;
    sekou.setDb(&s.database);
    int n = 0;
    for (auto _ : state) {
        // Steps through 1 to 10,000 and back to 1. Code 0 is never asked for, as the store does
        // not hold it.
        n = n % UnitPrices + 1;
        // The object is reused, so its rows must be replaced by each load: rows kept from the load
        // before would make the count 40 and fail the run.
        if (!sekou.GetTanka(codeOf(n)) || sekou.gyo.size() != RowsEach)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(sekou.Himokus[2].Gaku);
    }
    // One iteration loads one unit price, so the reported rate is unit prices per second, not
    // rows.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetTankaByCode)->Unit(benchmark::kMicrosecond);

// A fresh object for every unit price, as callers that keep copies do.
void BM_GetTankaFreshObject(benchmark::State& state)
{
    Store& s = store();
    int n = 0;
    for (auto _ : state) {
        n = n % UnitPrices + 1;
        // Built and destroyed inside the timed loop, so the cost of both is part of the result.
        CSekou sekou;
        sekou.setDb(&s.database);
        if (!sekou.GetTanka(codeOf(n)))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(sekou.gyo.size());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetTankaFreshObject)->Unit(benchmark::kMicrosecond);

void BM_GetTankaVariedRows(benchmark::State& state)
{
    // The loop is the same as in BM_GetTankaByCode, so a difference between the two results comes
    // from the content of the rows.
    Store& s = variedStore();
    CSekou sekou;
    sekou.setDb(&s.database);
    int n = 0;
    for (auto _ : state) {
        n = n % UnitPrices + 1;
        if (!sekou.GetTanka(codeOf(n)) || sekou.gyo.size() != RowsEach)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(sekou.Himokus[2].Gaku);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetTankaVariedRows)->Unit(benchmark::kMicrosecond);

} // namespace
