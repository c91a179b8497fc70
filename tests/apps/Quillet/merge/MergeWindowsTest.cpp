/*
 * Drives the merge dialogs through their buttons and grids and checks the result by SQL on the
 * target database. The fixture fills a source and a target so that one classification is common to
 * both and one exists only in the source. Folder choices and message boxes are answered from
 * scripts queued beforehand. A test that goes through a merge entry point arms whenModal first,
 * because that call returns only after the dialog has closed and the clicks must run from a timer
 * inside its event loop. Two tests instead build the operating-cost and machine-loss dialog
 * directly on data already read, and need no timer.
 */
#include "CutTexts.h"
#include "FieldLimits.h"
#include "MergeFolders.h"
#include "ScriptedMessages.h"
#include "apps/Quillet/app/QuilletContext.h"
#include "apps/Quillet/app/QuilletWindows.h"
#include "apps/Quillet/app/frmJktMain.h"
#include "apps/Quillet/merge/JKTMergeV2.h"
#include "apps/Quillet/merge/frmJKTMergeV2.h"
#include "apps/Quillet/merge/frmUntenSonryoMerge.h"
#include "base/core/VrkDBIO.h"
#include "conditional/core/ClsJKT.h"
#include "conditional/core/CorvanSub.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/Suchisiki.h"
#include "conditional/core/UntenSonryoMerge.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/ScriptedPickers.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs act on the merge dialog once it is shown (the reading before it
// lets events through, so the dialog is waited for), and ends it should the
// actions leave it open.
void whenModal(std::function<void(QDialog*)> act)
{
    // On the heap because whenModal returns before the dialog exists; the timer has to outlive
    // this call and removes itself after its first hit.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A tick that comes before the dialog is up leaves the timer running, so the check is
        // repeated 10 ms later.
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before act runs, so that one call of whenModal serves one dialog and a later
        // modal dialog is not acted on as well.
        timer->stop();
        // The timer is the sender of the signal being handled here, so its deletion waits for the
        // event loop instead of happening inside its own slot.
        timer->deleteLater();
        act(dialog);
        // A failed ASSERT inside act returns from that lambda only, before it reaches its click on
        // the close button. Without done(0) the merge call would then wait for ever; with it the
        // test fails and goes on.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "dialog left open";
            dialog->done(0);
        }
    });
    timer->start();
}

// The back colour of a classification cell whose classification the target does not have. It goes
// once a merge has written that classification.
const QColor kGrey(0xE0, 0xE0, 0xE0);

// Column and row count from 1 as in Grid, while the model index counts from 0: clickCell(grid, 1,
// 2) clicks the tick of the second row, index (1, 0). The cell must already be scrolled into view,
// as nothing here scrolls to it.
void clickCell(Grid* grid, int col, int row)
{
    const QPoint center = grid->visualRect(grid->gridModel()->index(row - 1, col - 1)).center();
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the grid
    // widget around it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, center);
}

// Reads the tick column from top to bottom, so the position in the list is the row less one. A
// grid without rows gives an empty list.
QList<bool> ticks(Grid* grid)
{
    QList<bool> out;
    for (int r = 1; r <= grid->maxRows(); ++r)
        out << grid->isChecked(1, r);
    return out;
}

// Adds to the folders and databases of MergeFolders the tables to be merged. The tests rely on the
// order they are added in, since they address rows and ticks by position.
class MergeWindows : public MergeFolders
{
protected:
    void SetUp() override
    {
        MergeFolders::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it has to be asked
        // for here before the databases are used.
        if (HasFatalFailure())
            return;
        // Taken by value and before install, since openers() gives a reference to state that
        // outlives the test.
        saved_ = QuilletWindows::openers();
        JKTMergeV2::install();

        // 掘削工 is known to both sides and 盛土工 only to the source. This is what makes the rows of
        // 盛土工 grey and lets a test see a merge bring a classification along.
        classify(source_, {"土工/掘削工", "土工/盛土工"});
        classify(target_, {"土工/掘削工"});
        const qint32 s1 = addSusiki(source_, "盛土工", "土量換算");
        const qint32 s2 = addSusiki(source_, "盛土工", "締固め");
        // The three tables use no formula table, the first one, and both. Ticking row 2 must
        // therefore tick {true, false}, and ticking every row must tick both.
        addJkt(source_, "掘削工", "掘削", {});
        addJkt(source_, "盛土工", "盛土", {s1});
        addJkt(source_, "盛土工", "路体盛土", {s1, s2});
        CorvanSub::LoadKosyuBunrui();
    }
    // One test sets openers to null; putting the saved ones back keeps that from reaching the
    // tests run after it.
    void TearDown() override { QuilletWindows::openers() = saved_; }

