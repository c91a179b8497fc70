/*
 * Drives the price search dialogs the way a user does, by setting boxes and clicking buttons, and
 * checks what they show, save and hand back. A search window lists rows from a .kts file, its
 * selection button opens the adoption dialog on the active row, and its menu leads to the file
 * picker and the price book import. Dialogs opened from inside a click are handled by steps queued
 * beforehand in a ModalScript, while message boxes are recorded and answered by the fixture's
 * ScriptedMessages. Search files, the ini and the histories lie in folders supplied by
 * ProgramState, so a test must write them before the window that reads them opens.
 */
#include "../../design/ui/ModalScript.h"
#include "../core/SearchFileFixture.h"
#include "CutTexts.h"
#include "FieldLimits.h"
#include "FormTesting.h"
#include "ModalMessages.h"
#include "OnScreen.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "WaysOut.h"
#include "WholeInBox.h"
#include "base/ui/HistoryBox.h"
#include "platform/ini/ProfileUty.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ScriptedPickers.h"
#include "platform/vb/TypedFigure.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/KbPriceBook.h"
#include "pricemaint/ui/TanSrh.h"
#include "pricemaint/ui/frmVrkTanSrh.h"
#include "pricemaint/ui/frmVrkTanSrhImpKB.h"
#include "pricemaint/ui/frmVrkTanSrhSel.h"
#include "pricemaint/ui/frmVrkTanSrhTan.h"
#include "tests/job/core/StoredWindowSize.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using searchfixture::Row;

// Each row holds code, classification, a two-digit field, name, specification, unit, price and
// remark. The tests count on the overlaps: 鉄筋 stands in the remark of the first row and the name
// of the last, 異形 in the first two, 鋼 in the first three. Changing a text here changes the
// expected results below.
const QList<Row> Prices = {
    {"1401000010", "1401", "01", "異形棒鋼", "SD345 D13", "t", "98,000", "鉄筋用"},
    {"1401000020", "1401", "01", "異形棒鋼", "SD295 D10", "t", "97,500", ""},
    {"1402000010", "1402", "01", "H形鋼", "200×100", "t", "110,000", ""},
    {"9601000010", "9601", "00", "鉄筋工", "加工・組立", "t", "61,000", ""},
};

// Prepares two search files and the classification data before each test body runs; the ini keeps
// no current file until a test writes one.
class TanSrhDialogsTest : public ::testing::Test
{
protected:
    // 大阪 sorts before 東京, so it is row 0 in the picker and the file taken when the ini names none.
    // It holds a single row, which lets a test tell the two files apart by their contents.
    TanSrhDialogsTest()
    {
        searchfixture::makeSearchFile(kts("東京"), Prices);
        searchfixture::makeSearchFile(kts("大阪"), {Prices[0]});
        searchfixture::makeBukkaBud(state.programDir() + "/TanSrh/bud/bukka.bud");
    }

    // Takes the bare name the dialogs show and adds folder and extension. The ini, by contrast,
    // stores the name with its extension but without the folder.
    QString kts(const QString& name) const
    {
        return state.programDir() + "/TanSrh/" + name + ".kts";
    }

    // Returns the undivided value rather than the list, because the entries read here are
    // themselves comma-separated and are compared as one string.
    QString ini(const QString& key) const
    {
        QStringList values;
        QString whole;
        (void)ProfileUty::GetIniValues({state.clientIni(), "単価検索", key}, values, &whole);
        return whole;
    }

    // The search opens on 東京 with the given condition boxes.
    void useTokyo(const QString& conditions = "1,1,0,1,1,1,-1,-1,-1") const
    {
        (void)ProfileUty::PutIniValue({state.clientIni(), "単価検索", "curKtName"}, "東京.kts");
        (void)ProfileUty::PutIniValue({state.clientIni(), "単価検索", "検索条件"}, conditions);
    }

    // Goes through the button, so the search also does what a user's click does besides filling
    // the grid, such as adding the word to the history.
    static void search(frmVrkTanSrh& form, const QString& words)
    {
        form.cboSerchWord->setEditText(words);
        form.cmdSerch->click();
    }

    // Grid rows count from 1 and text() takes the column before the row. A grid without rows gives
    // an empty list.
    static QStringList column(const Grid& grid, int col)
    {
        QStringList out;
        for (int r = 1; r <= grid.maxRows(); ++r)
            out << grid.text(col, r);
        return out;
    }

    // Members are built in the order they are declared, so the program folders exist before the
    // message script and outlive it.
    ProgramState state;
    ScriptedMessages messages;
};

