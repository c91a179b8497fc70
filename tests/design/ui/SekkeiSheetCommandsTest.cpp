/*
 * Drives the sheet and row commands of the design window through its menu actions and buttons,
 * then compares the job in memory with the tree, the panels and the messages shown. A command that
 * opens a modal dialog does not return until that dialog closes, so a test queues its dialog steps
 * in a ModalScript, and its message answers, before it triggers the command. The steps run in the
 * order queued and copy what they read into locals that are checked afterwards. The change flags
 * are reset before a command and checked after it. Prices come from small databases built on
 * demand and from a fake explorer that stands in for the user's pick.
 */
#include "FormTesting.h"
#include "ModalScript.h"
#include "SekkeiWindowFixture.h"
#include "base/ui/HistoryBox.h"
#include "base/ui/MemoBox.h"
#include "design/core/SekkeiNumber.h"
#include "design/ui/window/frmVrkSekkeiEq.h"
#include "design/ui/window/frmVrkSekkeiGyoAdd.h"
#include "design/ui/window/frmVrkSekkeiGyoEdit.h"
#include "design/ui/window/frmVrkSekkeiKosyuSel.h"
#include "design/ui/window/frmVrkSekkeiNew.h"
#include "design/ui/window/frmVrkSekkeiSuryoInput.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkKiteiDec.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"
#include "pricelib/core/Interface.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Keys are one-based positions: a folder's key ends in "/", a sheet's in "_". "1/1/1/2_" is
// fol[0].fol[0].fol[0].tanka[1]. Since they name places and not sheets, the same key means another
// sheet after a move or a delete.
const QString kSyubetu = QStringLiteral("1/1/1/");
const QString kSheet1 = QStringLiteral("1/1/1/1_");
const QString kSheet2 = QStringLiteral("1/1/1/2_");

// Gives null for a dialog of another class, so callers test the result. The failure is recorded
// without ending the test, and the dialog is closed so that the command waiting behind it can
// return.
template <typename Form> Form* as(QDialog* dialog)
{
    auto* form = qobject_cast<Form*>(dialog);
    if (!form) {
        ADD_FAILURE() << "unexpected dialog " << dialog->objectName().toStdString();
        dialog->done(0);
    }
    return form;
}

// The index counts from 0 and is one less than the kind of the sheet made: button 1 gives
// sakuseikubun 2, button 4 gives 5.
ModalScript::Step chooseKind(int button)
{
    return [button](QDialog* d) {
        if (auto* f = as<frmVrkSekkeiNew>(d))
            f->cmdMake[size_t(button)]->click();
    };
}

// Option 2 adds a 諸雑費 row with no further dialog; option 3 goes on to the row editor, so the
// script then needs another step. With next false, the second of the two closing buttons is
// clicked instead.
ModalScript::Step rowKind(int option, bool next = true)
{
    return [option, next](QDialog* d) {
        if (auto* f = as<frmVrkSekkeiGyoAdd>(d)) {
            f->optK[size_t(option)]->click();
            f->cmdOK[next ? 0 : 1]->click();
        }
    };
}

// The step keeps the pointer, not the string, so the caller's unit must still exist when the
// dialog opens.
ModalScript::Step quantity(const QString& text, QString* unit = nullptr)
{
    return [text, unit](QDialog* d) {
        if (auto* f = as<frmVrkSekkeiSuryoInput>(d)) {
            // Read before OK is clicked, while the dialog still shows the unit.
            if (unit)
                *unit = f->lblTani->text();
            f->txt->selectAll();
            QTest::keyClick(f->txt, Qt::Key_Delete);
            formtesting::typeText(f->txt, text);
            f->cmdOK[0]->click();
        }
    };
}

// The focus leaves the box, as a Tab would take it away.
void leave(QWidget* box)
{
    // Only the event is sent: the real focus stays where it is. sendEvent returns after the box
    // has handled it, so a test may check the box or the messages on the next line.
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &event);
}

// An empty text leaves the box empty. The box is not left here, so what it does on losing the
// focus needs a call of leave() afterwards; tests that skip that call check text still being
// typed.
void retype(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    formtesting::typeText(box, text);
}

// Price and unit are the same for each row; code, quantity and formula are what the tests vary.
// Without siki the row carries no formula.
CGyo libraryRow(const QString& code, const QString& name, const QString& amount,
                const QString& siki = QString())
{
    CGyo g;
    g.CODE = code;
    g.Name = name;
    g.amount = amount;
    g.tanka = QStringLiteral("500");
    g.Tani = QStringLiteral("m");
    g.siki = siki;
    return g;
}

// Adds price data, a fake explorer and the checks of the change flags to the window fixture. The
// helpers that reach into window need open() to have run first.
class SekkeiSheetCommandsTest : public SekkeiWindowTest
{
protected:
    void TearDown() override
    {
        // The explorer is set on the class Interface and not on the window, so a fake left in
        // place would answer the next test too.
        Interface::setExplorer({});
        SekkeiWindowTest::TearDown();
    }

    // Unit-price databases with the basic prices S0010 and T0020, made the
    // job's unit-price folders in the open window.
    void usePrices()
    {
        const QString folder = jobFol + QStringLiteral("/library");
        // An ASSERT inside a helper leaves only the helper; the test that called it runs on, with
        // the failure recorded.
        ASSERT_TRUE(QDir().mkpath(folder));
        designfixture::PriceFolder prices(folder);
        prices.addBasic(QStringLiteral("S0010"), QStringLiteral("01"), QStringLiteral("1000"),
                        QStringLiteral("砂"));
        prices.addBasic(QStringLiteral("T0020"), QStringLiteral("01"), QStringLiteral("700"),
                        QStringLiteral("砕石"));
        // Writes into the state of the window that is open now, so a test calls this after open().
        prices.setFolders(window->state().sekkei);
    }

