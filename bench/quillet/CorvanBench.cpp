/*
 * Times the opening of two list windows, an update of all machine-loss lines, and the loading and
 * grouping of basic prices. Every benchmark first calls prepare(), which on its first call fills
 * Tan.jkd and Tan.ktd and then sets the current folders in JKTEditCom. The windows, SonryoStore
 * and CorvanSub are given no path here, so those static folders are what ties them to the
 * generated data. The benchmarks share that data, and the changes made by BM_KansanUpdate stay in
 * it.
 */
#include "GeneratedJkd.h"
#include "apps/Quillet/app/QuilletContext.h"
#include "apps/Quillet/corvan/SonryoStore.h"
#include "apps/Quillet/corvan/frmKihonUnten.h"
#include "apps/Quillet/corvan/frmSonryo.h"
#include "bench/support/QuietMessages.h"
#include "conditional/core/CorvanSub.h"
#include "conditional/core/JKTEditCom.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

using namespace generated_jkd;

constexpr int UntenTables = 5000;
constexpr int UntenLines = 20;
constexpr int BasicPrices = 30000;

// The generated Tan.jkd (5,000 machine-loss records) with 5,000
// operating-cost tables of 20 lines, and a Tan.ktd of 30,000 basic prices of
// every group, made once; the working folders point at them.
void prepare()
{
    // The lambda runs on the first call only, so each benchmark can call prepare() and still be
    // run alone.
    static const bool done = [] {
        Generated& g = Generated::instance();
        {
            // The block closes the database before anything else opens it. Statements and
            // transaction are declared after it and are therefore destroyed first.
            db::Database d;
            QString description;
            if (VrkDBIO::OpenDB(111, g.path(), {}, d, description) != 0)
                qFatal("cannot open Tan.jkd: %s", qUtf8Printable(description));
            auto t = d.transaction();
            // Both statements are prepared once and bound anew for each row, as they run 5,000 and
            // 100,000 times.
            auto title = d.prepare(
                QStringLiteral("INSERT INTO 基本運転タイトル VALUES (?1, ?2, '規格', '日', '')"));
            auto line = d.prepare(QStringLiteral("INSERT INTO 基本運転データ VALUES (?1, ?2, '', "
                                                 "'名称', '規格', 'ｈ', '1.000', '')"));
            for (int k = 1; k <= UntenTables; ++k) {
                // Table 1 gets QA00000010 and table 5,000 gets QA00050000.
                const QString code = QStringLiteral("QA%1").arg(k * 10, 8, 10, QLatin1Char('0'));
                title->bindAll({code, QStringLiteral("運転%1").arg(k)});
                check(title->exec());
                for (int r = 1; r <= UntenLines; ++r) {
                    // The lines are T000000001 to T000000020 in every table, so a line is told
                    // apart only together with its table's code.
                    line->bindAll({code, QStringLiteral("T%1").arg(r, 9, 10, QLatin1Char('0'))});
                    check(line->exec());
                }
            }
            check(t->commit());
        }
        // Static, because the benchmarks read Tan.ktd long after this lambda has returned; a local
        // directory would be deleted on return.
        static QTemporaryDir kisotan;
        auto created = db::Database::create(kisotan.path() + QStringLiteral("/Tan.ktd"),
                                            VrkDBIO::SharedPassword());
        if (!created)
            qFatal("cannot create Tan.ktd");
        QFile schema(QStringLiteral(VRK_SOURCE_DIR "/data/unitprice/Tan.ktd.sql"));
        if (!schema.open(QIODevice::ReadOnly))
            qFatal("schema missing");
        check(created->executeScript(QString::fromUtf8(schema.readAll())));
        auto t = created->transaction();
        auto price = created->prepare(
            QStringLiteral("INSERT INTO D_基礎単価 (単価管理番号, コード, 名称, 規格, 単位, 単価) "
                           "VALUES (0, ?1, '名称', '規格', '人', '1000')"));
        // Dealt out in turn by i % 8, so each prefix gets 3,750 of the 30,000 prices. The running
        // number keeps the codes distinct: 0 gives T00000000 and 1 gives W900000000001.
        const char* prefixes[] = {"T", "W9000", "U1", "V", "S", "Z", "U0", "W1"};
        for (int i = 0; i < BasicPrices; ++i) {
            price->bindAll({QStringLiteral("%1%2")
                                .arg(QLatin1String(prefixes[i % 8]))
                                .arg(i, 8, 10, QLatin1Char('0'))});
            check(price->exec());
        }
        check(t->commit());
        // The folders are set only after both databases are committed, and before LoadSonryoTable,
        // which takes no path of its own.
        JKTEditCom::CurCorvanFol = g.folder();
        JKTEditCom::CurKisotanFol = kisotan.path();
        CorvanSub::LoadSonryoTable();
        return true;
    }();
    (void)done;
}

void BM_KihonUntenListOpens(benchmark::State& state)
{
    prepare();
    QuietMessages quiet;
    QuilletContext context;
    for (auto _ : state) {
        // Constructed and destroyed in the loop, so the time covers the window's whole life; the
        // context is shared by all iterations.
        frmKihonUnten window(context, false, {});
        window.show();
        // Handles the events queued by show(), so that their work is counted as part of opening.
        QApplication::processEvents();
        if (window.ssList->maxRows() != UntenTables)
            state.SkipWithError("not every table listed");
    }
}
BENCHMARK(BM_KihonUntenListOpens)->Unit(benchmark::kMillisecond);

void BM_SonryoListOpens(benchmark::State& state)
{
    prepare();
    QuietMessages quiet;
    QuilletContext context;
    for (auto _ : state) {
        frmSonryo window(context);
        window.show();
        QApplication::processEvents();
        if (window.ssList->maxRows() != MachineRows)
            state.SkipWithError("not every record listed");
    }
}
BENCHMARK(BM_SonryoListOpens)->Unit(benchmark::kMillisecond);

void BM_KansanUpdate(benchmark::State& state)
{
    prepare();
    QList<SonryoStore::Line> lines;
    // The lines are read once, outside the timing. After a failure here the loop below does not
    // run.
    if (!SonryoStore::LoadLines(lines))
        state.SkipWithError("cannot read");
    qint64 step = 0;
    for (auto _ : state) {
        ++step;
        // Gives all lines a value the iteration before did not have, 5001, then 5002 and so on, so
        // no update merely repeats the last one.
        for (auto& line : lines)
            line.unten1JikanKansan = 5000 + step;
        QString errorText;
        if (SonryoStore::UpdateKansan(lines, errorText) != 0)
            state.SkipWithError("update failed");
    }
}
BENCHMARK(BM_KansanUpdate)->Unit(benchmark::kMillisecond);

void BM_CostItemGroups(benchmark::State& state)
{
    prepare();
    for (auto _ : state) {
        // Grouping works on the loaded prices, so the load has to come first; both are timed
        // together.
        CorvanSub::LoadKisoTanka();
        CorvanSub::GroupKisoTanka();
        // Demands exactly GroupLimit entries in the first group, so generating far fewer basic
        // prices would make this benchmark fail.
        if (CorvanSub::KisoGroups()[0].size() != CorvanSub::GroupLimit)
            state.SkipWithError("labour group not full");
    }
}
BENCHMARK(BM_CostItemGroups)->Unit(benchmark::kMillisecond);

} // namespace