TEST_F(TanSrhDialogsTest, TheFirstOpeningTicksEverythingAndSearchesTheFirstFileByName)
{
    // No ini entry is written first, so what shows below are the defaults of a new client.
    frmVrkTanSrh form;
    form.source = {"S1", "異形棒鋼", "", "t", "90,000", "", "01", ""};
    form.show();
    EXPECT_EQ(form.windowTitle(), "単価検索");
    EXPECT_EQ(form.txtTanSrhName->text(), "大阪");
    for (QCheckBox* box : form.chkSerch)
        EXPECT_TRUE(box->isChecked());
    for (QCheckBox* box : form.chkKoumoku)
        EXPECT_TRUE(box->isChecked());
    // The array counts from 0 and the grid columns from 1, hence c - 1. The first two columns have
    // width 0 and take no room.
    const double widths[] = {0, 0, 10, 15, 15, 5, 8, 12};
    for (int c = 1; c <= 8; ++c)
        EXPECT_EQ(form.ssS->colWidth(c), widths[c - 1]) << c;
    EXPECT_EQ(form.lstBunrui[0]->item(0)->text(), "11:セメント");
    EXPECT_EQ(form.lstBunrui[0]->currentRow(), 0);
    // The box opens with name, blank and specification; the specification is empty here, so the
    // blank is left at the end.
    EXPECT_EQ(form.cboSerchWord->currentText(), "異形棒鋼 ");
    // Opening picks a file and proposes words, but rows appear only after the search button is
    // clicked.
    EXPECT_EQ(form.ssS->maxRows(), 0);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(TanSrhDialogsTest, TheSearchWindowStandsStillOverTenMaximisedClosings)
{
    // The first callable builds a new window for each opening, so the size it opens with can come
    // only from what an earlier closing stored. The second reads that stored size for comparison.
    onscreen::expectStandsStillOverMaximisedClosings(
        {[](const std::function<void(QWidget*)>& whileOpen) {
             frmVrkTanSrh form;
             form.show();
             whileOpen(&form);
             form.close();
         },
         [] {
             return storedWindowSize(16);
         }});
}

TEST_F(TanSrhDialogsTest, ASearchShowsTheRowsAndAnOversizedOneLeavesThemAlone)
{
    // The first three figures tick the code, word and classification conditions in that order, so
    // this searches by word alone.
    useTokyo("0,1,0,1,1,1,-1,-1,-1");
    frmVrkTanSrh form;
    form.show();
    ASSERT_EQ(form.txtTanSrhName->text(), "東京");
    search(form, "鉄筋");
    // 1401000010 is found through its remark 鉄筋用 and 9601000010 through its name 鉄筋工, so the
    // search covers more than the name field.
    EXPECT_EQ(column(*form.ssS, 3), QStringList({"1401000010", "9601000010"}));
    EXPECT_EQ(column(*form.ssS, 7), QStringList({"98,000", "61,000"}));
    EXPECT_TRUE(form.ssS->isEnabled());

    // A word text of more words than the original's 31 still searches.
    search(form, QString("鋼 ").repeated(40).trimmed());
    // Forty times the same word finds the same rows as once: the three whose name contains 鋼, but
    // not 鉄筋工.
    EXPECT_EQ(column(*form.ssS, 3), QStringList({"1401000010", "1401000020", "1402000010"}));

    // 1501 rows are one more than the 1500 the search accepts, and each one contains the word
    // searched for.
    QList<Row> many;
    for (int i = 0; i < 1501; ++i)
        many << Row{
            QString::number(200000 + i), "01", "01", "鋼材" + QString::number(i), "", "t", "1", ""};
    // The file is exchanged while the window stands open, so the next search has to find the new
    // rows on disk.
    QFile::remove(kts("東京"));
    searchfixture::makeSearchFile(kts("東京"), many);
    search(form, "鋼材");
    EXPECT_EQ(messages.lastPrompt(), "対象データは１５００件を超えています");
    // The three rows of the 鋼 search are still listed: a refused search does not clear the grid,
    // and neither does the search below that finds nothing.
    EXPECT_EQ(form.ssS->maxRows(), 3);
    search(form, "なし");
    EXPECT_EQ(messages.lastPrompt(), "対象データは有りません");
    EXPECT_EQ(form.ssS->maxRows(), 3);
}

TEST_F(TanSrhDialogsTest, RefusalsComeBeforeAnySearch)
{
    (void)ProfileUty::PutIniValue({state.clientIni(), "単価検索", "curKtName"}, "消えた.kts");
    // The ini names a file that does not exist. The window then stays without a file instead of
    // falling back to the first one, as it does when the ini names none.
    frmVrkTanSrh form;
    form.show();
    EXPECT_TRUE(form.txtTanSrhName->text().isEmpty());
    form.cmdSerch->click();
    EXPECT_EQ(messages.lastPrompt(), "検索対象を指定して下さい");

    // The second window has a valid file, so the check for a search file passes and the later
    // checks can be reached.
    useTokyo();
    frmVrkTanSrh other;
    other.show();
    for (QCheckBox* box : other.chkSerch)
        box->setChecked(false);
    other.cmdSerch->click();
    EXPECT_EQ(messages.lastPrompt(), "検索条件を指定して下さい");
    // With the word condition ticked the check on conditions passes, and the missing item boxes
    // become the reason for the refusal.
    other.chkSerch[1]->setChecked(true);
    for (QCheckBox* box : other.chkKoumoku)
        box->setChecked(false);
    search(other, "鋼");
    EXPECT_EQ(messages.lastPrompt(), "対象項目をチェックしてください");
    EXPECT_EQ(messages.lastTitle(), "文字検索");
}

TEST_F(TanSrhDialogsTest, ClassificationChoicesNarrowTheSearch)
{
    // Classification is the one condition ticked, and nothing is chosen in its lists yet, so the
    // first click is refused.
    useTokyo("0,0,1,1,1,1,-1,-1,-1");
    frmVrkTanSrh form;
    form.show();
    form.cmdSerch->click();
    EXPECT_EQ(messages.lastPrompt(), "検索分類を指定して下さい");
    // Gives the row whose text begins with the code, since the entries read like "11:セメント". A code
    // that is not listed gives -1, which as a current row means no selection.
    const auto find = [](QListWidget* list, const QString& code) {
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->text().startsWith(code))
                return i;
        }
        return -1;
    };
    // Choosing a first level unlocks the second list. 14 alone covers 1401 and 1402, three rows in
    // all; adding 01 below leaves the two rows of 1401.
    form.lstBunrui[0]->setCurrentRow(find(form.lstBunrui[0], "14"));
    EXPECT_TRUE(form.lstBunrui[1]->isEnabled());
    form.cmdSerch->click();
    EXPECT_EQ(column(*form.ssS, 3), QStringList({"1401000010", "1401000020", "1402000010"}));
    form.lstBunrui[1]->setCurrentRow(find(form.lstBunrui[1], "01"));
    form.cmdSerch->click();
    EXPECT_EQ(column(*form.ssS, 3), QStringList({"1401000010", "1401000020"}));
    // The third list stays locked even after a choice in the second.
    EXPECT_FALSE(form.lstBunrui[2]->isEnabled());
}

TEST_F(TanSrhDialogsTest, TwoPicksAveragedAreAdoptedAndGoBackToTheCaller)
{
    useTokyo();
    frmVrkTanSrh form;
    form.source = {"S1", "異形棒鋼", "", "t", "90,000", "", "01", ""};
    form.show();
    search(form, "異形");
    // Both picks come from this one result, row 1 at 98,000 and row 2 at 97,500, so the count is
    // asserted before cells are addressed.
    ASSERT_EQ(form.ssS->maxRows(), 2);
    {
        // The step must be queued before the click, because the click opens a modal dialog and
        // returns only when that has closed.
        ModalScript script;
        script.then([](QDialog* d) {
            auto* sel = qobject_cast<frmVrkTanSrhSel*>(d);
            ASSERT_NE(sel, nullptr);
            // On the first pick there is no earlier one to average with, so the frame for choosing
            // the price is locked.
            EXPECT_FALSE(sel->fraSaiyo->isEnabled());
            EXPECT_EQ(sel->txtSaTanka->text(), "98,000");
            EXPECT_EQ(sel->txtMoto[frmVrkTanSrhSel::Tanka]->text(), "90,000");
            // Leaves for another search and keeps this pick, which the next dialog shows in its
            // txtZ boxes.
            sel->cmdAdd->click();
        });
        form.ssS->setActiveCell(3, 1);
        form.cmdSel->click();
    }
    {
        ModalScript script;
        script.then([](QDialog* d) {
            auto* sel = qobject_cast<frmVrkTanSrhSel*>(d);
            ASSERT_NE(sel, nullptr);
            EXPECT_TRUE(sel->fraSaiyo->isEnabled());
            EXPECT_EQ(sel->txtZ[frmVrkTanSrhSel::Tanka]->text(), "98,000");
            sel->optTan[1]->click();
            sel->optMaru[1]->click();
            sel->optHasu[2]->click();
            // (97,500 + 98,000) / 2 = 97,750 at 10 yen up.
            EXPECT_EQ(sel->txtSaTanka->text(), "97,750");
            // 97,750 is already a multiple of 10 and would not show the rounding. Now (97,505 +
            // 98,000) / 2 = 97,752.5, which goes up to 97,760. The mean is also worked out again
            // as soon as the box changes, without leaving it.
            sel->txtS[frmVrkTanSrhSel::Tanka]->setText("97,505");
            EXPECT_EQ(sel->txtSaTanka->text(), "97,760");
            sel->cmdOK->click();
        });
        form.ssS->setActiveCell(3, 2);
        form.cmdSel->click();
    }
    EXPECT_EQ(form.CloseMode, 1);
    EXPECT_FALSE(form.isVisible());
    // With the mean, code and specification come from the current pick and just the price is the
    // calculated one.
    EXPECT_EQ(form.adopted.Code, "1401000020");
    EXPECT_EQ(form.adopted.Kikaku, "SD295 D10");
    EXPECT_EQ(form.adopted.tanka, "97,760");
    // Closing writes the file, the conditions and the column widths back to the ini. The widths
    // are still the defaults because no column was dragged.
    EXPECT_EQ(ini("curKtName"), "東京.kts");
    EXPECT_EQ(ini("検索条件"), "1,1,0,1,1,1,-1,-1,-1");
    EXPECT_EQ(ini("項目幅"), "0,0,10,15,15,5,8,12");
}

