/*
 * Exercises the editors for choice rows, in which a row offers several tables and keeps one
 * formula for each component of each table. The first test drives UntenSelModel alone: load from a
 * row, edit and reorder, then write back. The remaining tests drive the dialogs through their
 * widgets, with the operating-cost list replaced by a picker that takes codes from a queue and
 * with message boxes and modal dialogs answered by scripts. Queued codes, answers and script steps
 * have to be in place before the click or FormShow call that uses them. Results are read from the
 * row after OK, since the dialogs edit apart from it until then.
 */
#include "apps/Quillet/editor/frmJKTGyoEditUS.h"

#include "CutTexts.h"
#include "EditorFixture.h"
#include "FieldLimits.h"
#include "ModalScript.h"
#include "ScriptedMessages.h"
#include "apps/Quillet/app/QuilletWindows.h"
#include "apps/Quillet/editor/EditorKit.h"
#include "apps/Quillet/editor/UntenSelModel.h"
#include "apps/Quillet/editor/frmJKTGyoAdd.h"
#include "apps/Quillet/editor/frmJKTGyoEdit.h"
#include "conditional/core/ClsJKT.h"
#include "platform/ui/Grid.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using Rec = CorvanSub::KihonUntenDataRec;

// An empty name falls back to the code, so a line with a name and no code has to be asked for
// explicitly, as component({}, "諸雑費") does.
Rec component(const QString& code, const QString& name = {})
{
    return {QStringLiteral("QA"), code, {}, name.isEmpty() ? code : name, {}, {},
            QStringLiteral("1"),  {}};
}

// In a choice row gyono is the 1-based position of the offer the formula belongs to. It ties equal
// component codes to the right table: T1 with gyono 1 and T1 with gyono 2 are separate entries.
std::shared_ptr<ClsUSel> entry(const QString& code, const QString& formula, qint32 gyono)
{
    auto e = std::make_shared<ClsUSel>();
    e->TCode = code;
    e->Shiki = formula;
    e->gyono = gyono;
    return e;
}

// Leaves the row's own meisyo empty, which the check for a missing name relies on; a test that
// needs OK to pass sets one. An empty list gives a row without offers.
ClsTGyo offering(const QStringList& codes)
{
    ClsTGyo row;
    row.Kubun = JktRowKind::UntenSentaku;
    for (const QString& code : codes) {
        auto sel = std::make_shared<ClsTSel>();
        sel->TCode = code;
        sel->meisyo = code + QStringLiteral("名");
        row.AddTanka(sel);
    }
    return row;
}

// Flattens the formulas to "gyono:code=formula" in stored order, so one comparison covers
// numbering, order and content. UntenTanka counts from 1.
QStringList entries(const ClsTGyo& row)
{
    QStringList out;
    for (qint32 j = 1; j <= row.UntenCnt(); ++j) {
        const auto e = row.UntenTanka(j);
        // Code and formula go into one arg call, which fills both places in a single pass, so a
        // percent sign in a code cannot be taken for a placeholder.
        out << QStringLiteral("%1:%2=%3").arg(e->gyono).arg(e->TCode, e->Shiki);
    }
    return out;
}