    // Each row is written as two names with a slash between: "土工/盛土工" is split into 土工 and 盛土工.
    static void classify(db::Database& database, const QStringList& rows)
    {
        QList<CorvanSub::KosyuBunruiRec> list;
        for (const QString& r : rows)
            list.append({0, r.section(u'/', 0, 0), r.section(u'/', 1, 1), {}, {}});
        ASSERT_TRUE(CorvanSub::WriteKosyuBunrui(database, list).ok());
    }

    // Writes a formula table with one row and one column, both with empty titles, and returns its
    // number for use in addJkt. The number is taken from t after the write. The check is an EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    static qint32 addSusiki(db::Database& database, const QString& middle, const QString& title)
    {
        Suchisiki::SusikiTable t;
        t.daiBunrui = QStringLiteral("土工");
        t.chuBunrui = middle;
        t.title = title;
        t.rowTitles = QStringList(1);
        t.columnTitles = QStringList(1);
        t.resizeCells();
        EXPECT_EQ(Suchisiki::WriteSusiki(database, QStringLiteral("0"), t), 0);
        return t.kno;
    }

    // Writes a conditional table under 土工 that refers to the given formula tables. The numbers
    // must come from the same database, as addSusiki returned them.
    static void addJkt(db::Database& database, const QString& middle, const QString& name,
                       const QList<qint32>& susiki)
    {
        ClsJKT t;
        t.DBunrui = QStringLiteral("土工");
        t.TBunrui = middle;
        t.meisyo = name;
        t.TreeDispNo = 1;
        // The reference is a variable of the formula-table kind holding the number, one for each
        // entry. An empty list gives a table that needs no formula table.
        for (qint32 kno : susiki) {
            auto v = std::make_shared<ClsHGyo>();
            v->Kubun = JktHensuKind::SuchiShikiHyo;
            v->SuHyoKno = kno;
            t.AddHensu(v);
        }
        EXPECT_EQ(JKTEditCom::WriteJkt(database, t, true), 0);
    }

    QuilletWindows::Openers saved_;
};

} // namespace