TEST_F(TanSrhDialogsTest, ACancelledAdoptionForgetsThePreviousPick)
{
    useTokyo();
    frmVrkTanSrh form;
    form.show();
    search(form, "異形");
    ModalScript script;
    // One step for each of the three clicks below: the first keeps its pick, the second cancels,
    // and the third must find no earlier pick left.
    script.then([](QDialog* d) { qobject_cast<frmVrkTanSrhSel*>(d)->cmdAdd->click(); })
        .then([](QDialog* d) { qobject_cast<frmVrkTanSrhSel*>(d)->cmdCancel->click(); })
        .then([](QDialog* d) {
            auto* sel = qobject_cast<frmVrkTanSrhSel*>(d);
            EXPECT_TRUE(sel->txtZ[frmVrkTanSrhSel::Code]->text().isEmpty());
            EXPECT_FALSE(sel->fraSaiyo->isEnabled());
            sel->cmdCancel->click();
        });
    for (int i = 0; i < 3; ++i)
        form.cmdSel->click();
    // Cancelling the adoption dialog leaves the search window open and undecided at 0; its own
    // cancel button then sets 2.
    EXPECT_EQ(form.CloseMode, 0);
    form.cmdCancel->click();
    EXPECT_EQ(form.CloseMode, 2);
}

TEST_F(TanSrhDialogsTest, HistoriesKeepFiftyEntriesNewestFirst)
{
    CSeqFile history;
    QString display;
    // The history is written before the window is built, so that its box opens already full and
    // the limit of fifty can be tested.
    history.Filename(state.clientDir() + "/word.tb");
    for (int i = 1; i <= 50; ++i)
        history.Add("語" + QString::number(i));
    ASSERT_EQ(history.Save(), 0);
    useTokyo();
    frmVrkTanSrh form;
    form.show();
    ASSERT_EQ(form.cboSerchWord->count(), 50);
    search(form, "語10");
    // 語10 was in the list already, so it moves to the top and the count stays the same.
    EXPECT_EQ(form.cboSerchWord->count(), 50);
    EXPECT_EQ(form.cboSerchWord->itemText(0), "語10");
    search(form, "新語");
    EXPECT_EQ(form.cboSerchWord->count(), 50);
    // The order was 新語, 語10, 語1 to 語9, 語11 to 語50, which is 51 entries. The oldest place, 語50,
    // falls off and 語49 becomes the last.
    EXPECT_EQ(form.cboSerchWord->itemText(49), "語49");
    // Reads the file again to show that disk and box agree. List() counts from 1 where itemText()
    // counts from 0.
    ASSERT_FALSE(history.Read().number);
    EXPECT_EQ(history.GetCount(), 50);
    EXPECT_EQ(history.List(1), "新語");
    EXPECT_EQ(history.List(2), "語10");

    form.cboSerchCode->setEditText("14");
    // Without the word condition the search runs by code alone, and the code goes into a history
    // file of its own.
    form.chkSerch[1]->setChecked(false);
    form.cmdSerch->click();
    CSeqFile codes;
    codes.Filename(state.clientDir() + "/code.tb");
    ASSERT_FALSE(codes.Read().number);
    EXPECT_EQ(codes.List(1), "14");
}

// The box opens holding 名称, a blank and 規格; a word joins the history
// trimmed, never beside the same word without its blank.
TEST_F(TanSrhDialogsTest, AWordJoinsTheHistoryWithoutBlanksAroundIt)
{
    CSeqFile history;
    history.Filename(state.clientDir() + "/word.tb");
    history.Add("SD295 D10");
    history.Add("異形棒鋼");
    ASSERT_EQ(history.Save(), 0);
    useTokyo();
    // The first source has no name and gives a leading blank, the second has no specification and
    // gives a trailing one, so both ends are tried.
    const TanSrhRec sources[] = {{"S1", "", "SD295 D10", "t", "", "", "01", ""},
                                 {"S2", "異形棒鋼", "", "t", "", "", "01", ""}};
    for (const TanSrhRec& source : sources) {
        frmVrkTanSrh form;
        form.source = source;
        form.show();
        const QString word = source.meisyo + ' ' + source.Kikaku;
        ASSERT_EQ(form.cboSerchWord->currentText(), word);
        form.cmdSerch->click();
        EXPECT_EQ(form.cboSerchWord->currentText(), word) << "the search keeps its words";
        form.close();
    }
    ASSERT_FALSE(history.Read().number);
    // Untrimmed words would have made four entries. Trimmed, each search moves its existing entry
    // to the top, so the word searched last comes first.
    ASSERT_EQ(history.GetCount(), 2);
    EXPECT_EQ(history.List(1), "異形棒鋼");
    EXPECT_EQ(history.List(2), "SD295 D10");
}

// The search file is remembered by name in the client ini; a name with a
// comma, a quote or a leading blank opens again as itself.
TEST_F(TanSrhDialogsTest, TheSearchFileComesBackByItsWholeName)
{
    for (const QString& name :
         {QStringLiteral("東京,2025"), QStringLiteral("\"東京\""), QStringLiteral(" 東京")}) {
        searchfixture::makeSearchFile(kts(name), Prices);
        {
            // The window is closed and destroyed before the next one is built, so the name cannot
            // survive in memory and must come from the ini.
            frmVrkTanSrh form;
            form.show();
            ModalScript script;
            script.then([&name](QDialog* d) {
                auto* picker = qobject_cast<frmVrkTanSrhTan*>(d);
                ASSERT_NE(picker, nullptr);
                // An exact match is needed because several listed names contain 東京, among them
                // those left by earlier rounds of the loop.
                const auto items = picker->lstTanMei->findItems(name, Qt::MatchExactly);
                ASSERT_EQ(items.size(), 1);
                picker->lstTanMei->setCurrentItem(items.first());
                picker->cmdOK->click();
            });
            form.cmdChange->click();
            ASSERT_EQ(form.txtTanSrhName->text(), name);
            form.close();
        }
        frmVrkTanSrh again;
        again.show();
        EXPECT_EQ(again.txtTanSrhName->text(), name);
        again.close();
    }
    // No round may raise a message, neither when the file is chosen nor when it is opened again.
    EXPECT_EQ(messages.count(), 0) << qPrintable(messages.lastPrompt());
}

