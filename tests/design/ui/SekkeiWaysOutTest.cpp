#include "ModalMessages.h"
#include "ModalScript.h"
#include "SekkeiWindowFixture.h"
#include "WaysOut.h"
#include "design/ui/frmVrkCyokkoGyakusan.h"
#include "design/ui/window/frmVrkSekkeiGyoEdit.h"
#include "design/ui/window/frmVrkSekkeiSuryoInput.h"
#include "platform/ui/Grid.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The dialogs of 設計書作成 let the user go while a box holds a figure it
// refuses: ｷｬﾝｾﾙ passes at the first click as Esc and the title bar do,
// turning to another window and back asks nothing, and nothing of the figure
// reaches the document.
// Named: the test sources of this folder are compiled together.
namespace waysoutsekkei {

using waysout::Step;

const QString kFreeRows = QStringLiteral("1/1/1/1_");
const QString kBasicRow = QStringLiteral("1/1/1/2_");

// 行編集 from the window's row button, as the user opens it: the refusal on
// Tab is the only message, where ｷｬﾝｾﾙ refused again at every click; the
// sheet keeps its row and the window is not marked changed.
TEST_F(SekkeiWindowTest, RowEditorLetsTheUserGoWithARefusedFigureInABox)
{
    frmVrkSekkeiMain& w = open();
    const auto rowEditor = [this, &w](const QString& sheet, QLineEdit* frmVrkSekkeiGyoEdit::*box) {
        return [this, &w, sheet, box](const Step& step) {
            select(sheet);
            w.ssT->setActiveCell(4, 1);
            w.state().flgDataChanged = false;
            CVrkTankaGyo stored;
            ModalScript script;
            script.then([&](QDialog* d) {
                auto* f = qobject_cast<frmVrkSekkeiGyoEdit*>(d);
                ASSERT_NE(f, nullptr);
                // The row as the window stored its grid before the dialog.
                stored = w.state().CurTanka()->Gen.gyo[0];
                step(f, f->*box, f->cmdOK[1]);
            });
            w.cmdTankaGyo[1]->click();
            const CVrkTankaGyo& after = w.state().CurTanka()->Gen.gyo[0];
            EXPECT_EQ(after.Suryo, stored.Suryo);
            EXPECT_EQ(after.tanka, stored.tanka);
            EXPECT_FALSE(w.state().flgDataChanged);
        };
    };
    const waysout::Dialog dialogs[] = {
        {"基礎単価の数量",
         QStringLiteral("abc"),
         QStringLiteral(
             "一位単価「根固工」の 1 行目（T0010 普通作業員）の数量が数値ではありません"),
         {},
         rowEditor(kBasicRow, &frmVrkSekkeiGyoEdit::txtSuryoT)},
        {"自由入力の数量",
         QStringLiteral("abc"),
         QStringLiteral("一位単価「護岸工」の 1 行目（名称1）の数量が数値ではありません"),
         {},
         rowEditor(kFreeRows, &frmVrkSekkeiGyoEdit::txtSuryoF)},
        {"自由入力の単価",
         QStringLiteral("abc"),
         QStringLiteral("一位単価「護岸工」の 1 行目（名称1）の単価が数値ではありません"),
         {},
         rowEditor(kFreeRows, &frmVrkSekkeiGyoEdit::txtTankaF)},
    };
    ModalMessages modal;
    for (const waysout::Dialog& dialog : dialogs)
        waysout::expectEveryWayPasses(dialog, modal);
}

// 直接工事費逆計算 and 数量入力, whose boxes let "/" through: the target or
// quantity "1/2" is no figure.
TEST_F(SekkeiWindowTest, FigureDialogsLetTheUserGoWithARefusedFigureInTheBox)
{
    open();
    select(kFreeRows);
    const waysout::Dialog dialogs[] = {
        {"直接工事費逆計算",
         QStringLiteral("1/2"),
         QStringLiteral("目標直接工事費が数値ではありません"),
         {},
         [this](const Step& step) {
             window->state().flgDataChanged = false;
             ModalScript script;
             script.then([&](QDialog* d) {
                 auto* f = static_cast<frmVrkCyokkoGyakusan*>(d);
                 step(f, f->txtCyokkoMoku, f->cmdCancel);
             });
             window->findChild<QAction*>(QStringLiteral("mnuOptGyaku"))->trigger();
             EXPECT_FALSE(window->state().flgDataChanged);
         }},
        // Tab takes the box to OK, which reads it itself.
        {"数量入力",
         QStringLiteral("1/2"),
         {},
         {},
         [](const Step& step) {
             frmVrkSekkeiSuryoInput dialog;
             dialog.Suryo = QStringLiteral("3");
             ModalScript script;
             script.then([&](QDialog*) { step(&dialog, dialog.txt, dialog.cmdOK[1]); });
             EXPECT_EQ(dialog.showModal(), 2);
             EXPECT_EQ(dialog.Suryo, QStringLiteral("3"));
         }},
    };
    ModalMessages modal;
    for (const waysout::Dialog& dialog : dialogs)
        waysout::expectEveryWayPasses(dialog, modal);
}

// 採用 adopts what 計算 computed from the target the box holds: a target
// typed after 計算, whether it was refused on Tab or read after a turn to
// another window, takes 採用 away until 計算 runs again, where 採用 stored
// the earlier result beside the new target.
TEST_F(SekkeiWindowTest, ReverseCalculationAdoptsOnlyWhatTheTargetShownComputed)
{
    open();
    select(kFreeRows);
    for (const QString& typed : {QStringLiteral("1/2"), QStringLiteral("40000")}) {
        SCOPED_TRACE(typed.toStdString());
        window->state().flgDataChanged = false;
        QString cyokko;
        ModalScript script;
        script.then([&](QDialog* d) {
            auto* f = static_cast<frmVrkCyokkoGyakusan*>(d);
            // The direct cost as the dialog found it.
            cyokko = window->state().sekkei.cyokkoGen;
            waysout::typeInto(f->txtCyokkoMoku, QStringLiteral("30000"));
            f->cmdCal->click();
            ASSERT_TRUE(f->cmdEnd->isEnabled());
            waysout::typeInto(f->txtCyokkoMoku, typed);
            waysout::switchAwayAndBack(f);
            QTest::keyClick(f->txtCyokkoMoku, Qt::Key_Tab);
            EXPECT_FALSE(f->cmdEnd->isEnabled());
            QTest::mouseClick(f->cmdEnd, Qt::LeftButton);
            EXPECT_TRUE(f->isVisible());
            f->cmdCancel->click();
        });
        window->findChild<QAction*>(QStringLiteral("mnuOptGyaku"))->trigger();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(window->state().sekkei.cyokkoGen, cyokko);
        EXPECT_FALSE(window->state().flgDataChanged);
    }
}

} // namespace waysoutsekkei
