/*
 * Checks the dialogs that the design window opens from its sheet buttons and option menus, from
 * the cost-item shares to the reverse calculation of the direct cost. Apart from the share
 * arithmetic, the tests open the window on the fixture's job and then either queue steps in a
 * ModalScript or register a function in SekkeiWindows that answers in place of a dialog. Steps
 * must be queued before the click or trigger, because that call returns only once the dialog has
 * closed. The results are then read from the window's state(), its labels and grid, and the
 * recorded messages.
 */
#include "ModalScript.h"
#include "SekkeiWindowFixture.h"
#include "design/core/SekkeiNumber.h"
#include "design/ui/frmVrkCyokkoGyakusan.h"
#include "design/ui/frmVrkSekkeiKaiso.h"
#include "job/core/VrkKiteiDec.h"
#include "platform/ui/Grid.h"
#include "pricelib/ui/frmVrkHimokuView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Tree keys of two fixture sheets: 護岸工, with free rows of 2 x 1,000 and 2 x 2,000, and 根固工, whose
// single row takes its price from T0010.
const QString kSheet1 = QStringLiteral("1/1/1/1_");
const QString kSheet2 = QStringLiteral("1/1/1/2_");

// Looks the action up by its object name. The callers dereference the result at once, so the name
// must be one that the window really gives to an action.
QAction* action(frmVrkSekkeiMain& w, const char* name)
{
    return w.findChild<QAction*>(QString::fromLatin1(name));
}

// The list of the cost-item view as lines "code name amount share".
QStringList himokuLines(QDialog* dialog)
{
    QStringList out;
    auto* list = dialog->findChild<QTreeWidget*>();
    // The null check on the list gives an empty result for a dialog without a tree; the callers
    // read lines with value(), so that shows up as a failed comparison and not as a crash.
    for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        out.append(
            QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join(u' '));
    }
    return out;
}

