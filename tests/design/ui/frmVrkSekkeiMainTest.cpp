/*
 * Drives the design window through its widgets and menus and compares three places that must
 * agree: what the widgets show, what window->state() holds, and what the job database contains
 * when read back. A typical test calls open(), picks a tree node with select(), edits through key
 * events, then triggers the save or closes the window. Replies to message boxes are queued with
 * messages.answer() before the action that raises the box, and the texts shown are read back
 * afterwards. Child windows are replaced by handlers registered in SekkeiWindows, which has to be
 * filled before it is moved into open(). Leaving a node is what writes the panel back into the
 * state, so several tests select another node just to force that.
 */
#include "FormTesting.h"
#include "SekkeiWindowFixture.h"
#include "base/ui/HistoryBox.h"
#include "base/ui/MemoBox.h"
#include "design/core/SekkeiNumber.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowPlacement.h"
#include "tests/job/core/StoredWindowSize.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>

#include <functional>

namespace {

// Tree keys are paths of one-based positions. A folder key ends in a slash, as in "1/1/1/", while
// a sheet key ends in an underscore, so "1/1/1/2_" is tanka[1] of the first third-level folder.
const QString kSheet1 = QStringLiteral("1/1/1/1_");
const QString kSheet2 = QStringLiteral("1/1/1/2_");
const QString kMarket = QStringLiteral("1/1/1/3_");

// Everything the save may write: the nine design tables, the title and the
// overhead.
QStringList jobDump(const QString& path)
{
    // Two dumps are compared as whole lists, so a row that is added, lost, changed or moved makes
    // them differ.
    QStringList lines = designfixture::dump(path);
    db::Database database = jobfixture::open(path);
    for (const QString& table : {QStringLiteral("タイトル"), QStringLiteral("経費計算")}) {
        // A table name cannot be a bound parameter, so it is quoted and spliced into the text. The
        // explicit rowid order keeps two dumps of an unchanged table identical.
        auto query = database.prepare(
            QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(db::quoteName(table)));
        // A query that could not be prepared adds no lines, so a job whose table was dropped on
        // purpose can still be dumped.
        while (query && query->next()) {
            QStringList fields;
            for (int i = 0; i < query->columnCount(); ++i)
                fields.append(query->text(i));
            // The table name in front keeps equal rows of different tables apart.
            lines.append(table + u':' + fields.join(u'|'));
        }
    }
    return lines;
}

void retype(QLineEdit* box, const QString& text)
{
    // The text is replaced with key events because QLineEdit::setText emits no textEdited.
    // Selecting everything first lets a single Delete empty the box, so the new text is not
    // appended to the old.
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    formtesting::typeText(box, text);
}

} // namespace

TEST_F(SekkeiWindowTest, SaveWritesTheShownSheetAndClearsThePrices)
{
    open();
    EXPECT_EQ(window->windowTitle(), "設計書作成");
    select(kSheet1);
    retype(window->txtMeisyo, QStringLiteral("護岸工（改）"));
    EXPECT_TRUE(window->state().flgDataChanged);

    window->mnuFileSave->trigger();
    EXPECT_EQ(messages.lastPrompt(), "処理が終了しました");
    EXPECT_EQ(messages.lastTitle(), "保存");
    EXPECT_FALSE(window->state().flgDataChanged);
    // RetStatus is 7 while nothing has been saved and 6 after a successful save. The close at the
    // end of this test must not put it back.
    EXPECT_EQ(window->state().RetStatus, 6);

    // Read back from the job, so the checks below see what was written and not the window's own
    // copy.
    const CVrkSekkei saved = stored();
    EXPECT_EQ(saved.fol[0].fol[0].fol[0].tanka[0].meisyo, "護岸工（改）");
    EXPECT_EQ(titlePrice(), 0);
    EXPECT_EQ(listPrice(), 0);
    // The overhead carries the new direct cost: 2×1000 + 2×2000 + 2×3000 + 2×4000
    // plus the 市場単価 sheet's own amount.
    const qint64 direct =
        jobfixture::scalar(jobPath(), QStringLiteral("SELECT 直接工事費 FROM 経費計算 "
                                                     "WHERE 設計区分 = 0"));
    // The column holds the amount times 10000 as an integer: a direct cost of 20000 is stored as
    // 200000000.
    EXPECT_EQ(direct, qint64(sekkeinum::num(window->state().sekkei.cyokkoGen) * 10000));
    // Without this, the comparison above would also pass if both sides were zero.
    EXPECT_GT(direct, 0);

    // Taken before the close so that the completion message of the save is not mistaken for a
    // question about unsaved changes.
    const qsizetype shown = messages.count();
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(messages.count(), shown) << "nothing left to save";
    EXPECT_EQ(window->state().RetStatus, 6);
}

