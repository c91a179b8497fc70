#include "../../design/ui/ModalScript.h"
#include "../SekouFixture.h"
#include "BoxMending.h"
#include "CutTexts.h"
#include "FieldLimits.h"
#include "FormTesting.h"
#include "KeysLeaving.h"
#include "ModalMessages.h"
#include "MouseTesting.h"
#include "OnScreen.h"
#include "PlainTexts.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "base/core/StoredChanges.h"
#include "base/ui/MemoBox.h"
#include "design/core/CVrkTanka.h"
#include "design/core/SekkeiNumber.h"
#include "design/ui/window/frmVrkSekkeiGyoAdd.h"
#include "designprint/core/VrkPrtParam.h"
#include "designprint/core/VrkPrtSub.h"
#include "designprint/gui/VrkPrtSekkeisyo.h"
#include "designprint/ui/frmVrkPrtTankahyo.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"
#include "pricelib/core/CVrkCalc.h"
#include "pricemaint/ui/frmVrkKisotanEdit.h"
#include "pricemaint/ui/frmVrkSekou.h"
#include "pricemaint/ui/frmVrkSekouGyoEdit.h"
#include "report/core/OstrelSub.h"
#include "report/gui/MakeMeta.h"
#include "tests/job/core/StoredWindowSize.h"
#include "tools/vrkfmtgen/ShippedFormats.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

using designfixture::jobBasic;
using designfixture::jobConstruction;
using designfixture::jobRow;

void leave(QWidget* box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

// Types over a box's text, as a user does, and leaves it.
void typeAndLeave(QLineEdit* box, const QString& text)
{
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    formtesting::typeText(box, text);
    leave(box);
}

class SekouEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        designfixture::setCalculationKit();
        prices.setFolders(doc);
        sekoufixture::fillChain(doc);
        ASSERT_EQ(doc.ReCalcSekouTan(0, doc.SekouTanGen[0]), 0);
    }

    std::unique_ptr<frmVrkSekou> open(int index, const QString& rwari = QString(),
                                      qint32 rwariHyo = 0)
    {
        auto form = std::make_unique<frmVrkSekou>(nullptr, windows);
        form->sekkei = &doc;
        form->FirstTankaIdx = index;
        form->RWari = rwari;
        form->RWariHyo = rwariHyo;
        form->show();
        return form;
    }

    ProgramState state;
    ScriptedMessages messages;
    designfixture::PriceFolder prices{state.folders().workDir()};
    CVrkSekkei doc;
    SekkeiWindows windows;
};

TEST_F(SekouEditorTest, OnlyAConfirmedCloseWhoseRecalculationSucceedsChangesTheDocument)
{
    {
        auto form = open(1);
        EXPECT_EQ(form->lblCode->text(), u"A1");
        EXPECT_EQ(form->lblKaiso->text(), u"2");
        form->close();
        EXPECT_EQ(form->Status, 7);
        EXPECT_EQ(messages.count(), 0) << "no edit, no question";
    }
    {
        auto form = open(1);
        form->txtMeisyo->setText(QStringLiteral("捨てる名称"));
        messages.answer(vbNo);
        form->close();
        EXPECT_EQ(form->Status, 7);
        EXPECT_EQ(messages.lastPrompt(), u"修正を有効にしますか");
        EXPECT_EQ(doc.SekouTanGen[0].Sekou.Name, u"施工A1");
    }
    auto form = open(1);
    form->txtMeisyo->setText(QStringLiteral("新しい名称"));
    messages.answer(vbCancel);
    form->close();
    EXPECT_TRUE(form->isVisible()) << "Cancel keeps the window open";

    VrkDec::gKit.dep = 2;
    messages.answer(vbYes);
    form->close();
    EXPECT_TRUE(form->isVisible()) << "a failed recalculation keeps the window open";
    EXPECT_EQ(messages.lastTitle(), u"再計算");
    EXPECT_EQ(doc.SekouTanGen[0].Sekou.Name, u"施工A1");

    VrkDec::gKit.dep = 8;
    messages.answer(vbYes);
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->Status, 6);
    EXPECT_EQ(doc.SekouTanGen[0].Sekou.Name, u"新しい名称");
}

// A row formula that fails on the closing recalculation has shown the
// evaluator's own message; no empty 再計算 box follows it.
TEST_F(SekouEditorTest, AFormulaFailingOnCloseIsToldOnceByTheEvaluator)
{
    auto form = open(1);
    form->session().shown().Sekou.gyo.append(
        jobRow(QString(), QStringLiteral("1"), QString(), QStringLiteral("<K>#9_K|")));
    form->txtMeisyo->setText(QStringLiteral("新しい名称"));
    messages.answer(vbYes);
    form->close();
    EXPECT_TRUE(form->isVisible());
    QStringList titles;
    for (const msg::Message& m : messages.shown()) {
        EXPECT_FALSE(m.prompt.isEmpty()) << m.title.toStdString();
        titles << m.title;
    }
    EXPECT_EQ(titles, (QStringList{"施工単価の編集", "計算式ｴﾗｰ"}));
    EXPECT_EQ(doc.SekouTanGen[0].Sekou.Name, u"施工A1");
}

// A row command computes the shown price alone. When its 諸雑費 formula
// divides by zero the evaluator's message tells it, and nothing follows: no
// empty box titled 計算, and not the message an earlier failure left.
TEST_F(SekouEditorTest, ARowCommandWhoseFormulaFailsIsToldOnlyByTheEvaluator)
{
    CGyo misc =
        jobRow(QString(), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("<K>1/0|"));
    misc.Name = QStringLiteral("諸雑費");
    doc.SekouTanGen[0].Sekou.gyo.append(misc);
    struct Command
    {
        const char* name;
        int index;
        QStringList titles;
        int rowsAfter;
    };
    const Command commands[] = {
        {"delete", 2, {"施工単価の編集", "計算式ｴﾗｰ"}, 2},
        {"move down", 4, {"計算式ｴﾗｰ"}, 3},
    };
    for (const Command& command : commands) {
        for (const bool afterAFailure : {false, true}) {
            SCOPED_TRACE(std::string(command.name) + (afterAFailure ? ", after a failure" : ""));
            auto form = open(1);
            if (afterAFailure) {
                // A1 stands at level 2: A2 and A3 below it go deeper than 2.
                VrkDec::gKit.dep = 2;
                form->cmdTankaGyo_Click(7);
                VrkDec::gKit.dep = 8;
                ASSERT_EQ(messages.lastTitle(), u"再計算");
            }
            messages.clear();
            messages.answer(vbOK);
            form->ssT->setActiveCell(2, 1);
            form->cmdTankaGyo_Click(command.index);
            QStringList titles;
            for (const msg::Message& m : messages.shown()) {
                EXPECT_FALSE(m.prompt.trimmed().isEmpty()) << m.title.toStdString();
                titles << m.title;
            }
            EXPECT_EQ(titles, command.titles);
            EXPECT_TRUE(messages.lastPrompt().contains(u"計算できません"));
            EXPECT_EQ(form->ssT->maxRows(), command.rowsAfter)
                << "the rows stay as the command left them";
            messages.answer(vbNo);
            form->close();
        }
    }
}

// A row command computes the shown price alone; a row stored with a price
// that is no number is named with the unit price and its row there, as the
// recalculation names it, instead of counting as 0.
TEST_F(SekouEditorTest, ARowCommandNamesARowPriceThatIsNoNumber)
{
    QList<CGyo>& rows = doc.SekouTanGen[0].Sekou.gyo;
    const int before = int(rows.size());
    rows.append(jobRow(QString(), QStringLiteral("2"), QStringLiteral("24400円")));
    rows.append(jobRow(QString(), QStringLiteral("1"), QStringLiteral("300")));
    QString searchedFor;
    windows.add(SekkeiWindows::Id::SearchTanka, [&](QWidget*, SekkeiWindows::Call& call) {
        searchedFor = call.tanka->Gen.gyo[0].tanka;
        return 0;
    });
    auto form = open(1);
    ASSERT_EQ(form->ssT->maxRows(), before + 2);
    EXPECT_EQ(form->ssT->text(8, before + 1), u"24400円");
    form->ssT->setActiveCell(2, before + 1);
    form->cmdTankaGyo_Click(8);
    EXPECT_EQ(searchedFor, u"24400円") << "the search is shown the price as it stands";
    const QString total = form->lblKKingaku->text();
    messages.clear();
    form->ssT->setActiveCell(2, before + 1);
    form->cmdTankaGyo_Click(4);
    EXPECT_EQ(messages.lastTitle(), u"計算");
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("工事内の施工単価の明細の単価が数値ではありません\r\n\r\n"
                             "単価コード = A1\r\n\r\n行番号 = ") +
                  QString::number(before + 2));
    EXPECT_EQ(form->lblKKingaku->text(), total);
    messages.answer(vbNo);
    form->close();
}

TEST_F(SekouEditorTest, JumpsDownTwoLevelsAndBackReturnToTheRowOfTheFirstJump)
{
    auto form = open(1);
    form->cmdJump_Click(1);
    EXPECT_EQ(messages.lastPrompt(), u"これより前の履歴はありません");

    QStringList levels = {form->lblKaiso->text()};
    form->ssT->setActiveCell(3, 2);
    form->cmdJump_Click(0);
    levels << form->lblKaiso->text();
    EXPECT_EQ(form->lblCode->text(), u"A2");
    form->ssT->setActiveCell(2, 1);
    form->cmdJump_Click(0);
    levels << form->lblKaiso->text();
    EXPECT_EQ(form->lblCode->text(), u"A3");
    form->cmdJump_Click(1);
    levels << form->lblKaiso->text();
    form->cmdJump_Click(1);
    levels << form->lblKaiso->text();
    EXPECT_EQ(levels, (QStringList{"2", "3", "4", "3", "2"}));
    EXPECT_EQ(form->lblCode->text(), u"A1");
    EXPECT_EQ(form->ssT->activeRow(), 2);

    struct Case
    {
        int row;
        const char* message;
    };
    form->session().shown().Sekou.gyo.append(jobRow(QString(), QStringLiteral("1")));
    form->session().shown().Sekou.gyo.append(jobRow(QStringLiteral("Z9999"), QStringLiteral("1")));
    form->cmdTankaGyo_Click(7);
    for (const Case& c :
         {Case{3, "指定行には単価が設定されていません"}, Case{4, "工事内に基礎単価がありません"}}) {
        form->ssT->setActiveCell(2, c.row);
        form->cmdJump_Click(0);
        EXPECT_EQ(messages.lastPrompt(), QString::fromUtf8(c.message));
        EXPECT_EQ(messages.lastTitle(), u"ジャンプ");
    }
    messages.answer(vbNo);
    form->close();
}

