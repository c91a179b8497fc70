/*
 * Times the windows of the conditional prices: the table selector, the numeric table dialog, the
 * question grid and the save dialog. Setup extends the generated database once and installs a
 * message service that answers without a box; each benchmark calls Setup::instance() before the
 * work that depends on it. The dialogs are driven through their public fields and click methods:
 * fields first, then show, then processEvents so that pending events are handled before the result
 * is used. Closing a dialog is kept out of the timing by PauseTiming or by doing it after the
 * loop.
 */
#include "GeneratedJkd.h"
#include "base/ui/HistoryBox.h"
#include "conditional/core/ClsJKT.h"
#include "conditional/core/Suchisiki.h"
#include "conditional/ui/JktJokenGrid.h"
#include "conditional/ui/frmJKTTestRunSave.h"
#include "conditional/ui/frmJktHyoSel.h"
#include "conditional/ui/frmSusikiInp.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace generated_jkd;

// Answers every message box with its default and shows nothing.
class Silent final : public msg::MessageService
{
public:
    // The answer is vbOK whatever the message asks, so a benchmark cannot stop and wait for a
    // click.
    int show(const msg::Message&) override { return vbOK; }
};

// The generated database with a four-level path holding a few tables and a
// numeric table of 50 x 50 cells on 5 pages.
class Setup
{
public:
    static Setup& instance()
    {
        static Setup setup;
        return setup;
    }

    QString path() const { return Generated::instance().path(); }
    // Lies above the generated numeric tables, which end at 1000, so the two cannot clash.
    qint32 bigSusiki = 5000;

private:
    Setup()
    {
        // The service is a member of the static Setup, so the pointer stays valid after this
        // constructor returns.
        msg::setMessageService(&silent_);
        db::Database d;
        QString description;
        if (VrkDBIO::OpenDB(111, path(), QString(), d, description) != 0)
            qFatal("cannot open the generated Tan.jkd: %s", qUtf8Printable(description));
        auto t = d.transaction();
        // Numbers 2001 to 2004 follow the generated rows. The upper three levels are those of
        // generated row 1999: 1999*20/2000 = 19 and 1999/5 = 399. A changed formula in Generated
        // would leave this path without its parent row.
        for (int i = 1; i <= 4; ++i)
            check(d.execute(
                QStringLiteral("INSERT INTO 工種分類 VALUES (?1, '大分類19', '中分類399', "
                               "'小分類1999', ?2)"),
                {ClassificationRows + i, QStringLiteral("細分類%1").arg(i)}));
        // Moves tables 100, 200, ... 1000 to 細分類2. BM_SelectorShownOnAPath relies on there being
        // ten of them and on 500 being one.
        for (int k = 1; k <= 10; ++k)
            check(d.execute(
                QStringLiteral("UPDATE 条件単価表ヘッダ SET 大分類 = '大分類19', 中分類 = "
                               "'中分類399', 小分類 = '小分類1999', 細分類 = '細分類2' "
                               "WHERE 管理番号 = ?1"),
                {k * 100}));
        check(d.execute(QStringLiteral("INSERT INTO 数値式タイトル (管理番号, 表タイトル, 大分類, "
                                       "ヘッダ項目有無, ヘッダ項目数, 行項目数, 列項目数) VALUES "
                                       "(?1, '大表', '大分類01', 1, 5, 50, 50)"),
                        {bigSusiki}));
        // Prepared once and bound anew for each of the 5*50*50 = 12,500 cells.
        auto cell =
            d.prepare(QStringLiteral("INSERT INTO 数値式データ VALUES (?1, ?2, ?3, ?4, ?5)"));
        for (int p = 1; p <= 5; ++p)
            for (int c = 1; c <= 50; ++c)
                for (int r = 1; r <= 50; ++r) {
                    // Row times column before the point, the page after it: page 2, column 3, row
                    // 4 holds 12.2. The page thus shows in each value.
                    cell->bindAll({bigSusiki, p, c, r, QStringLiteral("%1.%2").arg(r * c).arg(p)});
                    check(cell->exec());
                }
        check(t->commit());
    }

    Silent silent_;
};

