/*
 * Times the price-table editor and its dialogs on deliberately large data: opening the window,
 * saving, changing the method conditions and resizing a numeric table. The three editor benchmarks
 * share one generated table, which bigTable() writes on its first call and modify() turns into an
 * open request. The numeric benchmark works instead on the global Suchisiki::Cur, which it fills
 * before the dialog is made and empties at the end. Windows are driven directly through their
 * widgets and handlers, so a QApplication has to exist.
 */
#include "GeneratedJkd.h"
#include "apps/Quillet/editor/frmJKTEdit.h"
#include "apps/Quillet/editor/frmJKTKohoJoken.h"
#include "apps/Quillet/editor/frmSusiki.h"
#include "bench/support/QuietMessages.h"
#include "conditional/core/ClsJKT.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/Suchisiki.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace generated_jkd;

// A table of 300 price rows of every kind under 12 method conditions (20
// choices per choice row) and 60 variables (30 choices per formula choice),
// stored once in the generated Tan.jkd.
qint32 bigTable()
{
    // A function-local static runs the lambda once, so later callers get the stored number without
    // writing the table again.
    static const qint32 kno = [] {
        ClsJKT t;
        t.DBunrui = QStringLiteral("ベンチ");
        t.meisyo = QStringLiteral("大きな表");
        t.Kikaku = QStringLiteral("300行");
        t.Ksuryo = 100;
        auto koho = std::make_shared<ClsKohoJoken>();
        koho->Setteiflg = 1;
        koho->Title = QStringLiteral("条件");
        for (int j = 1; j <= 12; ++j)
            koho->AddJoken(QStringLiteral("条件%1").arg(j));
        t.setKohoJoken(koho);
        // Every kind, with the operating-cost rows (3 and 6) under the limit of 99.
        const qint32 kinds[12] = {1, 2, 3, 5, 6, 1, 2, 1, 5, 2, 1, 2};
        for (int i = 0; i < 300; ++i) {
            auto row = std::make_shared<ClsTGyo>();
            // The pattern of twelve repeats 25 times, giving 50 operating-cost rows. Index 299
            // would fall on kind 2 (299 % 12 = 11) but becomes the single row of kind 4.
            row->Kubun = i == 299 ? 4 : kinds[i % 12];
            row->TankaCode = QStringLiteral("T%1").arg(i, 9, 10, QLatin1Char('0'));
            row->meisyo = QStringLiteral("行%1").arg(i);
            // Rows and variables carry their 行管理番号 from 1, as the editor
            // gives them (0 is the method conditions' own record).
            row->GNo = i + 1;
            row->ReserveJShikiArea(1, 12);
            // Row 7 gets a1*7, a2*7 and so on to a12*7, as the first arg() fills %1 and the second
            // %2.
            for (int j = 1; j <= 12; ++j)
                row->setJShiki(j, QStringLiteral("a%1*%2").arg(j).arg(i));
            // 99 rows are of kind 2, so this adds 1,980 choices.
            if (row->Kubun == 2)
                for (int c = 0; c < 20; ++c) {
                    auto sel = std::make_shared<ClsTSel>();
                    sel->TCode = QStringLiteral("T%1").arg(c, 9, 10, QLatin1Char('0'));
                    row->AddTanka(sel);
                }
            t.AddTanka(row);
        }
        for (int k = 0; k < 60; ++k) {
            auto h = std::make_shared<ClsHGyo>();
            // Kinds alternate from 101, so 30 of the 60 variables carry 30 formula choices each,
            // 900 in all.
            h->Kubun = k % 2 ? 102 : 101;
            h->Title = QStringLiteral("変数%1").arg(k);
            h->GNo = k + 1;
            h->ValName = QStringLiteral("v%1").arg(k);
            if (h->Kubun == 101)
                for (int c = 0; c < 30; ++c) {
                    auto s = std::make_shared<ClsSSel>();
                    s->SelectName = QStringLiteral("選択%1").arg(c);
                    s->Shiki = QString::number(c);
                    h->AddShiki(s);
                }
            t.AddHensu(h);
        }
        if (JKTEditCom::WriteJkt(Generated::instance().path(), t, true) != 0)
            std::abort();
        // Nothing above sets kno, so it is read from t after the write.
        return t.kno;
    }();
    return kno;
}