// ｼﾞｬﾝﾌﾟ shows a nested price as the job holds it. 戻る recalculates the
// price the jump was made from, and with it the one shown, which is not
// shown again: a figure of it that the recalculation replaces (A2 stored at
// 999 where its rows give 600) is named first, and いいえ stays on it as it
// was. It was replaced without a word.
TEST_F(SekouEditorTest, BackNamesTheFiguresOfTheNestedPriceItWouldReplace)
{
    doc.SekouTanGen[1].Sekou.tanka = QStringLiteral("999");
    doc.SekouTanGen[1].Sekou.total = QStringLiteral("999");
    auto form = open(1);
    form->ssT->setActiveCell(2, 2);
    QTest::mouseClick(form->cmdJump[0], Qt::LeftButton);
    ASSERT_EQ(form->lblCode->text(), u"A2");
    EXPECT_EQ(form->lblKTanka->text(), u"999");
    messages.clear();
    messages.answer(vbNo);
    QTest::mouseClick(form->cmdJump[1], Qt::LeftButton);
    const QString what = QStringLiteral("施工単価「A2 施工A2」");
    EXPECT_EQ(
        messages.lastPrompt(),
        storedchanges::prompt(
            {{what, QStringLiteral("単価"), QStringLiteral("999"), QStringLiteral("600")},
             {what, QStringLiteral("合計金額"), QStringLiteral("999"), QStringLiteral("600")}}));
    EXPECT_EQ(form->lblCode->text(), u"A2") << "いいえ stays on the nested price";
    EXPECT_EQ(form->lblKaiso->text(), u"3");
    EXPECT_EQ(form->lblKTanka->text(), u"999");

    messages.answer(vbYes);
    QTest::mouseClick(form->cmdJump[1], Qt::LeftButton);
    EXPECT_EQ(form->lblCode->text(), u"A1");
    EXPECT_EQ(form->lblKTanka->text(), u"700");
    // What it was told of is not asked again at the close.
    form->txtMeisyo->setText(QStringLiteral("新しい名称"));
    messages.clear();
    messages.answer(vbYes);
    form->close();
    EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
    EXPECT_EQ(form->Status, 6);
    EXPECT_EQ(doc.SekouTanGen[1].Sekou.tanka, u"600");
}

TEST_F(SekouEditorTest, AJumpLooksThePriceUpUnderTheEditorsOwnSurcharge)
{
    // B1 stands under 10 %; the job holds A2 only without a surcharge.
    auto form = open(4, QStringLiteral("10"), 1);
    EXPECT_FALSE(form->lblRWari->text().isEmpty());
    form->ssT->setActiveCell(2, 1);
    form->cmdJump_Click(0);
    EXPECT_EQ(messages.lastPrompt(), u"工事内に施工単価がありません");
    EXPECT_EQ(form->lblCode->text(), u"B1");
    form->close();
}

TEST_F(SekouEditorTest, JumpIntoABasicPriceTakesTheHeaderAndRecalculates)
{
    auto form = open(1);
    form->txtKikaku->setText(QStringLiteral("打ち込んだ規格"));
    ModalScript script;
    script.then([](QDialog* dialog) {
        auto* editor = qobject_cast<frmVrkKisotanEdit*>(dialog);
        ASSERT_NE(editor, nullptr);
        editor->txtTanka->setText(QStringLiteral("250"));
        editor->cmdOK[0]->click();
    });
    form->ssT->setActiveCell(2, 1);
    form->cmdJump_Click(0);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(form->txtKikaku->text(), u"打ち込んだ規格");
    EXPECT_EQ(form->ssT->text(8, 1), u"250");
    // 250 + A2's two of A3's three of 250.
    EXPECT_EQ(form->lblKTanka->text(), u"1,750");
    EXPECT_TRUE(form->modified());
    messages.answer(vbYes);
    form->close();
    EXPECT_EQ(doc.KisoTanGen[0].kisotan.tanka, u"250");
    EXPECT_EQ(doc.SekouTanGen[0].Sekou.kikaku, u"打ち込んだ規格");
}

TEST_F(SekouEditorTest, RowCommandsRefuseWhatWouldBreakAFormulaAndRecalculateTheRest)
{
    doc.SekouTanGen[0].Sekou.gyo.append(
        jobRow(QString(), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("<K>#1_K*2|")));
    auto form = open(1);
    form->cmdTankaGyo_Click(7);
    EXPECT_EQ(form->ssT->text(9, 3), u"200") << "the formula row doubles row 1";

    form->ssT->setActiveCell(2, 1);
    form->cmdTankaGyo_Click(2);
    EXPECT_EQ(messages.lastTitle(), u"行削除");
    form->ssT->setActiveCell(2, 2);
    form->cmdTankaGyo_Click(3);
    EXPECT_EQ(messages.lastTitle(), u"行移動") << "row 1 is referred to by number";
    messages.clear();
    form->ssT->setActiveCell(2, 1);
    form->cmdTankaGyo_Click(3);
    EXPECT_EQ(messages.count(), 0) << "the first row does not move up";

    ModalScript script;
    script.then([](QDialog* dialog) {
        auto* kind = qobject_cast<frmVrkSekkeiGyoAdd*>(dialog);
        ASSERT_NE(kind, nullptr);
        kind->optK[2]->setChecked(true);
        kind->cmdOK[0]->click();
    });
    form->cmdTankaGyo_Click(0);
    ASSERT_EQ(form->ssT->maxRows(), 4);
    EXPECT_EQ(form->ssT->text(4, 4), u"諸雑費");
    EXPECT_TRUE(form->ssT->text(11, 4).startsWith(u"<K>\\4|"));
    EXPECT_EQ(form->ssT->activeRow(), 4);

    messages.answer(vbOK);
    form->ssT->setActiveCell(2, 2);
    form->cmdTankaGyo_Click(2);
    EXPECT_EQ(messages.lastPrompt(), u"指定行を削除します\n（2 行目　施工A2）");
    ASSERT_EQ(form->ssT->maxRows(), 3);
    EXPECT_EQ(form->ssT->activeRow(), 2);
    EXPECT_EQ(form->ssT->text(9, 2), u"200") << "computed alone after the delete";
    messages.answer(vbNo);
    form->close();
}

// The row menu acts on the row the user right-clicks: it acted on the row
// the caret was in, so that after a click on row 1 a right-click on row 3
// and 行削除 deleted row 1. 行削除 names the row it deletes.
TEST_F(SekouEditorTest, TheRowMenuDeletesTheRowRightClickedAndNamesIt)
{
    doc.SekouTanGen[0].Sekou.gyo.append(
        jobRow(QString(), QStringLiteral("1"), QStringLiteral("0")));
    doc.SekouTanGen[0].Sekou.gyo.last().Name = QStringLiteral("運搬費");
    auto form = open(1);
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(*form));
    Grid& rows = *form->ssT;
    ASSERT_GE(rows.maxRows(), 3);
    const auto names = [&] {
        QStringList texts;
        for (const CGyo& g : doc.SekouTanGen[0].Sekou.gyo)
            texts << g.Name;
        return texts;
    };
    QStringList expected = names();
    const auto cell = [&](int row) {
        return rows.model()->index(row - 1, 3);
    };

    mousetesting::click(rows, cell(1));
    mousetesting::rightClick(rows, cell(3));
    EXPECT_EQ(rows.activeRow(), 3);
    ASSERT_EQ(mousetesting::openMenu(), form->mnuEditM);
    messages.answer(vbOK);
    ASSERT_NO_FATAL_FAILURE(mousetesting::choose(form->mnuEditMItem[2]));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("指定行を削除します\n（3 行目　") +
                                         expected[2] + QStringLiteral("）"));
    expected.removeAt(2);
    messages.answer(vbYes);
    form->close();
    EXPECT_EQ(form->Status, 6);
    EXPECT_EQ(names(), expected);
}

TEST_F(SekouEditorTest, ASearchedPriceTakesTheRowAndItsCodeReferencesTurnIntoRowNumbers)
{
    doc.SekouTanGen[0].Sekou.gyo.append(jobRow(QString(), QStringLiteral("1"), QStringLiteral("0"),
                                               QStringLiteral("<K>$Z0001_K|")));
    QString searchedFor;
    windows.add(SekkeiWindows::Id::SearchTanka, [&](QWidget*, SekkeiWindows::Call& call) {
        CVrkTankaGyo& row = call.tanka->Gen.gyo[0];
        searchedFor = row.Code + u'/' + row.tanka;
        row.meisyo = QStringLiteral("検索した単価");
        row.Tani = QStringLiteral("kg");
        row.tanka = QStringLiteral("1,500");
        return 1;
    });
    auto form = open(1);
    form->ssT->setActiveCell(2, 2);
    form->cmdTankaGyo_Click(8);
    EXPECT_EQ(messages.lastPrompt(), u"指定された行は、単価検索による単価の入れ替えはできません");
    EXPECT_TRUE(searchedFor.isEmpty());

    form->ssT->setActiveCell(2, 1);
    form->cmdTankaGyo_Click(8);
    EXPECT_EQ(searchedFor, u"Z0001/100");
    EXPECT_TRUE(form->ssT->text(2, 1).isEmpty());
    EXPECT_EQ(form->ssT->text(1, 1), u"FreeGyo");
    EXPECT_EQ(form->ssT->text(4, 1), u"検索した単価");
    EXPECT_TRUE(form->ssT->text(11, 3).startsWith(u"<K>#1_K|"));
    EXPECT_EQ(form->ssT->text(9, 3), u"1,500");
    messages.answer(vbNo);
    form->close();
}

