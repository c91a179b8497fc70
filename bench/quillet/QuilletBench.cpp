/*
 * Times the main program on generated data: starting up to a shown main window, filling the class
 * lists, a text search without a hit and a refresh of unit-price names. Setup builds the
 * surroundings once: two price databases and a client ini in a temporary folder, besides the
 * generated Tan.jkd. The start benchmark passes the folders as program arguments, while the others
 * use the current folder, a file path or a list of folders. Each benchmark calls Setup first,
 * because it sets the shared password with which the price databases are created.
 */
#include "GeneratedJkd.h"
#include "apps/Quillet/app/CorvanMain.h"
#include "apps/Quillet/app/JktMainController.h"
#include "apps/Quillet/app/QuilletContext.h"
#include "apps/Quillet/app/frmJktMain.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JKTKosyuList.h"
#include "conditional/core/TankaMeiSyutoku.h"
#include "job/core/VrkDec.h"
#include "platform/ini/ProfileUty.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

using namespace generated_jkd;

// Construction prices all take the code letter A; basic prices are split evenly, 10,000 under T
// and 10,000 under U.
constexpr int ConstructionPrices = 30000;
constexpr int BasicPrices = 20000;

// The roots of a program folder and system root, the generated Tan.jkd and
// the two unit-price databases beside it, named in the client ini.
class Setup
{
public:
    static Setup& instance()
    {
        // Built on first use and kept until the program ends, when the temporary folder is removed
        // with it.
        static Setup setup;
        return setup;
    }

    // This folder belongs to Generated, whereas the two below lie under root_.
    QString corvan() const { return Generated::instance().folder(); }
    QString sekotan() const { return root_.path() + QStringLiteral("/Sekotan"); }
    QString kisotan() const { return root_.path() + QStringLiteral("/Kisotan"); }
    QStringList arguments() const
    {
        // /cli names the win folder, one level above the Vrk5cli folder that holds the ini.
        return {QStringLiteral("/dozoruz"), QStringLiteral("/cli=") + root_.path() + QStringLiteral("/win"),
                QStringLiteral("/fmt=") + root_.path() + QStringLiteral("/prog")};
    }

private:
    Setup()
    {
        // The program's own password, so the files open after its start.
        VrkDBIO::SetSharedPassword(QStringLiteral("dozoruz"));
        (void)Generated::instance();
        for (const char* f : {"Sekotan", "Kisotan", "prog", "win/Vrk5cli"})
            QDir(root_.path()).mkpath(QString::fromUtf8(f));
        make(sekotan() + QStringLiteral("/Tan.std"), QStringLiteral("unitprice/Tan.std.sql"),
             QStringLiteral("D_施工単価H"), u'A', ConstructionPrices);
        make(kisotan() + QStringLiteral("/Tan.ktd"), QStringLiteral("unitprice/Tan.ktd.sql"),
             QStringLiteral("D_基礎単価"), u'T', BasicPrices);
        const QString ini = root_.path() + QStringLiteral("/win/Vrk5cli/vrk5cli.ini");
        (void)ProfileUty::PutIniValue({ini, QStringLiteral("Quillet"), QStringLiteral("条件単価フォルダ")}, corvan());
        (void)ProfileUty::PutIniValue({ini, QStringLiteral("Quillet"), QStringLiteral("施工単価フォルダ")}, sekotan());
        (void)ProfileUty::PutIniValue({ini, QStringLiteral("Quillet"), QStringLiteral("基礎単価フォルダ")}, kisotan());
    }

    static void make(const QString& path, const QString& script, const QString& table, QChar letter,
                     int count)
    {
        auto created = db::Database::create(path, VrkDBIO::SharedPassword());
        if (!created)
            qFatal("cannot create %s", qUtf8Printable(path));
        QFile schema(QStringLiteral(VRK_SOURCE_DIR "/data/") + script);
        if (!schema.open(QIODevice::ReadOnly))
            qFatal("schema missing");
        check(created->executeScript(QString::fromUtf8(schema.readAll())));
        // One transaction and one prepared statement serve all rows, which spares a commit and a
        // parse for each of up to 30,000 inserts.
        auto t = created->transaction();
        // A table name cannot be a bound parameter, so arg() puts it into the text; the code and
        // the name are bound row by row.
        auto insert = created->prepare(QStringLiteral("INSERT INTO %1 (単価管理番号, コード, 名称, 規格, 単位) "
                                                      "VALUES (0, ?1, ?2, '規格', '人')")
                                           .arg(table));
        for (int i = 1; i <= count; ++i) {
            // The generated tables use T… and U… codes from 1 upwards.
            const QChar l = letter == u'T' && i > count / 2 ? QChar(u'U') : letter;
            // The number restarts with the letter: of 20,000 basic prices, i = 10000 gives
            // T000010000 and i = 10001 gives U000000001.
            const int n = letter == u'T' && i > count / 2 ? i - count / 2 : i;
            insert->bindAll({QString(l) + QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0')),
                             QStringLiteral("新しい名称%1").arg(i)});
            check(insert->exec());
            insert->reset();
        }
        check(t->commit());
    }