QuilletWindows::JktEditRequest modify()
{
    QuilletWindows::JktEditRequest r;
    r.mode = 3;
    r.kno = bigTable();
    r.dbName = Generated::instance().path();
    return r;
}

// The window's whole life is timed: construction, loading, showing and, at the end of the
// iteration, destruction. The table is made before the loop to keep its one-time cost out of the
// first iteration.
void BM_EditorShown(benchmark::State& state)
{
    (void)bigTable();
    for (auto _ : state) {
        frmJKTEdit window;
        if (window.open(modify()) != 0)
            state.SkipWithError("open failed");
        window.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_EditorShown)->Unit(benchmark::kMillisecond);

void BM_CollectValidateSave(benchmark::State& state)
{
    QuietMessages quiet;
    frmJKTEdit window;
    if (window.open(modify()) != 0)
        state.SkipWithError("open failed");
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        auto& c = window.controller();
        // Set again each round, so that every save starts from a table marked as changed.
        c.changed = true;
        if (!c.validate())
            state.SkipWithError("refused");
        c.collect();
        // The || keeps save() from running when the duplicate check refuses.
        if (!c.checkDuplicate() || !c.save())
            state.SkipWithError("not saved");
    }
}
BENCHMARK(BM_CollectValidateSave)->Unit(benchmark::kMillisecond);

void BM_MethodConditionChange(benchmark::State& state)
{
    frmJKTEdit window;
    if (window.open(modify()) != 0)
        state.SkipWithError("open failed");
    window.show();
    QApplication::processEvents();
    // The first answer is 11, against the 12 conditions bigTable() stores; flipping the flag then
    // makes successive answers differ.
    bool on = false;
    for (auto _ : state) {
        // The dialog answers at once: 11 or 12 conditions in turn.
        QTimer::singleShot(0, [&on] {
            auto* d = qobject_cast<frmJKTKohoJoken*>(QApplication::activeModalWidget());
            if (!d)
                return;
            // Setting text from code sends no editing-finished signal, so the leave handler is
            // called by hand before OK is clicked.
            d->txtJokenCnt->setText(on ? QStringLiteral("12") : QStringLiteral("11"));
            d->jokenCntLeft();
            d->cmdOK->click();
        });
        // The answer is queued before this call because a modal dialog runs its own event loop,
        // and the zero timer fires inside it.
        window.cmdKohoJoken_Click();
        on = !on;
    }
}
BENCHMARK(BM_MethodConditionChange)->Unit(benchmark::kMillisecond);

void BM_NumericShapeChange(benchmark::State& state)
{
    // The title is checked for uniqueness against the folder's Tan.jkd.
    JKTEditCom::CurCorvanFol = Generated::instance().folder();
    QuietMessages quiet;
    for (auto _ : state) {
        state.PauseTiming();
        Suchisiki::Mode = QStringLiteral("2");
        Suchisiki::SusikiTable& t = Suchisiki::Cur;
        t = Suchisiki::SusikiTable{};
        t.kno = -1;
        t.title = QStringLiteral("ベンチ形状");
        t.hasHeader = true;
        t.headerCount = 10;
        t.rowCount = 99;
        t.columnCount = 99;
        t.headerTitles = t.rowTitles = t.columnTitles = QStringList();
        for (int i = 1; i <= 99; ++i) {
            t.rowTitles << QString::number(i);
            t.columnTitles << QString::number(i);
            if (i <= 10)
                t.headerTitles << QString::number(i);
        }
        // Comes after the counts and before the 99 * 99 * 10 = 98,010 cell writes below.
        t.resizeCells();
        for (int p = 1; p <= 10; ++p)
            for (int r = 1; r <= 99; ++r)
                for (int c = 1; c <= 99; ++c)
                    t.setCell(r, c, p, QStringLiteral("x"));
        frmSusiki dialog;
        // One less than the 99 rows and columns filled above, so the dialog meets a changed shape.
        dialog.txtCount[1]->setText(QStringLiteral("98"));
        state.ResumeTiming();
        dialog.cmdNext_Click();
        if (dialog.result() != QDialog::Accepted) {
            state.SkipWithError(qPrintable(quiet.lastCritical()));
            break;
        }
    }
    // Cur is global and outlives the benchmark, so the big table is dropped here.
    Suchisiki::Cur = Suchisiki::SusikiTable{};
}
BENCHMARK(BM_NumericShapeChange)->Unit(benchmark::kMillisecond);

} // namespace
