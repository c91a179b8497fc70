/*
 * Puts six editor dialogs through one shared check of the ways out. Each table entry gives a
 * label, the text to type, the message that text brings up, the dialog's own questions on leaving,
 * and a function that builds the dialog over fresh data. That function hands the dialog, the box
 * and the cancel button to the step it is given, and once the step returns it checks that the data
 * behind the dialog is as it was. The formula table dialog works on global state, so its entry
 * sets that state itself and the fixture clears it afterwards.
 */
#include "EditorFixture.h"
#include "ModalMessages.h"
#include "ScriptedMessages.h"
#include "WaysOut.h"
#include "apps/Quillet/editor/JktEditController.h"
#include "apps/Quillet/editor/frmJKTGyoEdit.h"
#include "apps/Quillet/editor/frmJKTGyoEditUS.h"
#include "apps/Quillet/editor/frmJKTHensuEdit.h"
#include "apps/Quillet/editor/frmJKTKohoJoken.h"
#include "apps/Quillet/editor/frmSusiki.h"
#include "conditional/core/Suchisiki.h"

#include <QLineEdit>
#include <QPushButton>

#include <memory>

// The dialogs of Quillet's table editor let the user go while a box holds
// what its leaving refuses or asks about: ｷｬﾝｾﾙ, Esc and the title bar pass
// at once, asking only the dialog's own question about what was typed, and
// turning to another window and back asks nothing.
// Named: the test sources of this folder are compiled together.
namespace editorwaysout {

using waysout::Step;

class EditorWaysOut : public EditorFixture
{
protected:
    // The formula table is global and would outlive the test with the two rows set below, so it is
    // put back to its default here, even when an expectation failed.
    void TearDown() override
    {
        Suchisiki::Cur = Suchisiki::SusikiTable{};
        Suchisiki::Changed = false;
    }

    ScriptedMessages messages_;
};

TEST_F(EditorWaysOut, CancelPassesWithARefusedFigureInTheBox)
{
    // Captured by reference in the first two entries, so it has to live until the loop at the end
    // has run them.
    ClsKohoJoken none;
    // A rate of "-" is refused; a count that drops named rows is asked
    // about; neither refusal nor question may hold the way out.
    const waysout::Dialog dialogs[] = {
        {"単価 修正",
         QStringLiteral("-"),
         QStringLiteral("諸雑費率が数値ではありません"),
         {},
         [&none](const Step& step) {
             // Built anew on each call, so every run starts from a rate of 5. It is declared
             // before the dialog and so outlives it, which lets the row be read after the step.
             ClsTGyo row;
             row.Kubun = JktRowKind::Tanka;
             row.SyozappiRitu = QStringLiteral("5");
             frmJKTGyoEdit dialog(3, JktRowKind::Tanka, row, none);
             dialog.show();
             step(&dialog, dialog.txtRitu, dialog.cmdCancel);
             EXPECT_EQ(dialog.status(), 2);
             // Still 5 means the "-" left in the box never reached the row.
             EXPECT_EQ(row.SyozappiRitu, QStringLiteral("5"));
         }},
        {"運転選択 修正",
         QStringLiteral("-"),
         QStringLiteral("諸雑費率が数値ではありません"),
         {},
         [&none](const Step& step) {
             ClsTGyo row;
             row.Kubun = JktRowKind::UntenSentaku;
             row.SyozappiRitu = QStringLiteral("5");
             frmJKTGyoEditUS dialog(3, row, none);
             dialog.show();
             step(&dialog, dialog.txtRitu, dialog.cmdCancel);
             EXPECT_EQ(dialog.status(), 2);
             EXPECT_EQ(row.SyozappiRitu, QStringLiteral("5"));
         }},
        {"数値入力 修正",
         QStringLiteral("-"),
         QStringLiteral("入力範囲の下限が数値ではありません"),
         {},
         [](const Step& step) {
             ClsHGyo variable;
             // A known lower limit, so that a refused "-" read as 0 and stored would show in the
             // check below.
             variable.Kagen = 1;
             JktEditController editor;
             frmJKTHensuEdit dialog(3, JktHensuKind::SuchiNyuryoku, variable, editor);
             dialog.show();
             step(&dialog, dialog.txtKagen, dialog.cmdCancel);
             EXPECT_EQ(dialog.status(), 2);
             EXPECT_EQ(variable.Kagen, 1);
         }},
        {"式選択 修正",
         QStringLiteral("1"),
         QStringLiteral("式選択数以降の計算式は消去されます"),
         {},
         [](const Step& step) {
             // Two formulas against a typed count of 1: taking the count would drop 深い and leave
             // ShikiCnt at 1 instead of 2.
             ClsHGyo variable;
             for (const char* name : {"浅い", "深い"})
                 variable.AddShiki(std::make_shared<ClsSSel>(
                     ClsSSel{QString::fromUtf8(name), QStringLiteral("a*2")}));
             JktEditController editor;
             frmJKTHensuEdit dialog(3, JktHensuKind::ShikiSentaku, variable, editor);
             dialog.show();
             step(&dialog, dialog.txtShikiCnt, dialog.cmdCancel);
             EXPECT_EQ(dialog.status(), 2);
             EXPECT_EQ(variable.ShikiCnt(), 2);
         }},
        {"工法条件設定",
         QStringLiteral("2"),
         QStringLiteral("条件数以降の条件は消去されます"),
         {},
         [](const Step& step) {
             ClsKohoJoken conditions;
             conditions.Setteiflg = 1;
             // Three conditions against a typed count of 2: taking it would drop 夜間, so the count
             // must still be 3 afterwards.
             for (const char* name : {"標準", "狭小", "夜間"})
                 conditions.AddJoken(QString::fromUtf8(name));
             frmJKTKohoJoken dialog(2, conditions);
             dialog.show();
             step(&dialog, dialog.txtJokenCnt, dialog.cmdCancel);
             EXPECT_EQ(dialog.status(), 2);
             EXPECT_EQ(conditions.JokenCnt(), 3);
         }},
        {"数値式表",
         QStringLiteral("0"),
         QStringLiteral("項目数が正しくありません。"),
         {QStringLiteral("データが保存されていません\r\n終了してよろしいですか？")},
         [](const Step& step) {
             // Set on every call because the table is global: a count or a changed mark left by
             // one run would otherwise carry over into the next.
             Suchisiki::Cur = Suchisiki::SusikiTable{};
             Suchisiki::Cur.rowCount = 2;
             Suchisiki::Changed = false;
             frmSusiki dialog;
             dialog.show();
             step(&dialog, dialog.txtCount[1], dialog.cmdCancel);
             // The result is read from the global table, where the typed 0 must not have replaced
             // the 2.
             EXPECT_EQ(Suchisiki::Cur.rowCount, 2);
         }},
    };
    ModalMessages modal;
    for (const waysout::Dialog& dialog : dialogs)
        waysout::expectEveryWayPasses(dialog, modal);
}

} // namespace editorwaysout