// A share is the item's amount over the sum of the five: 600 of 600 + 400 gives 60.00 %. An item
// that is empty or 0 gets an empty text and not "0.00 %", and a sum of 0 leaves all five empty, so
// nothing is divided by zero.
TEST(HimokuSharesTest, SharesOfTheAmounts)
{
    const struct
    {
        std::array<const char*, 5> amounts;
        std::array<const char*, 5> shares;
    } cases[] = {
        {{"", "600", "400", "", ""}, {"", "60.00 %", "40.00 %", "", ""}},
        {{"0", "0", "1500", "0", "0"}, {"", "", "100.00 %", "", ""}},
        {{"0", "0", "0", "0", "0"}, {"", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        CHimokuSet items = makeHimokus();
        for (size_t i = 0; i < 5; ++i)
            items[i].Gaku = QString::fromLatin1(c.amounts[i]);
        const QStringList shares = Melwick::frmVrkHimokuView::shares(items);
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(shares.value(int(i)), QString::fromLatin1(c.shares[i])) << i;
    }
}

TEST_F(SekkeiWindowTest, TheCostItemViewShowsTheRecalculatedSheet)
{
    open();
    select(kSheet1);
    QStringList lines;
    QString total;
    ModalScript script;
    script.then([&](QDialog* d) {
        // The texts are copied out while the dialog is open, and closing it is what lets the click
        // below return.
        lines = himokuLines(d);
        total = d->findChild<QLabel*>(QStringLiteral("lblKei"))->text();
        d->close();
    });
    window->cmdTanka[3]->click();
    EXPECT_TRUE(script.done());
    // Rows of 2 x 1,000 (資材) and 2 x 2,000 (労務費), three of the sheet.
    EXPECT_EQ(lines.value(1), "01 資材 6000 33.33 %");
    // 12,000 of 18,000 is 66.67 %, and 6,000 of it is the 33.33 % above. The line index equals the
    // cost item's index because the fixture books the amount of freeRow(n) under item n % 5, so
    // row 1 lands in item 1 and row 2 in item 2.
    EXPECT_EQ(lines.value(2), "02 労務費 12000 66.67 %");
    EXPECT_EQ(total, "18,000");
    // The view recalculates the sheet before it shows it, but looking at figures must not mark the
    // document as changed.
    EXPECT_FALSE(window->state().flgDataChanged);
}

TEST_F(SekkeiWindowTest, AFailedRecalculationOpensNoView)
{
    open();
    select(kSheet1);
    CVrkTanka* sheet = window->state().CurTanka();
    // The fixture sets up only the basic price T0010 and leaves the job's price databases empty,
    // so a row that refers to A99 makes the recalculation fail.
    sheet->Gen.gyo.append(designfixture::sheetRow(2, QStringLiteral("A99"), QStringLiteral("1")));
    // Redraws the grid from the altered sheet, so that grid and sheet both hold the A99 row when
    // the buttons are clicked.
    window->DispTanka(*window->ssT, *sheet, 0);
    // No script is queued here, since each button has to stop at the message without opening its
    // dialog. Clearing the messages per button keeps the second from passing on the message of the
    // first.
    for (QPushButton* b : {window->cmdTanka[3], window->cmdTanka[5]}) {
        messages.clear();
        b->click();
        EXPECT_EQ(messages.lastTitle(), "再計算");
        EXPECT_FALSE(messages.lastPrompt().isEmpty());
    }
}

TEST_F(SekkeiWindowTest, TheLevelViewEditsAPriceAndTheWindowTakesTheChange)
{
    SekkeiWindows windows;
    SekkeiWindows::Call seen;
    windows.add(SekkeiWindows::Id::frmVrkKisotanEdit, [&](QWidget*, SekkeiWindows::Call& call) {
        // The copy outlives the call so that index and depth can be checked after the dialog has
        // closed.
        seen = call;
        // The index counts from 1, hence the subtraction: index 1 is KisoTanGen[0], the price
        // T0010. The new price is written straight into the document handed over in the call.
        call.sekkei->KisoTanGen[call.index - 1].kisotan.tanka = QStringLiteral("4000");
        return 1;
    });
    windows.add(SekkeiWindows::Id::frmVrkSekou, [](QWidget*, SekkeiWindows::Call&) { return 7; });
    open(std::move(windows));
    select(kSheet2);
    QStringList texts;
    ModalScript script;
    script.then([&](QDialog* d) {
        auto* view = static_cast<frmVrkSekkeiKaiso*>(d);
        for (QTreeWidgetItemIterator it(view->tvwTree); *it; ++it)
            texts.append((*it)->text(0));
        // The root is no price.
        view->cmd->click();
        // The node below the root stands for the T0010 row, so this time the button reaches the
        // registered price editor, and its result 1 leaves the view with status 6.
        view->tvwTree->selectNode(view->tvwTree->node(QStringLiteral("1/1/")));
        view->cmd->click();
        EXPECT_EQ(view->Status(), 6);
        view->close();
    });
    // Raised beforehand so that the check further down can show that a changed price makes the
    // numbering out of date.
    window->state().flgGouDone = true;
    window->cmdTanka[5]->click();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(texts, (QStringList{"根固工", "T0010/普通作業員"}));
    EXPECT_EQ(messages.shown().value(0).prompt, "単価が選択されていません");
    EXPECT_EQ(seen.index, 1);
    EXPECT_EQ(seen.depth, 2);
    EXPECT_TRUE(window->state().flgDataChanged);
    EXPECT_FALSE(window->state().flgGouDone);
    // Recalculated with the new price and shown: 2 x 4,000.
    EXPECT_EQ(window->ssT->text(9, 1), "8,000");
}

// open() is called without any registered windows. Entries that depend on one must be disabled and
// say why in their tooltip, while the reverse calculation and the level view stay enabled because
// they need none.
TEST_F(SekkeiWindowTest, WindowsOfLaterIssuesStayUnavailable)
{
    open();
    select(kSheet1);
    for (const char* name : {"mnuEditT_Gaicyu", "mnuOptKojiKisoIkkatu", "mnuOptGou"}) {
        EXPECT_FALSE(action(*window, name)->isEnabled()) << name;
        EXPECT_EQ(action(*window, name)->toolTip(), SekkeiWindows::notYetAvailable());
    }
    EXPECT_FALSE(window->cmdOpt0->isEnabled());
    EXPECT_EQ(window->cmdOpt0->toolTip(), SekkeiWindows::notYetAvailable());
    EXPECT_TRUE(action(*window, "mnuOptGyaku")->isEnabled());
    EXPECT_TRUE(window->cmdTanka[5]->isEnabled());

    ModalScript script;
    script.then([](QDialog* d) {
        auto* view = static_cast<frmVrkSekkeiKaiso*>(d);
        // The level view itself opens, but its edit button depends on a registered window and is
        // disabled in the same way.
        EXPECT_FALSE(view->cmd->isEnabled());
        EXPECT_EQ(view->cmd->toolTip(), SekkeiWindows::notYetAvailable());
        view->close();
    });
    window->cmdTanka[5]->click();
}

TEST_F(SekkeiWindowTest, SubcontractSettingShowsItsMark)
{
    SekkeiWindows windows;
    // Captured by reference, so changing it between the two triggers changes what the same
    // registered function returns.
    int result = 2;
    windows.add(SekkeiWindows::Id::frmVrkGaicyuSet, [&result](QWidget*, SekkeiWindows::Call& call) {
        // Checked on both calls: on the second one, the old kind and name show that the cancelled
        // first call left nothing behind, although the function had already overwritten both
        // fields.
        EXPECT_EQ(call.kind, 1);
        EXPECT_EQ(call.text, "業者");
        call.kind = 0;
        call.text = QStringLiteral("新業者");
        return result;
    });
    open(std::move(windows));
    select(kSheet1);
    EXPECT_EQ(window->lblGaicyu->text(), "（外注）");
    action(*window, "mnuEditT_Gaicyu")->trigger();
    EXPECT_EQ(window->lblGaicyu->text(), "（外注）") << "cancelled";
    EXPECT_FALSE(window->state().flgDataChanged);
    result = 1;
    action(*window, "mnuEditT_Gaicyu")->trigger();
    // Kind 0 takes the mark away, and the new name is stored along with it.
    EXPECT_EQ(window->lblGaicyu->text(), "");
    EXPECT_EQ(window->state().CurTanka()->Gen.Gyosyamei, "新業者");
    EXPECT_TRUE(window->state().flgDataChanged);
}

TEST_F(SekkeiWindowTest, NumberingMarksTheLabelsCurrentOnlyWhenItNumbered)
{
    int result = 7;
    SekkeiWindows windows;
    windows.add(SekkeiWindows::Id::frmVrkGou,
                [&result](QWidget*, SekkeiWindows::Call&) { return result; });
    open(std::move(windows));
    // The job holds a price no sheet uses: the purge takes it away first.
    window->state().sekkei.KisoTanGen.append(designfixture::kiso(QStringLiteral("U0020")));
    window->state().flgGouDone = false;
    action(*window, "mnuOptGou")->trigger();
    // With result 7 neither flag is raised, even though the purge has already removed U0020.
    EXPECT_FALSE(window->state().flgGouDone);
    EXPECT_FALSE(window->state().flgDataChanged);
    // Only T0010 is left, the price that the sheet 根固工 uses.
    EXPECT_EQ(window->state().sekkei.KisoTanGen.size(), 1);
    result = 6;
    action(*window, "mnuOptGou")->trigger();
    EXPECT_TRUE(window->state().flgGouDone);
    EXPECT_TRUE(window->state().flgDataChanged);
}

TEST_F(SekkeiWindowTest, BulkCorrectionAsksAboutDifferingMachineLossPrices)
{
    int opened = 0;
    SekkeiWindows windows;
    windows.add(SekkeiWindows::Id::frmVrkKisoIkkatuTankaRepl,
                [&opened](QWidget*, SekkeiWindows::Call& call) {
                    EXPECT_NE(call.sekkei, nullptr);
                    ++opened;
                    return 6;
                });
    open(std::move(windows));
    CVrkSekkei& doc = window->state().sekkei;
    // The two codes differ only in the case of one letter and carry different prices, 1,200 and
    // 980, which is what brings up the question.
    CGyo a = designfixture::jobRow(QStringLiteral("QSa1"), QStringLiteral("1"), "1200");
    CGyo b = designfixture::jobRow(QStringLiteral("QSA1"), QStringLiteral("1"), "980");
    doc.SekouTanGen = {designfixture::jobConstruction(QStringLiteral("A1"), "1", {a, b})};
    // The construction price is used, so the purge keeps it.
    CVrkTankaGyo use = designfixture::sheetRow(2, QStringLiteral("A1"), QStringLiteral("1"));
    // Replaces the rows of the fourth sheet, 仮設工, on the Gen side only. The recalculation that
    // follows must succeed, or the test would go on with figures that do not match the rows.
    doc.fol[0].fol[0].fol[0].tanka[3].Gen.gyo = {use};
    ASSERT_EQ(doc.ReCalc(0, 0), 0) << doc.Func_errmsg().toStdString();
    select(QStringLiteral("1/1/1/"));

    messages.answer(vbNo);
    window->cmdOpt0->click();
    EXPECT_TRUE(messages.lastPrompt().contains(QStringLiteral("単価を 980 とします。")));
    // The second button is the default, so confirming without reading does not accept the price
    // offered.
    EXPECT_EQ(messages.shown().value(0).defaultButton, 2);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(doc.SekouTanGen[0].Sekou.gyo[0].tanka, "1200") << "the question applies nothing";

    messages.answer(vbYes);
    window->cmdOpt0->click();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(window->state().flgDataChanged);
}

TEST_F(SekkeiWindowTest, ReverseCalculationAdoptsTheResultShown)
{
    open();
    select(QStringLiteral("1/1/1/"));
    QString result;
    QString start;
    ModalScript script;
    script.then([&](QDialog* d) {
        auto* f = static_cast<frmVrkCyokkoGyakusan*>(d);
        EXPECT_EQ(f->lblSekkeiKubun->text(), "＜当初設計＞");
        start = f->txtCyokkoMoku->text();
        EXPECT_FALSE(f->cmdEnd->isEnabled());
        // A first target is calculated only to have a result to compare with: the second
        // calculation must replace the figure shown.
        f->txtCyokkoMoku->setText(QStringLiteral("99999"));
        f->cmdCal->click();
        const QString first = f->lblCyokkoRes->text();
        f->txtCyokkoMoku->setText(QStringLiteral("30,000"));
        f->cmdCal->click();
        result = f->lblCyokkoRes->text();
        EXPECT_NE(result, first);
        EXPECT_TRUE(f->cmdEnd->isEnabled());
        // Queued only now: the busy pointer of 計算 lets events through.
        script.then([](QDialog* d) {
            auto* saki = qobject_cast<frmVrkGyakusanSaki*>(d);
            ASSERT_NE(saki, nullptr);
            // The fixture's document has both sides, so adopting asks which of them to change;
            // only the first is ticked beforehand.
            EXPECT_TRUE(saki->chk[0]->isChecked());
            EXPECT_FALSE(saki->chk[1]->isChecked());
            saki->cmdOK->click();
        });
        f->cmdEnd->click();
    });
    action(*window, "mnuOptGyaku")->trigger();
    EXPECT_TRUE(script.done());
    const CVrkSekkei& doc = window->state().sekkei;
    EXPECT_FALSE(start.isEmpty());
    // Compared with the result that the dialog showed and not with the target of 30,000, since the
    // stored cost has to be the figure the user saw when adopting.
    EXPECT_EQ(VrkKiteiDec::FormatNum(sekkeinum::num(doc.cyokkoGen)), result);
    EXPECT_EQ(window->lblKingakuCyokko->text(), result);
    EXPECT_TRUE(window->state().flgDataChanged);
}

// The target box lets "/" and "." through: a target that is no amount, or
// too large for one, is named where the box is left and at 計算, and nothing
// is calculated; it was emptied (or shown as 0) without a word and 計算
// scaled every price of the side to 0.
TEST_F(SekkeiWindowTest, ReverseCalculationNamesATargetThatIsNoAmount)
{
    open();
    select(kSheet1);
    // The last case is a well-formed number but exceeds the limit: 999,999,999,999,999 is more
    // than 922,337,203,685,477.5807, the largest 64-bit integer divided by 10,000.
    const struct
    {
        const char* typed;
        const char* message;
    } cases[] = {
        {"1/2", "目標直接工事費が数値ではありません"},
        {"1.2.3", "目標直接工事費が数値ではありません"},
        {"999999999999999", "直接工事費逆計算の目標直接工事費が大きすぎます\r\n\r\n扱える数値は "
                            "±922,337,203,685,477.5807 までです"},
    };
    QString current;
    ModalScript script;
    script.then([&](QDialog* d) {
        auto* f = static_cast<frmVrkCyokkoGyakusan*>(d);
        current = f->lblCyokkoCur->text();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            const QString typed = QString::fromLatin1(c.typed);
            const QString message = QString::fromUtf8(c.message);
            messages.clear();
            f->txtCyokkoMoku->setText(typed);
            // The event is sent directly, so leaving the box does not depend on which window
            // really has the focus.
            QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(f->txtCyokkoMoku, &left);
            EXPECT_EQ(messages.lastPrompt(), message);
            // The refused text stays in the box for the user to correct.
            EXPECT_EQ(f->txtCyokkoMoku->text(), typed);
            messages.clear();
            f->cmdCal->click();
            // Exactly one message: 計算 repeats the refusal once and does not add a second one of
            // its own.
            EXPECT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.lastPrompt(), message);
            EXPECT_EQ(messages.lastTitle(), QStringLiteral("直接工事費逆計算"));
            EXPECT_TRUE(f->lblCyokkoRes->text().isEmpty());
            EXPECT_FALSE(f->cmdEnd->isEnabled());
        }
        // Emptied, it waits for 計算 to ask for a target, where 0 in its place
        // priced the whole side at 0.
        messages.clear();
        f->txtCyokkoMoku->clear();
        QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(f->txtCyokkoMoku, &left);
        EXPECT_EQ(messages.count(), 0);
        f->cmdCal->click();
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("目標直接工事費を入力して下さい"));
        EXPECT_TRUE(f->lblCyokkoRes->text().isEmpty());
        // Full-width, it is the figure it reads as.
        f->txtCyokkoMoku->setText(QStringLiteral("３００００"));
        QApplication::sendEvent(f->txtCyokkoMoku, &left);
        EXPECT_EQ(f->txtCyokkoMoku->text(), QStringLiteral("30,000"));
        f->cmdCal->click();
        EXPECT_FALSE(f->lblCyokkoRes->text().isEmpty());
        EXPECT_TRUE(f->cmdEnd->isEnabled());
        f->cmdCancel->click();
    });
    action(*window, "mnuOptGyaku")->trigger();
    EXPECT_TRUE(script.done());
    // The last calculation succeeded but was cancelled, so the price and the direct cost are still
    // those from before the dialog.
    EXPECT_EQ(window->state().sekkei.KisoTanGen[0].kisotan.tanka, "3000");
    EXPECT_EQ(VrkKiteiDec::FormatNum(sekkeinum::num(window->state().sekkei.cyokkoGen)), current);
}