TEST_F(MergeWindows, TheFolderChoiceRefusesTheOwnFileThenTickedTablesAreMerged)
{
    ScriptedMessages messages;
    ui::ScriptedPickers pickers;
    // One MergeJkt call takes these three in order: the target's own folder and the folder without
    // data are each refused and asked again, and the third opens the dialog.
    pickers.answer(work_ + QStringLiteral("/Corvan"));
    pickers.answer(work_ + QStringLiteral("/empty"));
    pickers.answer(work_ + QStringLiteral("/src"));
    QuilletContext context;
    whenModal([&](QDialog* dialog) {
        auto* form = qobject_cast<frmJKTMergeV2*>(dialog);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), "条件単価表、数値式表の併合");
        EXPECT_EQ(form->lblSource->text(),
                  work_ + QStringLiteral("/src/Tan.jkd  の条件単価表、数値式表を併合します"));
        ASSERT_EQ(form->ssJkt->maxRows(), 3);
        EXPECT_EQ(form->ssJkt->text(6, 1), "掘削");
        EXPECT_NE(form->ssJkt->backColor(2, 1), kGrey);
        EXPECT_EQ(form->ssJkt->backColor(2, 2), kGrey) << "盛土工 is not in the target";
        // The note on the grey colour shows as long as a row is grey. It is expected to be hidden
        // after the run, when 盛土工 exists in the target.
        EXPECT_TRUE(form->lblGrey->isVisibleTo(form));
        EXPECT_TRUE(form->optKeep->isChecked());

        // Ticking a table ticks the numeric formula tables it names.
        clickCell(form->ssJkt, 1, 2);
        EXPECT_EQ(ticks(form->ssSusiki), (QList<bool>{true, false}));
        clickCell(form->ssJkt, 1, 2);
        EXPECT_EQ(ticks(form->ssSusiki), (QList<bool>{true, false}))
            << "unticking leaves them ticked";
        // The second click took the tick off again, so a third is needed for the run to have a
        // table to merge.
        clickCell(form->ssJkt, 1, 2);
        QTest::mouseClick(form->cmdRun, Qt::LeftButton);
        EXPECT_EQ(messages.lastPrompt(), "終了しました");
        EXPECT_EQ(ticks(form->ssJkt), (QList<bool>{false, false, false}));
        EXPECT_NE(form->ssJkt->backColor(2, 2), kGrey) << "the classification exists now";
        EXPECT_FALSE(form->lblGrey->isVisibleTo(form));
        QTest::mouseClick(form->cmdClose, Qt::LeftButton);
    });
    EXPECT_EQ(JKTMergeV2::MergeJkt(nullptr, context), 0);
    EXPECT_TRUE(context.jktMergeDone);
    // Guards the indexing below. The first two messages are the refusals, so at least two more
    // must have followed, 終了しました among them.
    ASSERT_GE(messages.count(), 4);
    EXPECT_EQ(messages.shown()[0].prompt, "同じファイルから併合しようとしています");
    EXPECT_EQ(messages.shown()[0].title, "併合");
    EXPECT_EQ(messages.shown()[1].prompt, "指定されたフォルダには条件単価表データがありません");
    EXPECT_EQ(pickers.lastRequest().title, "条件単価表が保存されているフォルダを指定してください");
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 条件単価表ヘッダ WHERE 名称 = '盛土'")),
              1);
    // The query returns the comparison itself, so 1 means that the merged variable holds the
    // number 土量換算 has in the target. One table with one variable was merged, so there is one row
    // to read.
    EXPECT_EQ(count(QStringLiteral("SELECT v.数値式表管理番号 = t.管理番号 FROM 条件単価表変数 v, "
                                   "数値式タイトル t WHERE t.表タイトル = '土量換算'")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 工種分類 WHERE 中分類 = '盛土工'")), 1);

    // Cancelling the folder choice ends the merge without a dialog.
    context.jktMergeDone = true;
    // The three queued folders are used up by now, and the picker then answers as if cancelled.
    EXPECT_EQ(JKTMergeV2::MergeJkt(nullptr, context), -1);
    // The flag was set to true just before the call, so this shows that a cancelled merge clears
    // it and does not merely leave it alone.
    EXPECT_FALSE(context.jktMergeDone);
}

TEST_F(MergeWindows, AnUntickedNumericTableIsWarnedOnceAndNoKeepsTheTicks)
{
    ScriptedMessages messages;
    ui::ScriptedPickers pickers;
    pickers.answer(work_ + QStringLiteral("/src"));
    QuilletContext context;
    whenModal([&](QDialog* dialog) {
        auto* form = qobject_cast<frmJKTMergeV2*>(dialog);
        ASSERT_NE(form, nullptr);
        // Button 0 ticks every row and button 1 clears them. The formula tables follow the ticks
        // here just as they follow a click on a single row.
        QTest::mouseClick(form->cmdJktAll[0], Qt::LeftButton);
        EXPECT_EQ(ticks(form->ssSusiki), (QList<bool>{true, true}));
        // Both formula tables are unticked by hand while the tables that name them stay ticked,
        // which is the state the run has to ask about.
        clickCell(form->ssSusiki, 1, 1);
        clickCell(form->ssSusiki, 1, 2);
        // Queued before the click, because the question is raised and answered while the click is
        // being handled.
        messages.answer(vbNo);
        QTest::mouseClick(form->cmdRun, Qt::LeftButton);
        // 盛土 and 路体盛土 both lack their formula tables, yet one message covers them.
        ASSERT_EQ(messages.count(), 1);
        // 掘削 names no formula table, so the list starts with 盛土. Only the beginning of the prompt
        // is compared.
        EXPECT_TRUE(messages.lastPrompt().startsWith(
            QStringLiteral("次の条件単価表に指定されている数値式表が選択されていません\r\n\r\n    "
                           "盛土：")));
        EXPECT_EQ(messages.lastTitle(), "条件単価表、数値式表の併合");
        EXPECT_EQ(ticks(form->ssJkt), (QList<bool>{true, true, true})) << "stopped before writing";

        // Nothing ticked: refused.
        QTest::mouseClick(form->cmdJktAll[1], Qt::LeftButton);
        messages.clear();
        QTest::mouseClick(form->cmdRun, Qt::LeftButton);
        EXPECT_EQ(messages.lastPrompt(), "併合対象が選択されていません");
        // A QDialog closes on Escape by default, so staying visible shows that the form handles
        // the key itself.
        QTest::keyClick(form, Qt::Key_Escape);
        EXPECT_TRUE(form->isVisible()) << "only 閉じる closes it";
        QTest::mouseClick(form->cmdClose, Qt::LeftButton);
    });
    EXPECT_EQ(JKTMergeV2::MergeJkt(nullptr, context), 0);
    // The return value and the flag say different things: 0 means that the dialog was opened and
    // closed, the flag that something was merged. Here the run was stopped twice, so the flag
    // stays false.
    EXPECT_FALSE(context.jktMergeDone);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 条件単価表ヘッダ")), 0);
}

TEST_F(MergeWindows, OperatingCostAndMachineLossMergesByKind)
{
    // Only machine-loss rows go into the source, so the same folder serves both the failing read
    // of kind 1 and the merge of kind 2 below.
    ASSERT_TRUE(source_
                    .execute(QStringLiteral("INSERT INTO 損料算定表 (コード, 機械名, 規格) VALUES "
                                            "('QS00000010', 'バックホウ', '0.8m3'), "
                                            "('QS00000020', 'ブルドーザ', '15t')"))
                    .ok());
    ScriptedMessages messages;
    ui::ScriptedPickers pickers;
    QuilletContext context;

    // No operating-cost table in the source: a failed read, no dialog.
    pickers.answer(work_ + QStringLiteral("/src"));
    // The last argument chooses what is merged: 1 the operating costs, 2 the machine losses, 3
    // both. A failed read returns its error number, which the message repeats.
    EXPECT_EQ(JKTMergeV2::MergeUntenSonryo(nullptr, context, 1), 3021);
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("併合元のデータが読み込めません\r\n\r\nｴﾗｰ番号 = "
                             "3021(カレント レコードがありません。)"));

    // The failed call used up the first answer, so the folder has to be queued again.
    pickers.answer(work_ + QStringLiteral("/src"));
    whenModal([&](QDialog* dialog) {
        auto* form = qobject_cast<frmUntenSonryoMerge*>(dialog);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), "損料算定表の併合");
        EXPECT_EQ(form->lblSource->text(),
                  work_ + QStringLiteral("/src/Tan.jkd  の損料算定表を併合します"));
        // The dialog is the same for either kind and hides the frame of the kind that was not
        // asked for.
        EXPECT_FALSE(form->fraUnten->isVisibleTo(form));
        EXPECT_TRUE(form->fraSonryo->isVisibleTo(form));
        ASSERT_EQ(form->ssSonryo->maxRows(), 2);
        EXPECT_EQ(form->ssSonryo->text(3, 2), "ブルドーザ");
        clickCell(form->ssSonryo, 1, 2);
        QTest::mouseClick(form->cmdRun, Qt::LeftButton);
        EXPECT_EQ(messages.lastPrompt(), "終了しました");
        EXPECT_EQ(ticks(form->ssSonryo), (QList<bool>{false, false}));
        QTest::mouseClick(form->cmdClose, Qt::LeftButton);
    });
    EXPECT_EQ(JKTMergeV2::MergeUntenSonryo(nullptr, context, 2), 0);
    EXPECT_TRUE(context.jktMergeDone);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 損料算定表 WHERE コード = 'QS00000020'")),
              1);
    // QS00000010 was left unticked, so of the two source rows only QS00000020 may arrive.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 損料算定表")), 1);
}