    QTemporaryDir root_;
};

void BM_StartToMainWindow(benchmark::State& state)
{
    Setup& setup = Setup::instance();
    for (auto _ : state) {
        // A new context and a new window in each iteration make the whole start run again; their
        // destruction is timed too.
        QuilletContext context;
        if (CorvanMain::Start(setup.arguments(), context) != 0)
            state.SkipWithError("start refused");
        frmJktMain window(context);
        window.show();
        QApplication::processEvents();
        window.hide();
    }
}
BENCHMARK(BM_StartToMainWindow)->Unit(benchmark::kMillisecond);

void BM_SelectClassAndFillTables(benchmark::State& state)
{
    (void)Setup::instance();
    JKTEditCom::CurCorvanFol = Generated::instance().folder();
    JktMainController c;
    c.load();
    int i = 0;
    qsizetype filled = 0;
    for (auto _ : state) {
        // Steps through the first level and wraps round: with three entries, 0, 1, 2, 0. load()
        // has to leave at least one entry, since a remainder by zero is undefined.
        c.clickLevel(0, i++ % int(c.levels[0].size()));
        c.clickLevel(1, 0);
        filled += c.tables[0].size() + c.tables[1].size();
    }
    // The average number of entries per iteration, over both lists together.
    state.counters["tables"] = double(filled) / double(state.iterations());
}
BENCHMARK(BM_SelectClassAndFillTables)->Unit(benchmark::kMillisecond);

// A text no table holds: the walk reads every table of both kinds.
void BM_TextSearchAllTables(benchmark::State& state)
{
    (void)Setup::instance();
    const QString path = Generated::instance().path();
    for (auto _ : state) {
        // Has to be -1 still after the search; another value would mean a hit, which counts as a
        // failure here.
        qint32 number = -1;
        qint32 kind = 1;
        JKTKosyuList::SearchHit hit;
        QString error;
        if (JKTKosyuList::FindJktText(path, QStringLiteral("見つからない"), 1, number, kind, 3, hit,
                                      error) != 0 ||
            number != -1)
            state.SkipWithError("search failed");
    }
}
BENCHMARK(BM_TextSearchAllTables)->Unit(benchmark::kMillisecond);

// Every choice and price row gets new names.
void BM_NameRefresh(benchmark::State& state)
{
    Setup& setup = Setup::instance();
    auto jkd = db::Database::open(Generated::instance().path(), VrkDBIO::SharedConnect());
    qint64 changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The old names are put back with the clock stopped; otherwise the second and third rounds
        // would start from names already refreshed.
        check(jkd->execute(QStringLiteral("UPDATE 条件単価表明細 SET 名称 = '古い名称'")));
        check(jkd->execute(QStringLiteral("UPDATE 条件単価表単価選択 SET 名称 = '古い名称'")));
        state.ResumeTiming();
        qint64 ticks = 0;
        // The callback handles pending events at each call, so that cost is part of the measured
        // time.
        const auto outcome = TankaMeiSyutoku::Run({setup.corvan(), setup.sekotan(), setup.kisotan()},
                                                  [&ticks](qint64, qint64) {
                                                      ++ticks;
                                                      QApplication::processEvents();
                                                      return false;
                                                  });
        // The expected code here is -1, not 0 as for Start() and FindJktText().
        if (outcome.code != -1)
            state.SkipWithError("refresh failed");
        // Overwritten each round, so the counter shows the last round's rows and not a sum of the
        // three.
        changed = outcome.changedRows;
    }
    state.counters["rows"] = double(changed);
}
BENCHMARK(BM_NameRefresh)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
