#include "BoxMending.h"
#include "KeysLeaving.h"
#include "ModalMessages.h"
#include "ModalScript.h"
#include "SampleJobWindow.h"
#include "SekkeiWindowFixture.h"
#include "base/ui/HistoryBox.h"
#include "design/ui/window/CVRKTvw.h"
#include "design/ui/window/frmVrkSekkeiGyoEdit.h"
#include "design/ui/window/frmVrkSekkeiMain.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyedTree.h"
#include "tests/job/core/JobFixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

// 設計書作成's sheet panel refuses a 数量, 基準数量 or 単価 where its box is
// left. The message is answered in the programs' own box, which takes the
// keyboard; the keyboard is to be back in the refused box then, so that what
// the user types next mends it rather than the box the Tab or the click was
// going to.
// Named: the test sources of this folder are compiled together.
namespace panelboxmend {

class PanelBoxMendTest : public SampleJobWindowTest
{
protected:
    void TearDown() override
    {
        if (window && window->isVisible()) {
            window->state().flgDataChanged = false;
            window->close();
        }
    }

    ModalMessages modal;
};

TEST_F(PanelBoxMendTest, TheSheetPanelGivesTheKeyboardBackToTheFigureItRefused)
{
    frmVrkSekkeiMain& w = open();
    const struct
    {
        const char* sheet;
        QLineEdit* box;
        QString refused;
        QString refusal;
        QString mend;
        QString mended;
    } mends[] = {
        {"掘削", w.txtSuryo, QStringLiteral("abc"),
         QStringLiteral("一位単価「掘削」の数量が数値ではありません"), QStringLiteral("1300"),
         QStringLiteral("1,300")},
        {"掘削", w.txtKSuryo, QStringLiteral("0"),
         QStringLiteral("一位単価「掘削」の基準数量に 0 は指定できません"), QStringLiteral("100"),
         QStringLiteral("100")},
        {"大型土のう", w.txtTanka, QStringLiteral("6,8OO"),
         QStringLiteral("一位単価「大型土のう」の単価が数値ではありません"), QStringLiteral("6800"),
         QStringLiteral("6,800")},
    };
    for (const auto& m : mends) {
        for (const bool byClick : {false, true}) {
            SCOPED_TRACE(std::string(m.sheet) + ' ' + m.box->objectName().toStdString() +
                         (byClick ? ", left with a click" : ", left with Tab"));
            select(QString::fromUtf8(m.sheet));
            ASSERT_TRUE(m.box->isVisible());
            if (byClick) {
                boxmending::expectTheMendLandsInTheBoxLeftByAClick(
                    m.box, w.txtMeisyo, modal, m.refused, m.refusal, m.mend, m.mended);
            } else {
                boxmending::expectTheMendLandsInTheRefusedBox(m.box, modal, m.refused, m.refusal,
                                                              m.mend, m.mended);
            }
        }
    }
}

// Every command 設計書作成 gives by keys on a sheet, its menus' letters and
// its shortcuts, with a figure the sheet panel refuses typed into its box and
// not left: the box refuses once and nothing else happens, no window
// opening, the keyboard staying in the box. The settings (設計対象, 単価設定方法,
// コード・区分表示) were made past the refusal. 閉じる asks its question about
// what was typed.
TEST_F(PanelBoxMendTest, EveryKeyCommandKeepsTheKeyboardInARefusedBox)
{
    frmVrkSekkeiMain& w = open();
    select(QStringLiteral("掘削"));
    ASSERT_NO_FATAL_FAILURE(boxmending::clickInAndType(w.txtSuryo, QStringLiteral("abc")));
    const QStringList keys = keysleaving::expectEveryKeyLeavesFirst(
        w, *w.txtSuryo, QStringLiteral("abc"),
        QStringLiteral("一位単価「掘削」の数量が数値ではありません"),
        {QStringLiteral("閉じる(&C)")}, modal);
    EXPECT_EQ(keys, (QStringList{
                        QStringLiteral("Alt+F,F 保存(&F)"),
                        QStringLiteral("Alt+T,R 再作成(&R)"),
                        QStringLiteral("Alt+T,C 複写(&C)"),
                        QStringLiteral("Alt+T,D 削除(&D)"),
                        QStringLiteral("Alt+T,H 費目表示(&H)"),
                        QStringLiteral("Alt+T,K 階層表示(&K)"),
                        QStringLiteral("Alt+T,P 上へ移動(&P)"),
                        QStringLiteral("Alt+T,N 下へ移動(&N)"),
                        QStringLiteral("Alt+S,N 次を検索(&N)"),
                        QStringLiteral("Alt+S,P 前を検索(&P)"),
                        QStringLiteral("Alt+O,C,G 当初設計のみ(&G)"),
                        QStringLiteral("Alt+O,C,H 当初設計／変更・予算(&H)"),
                        QStringLiteral("Alt+O,S,K 工事内優先(&K)"),
                        QStringLiteral("Alt+O,S,G 外部再取り込み(&G)"),
                        QStringLiteral("Alt+O,M 摘要・メモの取込方法(&M)"),
                        QStringLiteral("Alt+O,R 工事全体の再計算(&R)"),
                        QStringLiteral("Alt+O,T 外部単価編集(&T)"),
                        QStringLiteral("Alt+O,F 外部単価ﾌｫﾙﾀﾞ変更(&F)"),
                        QStringLiteral("Alt+O,Y 逆計算(&Y)"),
                        QStringLiteral("Alt+O,W 項目幅初期値(&W)"),
                        QStringLiteral("Alt+O,D,D 表示(&D)"),
                        QStringLiteral("Alt+O,D,E 非表示(&E)"),
                        QStringLiteral("Ctrl+R 上へ移動(&P)"),
                        QStringLiteral("Ctrl+E 下へ移動(&N)"),
                        QStringLiteral("F3 次を検索(&N)"),
                        QStringLiteral("Shift+F3 前を検索(&P)"),
                    }));
}

// A click on the tree or on the sheet's rows, or the wheel over 摘要, that
// takes the focus from a box of the panel holding what it refuses does
// nothing else. The tree's and the grid's mouse events go to their
// viewports, where a click went on to highlight another node or move the
// current row beside a panel that still showed the refused sheet, so that
// the toolbar and 削除 followed one sheet while the user saw another
// selected.
TEST_F(PanelBoxMendTest, AClickOnTheTreeThatRefusesThePanelSelectsNothing)
{
    frmVrkSekkeiMain& w = open();
    select(QStringLiteral("大型土のう"));
    QTreeWidgetItem* shown = w.tvwTree->currentItem();
    QTreeWidgetItem* other = node(QStringLiteral("水替"));
    ASSERT_NE(other, nullptr);
    boxmending::expectAClickOnTheViewDoesNothingElse(
        w.txtTanka, w.tvwTree, w.tvwTree->indexFromItem(other), modal, QStringLiteral("85,000x"),
        QStringLiteral("一位単価「大型土のう」の単価が数値ではありません"), QStringLiteral("85000"),
        [&] {
            // The panel, the toolbar and 削除 follow the node selected.
            EXPECT_EQ(w.treeWrapper()->SelNode(), shown);
            EXPECT_EQ(w.txtMeisyo->text(), QStringLiteral("大型土のう"));
        });
    EXPECT_EQ(w.treeWrapper()->SelNode(), other);
    EXPECT_EQ(w.txtMeisyo->text(), QStringLiteral("水替"));
}

TEST_F(PanelBoxMendTest, AClickOnTheRowsThatRefusesThePanelMovesNoRow)
{
    frmVrkSekkeiMain& w = open();
    select(QStringLiteral("水替"));
    ASSERT_GE(w.ssT->maxRows(), 3);
    boxmending::expectAClickOnTheViewDoesNothingElse(
        w.txtSuryo, w.ssT, w.ssT->model()->index(2, 3), modal, QStringLiteral("abc"),
        QStringLiteral("一位単価「水替」の数量が数値ではありません"), QStringLiteral("58"));
}

// The wheel over 摘要's history while 数量 holds what it refuses: the list
// takes the keyboard first on a display, 数量 refuses once, and the turn does
// nothing else; 摘要 keeps its text, and the quantity typed next mends 数量.
TEST_F(PanelBoxMendTest, TheWheelOverTheRemarksRefusesOnceAndTurnsNothing)
{
    frmVrkSekkeiMain& w = open();
    select(QStringLiteral("水替"));
    w.cboTekiyo->addItems({QStringLiteral("損料"), QStringLiteral("見積")});
    w.cboTekiyo->setCurrentIndex(0);
    boxmending::expectTheWheelOverTheListDoesNothingElse(
        w.txtSuryo, w.cboTekiyo, modal, QStringLiteral("abc"),
        QStringLiteral("一位単価「水替」の数量が数値ではありません"), QStringLiteral("58"),
        QStringLiteral("58"));
}

// A menu command reads the box being typed in before it acts, as a click on
// a button does: 単価編集 → 削除, chosen by its letters while 掘削's 数量
// holds `abc` and was never left, refuses the figure by name, asks nothing,
// keeps the sheet and the keyboard in the box. The figure typed next is
// taken, and the same command then asks its question. The question came
// over the figure never read.
TEST_F(PanelBoxMendTest, AMenuCommandReadsTheBoxBeingTypedFirst)
{
    frmVrkSekkeiMain& w = open();
    const QString sheet = QStringLiteral("掘削");
    select(sheet);
    QTreeWidgetItem* shown = node(sheet);
    // Alt+T opens 単価編集, D chooses 削除.
    const auto deleteSheet = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr) << "単価編集 did not open";
        QTest::keyClick(menu, Qt::Key_D);
        ModalMessages::settle();
    };
    ASSERT_NO_FATAL_FAILURE(boxmending::clickInAndType(w.txtSuryo, QStringLiteral("abc")));
    modal.clear();
    ASSERT_NO_FATAL_FAILURE(deleteSheet());
    ASSERT_NO_FATAL_FAILURE(boxmending::expectRefusedOnce(
        w.txtSuryo, modal, 0, QStringLiteral("abc"),
        QStringLiteral("一位単価「掘削」の数量が数値ではありません")));
    EXPECT_EQ(w.tvwTree->currentItem(), shown);
    EXPECT_EQ(node(sheet), shown);

    formtesting::typeText(QApplication::focusWidget(), QStringLiteral("1300"));
    modal.answer(vbNo);
    ASSERT_NO_FATAL_FAILURE(deleteSheet());
    ASSERT_EQ(modal.count(), 2);
    EXPECT_TRUE(modal.lastPrompt().endsWith(QStringLiteral("を削除します")))
        << modal.lastPrompt().toStdString();
    EXPECT_EQ(w.txtSuryo->text(), QStringLiteral("1,300"));
    EXPECT_EQ(node(sheet), shown);
}