TEST_F(SekouEditorTest, EditingARowsCodeRenamesTheFormulasThatUseIt)
{
    doc.KisoTanGen.append(
        jobBasic(QStringLiteral("Z0002"), QStringLiteral("02"), QStringLiteral("300")));
    doc.SekouTanGen[0].Sekou.gyo.append(jobRow(QString(), QStringLiteral("1"), QStringLiteral("0"),
                                               QStringLiteral("<K>$Z0001_T|")));
    auto form = open(1);
    form->explore = [](int mode, const QString&, TankaObject& picked) {
        EXPECT_EQ(mode, 0);
        CKisotan k;
        k.CODE = QStringLiteral("Z0002");
        picked = k;
        return true;
    };
    ModalScript script;
    script.then([](QDialog* dialog) {
        auto* editor = qobject_cast<frmVrkSekouGyoEdit*>(dialog);
        ASSERT_NE(editor, nullptr);
        editor->cmdCode->click();
        EXPECT_EQ(editor->lblCodeT->text(), u"Z0002");
        EXPECT_EQ(editor->lblTankaT->text(), u"300");
        editor->cmdOK[0]->click();
    });
    form->ssT->setActiveCell(2, 1);
    form->cmdTankaGyo_Click(1);
    EXPECT_EQ(form->ssT->text(2, 1), u"Z0002");
    EXPECT_TRUE(form->ssT->text(11, 3).startsWith(u"<K>$Z0002_T|"));
    EXPECT_EQ(form->ssT->text(9, 3), u"300");
    messages.answer(vbNo);
    form->close();
}

TEST_F(SekouEditorTest, UnitPriceFollowsTotalAndBaseQuantityAndTheLayoutIsKept)
{
    QList<double> zeros(11, 0.0);
    VrkIniFileIO::SpreadColWidths(VrkIniFileIO::ModeWrite, zeros, 12);
    auto form = open(3);
    EXPECT_EQ(form->ssT->colWidth(4), 18);
    EXPECT_TRUE(form->ssT->isColHidden(12));
    struct Case
    {
        const char* base;
        const char* price;
        const char16_t* refusal;
    };
    // A base quantity of 0 or none divides nothing: it is refused and the
    // unit price stays as it was.
    for (const Case& c : {Case{"2", "150", u""}, Case{"0", "150", u"基準数量に 0 は指定できません"},
                          Case{"", "150", u"基準数量を入力して下さい"}}) {
        messages.clear();
        form->txtKSuryo->setText(QString::fromUtf8(c.base));
        leave(form->txtKSuryo);
        EXPECT_EQ(form->lblKTanka->text(), QString::fromUtf8(c.price)) << c.base;
        EXPECT_EQ(messages.lastPrompt(), QString::fromUtf16(c.refusal)) << c.base;
    }
    form->txtKSuryo->setText(QStringLiteral("1"));
    form->ssT->setUserColWidth(4, 25);
    messages.answer(vbNo);
    form->close();
    QList<double> widths(11, 0.0);
    VrkIniFileIO::SpreadColWidths(VrkIniFileIO::ModeRead, widths, 12);
    EXPECT_EQ(widths[3], 25);
    VrkIniFileIO::WindowRect rect;
    VrkIniFileIO::WindowSize(VrkIniFileIO::ModeRead, rect, 12);
    EXPECT_GT(rect.Height, 0);
}

// C1 of 基準数量 10: 1,234 of Z0009 and a 諸雑費 of 5 % that rounds the total
// up to a whole number of 基準数量 (1,300). 基準数量 typed as 7 gives 1,302:
// the store, or 費目表示 before it, asked about 合計金額 1,300 → 1,302 and the
// 諸雑費's 66 → 68 as if the job held figures its rows no longer give, and so
// did 戻る to a price that uses C1. What follows from the typed figure is
// never asked about; a row the job holds at a figure its rows no longer give
// (1,000 for 1,234) still is, and only it.
TEST_F(SekouEditorTest, WhatFollowsFromATypedBaseQuantityIsNeverAskedAbout)
{
    const struct
    {
        const char* name;
        const char* storedRow;
        bool byView;
        // Typed in C1 reached by ｼﾞｬﾝﾌﾟ from P1, and 戻る before 閉じる.
        bool back;
        QList<StoredChange> asked;
    } cases[] = {
        {"閉じる", nullptr, false, false, {}},
        {"費目表示", nullptr, true, false, {}},
        {"戻る", nullptr, false, true, {}},
        {"閉じる, row 1 stored at 1,000",
         "1000",
         false,
         false,
         {{QStringLiteral("施工単価「C1 施工C1」"), QStringLiteral("1 行目の金額"),
           QStringLiteral("1,000"), QStringLiteral("1,234")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.KisoTanGen = {
            jobBasic(QStringLiteral("Z0009"), QStringLiteral("01"), QStringLiteral("1234"))};
        doc.SekouTanGen = {jobConstruction(QStringLiteral("C1"), QStringLiteral("10"),
                                           {jobRow(QStringLiteral("Z0009"), QStringLiteral("1")),
                                            jobRow(QString(), QStringLiteral("1"), QString(),
                                                   QStringLiteral("<K>?\?(#1_K*0.05)|"))})};
        CGyo& misc = doc.SekouTanGen[0].Sekou.gyo[1];
        misc.Name = QStringLiteral("諸雑費");
        misc.Tani = QStringLiteral("式");
        doc.SekouTanGen.append(
            jobConstruction(QStringLiteral("P1"), QStringLiteral("1"),
                            {jobRow(QStringLiteral("C1"), QStringLiteral("1"))}));
        ASSERT_EQ(doc.ReCalcSekouTan(0, doc.SekouTanGen[1]), 0) << doc.Func_errmsg().toStdString();
        ASSERT_EQ(doc.SekouTanGen[0].Sekou.total, u"1300");
        if (c.storedRow)
            doc.SekouTanGen[0].Sekou.gyo[0].total = QString::fromUtf8(c.storedRow);
        auto form = open(c.back ? 2 : 1);
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(*form));
        if (c.back) {
            form->ssT->setActiveCell(2, 1);
            QTest::mouseClick(form->cmdJump[0], Qt::LeftButton);
            ASSERT_EQ(form->lblCode->text(), u"C1");
        }
        messages.clear();
        if (c.byView) {
            formtesting::typeOver(form->txtKSuryo, QStringLiteral("7"));
            // The view is closed as a user closes it.
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [] {
                if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    d->accept();
            });
            closer.start(5);
            form->mniDispHimoku->trigger();
            closer.stop();
            EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
            EXPECT_EQ(form->lblKKingaku->text(), u"1,302");
        } else {
            typeAndLeave(form->txtKSuryo, QStringLiteral("7"));
        }
        if (c.back) {
            QTest::mouseClick(form->cmdJump[1], Qt::LeftButton);
            EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
            EXPECT_EQ(form->lblCode->text(), u"P1");
        }
        messages.clear();
        messages.answer(vbYes);
        if (!c.asked.isEmpty())
            messages.answer(vbNo);
        QTest::mouseClick(form->cmdClose, Qt::LeftButton);
        EXPECT_EQ(messages.shown().value(0).prompt, u"修正を有効にしますか");
        if (!c.asked.isEmpty()) {
            ASSERT_EQ(messages.count(), 2);
            EXPECT_EQ(messages.lastPrompt(), storedchanges::prompt(c.asked));
            EXPECT_TRUE(form->isVisible());
            messages.answer(vbNo);
            form->close();
            continue;
        }
        EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(doc.SekouTanGen[0].Sekou.total, u"1302");
    }
}

// 基準数量 and 日当り施工量 read what is typed as every figure is read, at
// leaving and again at every command: full-width and exponent forms keep
// their value, where they became 13 or 2.5E+; what cannot be read is named
// and kept, where it was emptied. A figure typed and the window closed by its
// close box is asked about.
TEST_F(SekouEditorTest, HeaderFiguresAreReadAsTypedAndNamedWhenTheyCannotBe)
{
    auto form = open(1);
    const struct
    {
        const char16_t* typed;
        const char* shown;
    } cases[] = {
        {u"１２．５", "12.5"},
        {u"1.23456e3", "1,234.56"},
        {u"2.5E+2", "250"},
    };
    for (QLineEdit* box : {form->txtSuryoDay, form->txtKSuryo}) {
        for (const auto& c : cases) {
            const QString typed = QString::fromUtf16(c.typed);
            SCOPED_TRACE(typed.toStdString());
            typeAndLeave(box, typed);
            EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
        }
    }
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
    for (const char* typed : {"abc", "1/2"}) {
        typeAndLeave(form->txtSuryoDay, QString::fromLatin1(typed));
        EXPECT_EQ(messages.lastPrompt(), u"日当り施工量が数値ではありません");
        EXPECT_EQ(form->txtSuryoDay->text(), QString::fromLatin1(typed));
    }
    typeAndLeave(form->txtKSuryo, QStringLiteral("922337203685478"));
    EXPECT_TRUE(messages.lastPrompt().startsWith(u"基準数量が大きすぎます"))
        << messages.lastPrompt().toStdString();
    EXPECT_EQ(form->txtKSuryo->text(), u"922337203685478");
    // A command reads the boxes again.
    messages.clear();
    form->cmdTankaGyo[7]->click();
    EXPECT_TRUE(messages.lastPrompt().startsWith(u"基準数量が大きすぎます"));
    typeAndLeave(form->txtKSuryo, QStringLiteral("２"));
    messages.clear();
    form->cmdTankaGyo[7]->click();
    EXPECT_EQ(messages.lastPrompt(), u"日当り施工量が数値ではありません");
    typeAndLeave(form->txtSuryoDay, QStringLiteral("１２．５"));
    messages.answer(vbNo);
    form->close();
    EXPECT_EQ(form->Status, 7);

    // Typed and closed by the close box without leaving the box: asked
    // about, and stored as read.
    auto closed = open(1);
    for (QLineEdit* box : {closed->txtSuryoDay, closed->txtKSuryo}) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        formtesting::typeText(box, QStringLiteral("４．５"));
    }
    messages.clear();
    messages.answer(vbYes);
    closed->close();
    EXPECT_EQ(messages.shown().value(0).prompt, u"修正を有効にしますか");
    EXPECT_EQ(closed->Status, 6);
    EXPECT_EQ(doc.SekouTanGen[0].Sekou.amount, u"4.5");
    EXPECT_EQ(doc.SekouTanGen[0].Sekou.SekouRyou, u"4.5");
}