TEST_F(SekkeiWindowTest, ReverseCalculationCancelledChangesNothing)
{
    open();
    select(kSheet1);
    window->state().flgDataChanged = false;
    QString current;
    ModalScript script;
    script.then([&](QDialog* d) {
        auto* f = static_cast<frmVrkCyokkoGyakusan*>(d);
        current = f->lblCyokkoCur->text();
        // With no earlier target to offer, the box starts with the current direct cost.
        EXPECT_EQ(f->txtCyokkoMoku->text(), current) << "nothing remembered";
        f->cmdCal->click();
        f->cmdCancel->click();
    });
    action(*window, "mnuOptGyaku")->trigger();
    EXPECT_EQ(window->state().sekkei.KisoTanGen[0].kisotan.tanka, "3000");
    EXPECT_EQ(VrkKiteiDec::FormatNum(sekkeinum::num(window->state().sekkei.cyokkoGen)), current);
    EXPECT_EQ(window->state().CurTanka()->Gen.gyo.size(), 2);
}

// Declining the adoption, in the side choice of a document with both sides
// or at the question of a document with only 当初, closes the dialog as
// unchanged and leaves the document as it was.
TEST_F(SekkeiWindowTest, ReverseCalculationDeclinedAtAdoptionClosesUnchanged)
{
    for (const bool bothSides : {true, false}) {
        SCOPED_TRACE(bothSides ? "side choice cancelled" : "question answered No");
        open();
        // Set after opening and before the dialog, because it decides the way out: 1 brings up the
        // side choice, 0 the plain question.
        window->state().sekkei.sekkeitaisyo = bothSides ? 1 : 0;
        select(QStringLiteral("1/1/1/"));
        window->state().flgDataChanged = false;
        messages.clear();
        bool closed = false;
        int status = 0;
        QString current;
        ModalScript script;
        script.then([&](QDialog* d) {
            auto* f = static_cast<frmVrkCyokkoGyakusan*>(d);
            current = f->lblCyokkoCur->text();
            f->txtCyokkoMoku->setText(QStringLiteral("30,000"));
            f->cmdCal->click();
            ASSERT_TRUE(f->cmdEnd->isEnabled());
            if (bothSides) {
                // Queued just before 採用 so that this step meets the side choice and not the dialog
                // already open.
                script.then([](QDialog* d) {
                    auto* saki = qobject_cast<frmVrkGyakusanSaki*>(d);
                    ASSERT_NE(saki, nullptr);
                    saki->cmdCancel->click();
                });
            } else {
                messages.answer(vbNo);
            }
            f->cmdEnd->click();
            // Both values are read inside the script, while the dialog object certainly still
            // exists.
            closed = !f->isVisible();
            status = f->Status();
            // Closes a dialog that wrongly stayed open, so that the trigger returns and the
            // failure is reported below instead of the test hanging.
            if (!closed)
                f->cmdCancel->click();
        });
        action(*window, "mnuOptGyaku")->trigger();
        EXPECT_TRUE(script.done());
        EXPECT_TRUE(closed);
        EXPECT_EQ(status, 7);
        EXPECT_EQ(messages.lastPrompt(),
                  bothSides ? QString() : QStringLiteral("データに反映しますか"));
        const CVrkSekkei& doc = window->state().sekkei;
        // Both sides are checked, as declining must leave the Hen prices alone as well as the Gen
        // prices.
        EXPECT_EQ(doc.KisoTanGen[0].kisotan.tanka, "3000");
        EXPECT_EQ(doc.KisoTanHen[0].kisotan.tanka, "3000");
        EXPECT_EQ(VrkKiteiDec::FormatNum(sekkeinum::num(doc.cyokkoGen)), current);
        EXPECT_EQ(window->lblKingakuCyokko->text(), current);
        EXPECT_FALSE(window->state().flgDataChanged);
        // The next pass opens a new window, which reads the job from disk again, so the side
        // setting made here in memory does not carry over.
        window->close();
    }
}

} // namespace
