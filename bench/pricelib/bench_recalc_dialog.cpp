/*
 * Measures how many construction unit prices per second a whole folder's recalculation handles,
 * once with CVrkCalc called directly and once through frmVrkRecalcDlg. Both benchmarks share one
 * folder, built by whichever runs first, and work on the same two databases, so a later run starts
 * from what the earlier ones left there. Each checks that all 5,000 prices were handled, because
 * the reported rate is computed from that constant and not from a count.
 */
#include "platform/db/Database.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/CVrkCalc.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/core/VrkSqlFunc.h"
#include "pricelib/ui/frmVrkRecalcDlg.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

// The bulk recalculation of a folder through its dialog against the same
// run of the engine without a dialog: 5,000 construction unit prices of 20
// rows over 10,000 basic unit prices, in chains three deep (each first of a
// chain uses the second, the second the third).
namespace {

constexpr int UnitPrices = 5000;
constexpr int RowsEach = 20;
constexpr int BasicPrices = 10000;
constexpr int Depth = 3;

QString codeOf(int n)
{
    return QStringLiteral("A%1").arg(n * 10, 9, 10, QLatin1Char('0'));
}

QString basicOf(int n)
{
    return QStringLiteral("T%1").arg(n, 9, 10, QLatin1Char('0'));
}

// Creates a database at path and runs the named schema script in it. A failure ends the process,
// since nothing can be measured without the data. The move on return is needed because *created is
// an lvalue and would otherwise be copied.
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

struct Folder
{
    QTemporaryDir dir;
    db::Database ktd;
    db::Database std;

    Folder()
    {
        ktd = makeDatabase(dir.filePath(QStringLiteral("Tan.ktd")), "Tan.ktd.sql");
        std = makeDatabase(dir.filePath(QStringLiteral("Tan.std")), "Tan.std.sql");
        QString msg;
        {
            // The enclosing block ends this transaction before the one on std begins.
            auto transaction = ktd.transaction();
            for (int n = 0; n < BasicPrices; ++n) {
                // Eleven empty strings, addressed by position; those not set below stay empty.
                QStringList item(11);
                item[2] = basicOf(n);
                item[3] = QStringLiteral("0201");
                item[4] = QStringLiteral("普通作業員");
                item[6] = QStringLiteral("人");
                item[7] = QString::number(20000 + n);
                item[10] = QStringLiteral("02");
                if (VrkSqlFunc::AddKisotanRec(ktd, 0, item, msg) != 0)
                    qFatal("cannot add basic price");
            }
            (void)transaction->commit();
        }
        auto transaction = std.transaction();
        for (int n = 1; n <= UnitPrices; ++n) {
            CSekou s;
            s.CODE = codeOf(n);
            s.Kubun = QStringLiteral("0201");
            s.Name = QStringLiteral("掘削工");
            s.Tani = QStringLiteral("m3");
            s.amount = QStringLiteral("100");
            // Prices 1 and 2 use their successor, 3 does not, and 4 starts a new chain. The second
            // condition matters for the last price: 5000 % 3 is 2, so without it price 5000 would
            // refer to a price 5001 that does not exist. The last chain, 4999 and 5000, is
            // therefore only two long.
            const bool usesNext = n % Depth != 0 && n < UnitPrices;
            for (int r = 0; r < RowsEach; ++r) {
                CGyo g;
                // The remainder keeps the number within 0 to 9999, the codes inserted above. Price
                // 1 has A000000020 in its first row and T000000021 to T000000039 in the others;
                // price 500 wraps round and continues with T000000001.
                g.CODE = usesNext && r == 0 ? codeOf(n + 1) : basicOf((n * RowsEach + r) % BasicPrices);
                g.Tani = QStringLiteral("人");
                g.amount = QStringLiteral("1.5");
                g.tanka = QStringLiteral("1");
                s.gyo.append(g);
            }
            if (VrkSqlFunc::WriteSekou(std, s, VrkSqlFunc::SekouWrite::Insert, msg) != 0)
                qFatal("cannot add construction unit price");
        }
        (void)transaction->commit();
    }
};

Folder& folder()
{
    static Folder made;
    return made;
}

// The engine alone, the way the dialog drives it: every current code in
// order, loaded and recalculated, under one outer transaction.
void BM_BulkRecalcEngine(benchmark::State& state)
{
    Folder& f = folder();
    CVrkKitei kit;
    for (auto _ : state) {
        // Made anew for every iteration, so nothing the engine object holds carries over to the
        // next one.
        CVrkCalc calc;
        calc.kit = &kit;
        calc.db1 = &f.ktd;
        calc.db2 = &f.std;
        CSekou table;
        table.setDb(&f.std);
        QStringList codes;
        // If the query fails the list stays empty, and if GetData fails it ends early; the count
        // check after the run reports both.
        if (table.QueryBunrui(QString(), 0) == 0) {
            while (!table.rs.atEnd() && table.GetData() == 0) {
                codes << table.CODE;
                table.rs.next();
            }
        }
        // The codes are collected and the cursor is closed before the recalculation starts writing
        // to the same database.
        table.rs.close();
        // This transaction and the next are held over the whole run, so that the single prices do
        // not each open and commit their own.
        auto basicRead = f.ktd.transaction();
        auto writes = f.std.transaction();
        // Prices nested in another are in the list too, so each is also recalculated as a top
        // price of its own.
        for (const QString& code : codes) {
            CSekou loaded;
            loaded.setDb(&f.std);
            CSekou result;
            // The order matters: Recalc is not reached for a price that could not be loaded.
            if (!loaded.GetTanka(code) || !calc.Recalc(loaded, result))
                state.SkipWithError("recalculation failed");
        }
        (void)basicRead->commit();
        (void)writes->commit();
        if (codes.size() != UnitPrices)
            state.SkipWithError("wrong count");
    }
    // The counter is multiplied by the iterations and divided by the elapsed time: three
    // iterations of 2 s each give 15,000 / 6 = 2,500 prices/s.
    state.counters["prices/s"] =
        benchmark::Counter(UnitPrices, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BulkRecalcEngine)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same run through the dialog "再計算中...", shown offscreen.
void BM_BulkRecalcDialog(benchmark::State& state)
{
    Folder& f = folder();
    CVrkKitei kit;
    for (auto _ : state) {
        frmVrkRecalcDlg dialog;
        // The numbering is one lower than in the engine: the basic prices are db0 here but db1 in
        // CVrkCalc, and the construction prices are db1 here but db2 there.
        dialog.db0 = &f.ktd;
        dialog.db1 = &f.std;
        dialog.kit = &kit;
        // Returns only when the dialog closes. Nobody operates it here, so the run has to close it
        // by itself.
        dialog.exec();
        if (dialog.failed() || dialog.doneCount() != UnitPrices)
            state.SkipWithError("dialog run failed");
    }
    state.counters["prices/s"] =
        benchmark::Counter(UnitPrices, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BulkRecalcDialog)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