// Two offered tables sharing component codes, one code met twice, and a
// line without a code.
TEST(UntenSelModel, EachOfferKeepsItsOwnFormulasThroughMovesToTheWrite)
{
    const UntenSelModel::RowReader read = [](const QString& code) {
        if (code == u"QA1")
            return QList<Rec>{component("T1"), component("W1"), component("T1"),
                              component({}, "諸雑費")};
        if (code == u"QA2")
            return QList<Rec>{component("T1"), component("S1")};
        // QA9 ends up here: an offer whose table has no rows any more.
        return QList<Rec>{};
    };
    ClsTGyo row = offering({"QA1", "QA2", "QA9"});
    // The entries are deliberately interleaved: T1 for offer 2 stands between the two for offer 1.
    // Offer 1 must take "a" and "c" for its two T1 lines and skip "b".
    for (const auto& e : {entry("T1", "a", 1), entry("T1", "b", 2), entry("T1", "c", 1),
                          entry("W1", "w", 1), entry("S1", "s", 2), entry("X1", "x", 3)})
        row.AddUntenT(e);
    UntenSelModel model;
    model.load(row, read);
    ASSERT_EQ(model.count(), 3);
    EXPECT_EQ(model.shownFormulas(1), (QStringList{"a", "w", "c"})) << "the n-th T1 takes the n-th";
    EXPECT_EQ(model.shownFormulas(2), (QStringList{"b", "s"}));
    EXPECT_TRUE(model.shownFormulas(3).isEmpty()) << "a table that is gone shows nothing";
    // shown gives 0-based indexes into the rows read. Offer 1 has four rows, and index 3 is absent
    // because that line has no code.
    EXPECT_EQ(model.shown(1), (QList<int>{0, 1, 2}));

    // The formulas are given in shown order, one for each visible line, and stay with the offer
    // when the swap then moves it from position 2 to 1.
    model.storeShown(2, {"b2", "s2"});
    model.swap(1, 2);
    model.remove(3);
    // The same table as the offer now at position 1, added a second time. It must start with blank
    // formulas and not pick up "b2" and "s2".
    model.append(QStringLiteral("QA2"), {}, {}, read(QStringLiteral("QA2")));
    // Writing replaces the row's entries and renumbers gyono by current position: QA2 goes from 2
    // to 1, QA1 from 1 to 2, the appended one gets 3. Entry X1 disappears along with the removed
    // offer.
    model.write(row);
    EXPECT_EQ(row.TankaCnt(), 3);
    EXPECT_EQ(row.TankaSel(1)->TCode, QStringLiteral("QA2"));
    EXPECT_EQ(entries(row),
              (QStringList{"1:T1=b2", "1:S1=s2", "2:T1=a", "2:W1=w", "2:T1=c", "3:T1=", "3:S1="}));
    EXPECT_FALSE(model.firstWideOffer());
    // A full-width character in a formula makes its offer the one reported; before this no offer
    // had one.
    model.storeShown(3, {"ｘ", ""});
    EXPECT_EQ(model.firstWideOffer(), 3);
}

// Fixture for the dialog tests. A test queues codes in picks_ and afterwards reads in presets_
// which code each opening of the list was asked to start on.
class OperatingChoice : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The operating-cost list as a picker that answers with the next
        // code queued.
        QuilletWindows::openers().kihonUntenSelect =
            [this](QWidget*,
                   const QString& preselect) -> std::optional<QuilletWindows::UntenChoice> {
            // Recorded before the queue is looked at, so an opening that ends in a cancel is
            // counted too.
            presets_ << preselect;
            // An empty queue plays the user closing the list without a choice.
            if (picks_.isEmpty())
                return std::nullopt;
            QuilletWindows::UntenChoice choice;
            choice.title.code = picks_.takeFirst();
            choice.title.meisyo = choice.title.code + QStringLiteral("名");
            // The read takes its code from this shared variable and leaves its rows in
            // KihonUntenData, so the code must be set first and the rows fetched after the read.
            CorvanSub::KihonUntenCode = choice.title.code;
            CorvanSub::ReadKihonUntenData();
            choice.rows = CorvanSub::KihonUntenData;
            return choice;
        };
    }
    // The opener outlives the fixture and its lambda captures this, so it has to be cleared before
    // the fixture object goes.
    void TearDown() override { QuilletWindows::openers().kihonUntenSelect = nullptr; }

    // Lists the grid as "code=formula", with the code from column 1 and the formula from column 6.
    // Rows count from 1, and a grid without rows gives an empty list.
    static QStringList shownCodes(Grid* grid)
    {
        QStringList codes;
        for (int r = 1; r <= grid->maxRows(); ++r)
            codes << grid->text(1, r) + QLatin1Char('=') + grid->text(6, r);
        return codes;
    }

    QStringList picks_;
    QStringList presets_;
    ScriptedMessages messages_;
};