// A figure left for 閉じる is read by the closing's question, not by its
// leaving: the question comes at the first click, where the refusal took the
// focus back and the click never reached 閉じる. はい reads it and keeps the
// window open; いいえ closes, storing nothing.
TEST_F(SekouEditorTest, CloseAsksWithoutReadingTheFigureLeft)
{
    const QString before = doc.SekouTanGen[0].Sekou.amount;
    auto form = open(1);
    QApplication::setActiveWindow(form.get());
    form->txtKSuryo->setFocus();
    form->txtKSuryo->selectAll();
    QTest::keyClick(form->txtKSuryo, Qt::Key_Delete);
    formtesting::typeText(form->txtKSuryo, QStringLiteral("abc"));
    messages.clear();
    messages.answer(vbYes);
    QTest::mouseClick(form->cmdClose, Qt::LeftButton);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.shown().value(0).prompt, u"修正を有効にしますか");
    EXPECT_EQ(messages.lastPrompt(), u"基準数量が数値ではありません");
    EXPECT_TRUE(form->isVisible());
    messages.clear();
    messages.answer(vbNo);
    QTest::mouseClick(form->cmdClose, Qt::LeftButton);
    EXPECT_EQ(messages.count(), 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->Status, 7);
    EXPECT_EQ(doc.SekouTanGen[0].Sekou.amount, before);
}

// A 基準数量 of 0 typed and the box not left: every command that takes the
// header reads the box again and refuses it by name, the price and its rows
// staying as they were, where 再計算 took it as 1 and made the unit price the
// whole total, 行削除 and ｼﾞｬﾝﾌﾟ took it into the price to be stored so, and
// a click on 合計金額 showed a unit price of 0.
TEST_F(SekouEditorTest, EveryCommandThatTakesTheHeaderRefusesABaseQuantityOfZero)
{
    const struct
    {
        const char* name;
        std::function<void(frmVrkSekou&)> run;
    } commands[] = {
        {"再計算",
         [](frmVrkSekou& f) {
             f.cmdTankaGyo_Click(7);
         }},
        {"行削除",
         [](frmVrkSekou& f) {
             f.ssT->setActiveCell(2, 1);
             f.cmdTankaGyo_Click(2);
         }},
        {"ｼﾞｬﾝﾌﾟ",
         [](frmVrkSekou& f) {
             f.ssT->setActiveCell(2, 2);
             f.cmdJump_Click(0);
         }},
        // 合計金額 clicked shows the unit price anew.
        {"合計金額",
         [](frmVrkSekou& f) {
             QTest::mouseClick(f.lblKKingaku, Qt::LeftButton);
         }},
    };
    const CSekou before = doc.SekouTanGen[0].Sekou;
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        auto form = open(1);
        const QString price = form->lblKTanka->text();
        form->txtKSuryo->setFocus();
        form->txtKSuryo->selectAll();
        QTest::keyClick(form->txtKSuryo, Qt::Key_Delete);
        formtesting::typeText(form->txtKSuryo, QStringLiteral("0"));
        messages.clear();
        messages.answer(vbOK);
        command.run(*form);
        EXPECT_EQ(messages.lastPrompt(), u"基準数量に 0 は指定できません");
        EXPECT_EQ(messages.count(), 1);
        EXPECT_EQ(form->lblKTanka->text(), price);
        const CSekou& shown = form->session().shown().Sekou;
        EXPECT_EQ(shown.CODE, before.CODE);
        EXPECT_EQ(shown.gyo.size(), before.gyo.size());
        EXPECT_EQ(shown.amount, before.amount);
        EXPECT_EQ(shown.tanka, before.tanka);
        EXPECT_EQ(form->txtKSuryo->text(), u"0");
        messages.answer(vbNo);
        form->close();
        EXPECT_EQ(form->Status, 7);
    }
}

// 単価表印刷 as the user meets it: the pages the print window records for the
// price handed over, on the shipped upright format. The keyboard is watched
// through the programs' own message box.
class SekouPrintTest : public SekouEditorTest
{
protected:
    void SetUp() override
    {
        SekouEditorTest::SetUp();
        gFmt = ShippedFormats::upright();
        windows.add(SekkeiWindows::Id::frmVrkPrtTankahyo,
                    [this](QWidget*, SekkeiWindows::Call& call) {
                        ++prints;
                        const CVrkSekouTan* tan = nullptr;
                        EXPECT_EQ(VrkPrtSub::SekouTanByKey(call.sekkei->Sekkeikubun, *call.sekkei,
                                                           call.dataKey, tan),
                                  0);
                        const PrtSekkeiParam request = frmVrkPrtTankahyo::BuildRequest(
                            2, *call.sekkei, tan, call.dataKey, QString(), PrtSekkeiParam());
                        VrkPrtSekkeisyo::Pages pages;
                        EXPECT_EQ(VrkPrtSekkeisyo::RecordPages(*call.sekkei, request, pages), 0);
                        printed.clear();
                        for (const auto& page : pages) {
                            for (const MakeMeta::Op& op : page->ops()) {
                                if (op.kind == MakeMeta::Op::Kind::Text)
                                    printed << op.text;
                            }
                        }
                        return 0;
                    });
    }

    void TearDown() override { gFmt = FmtRecord(); }

    // 基準数量 typed over and not left, as the user goes straight to the menu.
    std::unique_ptr<frmVrkSekou> typedAndPrinted(const QString& base)
    {
        auto form = open(1);
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->txtKSuryo->setFocus();
        form->txtKSuryo->selectAll();
        QTest::keyClick(form->txtKSuryo, Qt::Key_Delete);
        formtesting::typeText(form->txtKSuryo, base);
        form->mnuFilePrint->trigger();
        ModalMessages::settle();
        return form;
    }

    // The figure printed beside a totals label.
    [[nodiscard]] QString printedBeside(const QString& label) const
    {
        const qsizetype at = printed.indexOf(label);
        return at < 0 ? QStringLiteral("(no %1)").arg(label) : printed.value(at + 1);
    }

    ModalMessages modal;
    int prints = 0;
    QStringList printed;
};

// 単価表印刷 takes 基準数量 as the box holds it, typed and not left, and prints
// the unit price that follows from it, the one the job gets at 閉じる → はい:
// it printed the new quantity beside the old price.
TEST_F(SekouPrintTest, ThePrintShowsTheUnitPriceOfTheBaseQuantityTyped)
{
    auto form = typedAndPrinted(QStringLiteral("５"));
    EXPECT_EQ(modal.count(), 0) << modal.lastPrompt().toStdString();
    ASSERT_EQ(prints, 1);
    // 700 yen of rows for 5 m3.
    EXPECT_EQ(printedBeside(QStringLiteral("合 計 金 額")), u"700");
    EXPECT_EQ(printedBeside(QStringLiteral("5m3当たり単価")), u"140")
        << printed.join(u'|').toStdString();
    EXPECT_EQ(form->txtKSuryo->text(), u"5");
    EXPECT_EQ(form->lblKTanka->text(), u"140");

    modal.answer(vbYes);
    form->close();
    ModalMessages::settle();
    ASSERT_EQ(form->Status, 6);
    EXPECT_EQ(doc.SekouTanGen[0].Sekou.amount, u"5");
    EXPECT_EQ(doc.SekouTanGen[0].Sekou.tanka, u"140") << "the job gets the price printed";
}