// Typed as a user types: Enter moves on from either box; leaving the word box
// puts its word at the top, leaving the code box only turns it into capitals.
TEST_F(TanSrhDialogsTest, LeavingTheBoxesByKeysTakesTheirWords)
{
    useTokyo();
    frmVrkTanSrh form;
    form.show();
    // Key focus exists only in the active window, so the hasFocus() checks below mean nothing
    // until activation has been waited for.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.cboSerchWord->setFocus(Qt::MouseFocusReason);
    // The typed word has to replace the text in the box instead of joining it.
    form.cboSerchWord->lineEdit()->selectAll();
    formtesting::typeText(form.cboSerchWord, "鉄筋");
    QTest::keyClick(form.cboSerchWord, Qt::Key_Return);
    EXPECT_FALSE(form.cboSerchWord->hasFocus());
    ASSERT_GE(form.cboSerchWord->count(), 1);
    EXPECT_EQ(form.cboSerchWord->itemText(0), "鉄筋");

    form.cboSerchCode->setFocus(Qt::MouseFocusReason);
    formtesting::typeText(form.cboSerchCode, "ab");
    // Key_Enter is the key on the number pad, while the word box above was left with Key_Return;
    // both must move on.
    QTest::keyClick(form.cboSerchCode, Qt::Key_Enter);
    EXPECT_FALSE(form.cboSerchCode->hasFocus());
    EXPECT_EQ(form.cboSerchCode->currentText(), "AB");
    EXPECT_EQ(form.cboSerchCode->count(), 0) << "a code joins its history when it is searched";
}

TEST_F(TanSrhDialogsTest, ThePickerChangesAndDeletesButNeverTheCurrentFile)
{
    frmVrkTanSrhTan picker;
    // Deleting and changing share this dialog. The deletion caption is set before it is shown,
    // just as the search window's delete command does it.
    picker.setWindowTitle("検索対象削除");
    picker.FileName = "東京";
    picker.show();
    ASSERT_EQ(picker.lstTanMei->count(), 2);
    EXPECT_EQ(picker.lstTanMei->item(0)->text(), "大阪");
    // The list opens on the file named in FileName, which is the current one and may not be
    // deleted.
    EXPECT_EQ(picker.lstTanMei->currentRow(), 1);
    picker.cmdOK->click();
    EXPECT_EQ(messages.lastPrompt(), "現在使用単価は、削除できません");
    EXPECT_TRUE(picker.isVisible());
    picker.lstTanMei->setCurrentRow(0);
    // The answer is queued before the click that asks the question. It serves one question; the
    // next click finds none queued and goes on as if confirmed.
    messages.answer(vbCancel);
    picker.cmdOK->click();
    EXPECT_EQ(messages.lastPrompt(), "大阪を削除します。よろしいですか？");
    EXPECT_TRUE(picker.isVisible());
    picker.cmdOK->click();
    EXPECT_EQ(picker.RtStatus, 1);
    EXPECT_EQ(picker.FileName, "大阪");

    frmVrkTanSrhTan other;
    // 東 is merely the beginning of 東京. The picker wants the whole name, so nothing is selected and
    // OK is refused.
    other.FileName = "東";
    other.show();
    EXPECT_EQ(other.lstTanMei->currentRow(), -1);
    other.cmdOK->click();
    EXPECT_EQ(messages.lastPrompt(), "対象となる単価が選択されていません");
    other.cmdCancel->click();
    EXPECT_EQ(other.RtStatus, 0);
}

TEST_F(TanSrhDialogsTest, DeletingFromTheSearchDialogRemovesTheChosenFile)
{
    useTokyo();
    frmVrkTanSrh form;
    form.show();
    ModalScript script;
    script.then([](QDialog* d) {
        auto* picker = qobject_cast<frmVrkTanSrhTan*>(d);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->windowTitle(), "検索対象削除");
        // Row 0 is 大阪, while 東京 is the current file, so the deletion is allowed. The confirmation
        // has no queued answer and counts as agreed.
        picker->lstTanMei->setCurrentRow(0);
        picker->cmdOK->click();
    });
    form.mnuDelete->trigger();
    EXPECT_FALSE(QFile::exists(kts("大阪")));
    EXPECT_TRUE(QFile::exists(kts("東京")));
}

TEST_F(TanSrhDialogsTest, WithoutSearchFilesTheSearchReportsAndLeavesTheResultAlone)
{
    QFile::remove(kts("東京"));
    QFile::remove(kts("大阪"));
    // The record is filled beforehand, because an empty one could not show whether a failed call
    // had overwritten it.
    TanSrhRec result{"keep", "", "", "", "", "", "", ""};
    EXPECT_FALSE(TanSrh::SearchTanka({}, result, "", ""));
    EXPECT_EQ(messages.lastPrompt(), "検索単価が有りません");
    EXPECT_EQ(result.Code, "keep");

    frmVrkTanSrhTan picker;
    // No step is queued to close this dialog, so exec() comes back only because the picker ends by
    // itself when it has nothing to list. 2 sets this case apart from cancel (0) and a choice (1).
    picker.exec();
    EXPECT_EQ(picker.RtStatus, 2);
}

TEST_F(TanSrhDialogsTest, TheAdoptionChecksWhatGoesOut)
{
    frmVrkTanSrhSel sel;
    sel.current = {"1", "名", "", "t", "12,345.6", "", "01", "11"};
    sel.show();
    // The event is sent straight to the box, which runs its leaving code without a real change of
    // focus. The decimal must survive it.
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(sel.txtS[frmVrkTanSrhSel::Tanka], &leave);
    EXPECT_EQ(sel.txtS[frmVrkTanSrhSel::Tanka]->text(), "12,345.6");
    // A full-width character counts as two, so 26 of them make 52 and pass the limit of 50.
    sel.txtS[frmVrkTanSrhSel::Meisyo]->setText(QString(26, QChar(u'鋼')));
    sel.cmdOK->click();
    EXPECT_EQ(messages.lastPrompt(), "名称文字数が多すぎます。50文字以内に収めて下さい");
    EXPECT_EQ(messages.lastTitle(), "選択資材");
    sel.txtS[frmVrkTanSrhSel::Meisyo]->setText("");
    sel.cmdOK->click();
    EXPECT_EQ(messages.lastPrompt(), "名称を入力して下さい");
    sel.txtS[frmVrkTanSrhSel::Meisyo]->setText("名");
    sel.cmdOK->click();
    EXPECT_EQ(sel.CloseMode, 1);
    EXPECT_EQ(sel.adopted.tanka, "12,345.6");
    EXPECT_EQ(sel.adopted.Bunrui, "11");

    frmVrkTanSrhSel smaller;
    smaller.current = {"C", "今回", "", "t", "3,750", "", "01", ""};
    smaller.previous = {"P", "前回", "", "m", "3,700", "", "02", ""};
    // Index 2 takes the smaller price: 3,700 of the previous pick against 3,750. The whole record
    // of that pick goes out, with its code P and unit m, not just its price.
    smaller.TanIdx = 2;
    smaller.show();
    smaller.cmdOK->click();
    EXPECT_EQ(smaller.adopted, (TanSrhRec{"P", "前回", "", "m", "3,700", "", "02", ""}));
}