TEST_F(OperatingChoice, FormulasStayWithTheirTableThroughSwitchesAndMoves)
{
    ClsTGyo row = offering({"QA00000010", "QA00000040"});
    row.meisyo = QStringLiteral("バックホウ運転");
    row.AddUntenT(entry("T000000070", "t1", 1));
    row.AddUntenT(entry("T000000070", "t2", 2));
    ClsKohoJoken none;
    frmJKTGyoEditUS dialog(3, row, none);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("運転単価選択 修正"));
    EXPECT_EQ(shownCodes(dialog.ssUnten),
              (QStringList{"T000000070=t1", "U000000040=", "QS00000010="}));
    // Typed into offer 1 and followed directly by a change of the active row, so the switch itself
    // has to store it.
    dialog.ssUnten->setText(6, 2, QStringLiteral("f1"));
    dialog.ssTSel->setActiveCell(1, 2);
    EXPECT_EQ(shownCodes(dialog.ssUnten),
              (QStringList{"T000000070=t2", "U000000040=", "QS00000050="}))
        << "the 諸雑費 line without a code is not shown";
    dialog.ssTSel->setActiveCell(1, 1);
    EXPECT_EQ(dialog.ssUnten->text(6, 2), QStringLiteral("f1")) << "kept while away";
    dialog.ssUnten->setText(6, 3, QStringLiteral("m1"));
    // Button 3 moves the active offer down one place, and the selection follows it from row 1 to
    // row 2. Button 0 adds an offer and button 1 deletes one.
    dialog.cmdTSel[3]->click();
    EXPECT_EQ(dialog.ssTSel->activeRow(), 2);
    EXPECT_EQ(dialog.ssTSel->text(1, 2), QStringLiteral("QA00000010"));
    EXPECT_EQ(shownCodes(dialog.ssUnten),
              (QStringList{"T000000070=t1", "U000000040=f1", "QS00000010=m1"}))
        << "typed just before 下へ, carried along";

    picks_ << QStringLiteral("QA00000020");
    // Adding an offer starts the list on LastTankaCode, even when that is a price code as here,
    // and then stores the picked code in it.
    JKTEditCom::LastTankaCode = QStringLiteral("T000000010");
    dialog.cmdTSel[0]->click();
    EXPECT_EQ(presets_, QStringList{QStringLiteral("T000000010")});
    EXPECT_EQ(JKTEditCom::LastTankaCode, QStringLiteral("QA00000020"));
    // The new offer goes to the end and becomes active, although row 2 was active when the button
    // was pressed.
    EXPECT_EQ(dialog.ssTSel->activeRow(), 3);
    // No switch follows this entry, so OK has to collect the formulas still on screen before it
    // writes.
    dialog.ssUnten->setText(6, 1, QStringLiteral("d"));

    dialog.cmdOK->click();
    ASSERT_EQ(dialog.status(), 1);
    EXPECT_EQ(row.Kubun, JktRowKind::UntenSentaku);
    // gyono follows the new order: "t2" was stored under 2 and is now under 1, "t1" the reverse.
    // Components without a formula are written too, with an empty one.
    EXPECT_EQ(entries(row), (QStringList{"1:T000000070=t2", "1:U000000040=", "1:QS00000050=",
                                         "2:T000000070=t1", "2:U000000040=f1", "2:QS00000010=m1",
                                         "3:T000000080=d", "3:U000000040=", "3:QS00000020="}));
}