    // The explorer hands back this unit price.
    static void explorerPicks(TankaObject price)
    {
        // The price is captured by value, so the fake outlives the caller's object and hands back
        // the same price at each call until another explorer is set.
        Interface::setExplorer([price](Interface& object, const Interface::ExploreCall&) {
            object.RtStatus = GCRTVAL_OK;
            object.tanka = price;
            return true;
        });
    }

    // The basic price T0020 of usePrices, as the explorer hands it back.
    static CKisotan gravel()
    {
        // The price itself is left unset. A sheet that shows 700 must therefore have read it from
        // the database, not from the pick.
        CKisotan picked;
        picked.Attrib = GCTANATTR_KISOTAN;
        picked.CODE = QStringLiteral("T0020");
        picked.Name = QStringLiteral("砕石");
        picked.Tani = QStringLiteral("m3");
        return picked;
    }

    // The code of the first row decides whether the price can be fetched: usePrices knows S0010
    // but not S9999. The other two rows have no code and carry a formula, the last one referring
    // to row 1 as #1_K.
    static CSekou construction(const QString& basic)
    {
        CSekou s;
        s.Attrib = 1;
        s.CODE = QStringLiteral("A0010");
        s.Name = QStringLiteral("法面工");
        s.Tani = QStringLiteral("m2");
        s.amount = QStringLiteral("10");
        s.gyo = {libraryRow(basic, QStringLiteral("砂"), QStringLiteral("2")),
                 libraryRow(QString(), QStringLiteral("諸雑費"), QStringLiteral("1"),
                            QStringLiteral("<K>\\4|")),
                 libraryRow(QString(), QStringLiteral("運搬"), QStringLiteral("3"),
                            QStringLiteral("<K>#1_K*0.1|"))};
        return s;
    }

    // Looks the folder up at each call, so it also gives the right data after a test has opened a
    // second window.
    CVrkFol& syubetu() { return window->state().sekkei.fol[0].fol[0].fol[0]; }

    // Keeps the order of the sheets, which is what the move and delete tests compare.
    QStringList names(const CVrkFol& folder) const
    {
        QStringList out;
        for (const CVrkTanka& t : folder.tanka)
            out.append(t.meisyo);
        return out;
    }

    // Sets both flags to the opposite of what a change leaves, so that expectChanged proves the
    // command itself set them. Without this, a flag left by an earlier step would let the check
    // pass.
    void clearFlags()
    {
        window->state().flgDataChanged = false;
        window->state().flgGouDone = true;
    }

    // Means something only after clearFlags. A row move is the exception among the edits: it sets
    // flgDataChanged but leaves flgGouDone, so its test checks the two flags one by one.
    void expectChanged(const char* what)
    {
        EXPECT_TRUE(window->state().flgDataChanged) << what;
        EXPECT_FALSE(window->state().flgGouDone) << what;
    }

    // With nothing selected the key is empty, so a comparison fails instead of reading through a
    // null node.
    [[nodiscard]] QString selectedKey() const
    {
        QTreeWidgetItem* node = window->treeWrapper()->SelNode();
        return node ? ui::KeyedTree::key(node) : QString();
    }
};

// First the dialog is closed without choosing a kind, then two kinds are made one after the other.
// The first part shows that merely opening the dialog neither adds a sheet nor marks the job as
// changed.
TEST_F(SekkeiSheetCommandsTest, NewSheetIsMadeByKindAddedToTheFolderAndShown)
{
    open();
    auto& w = *window;
    select(kSyubetu);
    clearFlags();

    // The dialog names the path; the conditional kind waits for its window.
    ModalScript script;
    QStringList path;
    bool jokenOff = false;
    script.then([&](QDialog* d) {
        if (auto* f = as<frmVrkSekkeiNew>(d)) {
            path = {f->lblTree[0]->text(), f->lblTree[1]->text(), f->lblTree[2]->text()};
            jokenOff = !f->cmdMake[0]->isEnabled() &&
                       f->cmdMake[0]->toolTip() == SekkeiWindows::notYetAvailable();
            EXPECT_FALSE(f->cmdMake[6]->isVisible());
            // Button 5 makes nothing: the folder still has its four sheets afterwards.
            f->cmdMake[5]->click();
        }
    });
    w.mnuEditT_New->trigger();
    EXPECT_EQ(path, QStringList({"工事区分１", "工種１", "種別１"}));
    EXPECT_TRUE(jokenOff);
    EXPECT_EQ(syubetu().tanka.size(), 4) << "cancelled";
    EXPECT_FALSE(w.state().flgDataChanged);

    struct Case
    {
        int button;
        int kind;
        QString label;
    };
    // The folder starts with four sheets, so the two cases are selected as 1/1/1/5_ and 1/1/1/6_.
    int count = 4;
    for (const Case& c :
         {Case{2, 3, QStringLiteral("直接入力")}, Case{4, 5, QStringLiteral("直接入力明細なし")}}) {
        // The sheet made in the round before is selected by now, so the folder is chosen again as
        // the target.
        select(kSyubetu);
        clearFlags();
        script.then(chooseKind(c.button));
        w.cmdTanka[0]->click();
        // Asserted, because the lines below read the last sheet and would otherwise check an old
        // one.
        ASSERT_EQ(syubetu().tanka.size(), ++count);
        const CVrkTanka& made = syubetu().tanka.last();
        EXPECT_EQ(made.sakuseikubun, c.kind);
        EXPECT_TRUE(made.Gen.gyo.isEmpty());
        EXPECT_EQ(selectedKey(), QStringLiteral("1/1/1/%1_").arg(count));
        EXPECT_EQ(w.lblSakuseiKubun->text(), c.label);
        EXPECT_TRUE(w.optS[0]->isChecked());
        expectChanged("new sheet");
    }
    // The kind 5 case runs last in the loop, so the last sheet is that one.
    EXPECT_EQ(syubetu().tanka.last().Gen.Ksuryo, "1.00") << "kind 5: base quantity 1";
    // A step still waiting would mean that a dialog the test expected never opened.
    EXPECT_TRUE(script.done());
}