// The three 単価 boxes show the largest price a field holds whole, as
// 採用単価 does, and the code boxes a code of fifteen letters.
TEST_F(TanSrhDialogsTest, ThePricesAndCodesShowWholeAtTheirLongest)
{
    // W is among the widest letters, so fifteen of them ask for about the most room a code can
    // need.
    const QString code(15, u'W');
    const QString largest = QStringLiteral("922,337,203,685,477");
    frmVrkTanSrhSel sel;
    // Two of the prices come without separators and one with them, and all three boxes must show
    // the same grouped text.
    sel.source = {code, "元", "", "t", "922337203685477", "", "01", ""};
    sel.current = {code, "今回", "", "t", "922337203685477", "", "01", ""};
    sel.previous = {code, "前回", "", "t", largest, "", "01", ""};
    sel.show();
    // Whether a text fits is judged by the size of its box, which is settled once the window is on
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sel));
    for (const auto* boxes : {&sel.txtMoto, &sel.txtS, &sel.txtZ}) {
        QLineEdit& price = *(*boxes)[frmVrkTanSrhSel::Tanka];
        EXPECT_EQ(price.text(), largest) << price.objectName().toStdString();
        EXPECT_TRUE(showsWhole(price)) << price.objectName().toStdString();
        QLineEdit& codeBox = *(*boxes)[frmVrkTanSrhSel::Code];
        EXPECT_TRUE(showsWhole(codeBox)) << codeBox.objectName().toStdString();
    }
    EXPECT_EQ(sel.txtSaTanka->text(), largest);
    EXPECT_TRUE(showsWhole(*sel.txtSaTanka));
}

// A search-file price that is no number goes out nowhere: OK names it with
// its code, and a number typed over it is adopted.
TEST_F(TanSrhDialogsTest, APriceThatIsNoNumberIsNamedAndNotAdopted)
{
    // The first text has no digits and the second starts with them. Taking just the leading 24400
    // from the second would adopt a price the file does not hold.
    for (const char* price : {"見積", "24400円"}) {
        SCOPED_TRACE(price);
        frmVrkTanSrhSel sel;
        sel.current = {"1401000030", "異形棒鋼", "SD345 D16", "t", price, "", "01", "1401"};
        sel.show();
        EXPECT_EQ(sel.txtS[frmVrkTanSrhSel::Tanka]->text(), QString::fromUtf8(price));
        // An unreadable price leaves the adoption box empty rather than showing 0.
        EXPECT_TRUE(sel.txtSaTanka->text().isEmpty());
        sel.cmdOK->click();
        EXPECT_EQ(messages.lastPrompt(), "検索単価の単価が数値ではありません\r\n\r\n"
                                         "単価コード = 1401000030");
        EXPECT_EQ(messages.lastTitle(), "選択資材");
        EXPECT_NE(sel.CloseMode, 1);
        sel.txtS[frmVrkTanSrhSel::Tanka]->setText("98,500");
        sel.cmdOK->click();
        EXPECT_EQ(sel.CloseMode, 1);
        EXPECT_EQ(sel.adopted.tanka, "98,500");
    }

    // The mean of a previous pick that is no number is refused by its code.
    frmVrkTanSrhSel mean;
    mean.current = {"C", "今回", "", "t", "3,750", "", "01", ""};
    mean.previous = {"P", "前回", "", "t", "abc", "", "01", ""};
    mean.TanIdx = 1;
    mean.show();
    mean.cmdOK->click();
    // The current price 3,750 is fine, so the message must carry P, the code of the pick that
    // spoils the mean, and not C.
    EXPECT_EQ(messages.lastPrompt(), "検索単価の単価が数値ではありません\r\n\r\n単価コード = P");
    EXPECT_NE(mean.CloseMode, 1);
}