TEST_F(MergeWindows, BothKindsShareOneDialog)
{
    ASSERT_TRUE(source_
                    .execute(QStringLiteral("INSERT INTO 損料算定表 (コード, 機械名) VALUES "
                                            "('QS00000010', 'バックホウ')"))
                    .ok());
    ASSERT_TRUE(source_
                    .execute(QStringLiteral("INSERT INTO 基本運転タイトル (基本運転コード, 名称) "
                                            "VALUES ('QA00000010', 'バックホウ運転')"))
                    .ok());
    // The source path comes first and the target second.
    UntenSonryoMerge merge(work_ + QStringLiteral("/src/Tan.jkd"),
                           work_ + QStringLiteral("/Corvan/Tan.jkd"));
    QString message;
    // Read has to come before the form is built, as the form lists what the merge object has read.
    // Kind 3 reads both tables, so each needs a row in the source.
    ASSERT_EQ(merge.Read(3, message), 0);
    QuilletContext context;
    frmUntenSonryoMerge form(merge, 3, context);
    // Shown without a modal loop, so the clicks below can be made straight from the test.
    form.show();
    EXPECT_EQ(form.windowTitle(), "基本運転単価表、損料算定表の併合");
    EXPECT_TRUE(form.fraUnten->isVisibleTo(&form));
    EXPECT_TRUE(form.fraSonryo->isVisibleTo(&form));
    ScriptedMessages messages;
    QTest::mouseClick(form.cmdUntenAll[0], Qt::LeftButton);
    QTest::mouseClick(form.cmdSonryoAll[0], Qt::LeftButton);
    // A single run writes the ticked rows of both grids, which the two counts below confirm.
    QTest::mouseClick(form.cmdRun, Qt::LeftButton);
    EXPECT_EQ(messages.lastPrompt(), "終了しました");
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 基本運転タイトル")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 損料算定表")), 1);
}