// Offers whose codes and names differ only at their ends can be told apart:
// the dialog opens with every column as wide as what it holds and wide
// enough to show them all, and an offer added later shows whole too.
TEST_F(OperatingChoice, OffersAndComponentsShowWholeCodesAndNames)
{
    ClsTGyo row = offering({"QA00000010", "QA00000040"});
    row.TankaSel(1)->meisyo = QStringLiteral("振動ローラ運転（排出ガス対策型）舗装用 3～4t");
    row.TankaSel(2)->meisyo = QStringLiteral("振動ローラ運転（排出ガス対策型）舗装用 8～10t");
    ClsKohoJoken none;
    frmJKTGyoEditUS dialog(3, row, none);
    dialog.show();
    EXPECT_EQ(cutTexts(dialog.ssTSel, 3), QStringList());
    EXPECT_EQ(cutTexts(dialog.ssUnten, 5), QStringList());
    // The header's length is the sum of its column widths; if it exceeded the viewport, the grid
    // would need sideways scrolling.
    for (const Grid* grid : {dialog.ssTSel, dialog.ssUnten})
        EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width());

    picks_ << QStringLiteral("QA00000020");
    dialog.cmdTSel[0]->click();
    ASSERT_EQ(dialog.ssTSel->maxRows(), 3);
    EXPECT_EQ(cutTexts(dialog.ssTSel, 3), QStringList());
    EXPECT_EQ(cutTexts(dialog.ssUnten, 5), QStringList());
    dialog.cmdCancel->click();
}

// The price choice row's editor shows its offers whole as well.
TEST_F(OperatingChoice, PriceOffersShowWholeCodesAndNames)
{
    ClsTGyo row = offering({"T000000010", "T000000020"});
    // offering builds an operating choice row, so the kind is changed to match the editor opened
    // below.
    row.Kubun = JktRowKind::TankaSentaku;
    row.TankaSel(1)->meisyo = QStringLiteral("土木一般世話役（交通誘導を含む） 昼間");
    row.TankaSel(2)->meisyo = QStringLiteral("土木一般世話役（交通誘導を含む） 夜間");
    ClsKohoJoken none;
    frmJKTGyoEdit dialog(3, JktRowKind::TankaSentaku, row, none);
    dialog.show();
    EXPECT_EQ(cutTexts(dialog.ssTSel, 3), QStringList());
    dialog.cmdCancel->click();
}

TEST_F(OperatingChoice, DeletingMovesToAneighbourAndTheLastLeavesNothingShown)
{
    ClsTGyo row = offering({"QA00000010", "QA00000020"});
    ClsKohoJoken none;
    frmJKTGyoEditUS dialog(3, row, none);
    dialog.show();
    dialog.ssTSel->setActiveCell(1, 2);
    // The delete button asks for confirmation, and the answer must be queued before the click
    // because the question is answered during it.
    messages_.answer(vbOK);
    dialog.cmdTSel[1]->click();
    EXPECT_EQ(dialog.ssTSel->maxRows(), 1);
    EXPECT_EQ(dialog.ssTSel->activeRow(), 1);
    // This component belongs to QA00000010, which shows that the lower grid changed to the
    // neighbour and does not merely have the right row active.
    EXPECT_EQ(dialog.ssUnten->text(1, 3), QStringLiteral("QS00000010"));
    messages_.answer(vbOK);
    dialog.cmdTSel[1]->click();
    EXPECT_EQ(dialog.ssUnten->maxRows(), 0);

    // OK's checks in their order; the row is untouched until OK passes.
    const struct
    {
        const char* name;
        // Without an offer the component grid has no line to type into, so the formula is set only
        // when this is true.
        bool offer;
        const char* formula;
        const char* message;
    } cases[] = {
        {"", true, "", "名称を指定してください"},
        {"運転", false, "", "運転単価は最低１つ指定してください"},
        {"運転", true, "２", "指定数量に全角文字を指定しないでください"},
    };
    for (const auto& c : cases) {
        // A new row and dialog for each case, so neither a typed value nor a status carries over.
        // Each case passes the checks that precede the one it aims at.
        ClsTGyo fresh = offering(c.offer ? QStringList{"QA00000010"} : QStringList{});
        frmJKTGyoEditUS d(1, fresh, none);
        d.show();
        d.txtMeisyo->setText(QString::fromUtf8(c.name));
        if (c.offer)
            d.ssUnten->setText(6, 1, QString::fromUtf8(c.formula));
        d.cmdOK->click();
        EXPECT_EQ(messages_.lastPrompt(), QString::fromUtf8(c.message));
        EXPECT_EQ(d.status(), 2);
        EXPECT_TRUE(d.isVisible());
        // Also holds where 運転 was typed: a refused OK leaves the name in the dialog and out of the
        // row.
        EXPECT_TRUE(fresh.meisyo.isEmpty());
    }
}