// The current price is read one way whether the user typed it or the search
// file gave it: a typed 14500.7 is adopted as 14,500.7 as the file's own
// 14500.7 is, where leaving the box cut it to 14,500. What cannot be read or
// held is named when the box is left and stays as typed, so that 選択実行
// names it again instead of finding the box emptied ("単価を入力して下さい").
TEST_F(TanSrhDialogsTest, ATypedPriceIsReadAsTheSearchFilePriceIsAndRefusedByName)
{
    // Types over the price and leaves by Tab, so that the box's own leaving code runs. The dialog
    // has to be the active window, or setFocus() would not give the box the keys.
    const auto typeAndLeave = [](frmVrkTanSrhSel& sel, const QString& typed) {
        QLineEdit* box = sel.txtS[frmVrkTanSrhSel::Tanka];
        QApplication::setActiveWindow(&sel);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        formtesting::typeText(box, typed);
        QTest::keyClick(box, Qt::Key_Tab);
    };
    const TanSrhRec found{"1401000010", "異形棒鋼", "SD345 D13", "t", "14500.7", "", "01", "1401"};
    {
        frmVrkTanSrhSel untouched;
        untouched.current = found;
        untouched.show();
        untouched.cmdOK->click();
        ASSERT_EQ(untouched.CloseMode, 1);
        EXPECT_EQ(untouched.adopted.tanka, "14,500.7");
    }
    // A found price whose separators pass the box's twenty characters is
    // shown without them, where the box cut it to 1,234,567,890,123.45.
    {
        frmVrkTanSrhSel untouched;
        untouched.current = found;
        // Grouped, this would be 1,234,567,890,123.4567 with 22 characters; without separators it
        // has 18 and fits into twenty.
        untouched.current.tanka = "1234567890123.4567";
        untouched.show();
        EXPECT_EQ(untouched.txtS[frmVrkTanSrhSel::Tanka]->text(), "1234567890123.4567");
        untouched.cmdOK->click();
        ASSERT_EQ(untouched.CloseMode, 1);
        EXPECT_EQ(untouched.adopted.tanka, "1234567890123.4567");
    }
    // Pairs of what is typed and what must show after leaving: full-width digits and exponents are
    // read too, as 1.45007e4 gives 14,500.7. Separators stay as long as the text fits, so
    // 1,234,567,890.1234 with its 18 characters keeps them.
    const struct
    {
        const char16_t* typed;
        const char* shown;
    } taken[] = {
        {u"14500.7", "14,500.7"},
        {u"１４，５００．７", "14,500.7"},
        {u"1.45007e4", "14,500.7"},
        {u"922337203685477", "922,337,203,685,477"},
        // With separators it would pass the box's 20 characters and lose
        // its last decimals.
        {u"1234567890123.4567", "1234567890123.4567"},
        {u"１２３４５６７８９０．１２３４", "1,234,567,890.1234"},
    };
    for (const auto& t : taken) {
        const QString typed = QString::fromUtf16(t.typed);
        SCOPED_TRACE(typed.toStdString());
        frmVrkTanSrhSel sel;
        sel.current = found;
        // The starting price differs from each expected result, so the text checked below must
        // come from what was typed.
        sel.current.tanka = "14,000";
        sel.show();
        messages.clear();
        typeAndLeave(sel, typed);
        EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
        EXPECT_EQ(sel.txtS[frmVrkTanSrhSel::Tanka]->text(), t.shown);
        sel.cmdOK->click();
        ASSERT_EQ(sel.CloseMode, 1);
        // OK must adopt exactly the text shown after leaving, without reading it into something
        // else.
        EXPECT_EQ(sel.adopted.tanka, t.shown);
    }
    // The last figure is one more than 922337203685477, which the list above accepts, so it is
    // refused for its size and not as unreadable.
    const struct
    {
        const char* typed;
        const char* message;
    } refused[] = {
        {"abc", "検索単価の単価が数値ではありません\r\n\r\n単価コード = 1401000010"},
        {"1/2", "検索単価の単価が数値ではありません\r\n\r\n単価コード = 1401000010"},
        {"922337203685478", "検索単価の単価が大きすぎます\r\n\r\n単価コード = 1401000010"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.typed);
        frmVrkTanSrhSel sel;
        sel.current = found;
        sel.show();
        messages.clear();
        typeAndLeave(sel, QString::fromUtf8(r.typed));
        EXPECT_EQ(messages.lastPrompt(), QString::fromUtf8(r.message));
        EXPECT_EQ(messages.lastTitle(), "選択資材");
        EXPECT_EQ(sel.txtS[frmVrkTanSrhSel::Tanka]->text(), QString::fromUtf8(r.typed));
        // Cleared so that the same message after OK is proven to be a second one and not the one
        // left from leaving the box.
        messages.clear();
        sel.cmdOK->click();
        EXPECT_EQ(messages.lastPrompt(), QString::fromUtf8(r.message));
        EXPECT_NE(sel.CloseMode, 1);
    }
    // Blanks are no price.
    frmVrkTanSrhSel blank;
    blank.current = found;
    blank.current.tanka = "   ";
    blank.show();
    blank.cmdOK->click();
    // An all-blank price counts as missing and gets the message for an empty box, not the one for
    // a text that is no number.
    EXPECT_EQ(messages.lastPrompt(), "単価を入力して下さい");
    EXPECT_NE(blank.CloseMode, 1);
}

// A price left for ｷｬﾝｾﾙ or 追加検索 is not adopted, so it is not read either:
// the dialog leaves at the first click, where the refusal took the focus back
// and the click never reached the button.
TEST_F(TanSrhDialogsTest, CancelAndAnotherSearchLeaveWithoutReadingThePrice)
{
    // The numbers are the CloseMode values to expect: 2 for cancel, 3 for another search.
    for (const int mode : {2, 3}) {
        SCOPED_TRACE(mode);
        frmVrkTanSrhSel sel;
        sel.current = {"1401000010", "異形棒鋼", "SD345 D13", "t", "14500", "", "01", "1401"};
        sel.show();
        QLineEdit* box = sel.txtS[frmVrkTanSrhSel::Tanka];
        QApplication::setActiveWindow(&sel);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        formtesting::typeText(box, QStringLiteral("abc"));
        messages.clear();
        // A real mouse click moves the focus out of the price box before the button reacts,
        // whereas click() would leave the focus where it is and miss the case tested.
        QTest::mouseClick(mode == 2 ? sel.cmdCancel : sel.cmdAdd, Qt::LeftButton);
        EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
        EXPECT_EQ(sel.CloseMode, mode);
        EXPECT_FALSE(sel.isVisible());
    }
}

// Esc, the close box, and ｷｬﾝｾﾙ after a refusal on Tab or a turn to another
// window leave as ｷｬﾝｾﾙ does at once, naming nothing and adopting nothing.
TEST_F(TanSrhDialogsTest, EveryWayOutLeavesWithARefusedPriceInTheBox)
{
    ModalMessages modal;
    // The expected refusal is built from the reader's own error for abc, so the test follows the
    // program's wording. The callable opens a new dialog for each way out and hands over the box
    // to fill and the cancel button.
    waysout::expectEveryWayPasses(
        {"単価検索",
         QStringLiteral("abc"),
         CKisotan::priceUnusable(QStringLiteral("検索単価"), QStringLiteral("1401000010"),
                                 vb::TypedFigure::read(QStringLiteral("abc")).error()),
         {},
         [](const waysout::Step& step) {
             frmVrkTanSrhSel sel;
             sel.current = {"1401000010", "異形棒鋼", "SD345 D13", "t", "14500", "", "01", "1401"};
             sel.show();
             step(&sel, sel.txtS[frmVrkTanSrhSel::Tanka], sel.cmdCancel);
             // Whichever way was taken, the dialog must not end with the value that means adopted.
             EXPECT_NE(sel.CloseMode, 1);
         }},
        modal);
}