TEST_F(MergeWindows, TheMainWindowOffersTheMergesAndRefillsAfterOne)
{
    ScriptedMessages messages;
    ui::ScriptedPickers pickers;
    QuilletContext context;
    {
        // Cleared before the window is built: a merge without an opener leaves its menu entry
        // disabled, with a tooltip saying so.
        QuilletWindows::openers().mergeJkt = nullptr;
        QuilletWindows::openers().mergeUntenSonryo = nullptr;
        frmJktMain window(context);
        for (QAction* action : {window.mnuMergeJkt, window.mnuMergeUnten, window.mnuMergeSonryo}) {
            EXPECT_FALSE(action->isEnabled());
            EXPECT_EQ(action->toolTip(), "この機能はまだ使用できません。");
        }
    }
    // Puts the openers back before a second window is built, whose menu entries must then be
    // enabled.
    JKTMergeV2::install();
    frmJktMain window(context);
    for (QAction* action : {window.mnuMergeJkt, window.mnuMergeUnten, window.mnuMergeSonryo})
        EXPECT_TRUE(action->isEnabled());
    // The second list stays empty until a row of the first is selected. After the merge that
    // selection is made below, and it must show 掘削工 from the fixture and the merged 盛土工.
    ASSERT_EQ(window.lstBunrui[1]->count(), 0);
    pickers.answer(work_ + QStringLiteral("/src"));
    whenModal([&](QDialog* dialog) {
        auto* form = qobject_cast<frmJKTMergeV2*>(dialog);
        ASSERT_NE(form, nullptr);
        clickCell(form->ssJkt, 1, 2);
        QTest::mouseClick(form->cmdRun, Qt::LeftButton);
        QTest::mouseClick(form->cmdClose, Qt::LeftButton);
    });
    // Returns after the dialog has closed, so the lists can be checked straight away.
    window.mnuMergeJkt->trigger();
    EXPECT_EQ(messages.lastPrompt(), "終了しました");
    ASSERT_EQ(window.lstBunrui[0]->count(), 1);
    window.lstBunrui[0]->setCurrentRow(0);
    EXPECT_EQ(window.lstBunrui[1]->count(), 2) << "the new 中分類 is listed";
}