TEST_F(OperatingChoice, TheRowKindDialogOpensTheChoiceEditor)
{
    ClsTGyo row;
    ClsKohoJoken none;
    // Each step handles one modal dialog in turn. FormShow returns only when the dialogs are done,
    // so both steps are set up before the call.
    ModalScript script;
    script
        .then([](QDialog* d) {
            for (auto* option : d->findChildren<QRadioButton*>())
                if (option->text() == QStringLiteral("運転単価選択")) {
                    EXPECT_TRUE(option->isEnabled());
                    option->setChecked(true);
                }
            for (auto* b : d->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("次へ＞"))
                    b->click();
        })
        .then([this](QDialog* d) {
            auto* editor = qobject_cast<frmJKTGyoEditUS*>(d);
            ASSERT_TRUE(editor);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("運転単価選択 追加"));
            // OK refuses an empty name, so one is filled in before the offer is added.
            editor->txtMeisyo->setText(QStringLiteral("運搬機械"));
            picks_ << QStringLiteral("QA00000020");
            editor->cmdTSel[0]->click();
            editor->cmdOK->click();
        });
    EXPECT_EQ(frmJKTGyoAdd::FormShow(nullptr, 1, row, none), 1);
    EXPECT_EQ(row.Kubun, JktRowKind::UntenSentaku);
    EXPECT_EQ(row.TankaCnt(), 1);
    // One pick yields three entries, one for each component of QA00000020, although no formula was
    // typed.
    EXPECT_EQ(row.UntenCnt(), 3);
}

// 運転単価: the row-kind dialog opens the list on the code picked last and
// the editor on the chosen table; re-choosing in the editor empties every
// 指定数量; cancelling the list adds nothing.
TEST_F(OperatingChoice, AnOperatingRowIsPickedFromTheListAndRechosen)
{
    ClsKohoJoken none;
    // This value is shared between dialogs, so the test sets its own starting point.
    JKTEditCom::LastUntenCode = QStringLiteral("QA00000020");
    const auto chooseUnten = [](QDialog* d) {
        for (auto* option : d->findChildren<QRadioButton*>())
            if (option->text() == QStringLiteral("運転単価"))
                option->setChecked(true);
        for (auto* b : d->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("次へ＞"))
                b->click();
    };
    {
        ClsTGyo row;
        ModalScript script;
        // One step is enough: picks_ is empty, the list counts as cancelled and no editor opens.
        script.then(chooseUnten);
        EXPECT_EQ(frmJKTGyoAdd::FormShow(nullptr, 1, row, none), 2) << "nothing chosen";
        EXPECT_TRUE(row.TankaCode.isEmpty());
    }
    ClsTGyo row;
    picks_ << QStringLiteral("QA00000010");
    ModalScript script;
    script.then(chooseUnten).then([](QDialog* d) {
        auto* editor = qobject_cast<frmJKTGyoEdit*>(d);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->lblCode->text(), QStringLiteral("QA00000010"));
        EXPECT_TRUE(editor->cmdSelect->isEnabled());
        editor->ssUnten->setText(6, 1, QStringLiteral("x"));
        editor->cmdOK->click();
    });
    EXPECT_EQ(frmJKTGyoAdd::FormShow(nullptr, 1, row, none), 1);
    // The first entry comes from the cancelled attempt above. That attempt left LastUntenCode
    // alone, so the successful one started on the same code.
    EXPECT_EQ(presets_.first(), QStringLiteral("QA00000020"));
    EXPECT_EQ(JKTEditCom::LastUntenCode, QStringLiteral("QA00000010"));
    EXPECT_EQ(row.TankaCode, QStringLiteral("QA00000010"));
    // A row with a single table has no offers to number, so its entries carry gyono 0.
    EXPECT_EQ(entries(row).first(), QStringLiteral("0:T000000070=x"));

    frmJKTGyoEdit editor(3, JktRowKind::Unten, row, none);
    editor.show();
    EXPECT_EQ(editor.ssUnten->text(6, 1), QStringLiteral("x"));
    picks_ << QStringLiteral("QA00000040");
    editor.cmdSelect->click();
    EXPECT_EQ(presets_.last(), QStringLiteral("QA00000010"));
    EXPECT_EQ(editor.lblCode->text(), QStringLiteral("QA00000040"));
    EXPECT_EQ(editor.ssUnten->maxRows(), 3);
    // T000000070 is the first component of both QA00000010 and QA00000040, so an empty cell proves
    // that "x" is dropped even where the code matches.
    EXPECT_EQ(editor.ssUnten->text(6, 1), QString());
    EXPECT_EQ(JKTEditCom::LastUntenCode, QStringLiteral("QA00000010")) << "not changed by 選択";
}

} // namespace