// Three picks in turn: a price that can be fetched, one whose basic price is unknown, and none at
// all. Only the first may add a sheet.
TEST_F(SekkeiSheetCommandsTest, ConstructionPriceSheetTakesThePriceAndTheQuantity)
{
    open();
    auto& w = *window;
    usePrices();
    explorerPicks(construction(QStringLiteral("S0010")));
    select(kSyubetu);
    clearFlags();
    ModalScript script;
    QString unit;
    script.then(chooseKind(1)).then(quantity(QStringLiteral("5"), &unit));
    w.mnuEditT_New->trigger();
    // The quantity dialog shows the unit of the price picked, m2, and not the m of its rows.
    EXPECT_EQ(unit, "m2");
    ASSERT_EQ(syubetu().tanka.size(), 5);
    const CVrkTanka& made = syubetu().tanka.last();
    EXPECT_EQ(made.sakuseikubun, 2);
    EXPECT_EQ(made.meisyo, "法面工");
    EXPECT_EQ(made.Gen.gyo.size(), 3);
    EXPECT_EQ(made.Hen.gyo.size(), 3);
    EXPECT_EQ(w.ssT->maxRows(), 3);
    EXPECT_EQ(w.txtMeisyo->text(), "法面工");
    EXPECT_EQ(w.ssT->text(7, 2), "式");
    expectChanged("kind 2");

    // A price whose basic price cannot be fetched makes no sheet and leaves no
    // fetched price behind.
    select(kSyubetu);
    // Counted after the first sheet has brought in its own basic price, so a difference later can
    // come only from the attempt that failed.
    const qsizetype prices = w.state().sekkei.KisoTanGen.size();
    explorerPicks(construction(QStringLiteral("S9999")));
    script.then(chooseKind(1)).then(quantity(QStringLiteral("1")));
    messages.clear();
    w.mnuEditT_New->trigger();
    EXPECT_EQ(syubetu().tanka.size(), 5);
    EXPECT_EQ(w.state().sekkei.KisoTanGen.size(), prices);
    EXPECT_TRUE(messages.count() >= 1);

    // Nothing picked: nothing made, no message.
    Interface::setExplorer([](Interface& object, const Interface::ExploreCall&) {
        // Returning true says the explorer ran; RtStatus says that the user picked nothing.
        object.RtStatus = GCRTVAL_CANCEL;
        return true;
    });
    select(kSyubetu);
    messages.clear();
    // No quantity step is queued, since without a price the command must end before asking for
    // one.
    script.then(chooseKind(1));
    w.mnuEditT_New->trigger();
    EXPECT_EQ(syubetu().tanka.size(), 5);
    EXPECT_EQ(messages.count(), 0);
}

// 市場単価選択（明細なし）: the basic price picked is the sheet's market
// price; the sheet has no rows and takes its name and price from the job's
// basic unit prices.
TEST_F(SekkeiSheetCommandsTest, MarketPriceSheetKeepsThePickedCodeAndTakesItsPrice)
{
    open();
    auto& w = *window;
    usePrices();
    explorerPicks(gravel());
    select(kSyubetu);
    clearFlags();
    ModalScript script;
    QString unit;
    script.then(chooseKind(3)).then(quantity(QStringLiteral("3"), &unit));
    w.mnuEditT_New->trigger();
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
    EXPECT_EQ(unit, "m3");
    ASSERT_EQ(syubetu().tanka.size(), 5);
    const CVrkTanka& made = syubetu().tanka.last();
    EXPECT_EQ(made.sakuseikubun, 4);
    EXPECT_EQ(made.ShijoTankaCode, "T0020");
    EXPECT_EQ(made.meisyo, "砕石");
    // Both sides of the sheet are checked, as the price and the amount have to reach each of them:
    // 3 × 700 = 2,100.
    for (const CVrkTankaS* side : {&made.Gen, &made.Hen}) {
        EXPECT_TRUE(side->gyo.isEmpty());
        EXPECT_EQ(sekkeinum::num(side->tanka), 700);
        EXPECT_EQ(sekkeinum::num(side->kingaku), 2100);
    }
    EXPECT_EQ(w.lblShijoTankaCode->text(), "T0020");
    EXPECT_EQ(w.lblSakuseiKubun->text(), "市場単価");
    expectChanged("kind 4");
}