// A search file's price is read as every stored price is read: listed by its
// value and adopted as listed, through the entry the design window calls.
// What the reader refuses is listed as it stands and named with its code at
// 選択実行, which adopts nothing.
TEST_F(TanSrhDialogsTest, ASearchFilePriceIsListedAndAdoptedAsTheStoredPriceReaderReadsIt)
{
    // A null refusal means the price is adopted as listed; otherwise it is listed unchanged and
    // refused with that text. Brackets and a trailing minus both make the figure negative, as
    // (24400) gives -24,400.
    const struct
    {
        const char* stored;
        const char* listed;
        const char* refusal;
    } prices[] = {
        {"¥14500", "14,500", nullptr},
        {"１，０００", "1,000", nullptr},
        {"(24400)", "-24,400", nullptr},
        {"１２３", "123", nullptr},
        {"16800-", "-16,800", nullptr},
        {"見積", "見積", "検索単価の単価が数値ではありません"},
        {"99999999999999999999", "99999999999999999999", "検索単価の単価が大きすぎます"},
    };
    QList<Row> rows;
    // The running number has one digit, so codes keep their ten characters for up to nine prices.
    // They also rise with the index, which puts price i on grid row i + 1.
    for (size_t i = 0; i < std::size(prices); ++i)
        rows << Row{QStringLiteral("110100000%1").arg(i + 1),
                    "1101",
                    "01",
                    "ポルトランドセメント",
                    "普通",
                    "t",
                    QString::fromUtf8(prices[i].stored),
                    ""};
    QFile::remove(kts("東京"));
    searchfixture::makeSearchFile(kts("東京"), rows);
    useTokyo();

    for (size_t i = 0; i < std::size(prices); ++i) {
        const auto& p = prices[i];
        SCOPED_TRACE(p.stored);
        const QString code = rows[qsizetype(i)][0];
        QStringList listed;
        ModalScript script;
        // SearchTanka opens the search window modally, so this first step runs inside it. Its
        // click on cmdSel opens the adoption dialog, and the second step runs while that click is
        // still waiting.
        script.then([&](QDialog* d) {
            auto* form = qobject_cast<frmVrkTanSrh*>(d);
            ASSERT_NE(form, nullptr);
            search(*form, "セメント");
            listed = column(*form->ssS, 7);
            form->ssS->setActiveCell(3, int(i) + 1);
            form->cmdSel->click();
            // After a refusal the search window is still open and would keep SearchTanka from
            // returning, so it is cancelled here. After an adoption it has closed already.
            if (form->isVisible())
                form->cmdCancel->click();
        });
        script.then([&](QDialog* d) {
            auto* sel = qobject_cast<frmVrkTanSrhSel*>(d);
            ASSERT_NE(sel, nullptr);
            EXPECT_EQ(sel->txtS[frmVrkTanSrhSel::Tanka]->text(), QString::fromUtf8(p.listed));
            sel->cmdOK->click();
            // A refused OK leaves the dialog standing; cancelling lets the waiting click in the
            // first step return.
            if (sel->isVisible())
                sel->cmdCancel->click();
        });
        TanSrhRec result;
        const bool adopted = TanSrh::SearchTanka(
            {"S1", "セメント", "", "t", "10,000", "", "01", ""}, result, "", "");
        // The length is asserted before the list is indexed, since a first step that stopped early
        // would leave it empty.
        ASSERT_EQ(listed.size(), qsizetype(std::size(prices)));
        EXPECT_EQ(listed[qsizetype(i)], QString::fromUtf8(p.listed));
        if (p.refusal) {
            EXPECT_FALSE(adopted);
            EXPECT_EQ(messages.lastPrompt(),
                      QString::fromUtf8(p.refusal) + "\r\n\r\n単価コード = " + code);
            // A refused price must not reach the caller's record either.
            EXPECT_TRUE(result.tanka.isEmpty());
        } else {
            EXPECT_TRUE(adopted);
            EXPECT_EQ(result.Code, code);
            EXPECT_EQ(result.tanka, QString::fromUtf8(p.listed));
        }
    }
}

// Adds what an import needs to the search files of the base fixture: the template for new files
// and an import database with one unit.
class TanSrhImportDialogTest : public TanSrhDialogsTest
{
protected:
    TanSrhImportDialogTest()
    {
        searchfixture::makeTemplate(state.programDir() + "/kts.def");
        auto idb = db::Database::create(state.programDir() + "/Kbimport.inf", "dozoruz");
        // Expectations are used because the ASSERT macros return from their function and cannot
        // stand in a constructor.
        EXPECT_TRUE(idb.ok());
        EXPECT_TRUE(idb->executeScript(searchfixture::script("kbimport/schema.sql")).ok());
        // The price book gives units as codes. This entry turns the 04 of the test record into the
        // t expected after the import.
        EXPECT_TRUE(idb->executeScript("INSERT INTO 単位TB VALUES ('04', 't');").ok());
    }

    // Builds a book with a header for issue 13/06 of the given city code and a single item. The
    // price stands without separators, so the grouping seen later comes from the import. Returns
    // what writeFile gives for the new file.
    QString priceBook(const QString& city)
    {
        QByteArray bytes = kb::headerRecord("13", "06", city) + "\r\n";
        bytes += kb::itemRecord("1401000010", "異形棒鋼", "SD345", "04", "98000") + "\r\n";
        return state.folders().writeFile("KB.txt", bytes);
    }

    // The database and the work folder are handed over before the dialog is shown, as its caller
    // has to do.
    void open(frmVrkTanSrhImpKB& dialog)
    {
        dialog.ImportDBName = state.programDir() + "/Kbimport.inf";
        dialog.TmpPath = state.clientDir();
        dialog.show();
    }
};

TEST_F(TanSrhImportDialogTest, TheHeaderProposesTheNameAndTheImportReplacesTheFile)
{
    frmVrkTanSrhImpKB dialog;
    open(dialog);
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    dialog.setFile(priceBook("01202"));
    EXPECT_EQ(dialog.lblYYMM->text(), "13年06月号");
    EXPECT_EQ(dialog.lblToshi->text(), "函館");
    EXPECT_EQ(dialog.txtfMeisyo->text(), "建設物価 函館 13年06月号");
    EXPECT_TRUE(dialog.cmdOK->isEnabled());

    // The blanks around the name are dropped, so it meets the existing 東京 file and the question
    // about replacing it comes up.
    dialog.txtfMeisyo->setText(" 東京 ");
    messages.answer(vbCancel);
    dialog.cmdOK->click();
    EXPECT_EQ(messages.lastPrompt(), "同一名称のファイルが存在します。旧データは削除されます。");
    // Refusing the replacement leaves the four old rows in place.
    EXPECT_EQ(searchfixture::dump(kts("東京")).size(), Prices.size());

    // Two answers are needed: one for the replacement question and one for the notice that the
    // import is done.
    messages.answer(vbOK);
    messages.answer(vbOK);
    dialog.cmdOK->click();
    EXPECT_EQ(messages.lastPrompt(), "建設物価ﾃﾞｰﾀ取込みが完了しました");
    EXPECT_EQ(dialog.KenTanDBName, kts("東京"));
    EXPECT_FALSE(dialog.isVisible());
    // The old rows are gone rather than merged. The new row shows the conversions: code 04 became
    // t and 98000 became 98,000.
    EXPECT_EQ(searchfixture::dump(kts("東京")),
              QStringList({"1401000010|1401|01|異形棒鋼|SD345|t|98,000|ex) 建物1401000010"}));
}