// Merging from the conditional tables the installation ships: the dialog
// opens with the classes, names and 規格 of every table and numeric formula
// table in view whole, which is how two tables of one name are told apart.
TEST_F(MergeWindows, TheDialogShowsTheShippedTablesWhole)
{
    const QString shipped = work_ + QStringLiteral("/shipped");
    ASSERT_TRUE(QDir().mkpath(shipped));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(VRK_SHIPPED_CORVAN), shipped + QStringLiteral("/Tan.jkd")));
    // QFile::copy takes over the permissions of the file it copies, so a read-only original would
    // leave the copy read-only too.
    QFile::setPermissions(shipped + QStringLiteral("/Tan.jkd"),
                          QFile::ReadOwner | QFile::WriteOwner);
    ScriptedMessages messages;
    ui::ScriptedPickers pickers;
    pickers.answer(shipped);
    QuilletContext context;
    whenModal([&](QDialog* dialog) {
        auto* form = qobject_cast<frmJKTMergeV2*>(dialog);
        ASSERT_NE(form, nullptr);
        // Lets pending layout and column fitting finish, since the check below measures the texts
        // against the final widths.
        QApplication::processEvents();
        // Without rows the lists of cut texts would be empty as well, and the checks would pass
        // without testing anything.
        ASSERT_GT(form->ssJkt->maxRows(), 0);
        // Column 1 holds the ticks and has no text to cut, so the check starts at 2.
        EXPECT_EQ(cuttexts::inGrid(*form->ssJkt, {2, 3, 4, 5, 6, 7}), QStringList());
        EXPECT_EQ(cuttexts::inGrid(*form->ssSusiki, {2, 3, 4, 5, 6}), QStringList());
        QTest::mouseClick(form->cmdClose, Qt::LeftButton);
    });
    (void)JKTMergeV2::MergeJkt(nullptr, context);
}

// A source of many tables whose long names stand far down the list: the rows
// paged to widen the columns they need, so that a name is cut only where the
// columns fill the grid, and no column narrows.
TEST_F(MergeWindows, RowsPagedToWidenTheColumnsTheyNeed)
{
    // Every fortieth name is long, from i = 40 to i = 200, which makes five. The rest are short,
    // so the columns are first fitted without a long name in view.
    for (int i = 1; i <= 200; ++i)
        addJkt(source_, "掘削工",
               i % 40 == 0 ? QStringLiteral("人力敷均し 再生クラッシャラン RC-40 その%1").arg(i)
                           : QStringLiteral("掘削"),
               {});
    ScriptedMessages messages;
    ui::ScriptedPickers pickers;
    pickers.answer(work_ + QStringLiteral("/src"));
    QuilletContext context;
    whenModal([&](QDialog* dialog) {
        auto* form = qobject_cast<frmJKTMergeV2*>(dialog);
        ASSERT_NE(form, nullptr);
        QApplication::processEvents();
        Grid* grid = form->ssJkt;
        // The 200 tables added here and the three of the fixture.
        ASSERT_EQ(grid->maxRows(), 203);
        ASSERT_LT(grid->rowAt(grid->viewport()->height() - 1), 39) << "the long names lie below";
        const int widthBefore = grid->horizontalHeader()->length();
        int pages = 0;
        // rowAt counts from 0 and maxRows from 1: with 203 rows the loop ends when the row at the
        // bottom edge has index 202.
        while (grid->rowAt(grid->viewport()->height() - 1) + 1 < grid->maxRows()) {
            const int top = grid->rowAt(0);
            // A click on the scroll bar below its handle.
            grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
            QApplication::processEvents();
            // A page that did not move the list would make the loop endless, so it ends the test
            // here.
            ASSERT_GT(grid->rowAt(0), top);
            ++pages;
            const QStringList cut = cuttexts::inGrid(*grid, {2, 3, 4, 5, 6, 7});
            if (!cut.isEmpty()) {
                // A cut text is accepted only when the columns together are at least as wide as
                // the viewport, that is, when no free width was left to give.
                EXPECT_GE(grid->horizontalHeader()->length(), grid->viewport()->width())
                    << "page " << pages << ": " << cut.join(u' ').toStdString();
            }
        }
        // The long names came into view only by paging, so the total width must have grown since
        // the first page.
        EXPECT_GT(grid->horizontalHeader()->length(), widthBefore) << "no column narrows";
        QTest::mouseClick(form->cmdClose, Qt::LeftButton);
    });
    EXPECT_EQ(JKTMergeV2::MergeJkt(nullptr, context), 0);
}