// A 基準数量 the print cannot take stops it: nothing is printed, the box is
// named, as leaving it names it, and the keyboard is back in it to mend what
// was typed.
TEST_F(SekouPrintTest, ABaseQuantityRefusedAtThePrintPrintsNothing)
{
    const struct
    {
        const char* typed;
        const char16_t* refusal;
    } cases[] = {{"0", u"基準数量に 0 は指定できません"},
                 {"abc", u"基準数量が数値ではありません"},
                 {"", u"基準数量を入力して下さい"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        modal.clear();
        prints = 0;
        auto form = typedAndPrinted(QString::fromLatin1(c.typed));
        EXPECT_EQ(prints, 0);
        EXPECT_EQ(modal.lastPrompt(), QString::fromUtf16(c.refusal));
        EXPECT_EQ(modal.count(), 1);
        EXPECT_EQ(QApplication::focusWidget(), form->txtKSuryo) << keyboardHolder().toStdString();
        EXPECT_EQ(form->txtKSuryo->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(form->lblKTanka->text(), u"700") << "the price shown stays";
        modal.answer(vbNo);
        form->close();
        ModalMessages::settle();
        EXPECT_EQ(form->Status, 7);
    }
    EXPECT_EQ(doc.SekouTanGen[0].Sekou.amount, u"1");
}

TEST_F(SekouEditorTest, TheUnitPriceEditorStandsStillOverTenMaximisedClosings)
{
    onscreen::expectStandsStillOverMaximisedClosings(
        {[this](const std::function<void(QWidget*)>& whileOpen) {
             auto form = open(1);
             whileOpen(form.get());
             form->close();
         },
         [] {
             return storedWindowSize(12);
         }});
}

// The row editor on a price holding one row of every kind.
class SekouGyoEditTest : public SekouEditorTest
{
protected:
    void SetUp() override
    {
        SekouEditorTest::SetUp();
        CGyo machine = jobRow(QStringLiteral("QS0001"), QStringLiteral("2"), QStringLiteral("500"));
        machine.Name = QStringLiteral("損料");
        CGyo operating = jobRow(QStringLiteral("QA01"), QStringLiteral("1"), QStringLiteral("80"));
        operating.Name = QStringLiteral("運転");
        operating.Tani = QStringLiteral("h");
        CGyo misc =
            jobRow(QString(), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("<K>\\4|"));
        misc.Name = QStringLiteral("諸雑費");
        CGyo quantity = jobRow(QString(), QStringLiteral("3"), QStringLiteral("10"),
                               QStringLiteral("<S>#1_S|"));
        quantity.Name = QStringLiteral("数量式");
        price = jobConstruction(QStringLiteral("C1"), QStringLiteral("1"),
                                {jobRow(QStringLiteral("Z0001"), QStringLiteral("1")),
                                 jobRow(QStringLiteral("A2"), QStringLiteral("1")), machine,
                                 operating, misc, quantity});
    }

    std::unique_ptr<frmVrkSekouGyoEdit> edit(int row)
    {
        auto editor = std::make_unique<frmVrkSekouGyoEdit>(nullptr, windows);
        editor->sekkei = &doc;
        editor->tanka = &price;
        editor->CurRow = row;
        editor->show();
        return editor;
    }

    CVrkSekouTan price;
};

TEST_F(SekouEditorTest, MemoKeepsItsStoredBreaksAndTypedLinesEndInCrLf)
{
    for (const formtesting::MemoCase& c : formtesting::memoCases()) {
        doc.SekouTanGen[0].Sekou.memo = c.stored;
        auto form = open(1);
        if (!c.typed.isEmpty())
            formtesting::typeMemo(form->txtMemo, c.typed);
        // Another change, so that the memo is stored again.
        form->txtMeisyo->setText(form->txtMeisyo->text() + u'改');
        messages.answer(vbYes);
        form->close();
        EXPECT_EQ(form->Status, 6);
        EXPECT_EQ(doc.SekouTanGen[0].Sekou.memo, c.saved) << c.stored.toStdString();
    }
}

TEST_F(SekouGyoEditTest, TheFrameAndItsLocksFollowTheRowsCodeAndFormula)
{
    struct Case
    {
        int row;
        const char* caption;
        int frame;
        bool quantity;
        bool price;
    };
    for (const Case& c :
         {Case{1, "行編集－基礎単価", 0, true, false}, Case{2, "行編集－施工単価", 0, true, false},
          Case{3, "行編集－機械損料", 1, true, true}, Case{4, "行編集", 2, true, true},
          Case{5, "行編集", 2, false, false}, Case{6, "行編集", 2, false, true}}) {
        auto editor = edit(c.row);
        EXPECT_EQ(editor->windowTitle(), QString::fromUtf8(c.caption)) << c.row;
        EXPECT_EQ(editor->stack->currentIndex(), c.frame) << c.row;
        if (c.frame == 2) {
            EXPECT_EQ(editor->txtSuryoF->isEnabled(), c.quantity) << c.row;
            EXPECT_EQ(editor->txtTankaF->isEnabled(), c.price) << c.row;
        }
        if (c.row == 1) {
            EXPECT_FALSE(editor->lblSaibetuT->isVisibleTo(editor.get()));
        }
        editor->cmdOK[1]->click();
        EXPECT_EQ(editor->Status, 2);
    }
}

// A row's 名称, 規格, 摘要 and メモ stored with what looks like markup show
// in the editor's labels as they stand.
TEST_F(SekouGyoEditTest, StoredTextsShowInItsLabelsAsTheyStand)
{
    for (const QString& text : plaintexts::markupLike()) {
        SCOPED_TRACE(text.toStdString());
        for (CGyo& g : price.Sekou.gyo) {
            g.Name = text;
            g.kikaku = text;
            g.Tekiyou = text;
            g.memo = text;
        }
        for (int row = 1; row <= int(price.Sekou.gyo.size()); ++row) {
            auto editor = edit(row);
            QApplication::processEvents();
            EXPECT_EQ(plaintexts::markupLabels(*editor), QStringList()) << row;
        }
    }
}

// A row whose amount Currency cannot hold is refused where it is typed and
// at OK, naming the unit price, the row and the field; the row stays as it
// was. At the edge it is taken.
TEST_F(SekouGyoEditTest, ARowWhoseAmountCannotBeHeldIsRefused)
{
    const CGyo before = price.Sekou.gyo[3];
    {
        auto editor = edit(4);
        // 99,999,999,999,999 at 80 yen.
        editor->txtSuryoF->setText(QStringLiteral("99999999999999"));
        leave(editor->txtSuryoF);
        EXPECT_TRUE(messages.lastPrompt().startsWith(u"施工単価「C1"))
            << messages.lastPrompt().toStdString();
        EXPECT_TRUE(messages.lastPrompt().contains(u"の 4 行目（QA01 運転）の金額が大きすぎます"))
            << messages.lastPrompt().toStdString();
        EXPECT_TRUE(editor->lblKingakuF->text().isEmpty()) << "never 0";
        messages.clear();
        editor->cmdOK[0]->click();
        EXPECT_TRUE(messages.lastPrompt().contains(u"の金額が大きすぎます"))
            << messages.lastPrompt().toStdString();
        EXPECT_TRUE(editor->isVisible());
        editor->cmdOK[1]->click();
        EXPECT_EQ(price.Sekou.gyo[3].amount, before.amount);
        EXPECT_EQ(price.Sekou.gyo[3].total, before.total);
    }
    auto editor = edit(4);
    editor->txtSuryoF->setText(QStringLiteral("922337203685477"));
    editor->txtTankaF->setText(QStringLiteral("1"));
    leave(editor->txtTankaF);
    EXPECT_EQ(editor->lblKingakuF->text(), u"922,337,203,685,477");
    editor->cmdOK[0]->click();
    EXPECT_EQ(editor->Status, 1);
}

// The row editor's quantity and unit price read what is typed as every
// figure is read, at leaving and again at OK: １２．５ is 12.5 (not 13),
// 1.23456e3 is 1,234.56 (not 1.234) and 2.5E+2 is 250 (not the text 2.5E+).
// What cannot be read is named and kept, where it was emptied.
TEST_F(SekouGyoEditTest, TypedFiguresKeepTheirValueAndWhatCannotBeReadIsNamed)
{
    const struct
    {
        const char16_t* quantity;
        const char* shown;
        const char16_t* price;
        const char* priceShown;
        const char* amount;
    } cases[] = {
        {u"１２．５", "12.5", u"２，０００", "2,000", "25,000"},
        {u"1.23456e3", "1,234.56", u"1.5e3", "1,500", "1,851,840"},
        {u"2.5E+2", "250", u"（１００）", "-100", "-25,000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.quantity).toStdString());
        auto editor = edit(4);
        typeAndLeave(editor->txtSuryoF, QString::fromUtf16(c.quantity));
        typeAndLeave(editor->txtTankaF, QString::fromUtf16(c.price));
        EXPECT_EQ(editor->txtSuryoF->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(editor->txtTankaF->text(), QString::fromLatin1(c.priceShown));
        EXPECT_EQ(editor->lblKingakuF->text(), QString::fromLatin1(c.amount));
        editor->cmdOK[0]->click();
        ASSERT_EQ(editor->Status, 1);
        EXPECT_EQ(price.Sekou.gyo[3].amount, QString::fromLatin1(c.shown));
        EXPECT_EQ(price.Sekou.gyo[3].tanka, QString::fromLatin1(c.priceShown));
    }
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();

    const CGyo before = price.Sekou.gyo[2];
    auto editor = edit(3);
    for (const char* typed : {"abc", "1/2"}) {
        typeAndLeave(editor->txtSuryoK, QString::fromLatin1(typed));
        EXPECT_EQ(messages.lastPrompt(), u"数量が数値ではありません");
        EXPECT_EQ(editor->txtSuryoK->text(), QString::fromLatin1(typed));
        typeAndLeave(editor->txtTankaK, QString::fromLatin1(typed));
        EXPECT_EQ(messages.lastPrompt(), u"単価が数値ではありません");
        EXPECT_EQ(editor->txtTankaK->text(), QString::fromLatin1(typed));
    }
    messages.clear();
    editor->cmdOK[0]->click();
    EXPECT_EQ(messages.lastPrompt(), u"数量が数値ではありません");
    EXPECT_TRUE(editor->isVisible());
    typeAndLeave(editor->txtSuryoK, QStringLiteral("3"));
    messages.clear();
    editor->cmdOK[0]->click();
    EXPECT_EQ(messages.lastPrompt(), u"単価が数値ではありません");
    editor->cmdOK[1]->click();
    EXPECT_EQ(price.Sekou.gyo[2].amount, before.amount);
    EXPECT_EQ(price.Sekou.gyo[2].tanka, before.tanka);
}

// A figure left for ｷｬﾝｾﾙ is not taken, so it is not read either: the row
// editor closes at the first click, where the refusal took the focus back and
// the click never reached ｷｬﾝｾﾙ.
TEST_F(SekouGyoEditTest, CancelLeavesWithoutReadingTheFigureLeft)
{
    const CGyo before = price.Sekou.gyo[2];
    auto editor = edit(3);
    QApplication::setActiveWindow(editor.get());
    editor->txtSuryoK->setFocus();
    editor->txtSuryoK->selectAll();
    QTest::keyClick(editor->txtSuryoK, Qt::Key_Delete);
    formtesting::typeText(editor->txtSuryoK, QStringLiteral("abc"));
    messages.clear();
    QTest::mouseClick(editor->cmdOK[1], Qt::LeftButton);
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(editor->Status, 2);
    EXPECT_EQ(price.Sekou.gyo[2].amount, before.amount);
}

TEST_F(SekouGyoEditTest, OkWritesTheFieldsOfTheRowsKindOnly)
{
    {
        auto editor = edit(4);
        editor->txtTankaF->setText(QStringLiteral("1234.9"));
        leave(editor->txtTankaF);
        EXPECT_EQ(editor->txtTankaF->text(), u"1,234");
        EXPECT_EQ(editor->lblKingakuF->text(), u"1,234");
        editor->cmdOK[0]->click();
        EXPECT_EQ(editor->Status, 1);
        EXPECT_EQ(price.Sekou.gyo[3].CODE, u"QA01") << "a code of no known kind stays";
        EXPECT_EQ(price.Sekou.gyo[3].tanka, u"1,234");
    }
    {
        auto editor = edit(3);
        EXPECT_EQ(editor->lblMeisyoK->text(), u"損料");
        editor->txtTaniK->setText(QStringLiteral("日"));
        editor->txtTankaK->setText(QStringLiteral("99999999999999999"));
        editor->cmdOK[0]->click();
        EXPECT_TRUE(messages.lastPrompt().startsWith(u"単価が大きすぎます"))
            << messages.lastPrompt().toStdString();
        EXPECT_TRUE(editor->isVisible());
        editor->txtTankaK->setText(QStringLiteral("700"));
        editor->cmdOK[0]->click();
        EXPECT_EQ(price.Sekou.gyo[2].Tani, u"日");
        EXPECT_EQ(price.Sekou.gyo[2].tanka, u"700");
        EXPECT_EQ(price.Sekou.gyo[2].Name, u"損料");
    }
    {
        auto editor = edit(1);
        editor->txtSuryoT->setText(QString());
        editor->cmdOK[0]->click();
        EXPECT_EQ(messages.lastPrompt(), u"数量を入力して下さい");
        editor->txtSuryoT->setText(QStringLiteral("4.5"));
        editor->cmdOK[0]->click();
        EXPECT_EQ(price.Sekou.gyo[0].amount, u"4.5");
        EXPECT_EQ(price.Sekou.gyo[0].CODE, u"Z0001");
    }
}

// A machine row or a free row stored with a price that is no number shows
// it as it stands with no amount, and OK asks for a price instead of writing
// 0 back over it.
TEST_F(SekouGyoEditTest, APriceThatIsNoNumberIsShownAsStoredAndNeverSavedAsZero)
{
    for (const char* stored : {"abc", "24400円"}) {
        SCOPED_TRACE(stored);
        price.Sekou.gyo[2].tanka = QString::fromUtf8(stored);
        price.Sekou.gyo[3].tanka = QString::fromUtf8(stored);
        {
            auto editor = edit(3);
            EXPECT_EQ(editor->txtTankaK->text(), QString::fromUtf8(stored));
            EXPECT_TRUE(editor->lblKingakuK->text().isEmpty());
            editor->txtTaniK->setText(QStringLiteral("日"));
            editor->cmdOK[0]->click();
            EXPECT_EQ(messages.lastPrompt(), u"単価が数値ではありません");
            EXPECT_TRUE(editor->isVisible());
            editor->cmdOK[1]->click();
        }
        {
            auto editor = edit(4);
            EXPECT_EQ(editor->txtTankaF->text(), QString::fromUtf8(stored));
            editor->txtMeisyoF->setText(QStringLiteral("運転手"));
            editor->cmdOK[0]->click();
            EXPECT_EQ(messages.lastPrompt(), u"単価が数値ではありません");
            editor->cmdOK[1]->click();
        }
        EXPECT_EQ(price.Sekou.gyo[2].tanka, QString::fromUtf8(stored));
        EXPECT_EQ(price.Sekou.gyo[3].tanka, QString::fromUtf8(stored));
        EXPECT_EQ(price.Sekou.gyo[3].Name, u"運転");
    }
}

TEST_F(SekouGyoEditTest, MemosOfMachineAndFreeRowsKeepTheirBreaksAndTypedLinesEndInCrLf)
{
    price.Sekou.gyo[2].Tani = QStringLiteral("日");
    for (const formtesting::MemoCase& c : formtesting::memoCases()) {
        for (const int row : {3, 4}) {
            price.Sekou.gyo[row - 1].memo = c.stored;
            auto editor = edit(row);
            if (!c.typed.isEmpty())
                formtesting::typeMemo(row == 3 ? editor->txtMemoK : editor->txtMemoF, c.typed);
            editor->cmdOK[0]->click();
            EXPECT_EQ(editor->Status, 1);
            EXPECT_EQ(price.Sekou.gyo[row - 1].memo, c.saved) << row << c.stored.toStdString();
        }
    }
}

TEST_F(SekouGyoEditTest, CancelAfterChoosingAgainLeavesTheRow)
{
    doc.KisoTanGen.append(
        jobBasic(QStringLiteral("Z0002"), QStringLiteral("02"), QStringLiteral("300")));
    auto editor = edit(1);
    editor->explore = [](int, const QString& code, TankaObject& picked) {
        EXPECT_EQ(code, u"Z0001");
        CKisotan k;
        k.CODE = QStringLiteral("Z0002");
        picked = k;
        return true;
    };
    editor->cmdCode->click();
    EXPECT_EQ(editor->lblCodeT->text(), u"Z0002");
    editor->cmdOK[1]->click();
    EXPECT_EQ(price.Sekou.gyo[0].CODE, u"Z0001");
}

} // namespace

namespace {

// Rows with names, 規格 and remarks at the lengths their fields allow and
// figures of 12 digits and more: the editor opens with its codes and
// figures whole and in view, the texts giving way.
TEST_F(SekouEditorTest, AtTheFieldsLimitsTheCodesAndFiguresShowWholeInView)
{
    for (CGyo& row : doc.SekouTanGen[0].Sekou.gyo) {
        row.Name = fieldlimits::name();
        row.kikaku = fieldlimits::kikaku();
        row.Tekiyou = fieldlimits::remark();
        row.amount = fieldlimits::quantity;
        row.tanka = fieldlimits::shownPrice;
        row.total = fieldlimits::amount;
    }
    auto form = open(1);
    QApplication::processEvents();
    Grid* grid = form->ssT;
    ASSERT_GT(grid->maxRows(), 0);
    ASSERT_EQ(grid->text(4, 1), fieldlimits::name());
    EXPECT_EQ(cuttexts::inGrid(*grid, {2, 3, 6, 7, 8, 9}), QStringList());
    EXPECT_EQ(cuttexts::outOfView(*grid), QStringList());
    form->close();
}

// A width the user set comes back for its text alone: 摘要 dragged wider
// keeps its width at the next opening, while the codes and figures, opened
// again on figures of 15 digits, widen to them whatever width was stored;
// 項目幅初期値 then gives every column its default to start from and fits
// the codes and figures again at once.
TEST_F(SekouEditorTest, AWidthTheUserSetComesBackForItsTextAloneAndCutsNoFigure)
{
    constexpr int Remarks = 10;
    int remarks = 0;
    {
        auto form = open(1);
        QApplication::processEvents();
        QHeaderView* header = form->ssT->horizontalHeader();
        remarks = header->sectionSize(Remarks - 1) + 37;
        header->resizeSection(Remarks - 1, remarks);
        form->close();
        ASSERT_FALSE(form->isVisible());
    }
    for (CGyo& row : doc.SekouTanGen[0].Sekou.gyo) {
        row.amount = QStringLiteral("1");
        row.tanka = row.total = QStringLiteral("922337203685477");
    }
    auto form = open(1);
    QApplication::processEvents();
    Grid* grid = form->ssT;
    ASSERT_EQ(grid->text(9, 1), QStringLiteral("922,337,203,685,477"));
    EXPECT_EQ(cuttexts::inGrid(*grid, {2, 3, 6, 7, 8, 9}), QStringList());
    EXPECT_NEAR(grid->columnWidth(Remarks - 1), remarks, 1);

    form->mnuOptColW->trigger();
    QApplication::processEvents();
    EXPECT_EQ(cuttexts::inGrid(*grid, {2, 3, 6, 7, 8, 9}), QStringList());
    form->close();
    QList<double> widths(11, -1);
    VrkIniFileIO::SpreadColWidths(VrkIniFileIO::ModeRead, widths, 12);
    EXPECT_EQ(widths, QList<double>(11, 0)) << "項目幅初期値 forgets the user's widths";
}

// 項目幅初期値 by its letters with 0 typed into 基準数量 and not left: the box
// refuses once, the widths stay as the user set them, and the keyboard stays
// in the box; mended, the command puts the widths back. It put them back
// with the refusal pending.
TEST_F(SekouEditorTest, DefaultWidthsLeaveARefusedBaseQuantityFirstAndKeepTheKeyboardThere)
{
    ModalMessages modal;
    auto form = open(1);
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(*form));
    QHeaderView* header = form->ssT->horizontalHeader();
    constexpr int Remarks = 10;
    const int widened = header->sectionSize(Remarks - 1) + 37;
    header->resizeSection(Remarks - 1, widened);
    const auto byLetters = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr) << "オプション did not open";
        QTest::keyClick(menu, Qt::Key_W);
        ModalMessages::settle();
    };
    ASSERT_NO_FATAL_FAILURE(boxmending::clickInAndType(form->txtKSuryo, QStringLiteral("0")));
    modal.clear();
    ASSERT_NO_FATAL_FAILURE(byLetters());
    ASSERT_NO_FATAL_FAILURE(
        boxmending::expectRefusedOnce(form->txtKSuryo, modal, 0, QStringLiteral("0"),
                                      QStringLiteral("基準数量に 0 は指定できません")));
    EXPECT_EQ(header->sectionSize(Remarks - 1), widened);

    formtesting::typeText(QApplication::focusWidget(), QStringLiteral("2"));
    ASSERT_NO_FATAL_FAILURE(byLetters());
    EXPECT_EQ(modal.count(), 1) << modal.lastPrompt().toStdString();
    EXPECT_EQ(form->txtKSuryo->text(), QStringLiteral("2"));
    EXPECT_LT(header->sectionSize(Remarks - 1), widened);
    // The window's keyboard, which it has whenever it is the active one.
    EXPECT_EQ(form->focusWidget(), form->txtKSuryo);
    modal.answer(vbNo);
    form->close();
}

// Every command 施工単価の編集 gives by keys, with a figure its box refuses
// typed and not left: the box refuses once and nothing else happens, no
// window opening, the keyboard staying in the box. 閉じる asks its question
// about what was typed.
TEST_F(SekouEditorTest, EveryKeyCommandKeepsTheKeyboardInARefusedBox)
{
    ModalMessages modal;
    int opened = 0;
    for (const auto id :
         {SekkeiWindows::Id::ShowPrinterSetup, SekkeiWindows::Id::frmVrkPrtTankahyo}) {
        windows.add(id, [&opened](QWidget*, SekkeiWindows::Call&) {
            ++opened;
            return 0;
        });
    }
    const struct
    {
        const char* box;
        const char* typed;
        const char* refusal;
    } cases[] = {
        {"txtKSuryo", "0", "基準数量に 0 は指定できません"},
        {"txtSuryoDay", "1..2", "日当り施工量が数値ではありません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        auto form = open(1);
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(*form));
        auto* box = formtesting::child<QLineEdit>(form.get(), c.box);
        ASSERT_NO_FATAL_FAILURE(boxmending::clickInAndType(box, QString::fromUtf8(c.typed)));
        EXPECT_EQ(keysleaving::expectEveryKeyLeavesFirst(*form, *box, QString::fromUtf8(c.typed),
                                                         QString::fromUtf8(c.refusal),
                                                         {QStringLiteral("閉じる(&C)")}, modal),
                  (QStringList{QStringLiteral("Alt+F,S ﾌﾟﾘﾝﾀ設定(&S)"),
                               QStringLiteral("Alt+F,P 単価表印刷(&P)"),
                               QStringLiteral("Alt+V,H 費目表示(&H)"),
                               QStringLiteral("Alt+O,W 項目幅初期値(&W)")}));
        EXPECT_EQ(opened, 0);
        modal.answer(vbNo);
        form->close();
    }
}

} // namespace