TEST_F(TanSrhImportDialogTest, AFileThatIsNoPriceBookIsRefusedAndAFailureKeepsTheDialogOpen)
{
    frmVrkTanSrhImpKB dialog;
    open(dialog);
    // Long enough to be a record but blank throughout, so the file is refused for its content; the
    // file box is emptied and OK stays locked.
    dialog.setFile(state.folders().writeFile("bad.txt", QByteArray(99, ' ') + "\r\n"));
    EXPECT_EQ(messages.lastPrompt(), "建設物価ﾌｧｲﾙではありません");
    EXPECT_TRUE(dialog.txtFile->text().isEmpty());
    EXPECT_FALSE(dialog.cmdOK->isEnabled());

    dialog.setFile(priceBook("99999"));
    // An unknown city code does not make the file unusable; the city just shows as ？ and the
    // import can go on.
    EXPECT_EQ(dialog.lblToshi->text(), "？");
    // A slash cannot be part of a file name, so OK must leave the dialog open.
    dialog.txtfMeisyo->setText("a/b");
    dialog.cmdOK->click();
    EXPECT_TRUE(dialog.isVisible());
    dialog.txtfMeisyo->clear();
    dialog.cmdOK->click();
    EXPECT_EQ(messages.lastPrompt(), "取込み後単価ファイル名称を入力して下さい");

    // Removed only now, so that the dialog gets past its checks on file and name and fails at the
    // missing template.
    QFile::remove(state.programDir() + "/kts.def");
    dialog.txtfMeisyo->setText("新規");
    dialog.cmdOK->click();
    EXPECT_EQ(messages.lastPrompt(), "定義ファイル（kts.def）がありません");
    EXPECT_TRUE(dialog.isVisible());
    dialog.cmdCancel->click();
    // After failure and cancel the caller gets no file name, and no half-made search file is left
    // behind.
    EXPECT_TRUE(dialog.KenTanDBName.isEmpty());
    EXPECT_FALSE(QFile::exists(kts("新規")));
}

TEST_F(TanSrhImportDialogTest, AnImportFromTheSearchMenuBecomesTheCurrentFile)
{
    useTokyo();
    frmVrkTanSrh form;
    form.ImportDBName = state.programDir() + "/Kbimport.inf";
    form.show();
    const QString file = priceBook("34100");
    ModalScript script;
    // The path is captured by value and the fixture by this, because the step runs later, during
    // the trigger below. One answer is enough, as no file of the proposed name exists and just the
    // closing notice appears.
    script.then([this, file](QDialog* d) {
        auto* dialog = qobject_cast<frmVrkTanSrhImpKB*>(d);
        ASSERT_NE(dialog, nullptr);
        dialog->setFile(file);
        messages.answer(vbOK);
        dialog->cmdOK->click();
    });
    form.mnuImport->trigger();
    // The imported file takes the place of 東京 in the window at once, under the name proposed from
    // city 34100 and issue 13/06.
    EXPECT_EQ(form.txtTanSrhName->text(), "建設物価 広島 13年06月号");
    EXPECT_TRUE(QFile::exists(kts("建設物価 広島 13年06月号")));
}

} // namespace

namespace {

// Prices named, specified and remarked at the lengths their fields hold and
// priced at 12 digits: the search lists them with their codes, units and
// prices whole and in view, the texts giving way, whole in a tooltip.
TEST_F(TanSrhDialogsTest, AtTheFieldsLimitsTheCodesUnitsAndPricesStayWholeInView)
{
    QList<Row> rows;
    for (int i = 1; i <= 30; ++i) {
        // The number is padded to five digits, so 1 gives 1401000001 and the codes keep their ten
        // characters.
        rows << Row{QStringLiteral("14010%1").arg(i, 5, 10, QChar(u'0')),
                    "1401",
                    "01",
                    fieldlimits::name(),
                    fieldlimits::kikaku(),
                    "ｍ３",
                    fieldlimits::shownPrice,
                    fieldlimits::remark()};
    }
    QFile::remove(kts("東京"));
    searchfixture::makeSearchFile(kts("東京"), rows);
    useTokyo("0,1,0,1,1,1,-1,-1,-1");
    frmVrkTanSrh form;
    form.show();
    search(form, "排出ガス");
    // Lets pending layout work finish, so that the widths measured below are the final ones.
    QApplication::processEvents();
    Grid& grid = *form.ssS;
    ASSERT_EQ(grid.maxRows(), rows.size());
    ASSERT_EQ(grid.text(4, 1), fieldlimits::name());
    EXPECT_EQ(cuttexts::outOfView(grid), QStringList());
    // Columns 3, 6 and 7 hold code, unit and price, and none of their texts may be cut. The name
    // in column 4 may be, provided its tooltip holds it whole.
    EXPECT_EQ(cuttexts::inGrid(grid, {3, 6, 7}), QStringList());
    EXPECT_EQ(cuttexts::tooltipOf(grid, 4, 1), fieldlimits::name());
}

// A width the user set is remembered, and a text takes it back at the next
// search window, while the codes and prices, dragged in to cut them, are
// fitted to the results again whatever width was stored for them.
TEST_F(TanSrhDialogsTest, AWidthTheUserSetComesBackForItsTextAloneAndCutsNoPrice)
{
    QList<Row> rows;
    for (int i = 1; i <= 3; ++i) {
        rows << Row{QStringLiteral("14010%1").arg(i, 5, 10, QChar(u'0')),
                    "1401",
                    "01",
                    QStringLiteral("排出ガス対策型"),
                    QStringLiteral("山積"),
                    "ｍ３",
                    QStringLiteral("922,337,203,685,477"),
                    QStringLiteral("東京")};
    }
    QFile::remove(kts("東京"));
    searchfixture::makeSearchFile(kts("東京"), rows);
    useTokyo("0,1,0,1,1,1,-1,-1,-1");
    // Kept outside the block because the width set in the first window is compared with the second
    // window's.
    int remarks = 0;
    {
        frmVrkTanSrh form;
        form.show();
        search(form, "排出ガス");
        QApplication::processEvents();
        QHeaderView* header = form.ssS->horizontalHeader();
        // Header sections count from 0 and grid columns from 1. Code and price are dragged to
        // three characters, far too narrow for their texts, while the remark in section 7 gets 40
        // pixels more than it had.
        for (const int col : {3, 7})
            header->resizeSection(col - 1, form.ssS->colWidthToPixels(3));
        remarks = header->sectionSize(7) + 40;
        header->resizeSection(7, remarks);
        form.cmdCancel->click();
    }
    // The widths are stored even on cancel, and just as they were dragged, 3 for code and price.
    // The eighth is left out of the comparison because it was set in pixels.
    EXPECT_TRUE(ini("項目幅").startsWith(QStringLiteral("0,0,3,15,15,5,3,")))
        << ini("項目幅").toStdString();
    frmVrkTanSrh form;
    form.show();
    search(form, "排出ガス");
    QApplication::processEvents();
    ASSERT_EQ(form.ssS->text(7, 1), QStringLiteral("922,337,203,685,477"));
    EXPECT_EQ(cuttexts::inGrid(*form.ssS, {3, 6, 7}), QStringList());
    // columnWidth() counts from 0 and gives pixels, so 7 is the remark column again. It may be
    // wider than the width set, but not narrower.
    EXPECT_GE(form.ssS->columnWidth(7), remarks);
}

} // namespace