// One way to make a save fail at a given step, with the message expected from it. To cover a
// further step, add an entry to the list below; the test body stays the same.
struct FailingStep
{
    // Becomes the suffix of the generated test name, so it must be unique in the list and made of
    // characters valid in an identifier.
    const char* name;
    // Runs after the edit and before the job is dumped, so damage done to the database here counts
    // as part of the starting state.
    std::function<void(SekkeiWindowTest&, frmVrkSekkeiMain&)> breakIt;
    // Only the beginning of the message is compared. An empty prompt matches any text, which
    // leaves the title to identify the step.
    QString prompt;
    QString title;
    // True when the step comes after the job has been written: the new name is then in the file
    // although the save is reported as failed.
    bool committed;
};

// Where the message is the model's own, the title names the step.
class SaveFailureTest : public SekkeiWindowTest, public ::testing::WithParamInterface<FailingStep>
{};

TEST_P(SaveFailureTest, StopsWithItsMessageAndKeepsOrCommitsTheJob)
{
    const FailingStep& step = GetParam();
    open();
    select(kSheet1);
    // Gives the save a visible change, whose presence or absence in the file tells the committed
    // steps from the others.
    retype(window->txtMeisyo, QStringLiteral("変更後"));
    step.breakIt(*this, *window);
    // Must follow breakIt: a dump taken earlier would still hold the rows that OverheadRows
    // deletes, and the comparison would fail for the wrong reason.
    const QStringList before = jobDump(jobPath());

    window->mnuFileSave->trigger();
    // Fatal on purpose, because the lines below read the last message and there has to be one.
    ASSERT_GE(messages.count(), 1);
    EXPECT_TRUE(messages.lastPrompt().startsWith(step.prompt))
        << messages.lastPrompt().toStdString();
    EXPECT_EQ(messages.lastTitle(), step.title);
    EXPECT_EQ(messages.shown().last().icon, msg::Icon::Critical);
    // Holds for the committed steps too: the change counts as saved only once the last step has
    // succeeded.
    EXPECT_TRUE(window->state().flgDataChanged) << "a failed save leaves the change to save";
    EXPECT_EQ(window->state().RetStatus, 7);
    // The window, the tree and the button panel must be usable again after the error, or the user
    // could neither retry nor close.
    EXPECT_TRUE(window->isEnabled() && window->tvwTree->isEnabled() && window->picCmd->isEnabled());

    if (step.committed) {
        EXPECT_EQ(stored().fol[0].fol[0].fol[0].tanka[0].meisyo, "変更後");
        EXPECT_EQ(titlePrice(), 0);
    } else if (QFileInfo::exists(jobPath())) {
        // Covers the nine design tables, the title and the overhead together, so a save that wrote
        // some of them before failing is caught.
        EXPECT_EQ(jobDump(jobPath()), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SaveFailureTest,
    ::testing::Values(
        FailingStep{"UnusedPrices",
                    [](SekkeiWindowTest&, frmVrkSekkeiMain& w) {
                        // A row naming a basic price the job does not hold.
                        CVrkTankaGyo missing;
                        missing.gyotype = 1;
                        missing.Code = QStringLiteral("T9999");
                        missing.Suryo = QStringLiteral("1");
                        // Goes into the fourth sheet while the first is the one on display, so
                        // leaving the first sheet does not overwrite it.
                        w.state().sekkei.fol[0].fol[0].fol[0].tanka[3].Gen.gyo.append(missing);
                    },
                    QString(), QStringLiteral("不要単価の削除"), false},
        FailingStep{"Recalculation",
                    [](SekkeiWindowTest&, frmVrkSekkeiMain& w) {
                        // 外部再取り込み: T0010 is not in the job's unit-price databases.
                        w.state().TankaSetteihouhou = 1;
                    },
                    QString(), QStringLiteral("設計書全体の再計算"), false},
        FailingStep{"Title",
                    [](SekkeiWindowTest&, frmVrkSekkeiMain& w) {
                        w.state().sekkei.Title.Kojimei = QString(200, u'長');
                    },
                    QStringLiteral("工事タイトルが更新できません"), QStringLiteral("データ保存"),
                    false},
        FailingStep{"OverheadRows",
                    [](SekkeiWindowTest& t, frmVrkSekkeiMain&) {
                        // The table stays but has no row left to update. The Document step below
                        // drops its table instead, so the two reach different failures.
                        jobfixture::exec(t.jobPath(), QStringLiteral("DELETE FROM 経費計算"));
                    },
                    QStringLiteral("経費計算が更新できません"), QStringLiteral("データ保存"),
                    false},
        FailingStep{"Document",
                    [](SekkeiWindowTest& t, frmVrkSekkeiMain&) {
                        jobfixture::exec(t.jobPath(), QStringLiteral("DROP TABLE 施工単価Ｇ"));
                    },
                    QStringLiteral("設計書が保存できません\n\n"), QStringLiteral("データ保存"),
                    false},
        FailingStep{"JobList",
                    [](SekkeiWindowTest& t, frmVrkSekkeiMain&) {
                        // The job list is a file apart from the job. By the time its update fails
                        // the job is already written, hence committed is true.
                        ASSERT_TRUE(QFile::remove(t.listPath()));
                    },
                    QStringLiteral("工事一覧が更新できません"), QStringLiteral("データ保存"), true},
        FailingStep{"Compaction",
                    [](SekkeiWindowTest&, frmVrkSekkeiMain& w) {
                        // Replaces the compaction with one that fails: a nonzero return means
                        // failure, and the description handed back is the text the user sees.
                        w.state().compactJob = [](QString& description) {
                            description = QStringLiteral("データベースは使用中です");
                            return 5;
                        };
                    },
                    QStringLiteral("データベースは使用中です"),
                    QStringLiteral("設計書データベースの最適化"), true}),
    [](const ::testing::TestParamInfo<FailingStep>& info) { return info.param.name; });

TEST_F(SekkeiWindowTest, ClosingAsksOnlyAfterAChangeAndStaysOpenWhenTheSaveFails)
{
    open();
    // With no edit made, closing asks nothing and leaves RetStatus at 7.
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(window->state().RetStatus, 7);

    open();
    select(kSheet1);
    retype(window->txtKikaku, QStringLiteral("新規格"));
    // Prepares the failure for the Yes answer further down; the Cancel answer before it never gets
    // as far as saving.
    jobfixture::exec(jobPath(), QStringLiteral("DELETE FROM 経費計算"));
    // Cancel keeps the window open with the edit in place, so the next close has to ask again.
    messages.answer(vbCancel);
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(messages.lastPrompt(), "データをファイルに保存しますか");
    EXPECT_EQ(messages.shown().last().buttons, msg::Buttons::YesNoCancel);

    messages.answer(vbYes);
    window->close();
    EXPECT_TRUE(window->isVisible()) << "the save failed";
    EXPECT_EQ(messages.lastPrompt(), "経費計算が更新できません");
    // This is 6 although the save failed, whereas a failed save from the menu leaves 7 in
    // SaveFailureTest. A 6 is therefore no proof that the change was written.
    EXPECT_EQ(window->state().RetStatus, 6);

    messages.answer(vbNo);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->state().RetStatus, 6);
    // The old specification is still in the job: the failed save wrote nothing and No discarded
    // the edit.
    EXPECT_EQ(stored().fol[0].fol[0].fol[0].tanka[0].Kikaku, designfixture::sheet(3, 0).Kikaku);
}

TEST_F(SekkeiWindowTest, FormShowReturnsSevenWhenTheJobCannotBeRead)
{
    struct Case
    {
        QString sql;
        QString prompt;
    };
    for (const Case& c : {Case{QStringLiteral("DROP TABLE タイトル"),
                               QStringLiteral("工事タイトルが読み込めません")},
                          Case{QStringLiteral("DROP TABLE 設計書階層"),
                               QStringLiteral("設計書が読み込めません")}}) {
        // The count of exactly one below refers to this case alone, so messages from the previous
        // one must go.
        messages.clear();
        // The previous case dropped a table, so the job is built again from nothing. Otherwise the
        // second case could fail on the missing title before reaching the hierarchy.
        ASSERT_TRUE(QFile::remove(jobPath()));
        ASSERT_EQ(jobfixture::makeJob(jobFol, QStringLiteral("job1")), QString());
        CVrkKojiTitle title;
        title.KojiFol = jobFol;
        title.KojiHozonmei = QStringLiteral("job1");
        ASSERT_EQ(title.WriteTitle(), 0);
        CVrkSekkei doc = document();
        // The document carries the folder and name of the job it writes to, so both must be set
        // before WriteSekkei.
        doc.setKojiFol(jobFol);
        doc.setKojiHozonmei(QStringLiteral("job1"));
        ASSERT_EQ(doc.WriteSekkei(), 0);
        // Comes last, after title and document were written successfully, so the dropped table is
        // the one thing wrong with the job.
        jobfixture::exec(jobPath(), c.sql);

        EXPECT_EQ(frmVrkSekkeiMain::FormShow(nullptr, jobFol, QStringLiteral("job1"), {}), 7);
        ASSERT_EQ(messages.count(), 1);
        // The fixed sentence is followed by a blank line and then details, which are not compared.
        EXPECT_TRUE(messages.lastPrompt().startsWith(c.prompt + QStringLiteral("\n\n")));
        EXPECT_EQ(messages.lastTitle(), "設計書作成");
    }
}

TEST_F(SekkeiWindowTest, AJobWithoutADocumentOpensTheSkeletonAndSavesIt)
{
    // The tables remain but are empty, which counts as a job without a document. Dropping 設計書階層 is
    // a read error instead, as the test before this one shows.
    jobfixture::exec(jobPath(),
                     QStringLiteral("DELETE FROM 設計書ヘッダ; DELETE FROM 設計書階層;"));
    open();
    EXPECT_NE(window->tvwTree->node(QStringLiteral("1/1/1/")), nullptr);
    EXPECT_EQ(window->tvwTree->node(QStringLiteral("1/"))->text(0), "工事区分１");
    EXPECT_TRUE(window->tvwTree->node(QStringLiteral("1/1/"))->isExpanded());
    window->mnuFileSave->trigger();
    EXPECT_EQ(messages.lastPrompt(), "処理が終了しました");
    // Compares the number of top-level folders read back with the number on display.
    EXPECT_EQ(stored().fol.size(), window->state().sekkei.fol.size());
    window->close();
    EXPECT_EQ(window->state().RetStatus, 6);
}

TEST_F(SekkeiWindowTest, ShowingAndStoringASheetKeepsEveryFieldOfEveryRow)
{
    open();
    // Starts on the folder so that no sheet is in the panel when the side is switched.
    select(QStringLiteral("1/1/1/"));
    for (int side = 0; side < 2; ++side) {
        // Going to 変更 copies 当初 over first; what is shown is the copy.
        if (side == 1)
            window->optS[1]->click();
        // A copy by value, so later writes to the state do not reach it. It is taken after the
        // switch and so already includes the copied 変更 side.
        const CVrkSekkei original = window->state().sekkei;
        for (int s = 0; s < 4; ++s) {
            // Selecting the sheet fills the widgets and selecting the folder stores them back. A
            // field that the panel fails to carry would come back changed or empty.
            select(QStringLiteral("1/1/1/%1_").arg(s + 1));
            select(QStringLiteral("1/1/1/"));
            const CVrkTanka& before = original.fol[0].fol[0].fol[0].tanka[s];
            const CVrkTanka& after = window->state().sekkei.fol[0].fol[0].fol[0].tanka[s];
            SCOPED_TRACE(before.meisyo.toStdString());
            for (const auto& [a, b] : {std::pair{before.meisyo, after.meisyo},
                                       {before.Kikaku, after.Kikaku},
                                       {before.Tani, after.Tani},
                                       {before.Tekiyo, after.Tekiyo},
                                       {before.memo, after.memo}})
                EXPECT_EQ(a, b);
            // Quantities and amounts are compared as numbers because the display may reformat
            // them: a price of 3500 appears in the grid as "3,500".
            EXPECT_EQ(sekkeinum::num(before.SuryoDay), sekkeinum::num(after.SuryoDay));
            const CVrkTankaS& b = side == 0 ? before.Gen : before.Hen;
            const CVrkTankaS& a = side == 0 ? after.Gen : after.Hen;
            for (const auto& [x, y] : {std::pair{b.Suryo, a.Suryo}, {b.Ksuryo, a.Ksuryo}})
                EXPECT_EQ(sekkeinum::num(x), sekkeinum::num(y));
            // Fatal, because the loop below indexes both lists by the same row number.
            ASSERT_EQ(a.gyo.size(), b.gyo.size());
            for (int r = 0; r < b.gyo.size(); ++r) {
                const CVrkTankaGyo& x = b.gyo[r];
                const CVrkTankaGyo& y = a.gyo[r];
                EXPECT_EQ(x.gyotype, y.gyotype);
                for (const auto& [p, q] : {std::pair{x.Code, y.Code},
                                           {x.Kubun, y.Kubun},
                                           {x.meisyo, y.meisyo},
                                           {x.Kikaku, y.Kikaku},
                                           {x.Tani, y.Tani},
                                           {x.Tekiyo, y.Tekiyo},
                                           {x.siki, y.siki},
                                           {x.memo, y.memo},
                                           {x.saibetu, y.saibetu},
                                           {x.Ksuryo, y.Ksuryo},
                                           {x.HimokuCode, y.HimokuCode}})
                    EXPECT_EQ(p, q);
                for (const auto& [p, q] :
                     {std::pair{x.Suryo, y.Suryo}, {x.tanka, y.tanka}, {x.kingaku, y.kingaku}})
                    EXPECT_EQ(sekkeinum::num(p), sekkeinum::num(q));
                for (size_t i = 0; i < 5; ++i)
                    EXPECT_EQ(x.Himokus[i].Gaku, y.Himokus[i].Gaku);
            }
        }
    }
}

TEST_F(SekkeiWindowTest, AGridRowWithoutAKindIsDroppedWhenStored)
{
    open();
    select(kSheet1);
    ASSERT_EQ(window->ssT->maxRows(), 2);
    EXPECT_EQ(window->ssT->activeRow(), 1);
    // The arguments are column, then row. Column 12 is one of the hidden ones and holds the kind
    // of the row; emptying it marks the first row as unused.
    window->ssT->setText(12, 1, QString());
    // The state is still unchanged up to here. Moving to another sheet is what stores the grid.
    select(kSheet2);
    const auto& rows = window->state().sekkei.fol[0].fol[0].fol[0].tanka[0].Gen.gyo;
    ASSERT_EQ(rows.size(), 1);
    // The survivor is the former second row, so the right row was dropped and the rest moved up.
    EXPECT_EQ(rows[0].meisyo, freeRow(2).meisyo);
}

TEST_F(SekkeiWindowTest, SwitchingSidesCopiesTheOriginalOnceAndLocksTheSheetFields)
{
    open();
    select(kSheet1);
    EXPECT_TRUE(window->fraS->isVisible());
    EXPECT_TRUE(window->txtMeisyo->isEnabled());
    // Done before the first switch, so the value 5 can reach the 変更 side only through the copy.
    retype(window->txtSuryo, QStringLiteral("5"));

    window->optS[1]->click();
    EXPECT_EQ(window->state().sekkei.Sekkeikubun, 1);
    EXPECT_EQ(window->txtSuryo->text(), "5") << "変更 starts as a copy of 当初";
    // These fields exist once per sheet and are shared by both sides, so they can be edited on 当初
    // only. The quantity is kept per side and stays open.
    for (QWidget* w :
         std::initializer_list<QWidget*>{window->txtMeisyo, window->txtKikaku, window->cboTekiyo,
                                         window->txtMemo, window->txtTani, window->txtSuryoDay})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // The name box is disabled on this side, so the focus goes to the quantity. Back on 当初 it
    // returns to the name.
    EXPECT_EQ(window->focusWidget(), window->txtSuryo);
    // With 5 on one side and 7 on the other, the switches below show whether each side keeps its
    // own value.
    retype(window->txtSuryo, QStringLiteral("7"));

    window->optS[0]->click();
    EXPECT_EQ(window->txtSuryo->text(), "5");
    EXPECT_TRUE(window->txtMeisyo->isEnabled());
    EXPECT_EQ(window->focusWidget(), window->txtMeisyo);
    window->optS[1]->click();
    EXPECT_EQ(window->txtSuryo->text(), "7") << "a changed 変更 side is not copied over again";
}

TEST_F(SekkeiWindowTest, NodeStateSetsCommandsAndPanels)
{
    SekkeiWindows windows;
    int printed = 0;
    QString printedKey;
    QString printedPrice;
    // The handler stands in for the print window and records what it is given. It captures locals
    // by reference, so nothing may print once the test body has ended.
    windows.add(SekkeiWindows::Id::frmVrkPrtTankahyo, [&](QWidget*, SekkeiWindows::Call& call) {
        ++printed;
        printedKey = call.dataKey;
        // value(0) gives an empty row when the list has none, so a sheet without rows fails the
        // price check instead of reading out of range.
        printedPrice = call.tanka->Gen.gyo.value(0).tanka;
        return 0;
    });
    open(std::move(windows));
    auto& w = *window;

    // No node.
    EXPECT_FALSE(w.picFol->isVisible());
    EXPECT_FALSE(w.picTankaHyo->isVisible());
    EXPECT_TRUE(w.mnuEditF_AllOpen->isEnabled());
    EXPECT_TRUE(w.mnuEditF_AllClose->isEnabled());
    EXPECT_TRUE(w.cmdFolOpen0->isEnabled() && w.cmdFolOpen1->isEnabled());
    EXPECT_FALSE(w.mnuEditF_Open->isEnabled());
    EXPECT_FALSE(w.mnuEditT->menuAction()->isEnabled());
    EXPECT_FALSE(w.mnuFilePrint->isEnabled());
    EXPECT_FALSE(w.fraS->isVisible());
    // Commands of windows and commands not built yet stay unavailable.
    EXPECT_TRUE(w.mnuEditF_KjKbn->isEnabled());
    for (QAction* a : {w.mnuEditT_Gaicyu, w.mnuFilePrinter})
        EXPECT_FALSE(a->isEnabled());
    EXPECT_EQ(w.mnuEditT_Gaicyu->toolTip(), "この機能はまだ使用できません。");
    EXPECT_EQ(w.cmdOpt0->toolTip(), "この機能はまだ使用できません。");

    select(QStringLiteral("1/1/1/"));
    EXPECT_TRUE(w.picFol->isVisible());
    EXPECT_FALSE(w.picTankaHyo->isVisible());
    EXPECT_TRUE(w.mnuEditF_Open->isEnabled());
    EXPECT_TRUE(w.fraS->isVisible());
    EXPECT_FALSE(w.mnuFilePrint->isEnabled());

    // A 市場単価 sheet has a price of its own and no rows, so the price box and the code label take
    // the place of the grid.
    select(kMarket);
    EXPECT_TRUE(w.picTankaHyo->isVisible());
    EXPECT_EQ(w.lblSakuseiKubun->text(), "市場単価");
    EXPECT_FALSE(w.ssT->isVisible());
    EXPECT_TRUE(w.txtTanka->isVisible());
    EXPECT_FALSE(w.lblTanka->isVisible());
    EXPECT_TRUE(w.lblShijoTankaCode->isVisible());
    EXPECT_FALSE(w.txtKSuryo->isVisible());
    EXPECT_TRUE(w.mnuFilePrint->isEnabled());
    EXPECT_FALSE(w.mnuEditT_Gaicyu->isEnabled()) << "its window is not there yet";
    EXPECT_TRUE(w.mnuEditT_Himoku->isEnabled());

    select(kSheet2);
    EXPECT_EQ(w.lblSakuseiKubun->text(), "直接入力");
    EXPECT_TRUE(w.ssT->isVisible());
    EXPECT_FALSE(w.txtTanka->isVisible());
    EXPECT_FALSE(w.lblShijoTankaCode->isVisible());

    // Printing recalculates the sheet from the job's prices first.
    w.state().sekkei.KisoTanGen[0].kisotan.tanka = QStringLiteral("3500");
    // The base price was changed directly in the state, past the widgets. Both the handler and the
    // grid then show 3500, so the recalculation comes before the print call and refreshes the
    // panel.
    w.mnuFilePrint->trigger();
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(printedKey, kSheet2);
    EXPECT_EQ(sekkeinum::num(printedPrice), 3500);
    EXPECT_EQ(w.ssT->text(8, 1), "3,500");

    select(QStringLiteral("1/"));
    EXPECT_FALSE(w.mnuFilePrint->isEnabled());
}

TEST_F(SekkeiWindowTest, ASheetThatCannotBeRecalculatedIsNotPrinted)
{
    SekkeiWindows windows;
    int printed = 0;
    windows.add(SekkeiWindows::Id::frmVrkPrtTankahyo, [&](QWidget*, SekkeiWindows::Call&) {
        ++printed;
        return 0;
    });
    open(std::move(windows));
    // With the base prices gone, the rows of the sheet selected next have nothing to be priced
    // from.
    window->state().sekkei.KisoTanGen.clear();
    select(kSheet2);
    window->mnuFilePrint->trigger();
    // The error has to stop the command before the handler, or a sheet with outdated prices would
    // be printed.
    EXPECT_EQ(printed, 0);
    EXPECT_EQ(messages.lastTitle(), "再計算");
    EXPECT_EQ(messages.shown().last().icon, msg::Icon::Critical);
}

TEST_F(SekkeiWindowTest, NumberingIsOfferedOnlyOnceItsWindowExists)
{
    open();
    // Marks the numbering as outstanding. Without a registered window the save must still pass
    // over the question.
    window->state().flgGouDone = false;
    window->mnuFileSave->trigger();
    EXPECT_FALSE(messages.anyContains(QStringLiteral("単価番号を付与しますか")));
    window->close();

    SekkeiWindows windows;
    int numbered = 0;
    // Returning 6 reports that the numbering was carried out, after which flgGouDone is set.
    windows.add(SekkeiWindows::Id::frmVrkGou, [&](QWidget*, SekkeiWindows::Call& call) {
        EXPECT_NE(call.sekkei, nullptr);
        ++numbered;
        return 6;
    });
    open(std::move(windows));
    window->state().flgGouDone = false;
    messages.clear();
    messages.answer(vbNo);
    window->mnuFileSave->trigger();
    // The question comes first and the completion message last, so the first entry is read here
    // and not lastPrompt().
    EXPECT_EQ(messages.shown().value(0).prompt, "単価番号を付与しますか");
    EXPECT_EQ(messages.shown().value(0).defaultButton, 2);
    EXPECT_EQ(messages.lastPrompt(), "処理が終了しました") << "No still saves";
    EXPECT_EQ(numbered, 0);

    messages.clear();
    messages.answer(vbYes);
    window->mnuFileSave->trigger();
    EXPECT_EQ(numbered, 1);
    EXPECT_TRUE(window->state().flgGouDone);

    messages.clear();
    window->mnuFileSave->trigger();
    // The single message is the completion notice.
    EXPECT_EQ(messages.count(), 1) << "numbered: not asked again";
    EXPECT_EQ(numbered, 1);
}

TEST_F(SekkeiWindowTest, TheVariantSavesBothSidesAndKeepsShowingItsSide)
{
    // Set before open(), because the caption and menu checks that follow look at the window just
    // as it was opened.
    VrkDec::gVariantMode = 1;
    open();
    EXPECT_EQ(window->optS[1]->text(), "客出見積");
    EXPECT_FALSE(window->mnuEditT_Gaicyu->isVisible());
    select(kSheet1);
    window->optS[1]->click();
    retype(window->txtSuryo, QStringLiteral("9"));
    window->mnuFileSave->trigger();
    EXPECT_EQ(messages.lastPrompt(), "処理が終了しました");

    const CVrkSekkei saved = stored();
    // The file records 当初 as the side on display while the window stays on 変更. The save must
    // therefore not leave its own value of Sekkeikubun in the state.
    EXPECT_EQ(saved.sekkeitaisyo, 1);
    EXPECT_EQ(saved.Sekkeikubun, 0);
    EXPECT_EQ(window->state().sekkei.Sekkeikubun, 1);
    EXPECT_TRUE(window->optS[1]->isChecked());
    EXPECT_TRUE(window->mnuOptTaisyo[1]->isChecked());
    EXPECT_EQ(window->txtSuryo->text(), "9") << "the panel still shows 変更 after the save";
    // Stores the panel once more. Had the save left the state on 当初, the 9 would now land on the
    // wrong side.
    select(kSheet2);
    EXPECT_EQ(sekkeinum::num(window->state().sekkei.fol[0].fol[0].fol[0].tanka[0].Hen.Suryo), 9);
    window->close();
}

TEST_F(SekkeiWindowTest, LayoutIsReadFromAndWrittenToTheClientIni)
{
    // Missing keys: the defaults.
    open();
    EXPECT_DOUBLE_EQ(window->ssT->colWidth(4), 14.5);
    EXPECT_DOUBLE_EQ(window->ssT->colWidth(11), 20);
    EXPECT_TRUE(window->ssT->isColHidden(2));
    EXPECT_TRUE(window->ssT->isColHidden(3));
    for (int c = 12; c <= 21; ++c)
        EXPECT_TRUE(window->ssT->isColHidden(c));
    // A twip is 1/1440 inch, so at 96 dpi a pixel is 15 twips: 2895 twips are 193 pixels, and the
    // tolerance of 30 allows two pixels of rounding.
    EXPECT_NEAR(ui::pixelsToTwips(window->tvwTree->width(), ui::logicalDpiX(window.get())), 2895,
                30);
    // The user sizes a column, the window and the tree's pane.
    window->ssT->setUserColWidth(4, 22);
    window->resize(ui::twipsToPixels(QSize(17000, 8000), window.get()));
    // Lets the resize take effect first, since the next line works out the second pane from the
    // splitter's current width.
    QApplication::processEvents();
    window->splitter->setSizes({300, window->splitter->width() - 300});
    // Setting sizes from code is not a drag by the user, so the pane is marked as sized by the
    // user explicitly.
    window->tvwTree->setUserPaneWidth(true);
    // Closing is what writes the layout; the reads below go straight to the ini.
    window->close();

    QList<double> widths(11, 0.0);
    VrkIniFileIO::SpreadColWidths(VrkIniFileIO::ModeRead, widths, 11);
    // The list counts from zero and the grid from one, so the 22 of column 4 is the fourth entry.
    // A zero stands for a column left at its default.
    EXPECT_EQ(widths, (QList<double>{0, 0, 0, 22, 0, 0, 0, 0, 0, 0, 0}))
        << "only the width the user set is stored";
    // Starts at a value the ini does not hold, so the 0 expected below must really have been read.
    qint32 codeDisp = -1;
    VrkIniFileIO::MainSpreadCodeDisp(VrkIniFileIO::ModeRead, codeDisp, 11);
    EXPECT_EQ(codeDisp, 0);
    VrkIniFileIO::WindowRect rect;
    VrkIniFileIO::WindowSize(VrkIniFileIO::ModeRead, rect, 11);
    EXPECT_NEAR(rect.Width, 17000, 30);
    EXPECT_NEAR(rect.Height, 8000, 30);
    double tree = 0;
    VrkIniFileIO::MainTreeWidth(VrkIniFileIO::ModeRead, tree, 11);
    // At 96 dpi, 300 pixels are 4500 twips.
    EXPECT_NEAR(tree, ui::pixelsToTwips(300, ui::logicalDpiX(window.get())), 30);

    // Stored values come back, the code columns shown.
    codeDisp = 1;
    // Written while the window is closed, because the next open() is what reads it.
    VrkIniFileIO::MainSpreadCodeDisp(VrkIniFileIO::ModeWrite, codeDisp, 11);
    open();
    EXPECT_DOUBLE_EQ(window->ssT->colWidth(4), 22);
    EXPECT_FALSE(window->ssT->isColHidden(2));
    EXPECT_DOUBLE_EQ(window->ssT->colWidth(2), 9);
    EXPECT_NEAR(window->tvwTree->width(), 300, 2);
    EXPECT_NEAR(ui::pixelsToTwips(window->size(), window.get()).width(), 17000, 30);
    window->close();
}

TEST_F(SekkeiWindowTest, RegisteredPickerFillsTheUnitAndMarksAChange)
{
    SekkeiWindows windows;
    // The handler receives the current unit in call.text and answers through the same field.
    // Returning 1 has the new text taken over into the box.
    windows.add(SekkeiWindows::Id::frmVrkTaniSel, [](QWidget*, SekkeiWindows::Call& call) {
        EXPECT_EQ(call.text, "m2");
        call.text = QStringLiteral("m3");
        return 1;
    });
    open(std::move(windows));
    select(kSheet1);
    EXPECT_TRUE(window->cmdTani->isEnabled());
    window->cmdTani->click();
    EXPECT_EQ(window->txtTani->text(), "m3");
    EXPECT_TRUE(window->state().flgDataChanged);
    window->optS[1]->click();
    EXPECT_FALSE(window->cmdTani->isEnabled()) << "the unit belongs to the sheet, not a side";
}

TEST_F(SekkeiWindowTest, RightClickPopsUpTheMenuOfTheNodeKind)
{
    open();
    auto rightClick = [this](const QString& key) {
        QTreeWidgetItem* node = window->tvwTree->node(key);
        // An empty key stands for the bare area near the bottom of the tree, where a click hits no
        // node.
        const QPoint at = key.isEmpty() ? QPoint(5, window->tvwTree->viewport()->height() - 5)
                                        : window->tvwTree->visualItemRect(node).center();
        // The click goes to the viewport, which is the widget that receives mouse events in a Qt
        // item view. The menu must open without blocking, or the call would not return for the
        // checks.
        QTest::mouseClick(window->tvwTree->viewport(), Qt::RightButton, {}, at);
    };
    struct Case
    {
        QString key;
        QMenu* shown;
    };
    for (const Case& c :
         {Case{kSheet1, window->mnuEditT}, Case{QStringLiteral("1/1/"), window->mnuEditF},
          Case{QString(), nullptr}}) {
        rightClick(c.key);
        // Both menus are checked each time, so the wrong one opening is noticed as well. With
        // nullptr neither may be visible.
        for (QMenu* menu : {window->mnuEditT, window->mnuEditF}) {
            EXPECT_EQ(menu->isVisible(), menu == c.shown) << c.key.toStdString();
            // A menu left open would still be visible in the next case and would take its click.
            menu->hide();
        }
    }
}

// The layout handler remembers the normal rectangle by its frame; a
// maximised window's frame, narrower than its normal one, never shifts it.
TEST_F(SekkeiWindowTest, TheDesignWindowStandsStillOverTenMaximisedClosings)
{
    // The first callable runs one full cycle of opening, the given action and closing. The second
    // reads the size stored by that closing, so drift from one cycle to the next can be measured.
    onscreen::expectStandsStillOverMaximisedClosings(
        {[this](const std::function<void(QWidget*)>& whileOpen) {
             open();
             whileOpen(window.get());
             window->close();
         },
         [] {
             return storedWindowSize(11);
         }});
}