// Sheets added since the last recalculation count at once in 合計金額 and in
// 直工計 beside it, and in the amount of the folder above; nothing waits for
// 再計算.
TEST_F(SekkeiSheetCommandsTest, AddedSheetsCountInEveryFigureOfTheFolderPanel)
{
    open();
    auto& w = *window;
    usePrices();
    explorerPicks(gravel());
    select(kSyubetu);
    // The total is taken as found, so the test rests on the amounts it adds and not on what the
    // stored sheets come to.
    const double before = sekkeinum::num(w.lblKingakuFol->text());
    EXPECT_EQ(w.lblKingakuCyokko->text(), w.lblKingakuFol->text());

    ModalScript script;
    for (const QString& amount : {QStringLiteral("3"), QStringLiteral("10")}) {
        // Adding a sheet moves the selection to it, so the folder is chosen again before the next
        // one.
        select(kSyubetu);
        script.then(chooseKind(3)).then(quantity(amount));
        w.mnuEditT_New->trigger();
    }
    ASSERT_EQ(syubetu().tanka.size(), 6);
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();

    select(kSyubetu);
    // The two sheets add 2,100 and 7,000 to the total found at the start.
    const QString total = VrkKiteiDec::FormatNum(before + 700 * 3 + 700 * 10);
    EXPECT_EQ(w.lblKingakuFol->text(), total);
    EXPECT_EQ(w.lblKingakuCyokko->text(), total);
    select(QStringLiteral("1/1/"));
    EXPECT_EQ(w.ssF->text(3, 1), total);
    EXPECT_EQ(w.lblKingakuFol->text(), total);
    EXPECT_EQ(w.lblKingakuCyokko->text(), total);

    // A quantity typed into a sheet counts as soon as the panel shows.
    select(QStringLiteral("1/1/1/6_"));
    // Sheet 6 is the second one added. Its quantity goes from 10 to 20, so its share rises from
    // 7,000 to 14,000 while the other stays at 2,100.
    retype(w.txtSuryo, QStringLiteral("20"));
    leave(w.txtSuryo);
    select(kSyubetu);
    const QString retyped = VrkKiteiDec::FormatNum(before + 700 * 3 + 700 * 20);
    EXPECT_EQ(w.lblKingakuFol->text(), retyped);
    EXPECT_EQ(w.lblKingakuCyokko->text(), retyped);
}

// Answers No, then Yes. The sheet must keep its two rows after the first and its place in the
// folder after the second.
TEST_F(SekkeiSheetCommandsTest, RecreateAsksFirstAndReplacesTheSheetInPlace)
{
    open();
    auto& w = *window;
    select(kSheet1);
    clearFlags();
    // Set before the command, because the question is asked while trigger() is still running.
    messages.answer(vbNo);
    w.mnuEditT_ReNew->trigger();
    EXPECT_EQ(messages.lastPrompt(),
              "表示データを消去します。よろしいですか？\n（一位単価「護岸工」）");
    EXPECT_EQ(syubetu().tanka[0].Gen.gyo.size(), 2);

    ModalScript script;
    script.then(chooseKind(4));
    messages.answer(vbYes);
    w.cmdTanka[1]->click();
    const CVrkTanka& sheet = syubetu().tanka[0];
    EXPECT_EQ(sheet.sakuseikubun, 5);
    EXPECT_TRUE(sheet.Gen.gyo.isEmpty());
    // The same count and the same key together show that the sheet was replaced, not deleted and
    // added at the end.
    EXPECT_EQ(syubetu().tanka.size(), 4);
    EXPECT_EQ(selectedKey(), kSheet1);
    EXPECT_TRUE(w.txtTanka->isVisible());
    EXPECT_EQ(w.lblSakuseiKubun->text(), "直接入力明細なし");
    expectChanged("re-create");
}

// Runs the copy twice, first without picking a folder and then into an empty second one. The
// closing message appears both times, so the flags and the target folder tell the two apart.
TEST_F(SekkeiSheetCommandsTest, CopyGoesToThePickedFolderAndSaysWhenDone)
{
    {
        // Written to the job before open(), so that the window loads both folders. The second is a
        // copy of the first with a new title and no sheets, which makes any sheet found there
        // later the copied one.
        CVrkSekkei doc = stored();
        CVrkFol second = doc.fol[0].fol[0].fol[0];
        second.Title = QStringLiteral("種別２");
        second.tanka.clear();
        doc.fol[0].fol[0].fol.append(second);
        ASSERT_EQ(doc.WriteSekkei(), 0);
    }
    open();
    auto& w = *window;
    select(kSheet1);
    // The box is not left, so the new name is still only on the screen when the command starts.
    // Finding it in the copy shows that the screen was stored before the copying.
    retype(w.txtMeisyo, QStringLiteral("護岸工改"));
    clearFlags();

    ModalScript script;
    script.then([](QDialog* d) {
        if (auto* f = as<frmVrkSekkeiKosyuSel>(d))
            f->cmdOK1->click();
    });
    w.mnuEditT_Copy->trigger();
    EXPECT_EQ(messages.lastPrompt(), "処理が終了しました");
    EXPECT_EQ(messages.lastTitle(), "単価複写");
    EXPECT_FALSE(w.state().flgDataChanged);

    script.then([](QDialog* d) {
        if (auto* f = as<frmVrkSekkeiKosyuSel>(d)) {
            // 1/1/2/ is the second folder, added to the job above.
            f->tvwTree->selectNode(f->tvwTree->node(QStringLiteral("1/1/2/")));
            f->cmdOK0->click();
        }
    });
    // Without this, the message of the first run would satisfy the check after the second.
    messages.clear();
    w.mnuEditT_Copy->trigger();
    EXPECT_EQ(messages.lastPrompt(), "処理が終了しました");
    const CVrkFol& target = w.state().sekkei.fol[0].fol[0].fol[1];
    ASSERT_EQ(target.tanka.size(), 1);
    EXPECT_EQ(target.tanka[0].meisyo, "護岸工改") << "the screen is stored first";
    EXPECT_EQ(target.tanka[0].Gen.gyo.size(), 2);
    EXPECT_EQ(syubetu().tanka.size(), 4);
    // The selection follows the copy into its new folder, while the original stays in the first.
    EXPECT_EQ(selectedKey(), "1/1/2/1_");
    expectChanged("copy");
}