// A figure stored as nothing the sheet can read is named as the window
// opens, in the programs' own box, and the keyboard is then in the box that
// shows it, its text selected, on the side it is shown on: the figure typed
// next replaces it, leaving the box takes it, and the save stores it.
TEST_F(PanelBoxMendTest, AStoredFigureNamedAtOpeningTakesTheMendInItsBox)
{
    const struct
    {
        const char* name;
        const char* update;
        const char* named;
        QLineEdit* frmVrkSekkeiMain::*box;
        const char* mend;
        const char* mended;
        int side;
    } cases[] = {
        {"掘削 当初数量", "UPDATE [1位の単価ヘッダ] SET 当初数量 = 'abc' WHERE 名称 = '掘削'",
         "一位単価「掘削」の数量が数値ではありません", &frmVrkSekkeiMain::txtSuryo, "1300", "1,300",
         0},
        {"掘削 当初基準数量",
         "UPDATE [1位の単価ヘッダ] SET 当初基準数量 = '1O0' WHERE 名称 = '掘削'",
         "一位単価「掘削」の基準数量が数値ではありません", &frmVrkSekkeiMain::txtKSuryo, "100",
         "100", 0},
        {"大型土のう 当初単価",
         "UPDATE [1位の単価ヘッダ] SET 当初単価 = '6,8OO' WHERE 名称 = '大型土のう'",
         "一位単価「大型土のう」の単価が数値ではありません", &frmVrkSekkeiMain::txtTanka, "6800",
         "6,800", 0},
        {"掘削 変更数量", "UPDATE [1位の単価ヘッダ] SET 変更数量 = 'abc' WHERE 名称 = '掘削'",
         "一位単価「掘削」の数量が数値ではありません", &frmVrkSekkeiMain::txtSuryo, "1300", "1,300",
         1},
        {"掘削 変更基準数量",
         "UPDATE [1位の単価ヘッダ] SET 変更基準数量 = '1O0' WHERE 名称 = '掘削'",
         "一位単価「掘削」の基準数量が数値ではありません", &frmVrkSekkeiMain::txtKSuryo, "100",
         "100", 1},
        {"大型土のう 変更単価",
         "UPDATE [1位の単価ヘッダ] SET 変更単価 = '6,8OO' WHERE 名称 = '大型土のう'",
         "一位単価「大型土のう」の単価が数値ではありません", &frmVrkSekkeiMain::txtTanka, "6800",
         "6,800", 1},
    };
    int jobs = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        copySample(QStringLiteral("jobs%1").arg(++jobs));
        jobfixture::exec(jobPath(), QString::fromUtf8(c.update));
        modal.clear();
        frmVrkSekkeiMain& w = open();
        ModalMessages::settle();
        ASSERT_EQ(modal.count(), 1);
        EXPECT_EQ(modal.lastPrompt(), QString::fromUtf8(c.named));
        QLineEdit* box = w.*c.box;
        EXPECT_EQ(w.state().sekkei.Sekkeikubun, c.side);
        EXPECT_TRUE(boxmending::keyboardIn(box))
            << "the keyboard is in " << keyboardHolder().toStdString();
        EXPECT_EQ(box->selectedText(), box->text());

        formtesting::typeText(QApplication::focusWidget(), QString::fromUtf8(c.mend));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ModalMessages::settle();
        EXPECT_EQ(modal.count(), 1) << modal.lastPrompt().toStdString();
        EXPECT_EQ(box->text(), QString::fromUtf8(c.mended));
        w.mnuFileSave->trigger();
        ModalMessages::settle();
        EXPECT_EQ(modal.lastPrompt(), QStringLiteral("処理が終了しました"));
        TearDown();
    }
}