namespace {

// Offers and their components named, specified and remarked at the lengths
// their fields hold, with quantities of 15 bytes: the codes, units and
// quantities of both lists stay whole and in view.
TEST_F(OperatingChoice, AtTheFieldsLimitsCodesUnitsAndQuantitiesStayWholeInView)
{
    // There is no WHERE clause, so every component row gets the longest values. It runs before the
    // dialog opens, which is when the components are read.
    ASSERT_TRUE(db_.execute(QStringLiteral("UPDATE 基本運転データ SET 名称 = ?1, 規格 = ?2, "
                                           "摘要 = ?3, 数量 = ?4"),
                            {fieldlimits::name(), fieldlimits::kikaku(), fieldlimits::remark(),
                             fieldlimits::quantity})
                    .ok());
    ClsTGyo row = offering({"QA00000010", "QA00000040"});
    for (qint32 j = 1; j <= row.TankaCnt(); ++j) {
        // The offers' names and specifications come from the row and not from the updated table,
        // so they are lengthened separately.
        row.TankaSel(j)->meisyo = fieldlimits::name();
        row.TankaSel(j)->Kikaku = fieldlimits::kikaku();
    }
    ClsKohoJoken none;
    frmJKTGyoEditUS dialog(3, row, none);
    dialog.show();
    // Lets pending layout and resize events run, so that the widths measured below are the final
    // ones.
    QApplication::processEvents();
    // These three checks make sure the long texts really reached both grids; empty or short cells
    // would satisfy the width checks without testing them.
    ASSERT_EQ(dialog.ssTSel->text(2, 1), fieldlimits::name());
    ASSERT_GT(dialog.ssUnten->maxRows(), 0);
    ASSERT_EQ(dialog.ssUnten->text(2, 1), fieldlimits::name());
    for (Grid* grid : {dialog.ssTSel, dialog.ssUnten})
        EXPECT_EQ(cuttexts::outOfView(*grid), QStringList())
            << grid->colHeaderText(2).toStdString();
    EXPECT_EQ(cuttexts::inGrid(*dialog.ssTSel, {1}), QStringList());
    // Column 2, the name, is left out of both lists of columns: at these lengths it may be cut,
    // while codes, units and quantities may not.
    EXPECT_EQ(cuttexts::inGrid(*dialog.ssUnten, {1, 4, 5}), QStringList());
    dialog.cmdCancel->click();
}

} // namespace