// Answers No and then Yes, the second time through the button instead of the menu.
TEST_F(SekkeiSheetCommandsTest, DeleteNamesThePathAndClearsTheSelection)
{
    open();
    auto& w = *window;
    select(kSheet1);
    clearFlags();
    messages.answer(vbNo);
    w.mnuEditT_Delete->trigger();
    EXPECT_EQ(messages.lastPrompt(), "工事区分１ / 工種１ / 種別１ / 護岸工\n\nを削除します");
    EXPECT_EQ(messages.lastTitle(), "単価削除");
    EXPECT_EQ(syubetu().tanka.size(), 4);
    EXPECT_FALSE(w.state().flgDataChanged);

    messages.answer(vbYes);
    w.cmdTanka[2]->click();
    EXPECT_EQ(names(syubetu()), QStringList({"根固工", "市場単価", "仮設工"}));
    // The sheets after the deleted one move up a place, so the first key now names 根固工 and the
    // fourth key no longer exists.
    EXPECT_EQ(w.tvwTree->node(kSheet1)->text(0), "根固工");
    EXPECT_EQ(w.tvwTree->node(QStringLiteral("1/1/1/4_")), nullptr);
    // Nothing is selected in place of the deleted sheet, and its panel is hidden.
    EXPECT_EQ(w.state().CurNodeType, 0);
    EXPECT_FALSE(w.picTankaHyo->isVisible());
    expectChanged("delete");
}

// A new 直接入力（明細なし） sheet whose name is typed and not yet left: the
// tree shows the name, and 削除 names the sheet as the tree shows it, where
// it named the folders and nothing after them.
TEST_F(SekkeiSheetCommandsTest, DeleteNamesANewSheetAsTheTreeShowsItsTypedName)
{
    open();
    auto& w = *window;
    select(kSyubetu);
    ModalScript script;
    script.then(chooseKind(4));
    w.cmdTanka[0]->click();
    ASSERT_EQ(syubetu().tanka.size(), 5);
    ASSERT_EQ(selectedKey(), QStringLiteral("1/1/1/5_"));
    // The name is typed and the box is not left, so the command below meets a name still being
    // edited.
    w.txtMeisyo->setFocus();
    formtesting::typeText(w.txtMeisyo, QStringLiteral("集水桝"));
    EXPECT_EQ(w.tvwTree->node(QStringLiteral("1/1/1/5_"))->text(0), "集水桝");

    messages.clear();
    messages.answer(vbNo);
    // Sends a mouse press and release as a user's click does; click() would raise the button's
    // signal without any mouse event.
    QTest::mouseClick(w.cmdTanka[2], Qt::LeftButton);
    EXPECT_EQ(messages.lastPrompt(), "工事区分１ / 工種１ / 種別１ / 集水桝\n\nを削除します");
    EXPECT_EQ(syubetu().tanka.size(), 5);
    EXPECT_TRUE(script.done());
}