namespace {

// A construction unit price of the library taken into the job as the library
// stores it: A20, made as the shipped A000000020 is (合計 236,190, 単価
// 23,610), with its row 2 changed. The job cuts its unit prices to four
// figures as the library does (積上げ単価).
class SekouStoredRowTest : public ::testing::Test
{
protected:
    void SetUp() override { designfixture::setCalculationKit(1); }

    // A20 with row 2 as given, in a unit-price folder of its own, taken into
    // a new job.
    void takeIn(const QString& folder, const QString& code, const QString& quantity,
                const QString& price)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        prices.emplace(folder);
        prices->addBasic(QStringLiteral("U1"), QStringLiteral("01"), QStringLiteral("17600"));
        prices->addBasic(QStringLiteral("T2"), QStringLiteral("02"), QStringLiteral("30700"));
        prices->addBasic(QStringLiteral("T1"), QStringLiteral("02"), QStringLiteral("24400"));
        auto database = db::Database::open(std_(), QStringLiteral(";pwd=dozoruz"));
        ASSERT_TRUE(database.ok());
        ASSERT_TRUE(database
                        ->executeScript(UnitPriceFixture::concretePriceSql(QStringLiteral("A20"),
                                                                           code, quantity, price))
                        .ok());
        doc = CVrkSekkei();
        prices->setFolders(doc);
        ASSERT_EQ(doc.Get1Tanka_fromTankaDB(0, 0, QStringLiteral("A20"), QString(), 0), 0)
            << doc.Func_errmsg().toStdString();
        ASSERT_EQ(doc.SekouTanGen.size(), 1);
    }

