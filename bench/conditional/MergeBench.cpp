// The merges from another conditional folder: 1,000 conditional tables of 20
// rows, each naming two of 200 numeric formula tables, into a target of the
// same size; 2,000 operating-cost tables of 20 lines into an empty target.

#include "base/core/VrkDBIO.h"
#include "bench/support/QuietMessages.h"
#include "conditional/core/ClsJKT.h"
#include "conditional/core/CorvanSub.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JktMerge.h"
#include "conditional/core/Suchisiki.h"
#include "conditional/core/UntenSonryoMerge.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Tables = 1000;
constexpr int Rows = 20;
constexpr int NumericTables = 200;
constexpr int OperatingTables = 2000;
constexpr int Lines = 20;

// Two overloads, because the database layer reports a db::Error and the writers of the core a
// number that is 0 on success. Either way a failure ends the program.
void check(const db::Error& e)
{
    if (!e.ok())
        qFatal("generating Tan.jkd: %s", qUtf8Printable(e.text));
}

void check(qint32 e)
{
    if (e != 0)
        qFatal("generating Tan.jkd: error %d", e);
}

// Creates the file, runs the schema and returns the open connection. The caller decides by its
// scope when the file is closed.
db::Database makeEmpty(const QString& path)
{
    auto created = db::Database::create(path, VrkDBIO::SharedPassword());
    if (!created)
        qFatal("cannot create %s", qUtf8Printable(path));
    QFile schema(QStringLiteral(VRK_SOURCE_DIR "/data/conditional/Tan.jkd.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        qFatal("schema missing");
    check(created->executeScript(QString::fromUtf8(schema.readAll())));
    // *created is an lvalue, so without std::move the return would ask for a copy of the
    // connection.
    return std::move(*created);
}

// Tables named with the prefix, so that source and target hold different
// ones under the same 20 classes.
void fillTables(db::Database& d, const QString& prefix)
{
    // All writes below go through d and so belong to this one transaction.
    auto t = d.transaction();
    if (!t)
        qFatal("no transaction");
    QList<CorvanSub::KosyuBunruiRec> classes;
    // Four 大分類 with five 中分類 each: c = 7 gives 大分類1 and 中分類7.
    for (int c = 0; c < 20; ++c)
        classes.append({0, QStringLiteral("大分類%1").arg(c / 5), QStringLiteral("中分類%1").arg(c),
                        {}, {}});
    check(CorvanSub::WriteKosyuBunrui(d, classes));
    for (int n = 1; n <= NumericTables; ++n) {
        Suchisiki::SusikiTable s;
        // n % 20 spreads the tables evenly: each class gets 10 numeric tables here and 50
        // conditional ones below. n = 20 wraps to the first class.
        s.daiBunrui = classes[n % 20].daiBunrui;
        s.chuBunrui = classes[n % 20].chuBunrui;
        s.title = prefix + QStringLiteral("数値式表%1").arg(n);
        s.rowCount = 10;
        s.columnCount = 10;
        // Ten empty titles, matching the counts set above.
        s.rowTitles = QStringList(10);
        s.columnTitles = QStringList(10);
        // Takes its size from the object, so the counts must be set before it and the cells
        // written after it.
        s.resizeCells();
        for (int r = 1; r <= 10; ++r)
            for (int c = 1; c <= 10; ++c)
                s.setCell(r, c, 1, QStringLiteral("%1.%2").arg(r).arg(c));
        s.treeDispNo = n;
        check(Suchisiki::WriteSusiki(d, QStringLiteral("0"), s));
    }
    for (int k = 1; k <= Tables; ++k) {
        ClsJKT table;
        table.DBunrui = classes[k % 20].daiBunrui;
        table.TBunrui = classes[k % 20].chuBunrui;
        table.meisyo = prefix + QStringLiteral("条件単価%1").arg(k);
        table.Kikaku = QStringLiteral("規格");
        table.Tani = QStringLiteral("m3");
        table.TreeDispNo = k;
        for (int r = 0; r < Rows; ++r) {
            auto row = std::make_shared<ClsTGyo>();
            row->Kubun = JktRowKind::Tanka;
            row->TankaCode = QStringLiteral("T%1").arg(r, 9, 10, QLatin1Char('0'));
            row->meisyo = QStringLiteral("行%1").arg(r);
            row->Shiki = QStringLiteral("a*%1").arg(r);
            table.AddTanka(row);
        }
        for (int v = 0; v < 2; ++v) {
            auto variable = std::make_shared<ClsHGyo>();
            variable->Kubun = JktHensuKind::SuchiShikiHyo;
            variable->ValName = QStringLiteral("v%1").arg(v);
            // Gives numbers from 1 to 200, two neighbouring ones per table: table 1 names 3 and 4,
            // table 100 wraps to 1 and 2. Over the 1000 tables each number is named ten times, so
            // the references are shared between tables.
            variable->SuHyoKno = (k * 2 + v) % NumericTables + 1;
            table.AddHensu(variable);
        }
        // The overload that takes the open database, so that the table joins the transaction
        // instead of the file being opened by path for each one.
        check(JKTEditCom::WriteJkt(d, table, true));
    }
    check(t->commit());
}

// Writes 2000 titles with 20 lines each, 40,000 lines in one transaction. Just the source database
// gets them.
void fillOperations(db::Database& d)
{
    auto t = d.transaction();
    if (!t)
        qFatal("no transaction");
    auto title = d.prepare(QStringLiteral(
        "INSERT INTO 基本運転タイトル VALUES (?1, ?2, '規格', '日', '')"));
    auto line = d.prepare(QStringLiteral("INSERT INTO 基本運転データ VALUES (?1, ?2, '1', "
                                         "'名称', '規格', '人', '1.5', '')"));
    for (int k = 1; k <= OperatingTables; ++k) {
        // Codes go up in steps of ten: QA00000010, QA00000020, up to QA00020000.
        const QString code = QStringLiteral("QA%1").arg(k * 10, 8, 10, QLatin1Char('0'));
        title->bindAll({code, QStringLiteral("運転%1").arg(k)});
        check(title->exec());
        for (int l = 1; l <= Lines; ++l) {
            line->bindAll({code, QStringLiteral("T%1").arg(l, 9, 10, QLatin1Char('0'))});
            check(line->exec());
        }
    }
    check(t->commit());
}

// Holds the source, the target and two templates in one temporary folder. The expensive filling
// happens once, on the first call of instance(); after that a target is renewed by copying a file.
// The source is filled once and serves both benchmarks.
class Folders
{
public:
    static Folders& instance()
    {
        static Folders folders;
        return folders;
    }
    QString source() const { return dir_.path() + QStringLiteral("/src/Tan.jkd"); }
    QString target() const { return dir_.path() + QStringLiteral("/Corvan/Tan.jkd"); }
    QString targetTemplate() const { return dir_.path() + QStringLiteral("/target.jkd"); }
    QString emptyTemplate() const { return dir_.path() + QStringLiteral("/empty.jkd"); }

    // A fresh target from a template, closed.
    void resetTarget(const QString& from) const
    {
        // QFile::copy does not overwrite, so the old target has to go first. On the first call
        // there is none, and the failed removal does not matter.
        QFile::remove(target());
        if (!QFile::copy(from, target()))
            qFatal("cannot copy the target");
    }

private:
    Folders()
    {
        // The folders must exist before the database files can be created in them.
        QDir().mkpath(dir_.path() + QStringLiteral("/src"));
        QDir().mkpath(dir_.path() + QStringLiteral("/Corvan"));
        {
            // The block closes the connection before a merge opens this file by its path.
            db::Database d = makeEmpty(source());
            fillTables(d, QStringLiteral("元"));
            fillOperations(d);
        }
        {
            // Closed at the end of the block, so that resetTarget copies a finished file. The
            // other prefix makes the names differ from those of the source, while the classes are
            // the same.
            db::Database d = makeEmpty(targetTemplate());
            fillTables(d, QStringLiteral("先"));
        }
        (void)makeEmpty(emptyTemplate());
        // The shared folder setting points to the folder of the target, not to that of the source.
        JKTEditCom::CurCorvanFol = dir_.path() + QStringLiteral("/Corvan");
    }

    QTemporaryDir dir_;
};

void BM_MergeJktIntoTargetOfSameSize(benchmark::State& state)
{
    // Fetched before the loop, so that filling the databases is not timed.
    const Folders& folders = Folders::instance();
    QuietMessages quiet;
    for (auto _ : state) {
        state.PauseTiming();
        // A merge changes the target, so each pass starts from a new copy; otherwise the second
        // would meet the tables of the first. The copying is not timed.
        folders.resetTarget(folders.targetTemplate());
        state.ResumeTiming();
        JktMerge merge(folders.source(), folders.target());
        QString message;
        // Read must come before the ticking, as it supplies the entries that are ticked.
        if (merge.Read(message) != 0)
            qFatal("%s", qUtf8Printable(message));
        // Everything is ticked, so Run has the full 1000 conditional and 200 numeric tables to
        // deal with.
        for (qsizetype i = 0; i < merge.jkts().size(); ++i)
            merge.setJktTicked(i, true);
        for (JktMerge::SusikiEntry& e : merge.susikis())
            e.ticked = true;
        if (!merge.Run(false, QStringLiteral("併合")))
            qFatal("the merge did not run through");
    }
}
// Three passes, set by hand: the untimed copying in each pass would otherwise add up while the
// library looks for a pass count of its own.
BENCHMARK(BM_MergeJktIntoTargetOfSameSize)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MergeOperatingCostTables(benchmark::State& state)
{
    const Folders& folders = Folders::instance();
    QuietMessages quiet;
    for (auto _ : state) {
        state.PauseTiming();
        // The target has the schema but no rows, so none of the 2000 tables meets an existing
        // code.
        folders.resetTarget(folders.emptyTemplate());
        state.ResumeTiming();
        UntenSonryoMerge merge(folders.source(), folders.target());
        QString message;
        // Read and Run get the same 1, and the ticks go to the list of untens() in between; the
        // three belong together.
        if (merge.Read(1, message) != 0)
            qFatal("%s", qUtf8Printable(message));
        for (UntenSonryoMerge::Entry& e : merge.untens())
            e.ticked = true;
        if (!merge.Run(1, QStringLiteral("基本運転単価表の併合")))
            qFatal("the merge did not run through");
    }
}
BENCHMARK(BM_MergeOperatingCostTables)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