// Checks the refusals at both ends of the folder and, between them, a move made while a name is
// still being typed.
TEST_F(SekkeiSheetCommandsTest, SheetsMoveWithinTheirFolderAndTakeTheScreenAlong)
{
    open();
    auto& w = *window;
    select(kSheet1);
    clearFlags();
    w.mnuEditT_Prior->trigger();
    EXPECT_EQ(messages.lastPrompt(), "移動できません");
    EXPECT_EQ(messages.lastTitle(), "上へ移動");
    EXPECT_FALSE(w.state().flgDataChanged);

    // Typed but not left: the move has to store the name in the sheet it came from before the two
    // sheets change places.
    retype(w.txtMeisyo, QStringLiteral("護岸工Ａ"));
    EXPECT_EQ(w.mnuEditT_Next->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    w.mnuEditT_Next->trigger();
    EXPECT_EQ(names(syubetu()), QStringList({"根固工", "護岸工Ａ", "市場単価", "仮設工"}));
    // The keys stay with the places and the sheets change under them. The selection goes from the
    // first key to the second, to stay on the moved sheet.
    EXPECT_EQ(w.tvwTree->node(kSheet1)->text(0), "根固工");
    EXPECT_EQ(w.tvwTree->node(kSheet2)->text(0), "護岸工Ａ");
    EXPECT_EQ(selectedKey(), kSheet2);
    EXPECT_EQ(w.txtMeisyo->text(), "護岸工Ａ");
    // 護岸工 has two rows and 根固工 one, so a mix-up of screen and sheet during the move would show in
    // this count.
    EXPECT_EQ(syubetu().tanka[0].Gen.gyo.size(), 1) << "根固工 kept its own rows";
    EXPECT_TRUE(w.state().flgDataChanged);
    EXPECT_FALSE(w.state().flgGouDone);

    // The last sheet cannot go down but can go up, so the refusal depends on the direction.
    select(QStringLiteral("1/1/1/4_"));
    w.mnuEditT_Next->trigger();
    EXPECT_EQ(messages.lastPrompt(), "移動できません");
    EXPECT_EQ(messages.lastTitle(), "下へ移動");
    w.mnuEditT_Prior->trigger();
    EXPECT_EQ(names(syubetu()), QStringList({"根固工", "護岸工Ａ", "仮設工", "市場単価"}));
}

// Works on one sheet from step to step: the rows grow from two to four, and the formula in the
// fourth then decides which rows may be moved or deleted.
TEST_F(SekkeiSheetCommandsTest, RowsAreAddedGuardedMovedAndDeleted)
{
    open();
    auto& w = *window;
    select(kSheet1);
    clearFlags();
    ModalScript script;

    // 諸雑費: no dialog after the kind.
    script.then(rowKind(2));
    w.cmdTankaGyo[0]->click();
    const CVrkTankaS& side = syubetu().tanka[0].Gen;
    ASSERT_EQ(side.gyo.size(), 3);
    EXPECT_EQ(side.gyo[2].meisyo, "諸雑費");
    EXPECT_EQ(side.gyo[2].Tani, "式");
    EXPECT_EQ(side.gyo[2].Suryo, "1");
    EXPECT_TRUE(side.gyo[2].siki.startsWith(u"<K>\\4|"));
    // Grid rows count from 1 and gyo from 0, so active row 3 is gyo[2], the row just added.
    EXPECT_EQ(w.ssT->activeRow(), 3);
    expectChanged("add");

    // A free row whose editor is cancelled is not added.
    script.then(rowKind(3)).then([](QDialog* d) {
        if (auto* f = as<frmVrkSekkeiGyoEdit>(d)) {
            EXPECT_EQ(f->windowTitle(), "行編集－自由入力");
            EXPECT_EQ(f->txtMeisyoF->text(), "自由入力");
            f->cmdOK[1]->click();
        }
    });
    w.cmdTankaGyo[0]->click();
    EXPECT_EQ(side.gyo.size(), 3);

    // A free row with an amount formula from the formula dialog.
    bool helpToggled = false;
    // Three dialogs follow one another: the kind, the row editor and the formula dialog. The steps
    // must be queued in that order.
    script.then(rowKind(3))
        .then([](QDialog* d) {
            if (auto* f = as<frmVrkSekkeiGyoEdit>(d)) {
                retype(f->txtMeisyoF, QStringLiteral("運搬費"));
                f->cmdSikiF->click();
                // Choosing a formula for the amount fixes the quantity at 1 and the unit at 式, and
                // closes the boxes for quantity and price.
                EXPECT_EQ(f->txtSuryoF->text(), "1");
                EXPECT_EQ(f->txtTaniF->text(), "式");
                EXPECT_FALSE(f->txtSuryoF->isEnabled());
                EXPECT_FALSE(f->txtTankaF->isEnabled());
                f->cmdOK[0]->click();
            }
        })
        .then([&](QDialog* d) {
            if (auto* f = as<frmVrkSekkeiEq>(d)) {
                // Three rows exist, so the row not yet added is already shown under the number 4.
                EXPECT_EQ(f->lblNo->text(), "4");
                EXPECT_EQ(f->lblMeisyo->text(), "運搬費");
                f->cmdHlp->click();
                // While the help is shown OK is disabled, so the help is closed again before the
                // formula is entered.
                helpToggled = f->ssRei->isVisible() && !f->cmdOk[0]->isEnabled();
                f->cmdHlp->click();
                f->optKbn[1]->click();
                f->cboSiki->setEditText(QStringLiteral("?\?(#1_K)"));
                f->cmdOk[0]->click();
            }
        });
    messages.answer(vbOK);
    w.cmdTankaGyo[0]->click();
    EXPECT_TRUE(helpToggled);
    EXPECT_TRUE(messages.anyContains(QStringLiteral("金額を選択したときは、１式計算とします")));
    ASSERT_EQ(side.gyo.size(), 4);
    EXPECT_TRUE(side.gyo[3].siki.startsWith(u"<K>?\?(#1_K)|"));
    // The formula refers to row 1 alone, and the new row comes to the same amount.
    EXPECT_EQ(side.gyo[3].kingaku, side.gyo[0].kingaku);
    EXPECT_EQ(w.ssT->activeRow(), 4);

    // Row 1 is referred to by number: it cannot go.
    messages.clear();
    // The fourth row's formula names row 1 as #1_K, and that reference is what blocks the delete
    // and the move below.
    w.ssT->setActiveCell(2, 1);
    w.cmdTankaGyo[2]->click();
    EXPECT_EQ(messages.lastPrompt(),
              "この単価は計算式で使用されているため削除できません\n先に、計算式を修正してください");
    EXPECT_EQ(messages.lastTitle(), "行削除");
    EXPECT_EQ(side.gyo.size(), 4);

    // Row 1 cannot move either; row 2 can.
    w.cmdTankaGyo[4]->click();
    EXPECT_EQ(messages.lastTitle(), "行移動");
    // Taken before the move, so that the row can be recognised by its amount at its new place.
    const double second = sekkeinum::num(side.gyo[1].kingaku);
    w.ssT->setActiveCell(2, 2);
    clearFlags();
    w.cmdTankaGyo[4]->click();
    EXPECT_EQ(sekkeinum::num(side.gyo[2].kingaku), second);
    EXPECT_EQ(side.gyo[1].meisyo, "諸雑費");
    EXPECT_EQ(w.ssT->activeRow(), 3);
    EXPECT_TRUE(w.state().flgDataChanged);
    EXPECT_TRUE(w.state().flgGouDone) << "a move keeps the numbers";

    // Deleting the last row makes the new last row active.
    w.ssT->setActiveCell(2, 4);
    messages.answer(vbOK);
    w.cmdTankaGyo[2]->click();
    EXPECT_EQ(side.gyo.size(), 3);
    EXPECT_EQ(w.ssT->activeRow(), 3);
}

// Edits a free row and then a basic-price row, to show that Cancel stores nothing and that OK
// checks the boxes in a fixed order.
TEST_F(SekkeiSheetCommandsTest, RowEditorWritesItsKindsFieldsOnOkOnly)
{
    {
        CVrkSekkei doc = stored();
        CVrkTankaGyo user = freeRow(1);
        // This row refers to the basic price by its code, so the change of code further down has a
        // formula to carry along.
        user.siki = QStringLiteral("<K>$T0010_K*2|0");
        doc.fol[0].fol[0].fol[0].tanka[1].Gen.gyo.append(user);
        storeAsRowsGive(doc);
    }
    open();
    auto& w = *window;
    usePrices();
    select(kSheet1);
    const CVrkTankaS& free = syubetu().tanka[0].Gen;
    // A copy and not a reference, since it has to keep the old values for the comparison after
    // Cancel.
    const CVrkTankaGyo before = free.gyo[0];

    // Cancel changes nothing.
    ModalScript script;
    script.then([](QDialog* d) {
        if (auto* f = as<frmVrkSekkeiGyoEdit>(d)) {
            retype(f->txtMeisyoF, QStringLiteral("変更"));
            f->cmdOK[1]->click();
        }
    });
    w.ssT->setActiveCell(4, 1);
    clearFlags();
    w.cmdTankaGyo[1]->click();
    EXPECT_EQ(free.gyo[0].meisyo, before.meisyo);
    EXPECT_FALSE(w.state().flgDataChanged);

    // A free row: the price is cut to yen on leaving, checks run in order.
    QString amount;
    script.then([&](QDialog* d) {
        if (auto* f = as<frmVrkSekkeiGyoEdit>(d)) {
            retype(f->txtTankaF, QStringLiteral("12.7"));
            // The cut from 12.7 to 12 happens when the box loses the focus, not while typing.
            leave(f->txtTankaF);
            retype(f->txtSuryoF, QStringLiteral("abc"));
            leave(f->txtSuryoF);
            EXPECT_EQ(f->txtTankaF->text(), "12");
            EXPECT_EQ(messages.lastPrompt(),
                      "一位単価「護岸工」の 1 行目（名称1）の数量が数値ではありません");
            // Quantity and name are both empty at the first OK, and only the name is asked for.
            // Once it is filled in, the second OK asks for the quantity.
            retype(f->txtSuryoF, QString());
            retype(f->txtMeisyoF, QString());
            f->cmdOK[0]->click();
            EXPECT_EQ(messages.lastPrompt(), "名称を入力して下さい");
            retype(f->txtMeisyoF, QStringLiteral("型枠"));
            f->cmdOK[0]->click();
            EXPECT_EQ(messages.lastPrompt(), "数量を入力して下さい");
            retype(f->txtSuryoF, QStringLiteral("3"));
            leave(f->txtSuryoF);
            // Read inside the step, as the dialog closes at OK: 3 × 12 = 36.
            amount = f->lblKingakuF->text();
            f->cboHimoku->setCurrentIndex(2);
            f->cmdOK[0]->click();
        }
    });
    w.cmdTankaGyo[1]->click();
    EXPECT_EQ(amount, "36");
    EXPECT_EQ(free.gyo[0].meisyo, "型枠");
    EXPECT_EQ(free.gyo[0].HimokuCode, "02");
    EXPECT_EQ(free.gyo[0].kingaku, "36");
    expectChanged("edit");

    // A basic-price row: a new price through 単価再選択 renames the formulas'
    // references; only code, quantity, 摘要 and メモ are written.
    select(kSheet2);
    // Only the code is set, so the name 砕石 shown in the editor has to come from the job's price
    // databases.
    CKisotan picked;
    picked.CODE = QStringLiteral("T0020");
    explorerPicks(picked);
    script.then([](QDialog* d) {
        if (auto* f = as<frmVrkSekkeiGyoEdit>(d)) {
            EXPECT_EQ(f->windowTitle(), "行編集－基礎単価");
            EXPECT_FALSE(f->lblSaibetuT->isVisible());
            f->cmdCode->click();
            EXPECT_EQ(f->lblCode->text(), "T0020");
            EXPECT_EQ(f->lblMeisyoT->text(), "砕石");
            formtesting::typeMemo(f->txtMemoT, {QStringLiteral("メモ変更")});
            f->cmdOK[0]->click();
        }
    });
    w.ssT->setActiveCell(4, 1);
    w.cmdTankaGyo[1]->click();
    const CVrkTankaS& basic = syubetu().tanka[1].Gen;
    EXPECT_EQ(basic.gyo[0].Code, "T0020");
    EXPECT_EQ(basic.gyo[0].memo, "メモ変更");
    EXPECT_EQ(basic.gyo[0].tanka, "700") << "the recalculation prices the new code";
    // The formula stored with $T0010_K now names T0020. Without the renaming it would refer to a
    // code that the row no longer has.
    EXPECT_TRUE(basic.gyo[1].siki.startsWith(u"<K>$T0020_K*2|"));
}

// First opens the window without the other windows and checks which row buttons are held back,
// then opens it again with fakes for them.
TEST_F(SekkeiSheetCommandsTest, RowCommandsOfOtherWindowsWaitForThemAndWorkWithFakes)
{
    open();
    auto& w = *window;
    select(kSheet1);
    EXPECT_FALSE(w.cmdTankaGyo[6]->isEnabled());
    EXPECT_EQ(w.cmdTankaGyo[8]->toolTip(), SekkeiWindows::notYetAvailable());
    EXPECT_TRUE(w.cmdTankaGyo[7]->isEnabled());

    SekkeiWindows windows;
    int edited = 0;
    int editedIndex = 0;
    windows.add(SekkeiWindows::Id::frmVrkKisotanEdit, [&](QWidget*, SekkeiWindows::Call& call) {
        ++edited;
        editedIndex = call.index;
        // The index passed to the price window counts from 1, hence the −1. The fake changes the
        // job's price list and not the row, so a new price in the row shows that the sheet was
        // recalculated.
        call.sekkei->KisoTanGen[call.index - 1].kisotan.tanka = QStringLiteral("4000");
        return 1;
    });
    windows.add(SekkeiWindows::Id::frmVrkSekou, [](QWidget*, SekkeiWindows::Call&) { return 6; });
    windows.add(SekkeiWindows::Id::SearchTanka, [](QWidget*, SekkeiWindows::Call& call) {
        // Writes into the first row of the sheet handed over, as a search result would, and leaves
        // the quantity alone.
        CVrkTankaGyo& row = call.tanka->Gen.gyo[0];
        row.meisyo = QStringLiteral("検索品");
        row.tanka = QStringLiteral("555");
        return 1;
    });
    open(std::move(windows));
    // Taken anew, because w refers to the window opened first.
    auto& v = *window;
    select(kSheet1);
    v.ssT->setActiveCell(2, 1);
    v.cmdTankaGyo[6]->click();
    // The first sheet's row is free input without a basic price behind it, so there is nothing for
    // the price window to edit.
    EXPECT_EQ(messages.lastPrompt(), "指定行には単価が設定されていません");
    EXPECT_EQ(messages.lastTitle(), "単価修正");

    select(kSheet2);
    v.ssT->setActiveCell(2, 1);
    v.cmdTankaGyo[6]->click();
    EXPECT_EQ(edited, 1);
    EXPECT_EQ(editedIndex, 1);
    EXPECT_EQ(syubetu().tanka[1].Gen.gyo[0].tanka, "4000") << "recalculated after the edit";

    v.cmdTankaGyo[8]->click();
    const CVrkTankaGyo& searched = syubetu().tanka[1].Gen.gyo[0];
    // The row turns from a basic-price row into a free one and loses its code. Its quantity of 2
    // stays: 2 × 555 = 1,110.
    EXPECT_EQ(searched.gyotype, 4);
    EXPECT_TRUE(searched.Code.isEmpty());
    EXPECT_EQ(searched.meisyo, "検索品");
    EXPECT_EQ(searched.kingaku, "1110");
}

// A deduction is ordinary data: a row priced below zero through 単価修正
// recalculates with the formulas that refer to it.
TEST_F(SekkeiSheetCommandsTest, APriceEditedBelowZeroRecalculatesItsFormulas)
{
    {
        CVrkSekkei doc = stored();
        CVrkTankaGyo misc = freeRow(1);
        misc.gyotype = 3;
        misc.meisyo = QStringLiteral("諸雑費");
        misc.siki = QStringLiteral("<K>(#1_K+1000)*0.1|");
        doc.fol[0].fol[0].fol[0].tanka[1].Gen.gyo.append(misc);
        storeAsRowsGive(doc);
    }
    SekkeiWindows windows;
    int edited = 0;
    windows.add(
        SekkeiWindows::Id::frmVrkKisotanEdit, [&edited](QWidget*, SekkeiWindows::Call& call) {
            ++edited;
            // Given as text with a sign and a thousands separator, so reading the figure is tested
            // along with the calculation.
            call.sekkei->KisoTanGen[call.index - 1].kisotan.tanka = QStringLiteral("-1,234");
            return 1;
        });
    windows.add(SekkeiWindows::Id::frmVrkSekou, [](QWidget*, SekkeiWindows::Call&) { return 6; });
    open(std::move(windows));
    select(kSheet2);
    window->ssT->setActiveCell(2, 1);
    ASSERT_TRUE(window->cmdTankaGyo[6]->isEnabled());
    window->cmdTankaGyo[6]->click();
    EXPECT_EQ(edited, 1);
    const CVrkTankaS& side = syubetu().tanka[1].Gen;
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
    ASSERT_EQ(side.gyo.size(), 2);
    // 2 × −1,234 = −2,468; (−2,468 + 1,000) × 0.1 = −146.8, floored −147.
    EXPECT_EQ(sekkeinum::num(side.gyo[0].kingaku), -2468);
    EXPECT_EQ(sekkeinum::num(side.gyo[1].kingaku), -147);
    // The sheet's sum takes both negative rows: −2,468 − 147 = −2,615.
    EXPECT_EQ(sekkeinum::num(side.Kkingaku), -2615);
}

// Puts a new price in the job behind the sheet's back and watches the row's own price: it must
// stay at 3,000 through a move and a delete and become 3,500 at an addition.
TEST_F(SekkeiSheetCommandsTest, DeleteAndMoveOnlyCalculateWhileAddAndEditRecalculateFromTheJob)
{
    {
        CVrkSekkei doc = stored();
        // A second row is needed, one to move past the basic-price row and then to delete.
        doc.fol[0].fol[0].fol[0].tanka[1].Gen.gyo.append(freeRow(1));
        storeAsRowsGive(doc);
    }
    open();
    auto& w = *window;
    select(kSheet2);
    const CVrkTankaS& side = syubetu().tanka[1].Gen;
    // A price the sheets have not followed yet, on a side an earlier command
    // found as its rows give it: the commands below show whether they price
    // the sheet again.
    w.state().sideRecalculated(0);
    w.state().sekkei.KisoTanGen[0].kisotan.tanka = QStringLiteral("3500");

    w.ssT->setActiveCell(2, 2);
    w.cmdTankaGyo[3]->click();
    EXPECT_EQ(side.gyo[0].gyotype, 4) << "moved up";
    // The basic-price row is now second, still at its old price.
    EXPECT_EQ(sekkeinum::num(side.gyo[1].tanka), 3000) << "a move reads no price";
    messages.answer(vbOK);
    // The active row went along with the move, so this deletes the free row and leaves the
    // basic-price row alone in the sheet.
    w.cmdTankaGyo[2]->click();
    ASSERT_EQ(side.gyo.size(), 1);
    EXPECT_EQ(sekkeinum::num(side.gyo[0].tanka), 3000) << "a delete reads no price";

    ModalScript script;
    // A 諸雑費 row opens no editor, so one step is enough. It is added at the end and gyo[0] is still
    // the basic-price row.
    script.then(rowKind(2));
    w.cmdTankaGyo[0]->click();
    EXPECT_EQ(sekkeinum::num(side.gyo[0].tanka), 3500) << "an addition recalculates";
}

} // namespace