    [[nodiscard]] QString std_() const { return prices->folder() + QStringLiteral("/Tan.std"); }

    // 施工単価の編集 on A20 taken into a new job from the unit-price folder
    // of that name, with its 基準数量 held as 0.0004, which the price divides
    // by as 1.
    std::unique_ptr<frmVrkSekou> openReadAsOne(const QString& folder)
    {
        takeIn(folder, QStringLiteral("T2"), QStringLiteral("0.6"), QStringLiteral("30,700"));
        if (HasFatalFailure())
            return nullptr;
        doc.SekouTanGen[0].Sekou.amount = QStringLiteral("0.0004");
        auto form = std::make_unique<frmVrkSekou>(nullptr, windows);
        form->sekkei = &doc;
        form->FirstTankaIdx = 1;
        formtesting::showActive(*form);
        return form;
    }

    // A20 as the library's 計算 prices it from what Tan.std holds.
    CSekou libraryPriced() const
    {
        auto database = db::Database::open(std_(), QStringLiteral(";pwd=dozoruz"));
        CSekou stored;
        stored.setDb(&*database);
        EXPECT_TRUE(stored.GetTanka(QStringLiteral("A20")));
        CVrkCalc calc;
        CSekou priced;
        EXPECT_TRUE(calc.Calculation(stored, priced)) << calc.msg.toStdString();
        return priced;
    }

    ProgramState state;
    ModalMessages messages;
    std::optional<designfixture::PriceFolder> prices;
    CVrkSekkei doc;
    SekkeiWindows windows;
};

} // namespace

// A stored row 数量 is read in the job as the library reads it. Empty, the
// job priced it 0 (21,720 and 217,218 stored by 閉じる → はい, where the
// library gives 24,880 and 248,839 and writes the quantity 1.00); with the
// 14 decimals a price saved from a conditional table stores, the job priced
// every decimal where the library prices 0.322. One stored price gives one
// 合計 and one 単価 in the library and in the job's 施工単価の編集, whose row
// shows the quantity it is priced on.
TEST_F(SekouStoredRowTest, TheJobReadsAStoredRowQuantityAsTheLibraryDoes)
{
    const struct
    {
        const char* name;
        const char* code;
        const char* stored;
        const char* price;
        const char* shown;
        const char* read;
        const char* amount;
        const char* tanka;
        const char* total;
    } cases[] = {
        {"empty", "T2", "", "30,700", "1", "1.00", "30700", "24880", "248839"},
        {"decimals", "", "0.32258064516129", "81,800", "0.322", "0.322", "26339", "24430",
         "244347"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(takeIn(state.folders().workDir() + u'/' + QLatin1String(c.name),
                                       QString::fromUtf8(c.code), QString::fromUtf8(c.stored),
                                       QString::fromUtf8(c.price)));
        auto form = std::make_unique<frmVrkSekou>(nullptr, windows);
        form->sekkei = &doc;
        form->FirstTankaIdx = 1;
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(*form));
        EXPECT_EQ(form->ssT->text(6, 2), QString::fromUtf8(c.shown));
        formtesting::typeAndLeave(form->txtMeisyo, QStringLiteral("打設"));
        messages.answer(vbYes);
        messages.answer(vbYes);
        QTest::mouseClick(form->cmdClose, Qt::LeftButton);
        ModalMessages::settle();
        ASSERT_GE(messages.count(), 2);
        EXPECT_EQ(messages.shown()[messages.count() - 2].prompt, u"修正を有効にしますか");
        EXPECT_TRUE(messages.lastPrompt().startsWith(u"保存されている金額が"))
            << "the stored 合計 it showed is named before it is replaced";
        ASSERT_FALSE(form->isVisible());
        const CSekou& job = doc.SekouTanGen[0].Sekou;
        EXPECT_EQ(job.gyo[1].amount, QString::fromUtf8(c.read));
        EXPECT_EQ(job.gyo[1].total, QString::fromUtf8(c.amount));
        EXPECT_EQ(job.tanka, QString::fromUtf8(c.tanka));
        EXPECT_EQ(job.total, QString::fromUtf8(c.total));
        const CSekou library = libraryPriced();
        EXPECT_EQ(sekkeinum::num(library.tanka), sekkeinum::num(job.tanka));
        EXPECT_EQ(sekkeinum::num(library.total), sekkeinum::num(job.total));
        EXPECT_EQ(library.gyo[1].amount, QString::fromUtf8(c.read));
    }
}

// The job's copy of a library price opens on its stored 単価, 合計金額 and
// row 金額, as the Part shows a price until it is calculated. 閉じる → はい,
// whose recalculation stores others (row 2's 数量 stored empty, or as 1.00
// beside the 18,420 of its old 0.6), first names each with the price, the
// figure shown and the one to be stored; いいえ stores nothing and leaves the
// window as it was, はい stores the library's figures. It stored 24,880 over
// the 23,610 it showed without a word.
TEST_F(SekouStoredRowTest, TheClosingStoreNamesEveryFigureItWouldReplace)
{
    for (const char* quantity : {"", "1.00"}) {
        SCOPED_TRACE(quantity);
        ASSERT_NO_FATAL_FAILURE(takeIn(
            state.folders().workDir() + QStringLiteral("/q") + QString::number(qstrlen(quantity)),
            QStringLiteral("T2"), QString::fromUtf8(quantity), QStringLiteral("30,700")));
        auto form = std::make_unique<frmVrkSekou>(nullptr, windows);
        form->sekkei = &doc;
        form->FirstTankaIdx = 1;
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(*form));
        EXPECT_EQ(form->lblKTanka->text(), u"23,610");
        EXPECT_EQ(form->lblKKingaku->text(), u"236,190");
        EXPECT_EQ(form->ssT->text(9, 2), u"18,420");
        formtesting::typeAndLeave(form->txtMeisyo, QStringLiteral("打設"));
        messages.clear();
        messages.answer(vbYes);
        messages.answer(vbNo);
        QTest::mouseClick(form->cmdClose, Qt::LeftButton);
        ModalMessages::settle();
        const QString what = QStringLiteral("施工単価「A20 打設」");
        EXPECT_EQ(messages.lastPrompt(),
                  storedchanges::prompt({{what, QStringLiteral("単価"), QStringLiteral("23,610"),
                                          QStringLiteral("24,880")},
                                         {what, QStringLiteral("合計金額"),
                                          QStringLiteral("236,190"), QStringLiteral("248,839")},
                                         {what, QStringLiteral("2 行目の金額"),
                                          QStringLiteral("18,420"), QStringLiteral("30,700")},
                                         {what, QStringLiteral("4 行目の金額"),
                                          QStringLiteral("1,650"), QStringLiteral("2,019")}}));
        EXPECT_EQ(messages.lastTitle(), u"施工単価の編集");
        ASSERT_TRUE(form->isVisible()) << "いいえ stores nothing";
        EXPECT_EQ(doc.SekouTanGen[0].Sekou.tanka, u"23,610");
        EXPECT_EQ(doc.SekouTanGen[0].Sekou.total, u"236,190");
        EXPECT_EQ(form->lblKTanka->text(), u"23,610") << "and leaves the window as it was";
        EXPECT_EQ(form->ssT->text(9, 2), u"18,420");

        messages.answer(vbYes);
        messages.answer(vbYes);
        QTest::mouseClick(form->cmdClose, Qt::LeftButton);
        ModalMessages::settle();
        ASSERT_FALSE(form->isVisible());
        EXPECT_EQ(form->Status, 6);
        EXPECT_EQ(doc.SekouTanGen[0].Sekou.tanka, u"24880");
        EXPECT_EQ(doc.SekouTanGen[0].Sekou.total, u"248839");
    }
}