// 行編集's free row: each of its two figure boxes left with a click on the
// other (Tab is tried with the dialog's ways out).
class RowEditorBoxMendTest : public SekkeiWindowTest
{
protected:
    // Opens 行編集 on the first row of the first sheet, runs `mend` on it and
    // closes it with OK.
    void editFreeRow(frmVrkSekkeiMain& w, const std::function<void(frmVrkSekkeiGyoEdit&)>& mend)
    {
        select(QStringLiteral("1/1/1/1_"));
        w.ssT->setActiveCell(4, 1);
        bool shown = false;
        ModalScript script;
        script.then([&](QDialog* d) {
            auto* f = qobject_cast<frmVrkSekkeiGyoEdit*>(d);
            ASSERT_NE(f, nullptr);
            shown = true;
            mend(*f);
            QTest::mouseClick(f->cmdOK[1], Qt::LeftButton);
        });
        w.cmdTankaGyo[1]->click();
        EXPECT_TRUE(shown);
    }

    ModalMessages modal;
};

TEST_F(RowEditorBoxMendTest, TheRowEditorGivesTheKeyboardBackToAFigureLeftWithAClick)
{
    frmVrkSekkeiMain& w = open();
    const struct
    {
        QLineEdit* frmVrkSekkeiGyoEdit::*box;
        QLineEdit* frmVrkSekkeiGyoEdit::*elsewhere;
        QString refusal;
        QString mend;
        QString mended;
    } mends[] = {
        {&frmVrkSekkeiGyoEdit::txtSuryoF, &frmVrkSekkeiGyoEdit::txtTankaF,
         QStringLiteral("一位単価「護岸工」の 1 行目（名称1）の数量が数値ではありません"),
         QStringLiteral("2"), QStringLiteral("2")},
        {&frmVrkSekkeiGyoEdit::txtTankaF, &frmVrkSekkeiGyoEdit::txtSuryoF,
         QStringLiteral("一位単価「護岸工」の 1 行目（名称1）の単価が数値ではありません"),
         QStringLiteral("1500"), QStringLiteral("1,500")},
    };
    for (const auto& m : mends) {
        editFreeRow(w, [&](frmVrkSekkeiGyoEdit& f) {
            SCOPED_TRACE((f.*m.box)->objectName().toStdString());
            boxmending::expectTheMendLandsInTheBoxLeftByAClick(f.*m.box, f.*m.elsewhere, modal,
                                                               QStringLiteral("abc"), m.refusal,
                                                               m.mend, m.mended);
        });
    }
}

// 行編集's free row: the wheel over 費目 while 数量 holds what it refuses takes
// the keyboard from 数量, which refuses once; the turn does nothing else.
TEST_F(RowEditorBoxMendTest, TheWheelOverTheRowEditorsListRefusesOnceAndTurnsNothing)
{
    frmVrkSekkeiMain& w = open();
    editFreeRow(w, [this](frmVrkSekkeiGyoEdit& f) {
        f.cboHimoku->setCurrentIndex(0);
        boxmending::expectTheWheelOverTheListDoesNothingElse(
            f.txtSuryoF, f.cboHimoku, modal, QStringLiteral("abc"),
            QStringLiteral("一位単価「護岸工」の 1 行目（名称1）の数量が数値ではありません"),
            QStringLiteral("2"), QStringLiteral("2"));
    });
}

} // namespace panelboxmend