namespace {

// Tables named and specified at the lengths their fields hold: every merge
// list shows its ticks, classifications and codes whole and in view, the
// names and 規格 giving way, whole in a tooltip.
TEST_F(MergeWindows, AtTheFieldsLimitsTicksClassesAndCodesStayWholeInView)
{
    // The index ends the codes, giving QS00000010 to QS00000012 and QA00000010 to QA00000012.
    // Names and 規格 are the same in all three, so only the code tells them apart.
    for (int i = 0; i < 3; ++i) {
        ClsJKT t;
        t.DBunrui = QStringLiteral("土工");
        t.TBunrui = QStringLiteral("掘削工");
        t.meisyo = fieldlimits::name();
        t.Kikaku = fieldlimits::kikaku();
        t.TreeDispNo = 1;
        ASSERT_EQ(JKTEditCom::WriteJkt(source_, t, true), 0);
        ASSERT_TRUE(source_
                        .execute(QStringLiteral("INSERT INTO 損料算定表 (コード, 機械名, 規格) "
                                                "VALUES (?1, ?2, ?3)"),
                                 {QStringLiteral("QS0000001%1").arg(i), fieldlimits::name(),
                                  fieldlimits::kikaku()})
                        .ok());
        ASSERT_TRUE(source_
                        .execute(QStringLiteral("INSERT INTO 基本運転タイトル (基本運転コード, "
                                                "名称, 規格) VALUES (?1, ?2, ?3)"),
                                 {QStringLiteral("QA0000001%1").arg(i), fieldlimits::name(),
                                  fieldlimits::kikaku()})
                        .ok());
    }
    // Checks one grid: the columns in whole must show their texts uncut, while the column named
    // may be cut if its tooltip makes up for it. Its ASSERT leaves only this lambda, so the grids
    // after it are still checked.
    const auto audit = [](Grid* grid, const QList<int>& whole, int named) {
        ASSERT_GT(grid->maxRows(), 0) << grid->objectName().toStdString();
        EXPECT_EQ(cuttexts::outOfView(*grid), QStringList()) << grid->objectName().toStdString();
        EXPECT_EQ(cuttexts::inGrid(*grid, whole), QStringList())
            << grid->objectName().toStdString();
        // A name cut short shows whole in its tooltip.
        const int last = grid->maxRows();
        // The tooltip is compared only when a name is in fact cut. The last row is used because it
        // is expected to hold a name of full length; the conditional tables also include the short
        // names of the fixture.
        if (!cuttexts::inGrid(*grid, {named}).isEmpty()) {
            EXPECT_EQ(cuttexts::tooltipOf(*grid, named, last), fieldlimits::name())
                << grid->objectName().toStdString();
        }
    };
    ScriptedMessages messages;
    ui::ScriptedPickers pickers;
    QuilletContext context;
    pickers.answer(work_ + QStringLiteral("/src"));
    whenModal([&](QDialog* dialog) {
        auto* form = qobject_cast<frmJKTMergeV2*>(dialog);
        ASSERT_NE(form, nullptr);
        // The fit the grid queued as the dialog filled it.
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        // Columns 1 to 5 are the ticks, classes and other short fields, and 6 is the name. The two
        // grids checked further down have the tick and the code in 1 and 2 and the name in 3.
        audit(form->ssJkt, {1, 2, 3, 4, 5}, 6);
        QTest::mouseClick(form->cmdClose, Qt::LeftButton);
    });
    EXPECT_EQ(JKTMergeV2::MergeJkt(nullptr, context), 0);

    UntenSonryoMerge merge(work_ + QStringLiteral("/src/Tan.jkd"),
                           work_ + QStringLiteral("/Corvan/Tan.jkd"));
    QString message;
    ASSERT_EQ(merge.Read(3, message), 0) << message.toStdString();
    frmUntenSonryoMerge form(merge, 3, context);
    form.show();
    QApplication::processEvents();
    audit(form.ssUnten, {1, 2}, 3);
    audit(form.ssSonryo, {1, 2}, 3);
    form.close();
}

} // namespace