// A row 数量 of the job's copy that is no number shows as it is stored, and
// every calculation of the editor names it with the price and the row, as
// the library's 計算 does: 再計算 and 閉じる → はい, which stored 21,720,
// pricing it as 0, store nothing.
TEST_F(SekouStoredRowTest, ARowQuantityThatIsNoNumberIsNamedAndNothingIsStored)
{
    ASSERT_NO_FATAL_FAILURE(takeIn(state.folders().workDir() + QStringLiteral("/abc"),
                                   QStringLiteral("T2"), QStringLiteral("0.6"),
                                   QStringLiteral("30,700")));
    doc.SekouTanGen[0].Sekou.gyo[1].amount = QStringLiteral("abc");
    const CSekou before = doc.SekouTanGen[0].Sekou;
    auto form = std::make_unique<frmVrkSekou>(nullptr, windows);
    form->sekkei = &doc;
    form->FirstTankaIdx = 1;
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(*form));
    EXPECT_EQ(form->ssT->text(6, 2), u"abc");
    const QString named = QStringLiteral("工事内の施工単価の明細の数量が数値ではありません\r\n\r\n"
                                         "単価コード = A20\r\n\r\n行番号 = 2");
    messages.clear();
    QTest::mouseClick(form->cmdTankaGyo[7], Qt::LeftButton);
    ModalMessages::settle();
    EXPECT_EQ(messages.lastPrompt(), named);
    EXPECT_EQ(messages.lastTitle(), u"再計算");
    EXPECT_EQ(form->lblKKingaku->text(), u"236,190");

    messages.clear();
    messages.answer(vbYes);
    QTest::mouseClick(form->cmdClose, Qt::LeftButton);
    ModalMessages::settle();
    EXPECT_EQ(messages.lastPrompt(), named);
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(doc.SekouTanGen[0].Sekou.total, before.total);
    EXPECT_EQ(doc.SekouTanGen[0].Sekou.gyo[1].amount, u"abc");
    messages.answer(vbNo);
    QTest::mouseClick(form->cmdClose, Qt::LeftButton);
    ModalMessages::settle();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->Status, 7);
}

// A row's 単価 stored with more decimals than the calculation keeps shows as
// the figure its amount is priced on (30,701 for 30,700.5 with 単価桁 0, as
// the library prices it), where the grid showed 30,700.5 beside an amount
// priced on another.
TEST_F(SekouStoredRowTest, ARowPriceShowsAsTheFigureItIsPricedOn)
{
    ASSERT_NO_FATAL_FAILURE(takeIn(state.folders().workDir() + QStringLiteral("/price"), QString(),
                                   QStringLiteral("1000"), QStringLiteral("30700.5")));
    auto form = std::make_unique<frmVrkSekou>(nullptr, windows);
    form->sekkei = &doc;
    form->FirstTankaIdx = 1;
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(*form));
    EXPECT_EQ(form->ssT->text(8, 2), u"30,701");
    QTest::mouseClick(form->cmdTankaGyo[7], Qt::LeftButton);
    ModalMessages::settle();
    EXPECT_EQ(form->ssT->text(8, 2), u"30,701");
    EXPECT_EQ(form->ssT->text(9, 2), u"30,701,000");
    messages.answer(vbNo);
    form->close();
}

namespace {

// 費目表示 of a price whose stored figures its rows no longer give (row 2's
// 数量 emptied: 23,610 stored, 24,880 as the rows give it) showed 24,880 and
// its shares at once, and the close then stored it with no question. The view
// asks first, as the store does; いいえ opens nothing and leaves the price as
// shown, and the close still asks.
TEST_F(SekouStoredRowTest, TheCostItemViewAsksBeforeItPricesTheShownPriceAgain)
{
    ASSERT_NO_FATAL_FAILURE(takeIn(state.folders().workDir() + QStringLiteral("/himoku"),
                                   QStringLiteral("T2"), QString(), QStringLiteral("30,700")));
    auto form = std::make_unique<frmVrkSekou>(nullptr, windows);
    form->sekkei = &doc;
    form->FirstTankaIdx = 1;
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(*form));
    ASSERT_EQ(form->lblKTanka->text(), u"23,610");

    messages.clear();
    messages.answer(vbNo);
    form->mniDispHimoku->trigger();
    ModalMessages::settle();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.lastPrompt().contains(u"　単価　23,610 → 24,880"))
        << messages.lastPrompt().toStdString();
    EXPECT_TRUE(messages.lastPrompt().endsWith(u"このまま再計算しますか？"));
    EXPECT_EQ(form->lblKTanka->text(), u"23,610");

    // The view, once it opens after the question's box, is closed as a user
    // closes it.
    bool viewed = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&viewed] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (d && d->isVisible() && !qobject_cast<QMessageBox*>(d)) {
            viewed = true;
            d->accept();
        }
    });
    closer.start(5);
    messages.clear();
    messages.answer(vbYes);
    form->mniDispHimoku->trigger();
    closer.stop();
    ModalMessages::settle();
    EXPECT_TRUE(viewed);
    EXPECT_EQ(form->lblKTanka->text(), u"24,880");
    // Told once: the close asks only whether to take what the window shows,
    // and stores it.
    messages.clear();
    messages.answer(vbYes);
    QTest::mouseClick(form->cmdClose, Qt::LeftButton);
    ModalMessages::settle();
    ASSERT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
    EXPECT_EQ(messages.lastPrompt(), u"修正を有効にしますか");
    EXPECT_EQ(form->Status, 6);
    EXPECT_EQ(doc.SekouTanGen[0].Sekou.tanka, u"24880");
}

// A 基準数量 stored as 0.0004, which the price divides by as 1: the editor
// showed 0 and refused it, while the design document's save stored 1 without
// naming it. The editor shows the 1 it stores and its close names the stored
// figure it replaces.
TEST_F(SekouStoredRowTest, ABaseQuantityReadAsOneShowsAsOneAndIsNamedAtTheStore)
{
    std::unique_ptr<frmVrkSekou> form;
    ASSERT_NO_FATAL_FAILURE(form =
                                openReadAsOne(state.folders().workDir() + QStringLiteral("/base")));
    EXPECT_EQ(form->txtKSuryo->text(), u"1");

    formtesting::typeAndLeave(form->txtMeisyo, QStringLiteral("打設"));
    messages.clear();
    messages.answer(vbYes);
    messages.answer(vbNo);
    QTest::mouseClick(form->cmdClose, Qt::LeftButton);
    ModalMessages::settle();
    ASSERT_EQ(messages.count(), 2) << messages.lastPrompt().toStdString();
    EXPECT_TRUE(messages.lastPrompt().contains(u"施工単価「A20 打設」\n　基準数量　0.0004 → 1"))
        << messages.lastPrompt().toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(doc.SekouTanGen[0].Sekou.amount, u"0.0004");
    messages.answer(vbNo);
    form->close();
}

// The 1 shown for a 基準数量 stored as 0.0004 is named at the store however
// the window has shown the price again since, 行編集's 数量 typed or not,
// until the user types another 基準数量, which is the user's and never named,
// or is told of it by 費目表示's question, after which the store does not ask
// again.
TEST_F(SekouStoredRowTest, ABaseQuantityReadAsOneIsNamedUntilItIsToldOrTyped)
{
    const QString named =
        QStringLiteral("施工単価「A20 コンクリート打設」\n　基準数量　0.0004 → 1");
    const struct
    {
        const char* name;
        const char* typed;
        std::function<void(frmVrkSekou&)> show;
        // The command asks, and is answered はい.
        bool asks;
        // The figure stored with 閉じる → はい; empty: the store names the
        // stored one and いいえ keeps the window.
        const char* stored;
    } cases[] = {
        {"再計算", "", [](frmVrkSekou& f) { QTest::mouseClick(f.cmdTankaGyo[7], Qt::LeftButton); },
         false, ""},
        {"行編集 of row 2's 数量", "",
         [](frmVrkSekou& f) {
             f.ssT->setActiveCell(2, 2);
             QTest::mouseClick(f.cmdTankaGyo[1], Qt::LeftButton);
         },
         false, ""},
        {"費目表示 and はい to its question", "",
         [](frmVrkSekou& f) { f.mniDispHimoku->trigger(); }, true, "1"},
        {"2 typed, 再計算", "2",
         [](frmVrkSekou& f) { QTest::mouseClick(f.cmdTankaGyo[7], Qt::LeftButton); }, false, "2"},
        // Asked about the 金額 the rows no longer give, and not the 2.
        {"2 typed, 費目表示", "2", [](frmVrkSekou& f) { f.mniDispHimoku->trigger(); }, true, "2"},
    };
    int folder = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<frmVrkSekou> form;
        ASSERT_NO_FATAL_FAILURE(form = openReadAsOne(state.folders().workDir() +
                                                     QStringLiteral("/told%1").arg(++folder)));
        ASSERT_EQ(form->txtKSuryo->text(), u"1");
        if (*c.typed)
            formtesting::typeOver(form->txtKSuryo, QString::fromUtf8(c.typed));
        // The row editor is given 0.8 for row 2 and the cost-item view is
        // closed, as a user does.
        QTimer dialogs;
        QObject::connect(&dialogs, &QTimer::timeout, [] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* row = qobject_cast<frmVrkSekouGyoEdit*>(modal)) {
                formtesting::typeAndLeave(row->txtSuryoT, QStringLiteral("0.8"));
                row->cmdOK[0]->click();
            } else if (auto* d = qobject_cast<QDialog*>(modal);
                       d && d->isVisible() && !qobject_cast<QMessageBox*>(d)) {
                d->accept();
            }
        });
        dialogs.start(5);
        messages.clear();
        if (c.asks)
            messages.answer(vbYes);
        c.show(*form);
        ModalMessages::settle();
        dialogs.stop();
        ASSERT_EQ(messages.count(), c.asks ? 1 : 0) << messages.lastPrompt().toStdString();
        if (c.asks) {
            EXPECT_EQ(messages.lastPrompt().contains(u"基準数量"), !*c.typed)
                << messages.lastPrompt().toStdString();
        }

        messages.clear();
        messages.answer(vbYes);
        if (!*c.stored)
            messages.answer(vbNo);
        QTest::mouseClick(form->cmdClose, Qt::LeftButton);
        ModalMessages::settle();
        EXPECT_EQ(messages.shown().value(0).prompt, u"修正を有効にしますか");
        if (!*c.stored) {
            ASSERT_EQ(messages.count(), 2);
            EXPECT_TRUE(messages.lastPrompt().contains(named))
                << messages.lastPrompt().toStdString();
            EXPECT_FALSE(messages.lastPrompt().contains(u"行目の金額"))
                << "what 行編集 or 再計算 showed is not asked about";
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(doc.SekouTanGen[0].Sekou.amount, u"0.0004");
            messages.answer(vbNo);
            form->close();
            continue;
        }
        EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->Status, 6);
        EXPECT_EQ(sekkeinum::num(doc.SekouTanGen[0].Sekou.amount),
                  sekkeinum::num(QString::fromUtf8(c.stored)));
    }
}

} // namespace