// Opens the selector on a preset path and table. Construction, showing and event handling are
// timed; the click that closes it is not.
void BM_SelectorShownOnAPath(benchmark::State& state)
{
    const QString path = Setup::instance().path();
    for (auto _ : state) {
        frmJktHyoSel d;
        d.JktDBName = path;
        d.exetype = 2;
        // The path and the table number must be set before show, and must match what Setup wrote.
        d.InitDBunrui = "大分類19";
        d.InitTBunrui = "中分類399";
        d.InitSBunrui = "小分類1999";
        d.InitABunrui = "細分類2";
        d.kno = 500;
        d.show();
        QApplication::processEvents();
        // Ten tables prove that the four levels were followed down to 細分類2, and a selected item
        // that a table was picked there.
        if (d.lstJKT->count() != 10 || d.lstJKT->selectedItems().isEmpty())
            state.SkipWithError("not on the path");
        state.PauseTiming();
        d.cmdOK_Click(1);
        // The dialog is destroyed at the end of the loop body, after timing resumes, so its
        // destructor is counted.
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SelectorShownOnAPath)->Unit(benchmark::kMillisecond);

void BM_SelectorLevelClick(benchmark::State& state)
{
    frmJktHyoSel d;
    d.JktDBName = Setup::instance().path();
    d.show();
    QApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        // Moves on by one row and wraps after the last, because setCurrentRow on the row that is
        // already current signals no change and would leave nothing to measure.
        d.lstBunrui[0]->setCurrentRow(i++ % d.lstBunrui[0]->count());
        QApplication::processEvents();
    }
    d.cmdOK_Click(1);
}
BENCHMARK(BM_SelectorLevelClick)->Unit(benchmark::kMillisecond);

void BM_SelectorNextTableHit(benchmark::State& state)
{
    frmJktHyoSel d;
    d.JktDBName = Setup::instance().path();
    d.show();
    QApplication::processEvents();
    // The generator puts this text into the header of all 5000 tables, so the search has many hits
    // to step through.
    d.cboMojiH->setEditText("条件単価");
    d.cmdMojiSearchH_Click(0);
    for (auto _ : state) {
        d.cmdMojiSearchH_Click(1);
        // A negative number means there is no current hit. The search is then started again with
        // 0, so that later passes still have hits to step to; that restart is timed too.
        if (d.tableSearchNumber() < 0)
            d.cmdMojiSearchH_Click(0);
    }
    d.cmdOK_Click(1);
}
BENCHMARK(BM_SelectorNextTableHit)->Unit(benchmark::kMillisecond);

void BM_NumericTableShownForPicking(benchmark::State& state)
{
    Setup& setup = Setup::instance();
    for (auto _ : state) {
        // The dialog is constructed without arguments; the table reaches it through the shared
        // state of Suchisiki. Mode and Cur.kno must therefore be set before ReadSusiki, and the
        // read must come before the dialog.
        Suchisiki::Mode = "3";
        Suchisiki::Cur.kno = setup.bigSusiki;
        if (Suchisiki::ReadSusiki(setup.path()) != 0)
            state.SkipWithError("read failed");
        frmSusikiInp d;
        d.show();
        QApplication::processEvents();
        state.PauseTiming();
        d.cmdCancel_Click();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NumericTableShownForPicking)->Unit(benchmark::kMillisecond);

void BM_NumericTablePageSwitch(benchmark::State& state)
{
    Setup& setup = Setup::instance();
    // The table is read and shown once, outside the loop, so just the page changes are timed.
    Suchisiki::Mode = "3";
    Suchisiki::Cur.kno = setup.bigSusiki;
    if (Suchisiki::ReadSusiki(setup.path()) != 0)
        state.SkipWithError("read failed");
    frmSusikiInp d;
    d.show();
    QApplication::processEvents();
    int page = 0;
    for (auto _ : state) {
        // Page indexes count from 0 while Setup numbers its five pages from 1. The passes select
        // 1, 2, 3, 4, 0 and so on, a different page each time.
        page = (page + 1) % 5;
        d.selectPage(page);
        QApplication::processEvents();
    }
    d.cmdCancel_Click();
}
BENCHMARK(BM_NumericTablePageSwitch)->Unit(benchmark::kMillisecond);

void BM_ConditionGridOf100Questions(benchmark::State& state)
{
    auto table = std::make_shared<ClsJKT>();
    // Each pass adds one price row with five choices and one variable with five formulas, so 50
    // passes make the 100 questions checked at the end.
    for (int i = 1; i <= 50; ++i) {
        auto row = std::make_shared<ClsTGyo>();
        row->Kubun = 2;
        row->meisyo = QStringLiteral("単価%1").arg(i);
        // Runs from 99 down to 50, against the order in which the rows are added.
        row->SelNo = QString::number(100 - i);
        for (int c = 1; c <= 5; ++c) {
            auto choice = std::make_shared<ClsTSel>();
            choice->TCode = QStringLiteral("T%1").arg(c);
            choice->meisyo = QStringLiteral("選択%1").arg(c);
            row->AddTanka(choice);
        }
        table->AddTanka(row);
        auto v = std::make_shared<ClsHGyo>();
        v->Kubun = 101;
        v->Title = QStringLiteral("変数%1").arg(i);
        for (int c = 1; c <= 5; ++c) {
            auto f = std::make_shared<ClsSSel>();
            f->SelectName = QStringLiteral("式%1").arg(c);
            f->Shiki = QString::number(c);
            v->AddShiki(f);
        }
        table->AddHensu(v);
    }
    Grid grid;
    JktJokenGrid controller(grid);
    for (auto _ : state) {
        // The same grid is filled again in each pass; the row count of 100 after the loop also
        // shows that the fills do not pile up.
        controller.fill(table, Setup::instance().path());
        controller.setDefaults();
    }
    if (grid.maxRows() != 100)
        state.SkipWithError("wrong row count");
}
BENCHMARK(BM_ConditionGridOf100Questions)->Unit(benchmark::kMillisecond);

void BM_SaveA99RowPriceWith20OperationPrices(benchmark::State& state)
{
    QTemporaryDir dir;
    // The inner block ends the creating connection and closes the schema file before a dialog gets
    // the path.
    const QString path = dir.path() + QStringLiteral("/Tan.std");
    {
        auto created = db::Database::create(path, VrkDBIO::SharedPassword());
        QFile schema(QStringLiteral(VRK_SOURCE_DIR "/data/unitprice/Tan.std.sql"));
        if (!created || !schema.open(QIODevice::ReadOnly))
            qFatal("cannot make Tan.std");
        check(created->executeScript(QString::fromUtf8(schema.readAll())));
    }
    // Called for its effect alone: it installs the silent message service, without which a message
    // while saving could hold up the run.
    Setup::instance();
    CSekou price;
    for (int r = 1; r <= 99; ++r) {
        CGyo g;
        g.CODE = QStringLiteral("T%1").arg(r);
        g.siki = QStringLiteral("<K>$T%1_K*2|0").arg(r);
        price.gyo.append(g);
    }
    int n = 0;
    for (auto _ : state) {
        // Building and showing the dialog with its 20 operation prices is not timed; the save and
        // the dialog's destructor are.
        state.PauseTiming();
        frmJKTTestRunSave d;
        d.SetData(price);
        for (int u = 1; u <= 20; ++u) {
            CSekou unten;
            for (int r = 1; r <= 5; ++r) {
                CGyo g;
                g.CODE = QStringLiteral("W%1").arg(r);
                unten.gyo.append(g);
            }
            d.AddUntenTankaHyo(u, unten);
        }
        d.sekouPath = path;
        d.show();
        QApplication::processEvents();
        // A new code for each pass, A0000001, A0000002 and so on, so no save meets a price stored
        // by an earlier one.
        d.txtCode->setText(QStringLiteral("A%1").arg(++n, 7, 10, QLatin1Char('0')));
        state.ResumeTiming();
        d.cmdSave_Click();
        // The dialog closes itself after a successful save, so a visible one means the save was
        // refused.
        if (d.isVisible())
            state.SkipWithError("not saved");
    }
}
BENCHMARK(BM_SaveA99RowPriceWith20OperationPrices)->Unit(benchmark::kMillisecond);

} // namespace
