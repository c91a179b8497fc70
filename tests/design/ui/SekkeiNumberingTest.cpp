/*
 * Tests the numbering dialog `frmVrkGou` and the manual dialog `frmVrkGouManual` on a small
 * document with two top folders and one sheet in each. The first dialog gets its record access and
 * its manual step as functions, so the tests can supply a stored record and note what was written
 * and when the manual step ran. Automatic numbering writes the labels into the document, calls the
 * manual step as a review and then leaves the record written. The manual dialog is tested
 * directly: labels typed into its grids reach the document only after the closing questions are
 * answered with Yes.
 */
#include "FormTesting.h"
#include "ModalScript.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "design/core/CVrkSekkei.h"
#include "design/ui/numbering/frmVrkGou.h"
#include "design/ui/numbering/frmVrkGouManual.h"
#include "platform/ui/Grid.h"
#include "tests/design/core/DesignFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

using formtesting::typeText;

namespace {

using namespace designfixture;

// The name is what tells the two sheets apart in the grids; their single row is the same and uses
// price A.
CVrkTanka named(const QString& name)
{
    CVrkTanka t = rowSheet({sheetRow(2, QStringLiteral("A"), QStringLiteral("1"))});
    t.meisyo = name;
    t.Tani = QStringLiteral("m");
    return t;
}

// Two top folders with a sheet each, both using A; both sides hold A.
CVrkSekkei document(int taisyo = 1)
{
    // The same price with the old label 旧 is put on both sides, so a test can see which side was
    // renumbered and which was left alone.
    CVrkSekkei doc;
    doc.sekkeitaisyo = taisyo;
    CVrkSekouTan a = jobConstruction(QStringLiteral("A"), QStringLiteral("1"), {});
    a.Sekou.Kubun = QStringLiteral("0103");
    a.gou = QStringLiteral("旧");
    doc.SekouTanGen = {a};
    doc.SekouTanHen = {a};
    CVrkFol one;
    one.tanka = {named(QStringLiteral("a"))};
    CVrkFol two;
    two.tanka = {named(QStringLiteral("b"))};
    doc.fol = {one, two};
    return doc;
}

// The dialog keeps a pointer to `doc` and functions that use the fixture's members. `form` is
// therefore declared last, so that it is destroyed before everything it refers to.
class GouDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { setCalculationKit(); }

    // The dialog, shown, on doc with the stored record; manual numbering
    // answered by the fake.
    frmVrkGou& open()
    {
        // May be called again within a test: the new dialog replaces the previous one and destroys
        // it, so references returned earlier become invalid.
        form = std::make_unique<frmVrkGou>(
            nullptr,
            [this](int mode, CVrkGouParam& param) {
                // Mode 3 reads the stored record; any other mode is taken as a write and
                // collected.
                if (mode == 3)
                    param = stored;
                else
                    written.push_back(param);
                return true;
            },
            [this](QWidget*, CVrkSekkei& document, int jun, int side, const QString& kubun) {
                // Notes the label of the first sheet at the moment of the call, which shows
                // whether numbering had already been done by then.
                manualCalls.append(QStringLiteral("%1 %2 %3 %4")
                                       .arg(jun)
                                       .arg(side)
                                       .arg(kubun)
                                       .arg(document.fol[0].tanka[0].gou));
                return manualResult;
            });
        form->sekkei = &doc;
        form->show();
        return *form;
    }

    ProgramState state;
    ScriptedMessages messages;
    CVrkSekkei doc = document();
    CVrkGouParam stored;
    std::vector<CVrkGouParam> written;
    QStringList manualCalls;
    int manualResult = 7;
    std::unique_ptr<frmVrkGou> form;
};

TEST_F(GouDialogTest, OpensOnTheStoredRecordAlwaysForAutomaticNumbering)
{
    // The record asks for manual numbering, yet the dialog is expected to open on automatic. The
    // other fields are taken over from the record.
    stored.FuyoType = 1;
    stored.Jun = 0;
    stored.top = QStringLiteral("第");
    stored.HyoNameKyotu = QStringLiteral("共通表");
    stored.flgKyotu = 1;
    stored.sekkeiHen = 1;
    open();
    EXPECT_TRUE(form->optFuyo[0]->isChecked());
    EXPECT_TRUE(form->optJun[0]->isChecked());
    EXPECT_EQ(form->txtTop->text(), "第");
    EXPECT_EQ(form->txtHyoNameKyotu->text(), "共通表");
    EXPECT_TRUE(form->chkKyotu->isChecked());
    EXPECT_FALSE(form->chkIsshiki->isChecked());
    EXPECT_TRUE(form->fraSekkei->isVisible());
    EXPECT_FALSE(form->chkSekkei[0]->isChecked());
    EXPECT_TRUE(form->chkSekkei[1]->isChecked());
    form->close();

    // A document of side 0 only: side 0 whatever the record says.
    doc = document(0);
    // The document was replaced in place, so its address is unchanged; the new dialog sees side 0
    // only and ignores the side stored in the record.
    open();
    EXPECT_FALSE(form->fraSekkei->isVisible());
    EXPECT_TRUE(form->chkSekkei[0]->isChecked());
    EXPECT_FALSE(form->chkSekkei[1]->isChecked());
}

TEST_F(GouDialogTest, TextBoxesKeepToTheirBytesAndRefuseCommas)
{
    open();
    form->txtTop->setFocus();
    // Of the 13 characters typed, the comma is refused and the remaining 12 are cut to 10.
    typeText(form->txtTop, QStringLiteral("ab,cdefghijkl"));
    EXPECT_EQ(form->txtTop->text(), "abcdefghij");
    form->txtHyoName->clear();
    // The limit counts bytes: 12 full-width characters are typed and 10 stay, at two bytes each.
    typeText(form->txtHyoName, QStringLiteral("単価表単価表単価表単価表"));
    EXPECT_EQ(form->txtHyoName->text(), "単価表単価表単価表単");
    form->txtKubun->clear();
    QApplication::clipboard()->setText(QStringLiteral("1,2"));
    form->txtKubun->setFocus();
    // Pasting brings in a whole text without single key presses, so the comma has to be kept out
    // on this way too.
    form->txtKubun->paste();
    EXPECT_FALSE(form->txtKubun->text().contains(u',')) << form->txtKubun->text().toStdString();
    form->close();
}

TEST_F(GouDialogTest, InputIsCheckedInOrderAndKeepsTheDialogOpen)
{
    struct Case
    {
        std::function<void(frmVrkGou&)> set;
        QString message;
        // A pointer to member, since the dialog is created anew for each case. It is null where no
        // text box is expected to take the focus.
        QLineEdit* frmVrkGou::* focus;
    };
    const QList<Case> cases = {
        {[](frmVrkGou& f) {
             f.chkSekkei[0]->setChecked(false);
             f.chkSekkei[1]->setChecked(false);
         },
         QStringLiteral("処理対象を選択してください"), nullptr},
        {[](frmVrkGou& f) { f.txtKubun->clear(); }, QStringLiteral("分類区分を指定してください"),
         &frmVrkGou::txtKubun},
        // 17 bytes pass, 18 do not; the 共通単価 pair is checked even when
        // common prices go with the construction prices.
        {[](frmVrkGou& f) {
             // Top and tail are counted together, a full-width character as two: 5 × 2 + 7 = 17
             // passes for the construction prices, while 5 × 2 + 8 = 18 fails for the common ones.
             f.txtTopSekou->setText(QStringLiteral("施工施工施"));
             f.txtTailSekou->setText(QStringLiteral("1234567"));
             f.txtTopKyotu->setText(QStringLiteral("共通共通共"));
             f.txtTailKyotu->setText(QStringLiteral("12345678"));
             f.chkKyotu->setChecked(true);
         },
         QStringLiteral("番号名が長すぎます"), &frmVrkGou::txtTopKyotu},
        {[](frmVrkGou& f) {
             // The pair gives 8 × 2 + 2 = 18 bytes, one over the limit, with its check box
             // switched on.
             f.chkIsshiki->setChecked(true);
             f.txtTop1Siki->setText(QStringLiteral("一式一式一式一式"));
             f.txtTail1Siki->setText(QStringLiteral("xx"));
         },
         QStringLiteral("番号名が長すぎます"), &frmVrkGou::txtTop1Siki},
        {[](frmVrkGou& f) {
             // The common prices get the same top and tail as the sheets. This is a question
             // rather than a refusal, and No returns to the dialog.
             f.txtTopKyotu->setText(f.txtTop->text());
             f.txtTailKyotu->setText(f.txtTail->text());
         },
         QStringLiteral("番号名が重複しています。処理を継続しますか？"), &frmVrkGou::txtTopKyotu},
    };
    for (const Case& c : cases) {
        messages.clear();
        open();
        // Starts from entries that pass every check, so that the message comes from the one thing
        // the case changes.
        form->chkSekkei[0]->setChecked(true);
        form->txtTop->setText(QStringLiteral("第"));
        form->txtTail->setText(QStringLiteral("号"));
        form->txtTopSekou->setText(QStringLiteral("施"));
        form->txtTopKyotu->setText(QStringLiteral("共"));
        form->txtKubun->setText(QStringLiteral("02"));
        c.set(*form);
        messages.answer(vbNo);
        form->cmdOK->click();
        // `value(0)` gives an empty entry when no message was shown, so the check fails instead of
        // reading past the end. The count of 1 below shows that checking stops at the first
        // finding.
        EXPECT_EQ(messages.shown().value(0).prompt, c.message);
        EXPECT_EQ(messages.count(), 1) << c.message.toStdString();
        EXPECT_EQ(messages.lastTitle(), "単価番号付与");
        EXPECT_TRUE(form->isVisible());
        if (c.focus) {
            EXPECT_EQ(form->focusWidget(), form.get()->*c.focus) << c.message.toStdString();
        }
        EXPECT_EQ(doc.fol[0].tanka[0].gou, "");
        form->cmdCancel->click();
        EXPECT_EQ(form->Status(), 7);
    }
    EXPECT_TRUE(written.empty());
}

TEST_F(GouDialogTest, AutomaticNumberingWritesLabelsAndTheRecordAfterReview)
{
    open();
    form->optJun[0]->setChecked(true);
    form->txtTop->setText(QStringLiteral("第"));
    form->txtTail->setText(QStringLiteral("号"));
    form->txtTopSekou->setText(QStringLiteral("施"));
    form->chkKyotu->setChecked(true);
    form->chkSekkei[0]->setChecked(true);
    form->chkSekkei[1]->setChecked(false);
    // Cancelling the warning must happen before any label is touched, as the existing ones would
    // be lost.
    messages.answer(vbCancel);
    form->cmdOK->click();
    EXPECT_EQ(messages.lastPrompt(), "単価番号を発生順で自動付与します\r\n既存の番号はすべて消去されます");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(doc.fol[0].tanka[0].gou, "");

    messages.answer(vbOK);
    form->cmdOK->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->Status(), 6) << "whatever the review returned";
    // The review runs once, and the first sheet already has its label by then. The number is
    // padded to three places, giving "第  1号"; the double space before it comes from the empty 区分.
    EXPECT_EQ(manualCalls, (QStringList{"0 0  第  1号"}));
    EXPECT_EQ(doc.fol[1].tanka[0].gou, "第  2号");
    EXPECT_EQ(doc.SekouTanGen[0].gou, "施  1");
    // Side 1 was not ticked, so its price keeps the old label although it has the same code as the
    // one on side 0.
    EXPECT_EQ(doc.SekouTanHen[0].gou, "旧");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].Jun, 0);
    EXPECT_EQ(written[0].top, "第");
    // The two check boxes are stored as 1 and 0 in the record.
    EXPECT_EQ(written[0].sekkeiGen, 1);
    EXPECT_EQ(written[0].sekkeiHen, 0);
    EXPECT_EQ(written[0].flgKyotu, 1);
}

TEST_F(GouDialogTest, ManualNumberingGoesStraightToTheReviewInHierarchyOrder)
{
    stored.Jun = 0;
    open();
    form->txtKubun->setText(QStringLiteral("05"));
    form->optFuyo[1]->setChecked(true);
    manualResult = 6;
    form->cmdOK->click();
    // The review is given order 1 although the record holds 0. The text ends in a blank because
    // the first sheet has no label yet: manual numbering assigns none beforehand.
    EXPECT_EQ(manualCalls, (QStringList{"1 0 05 "}));
    EXPECT_EQ(form->Status(), 6);
    EXPECT_EQ(doc.SekouTanGen[0].KaisojunToshiNo, 1) << "the order fields are set first";
    EXPECT_TRUE(written.empty()) << "the record is not written";
}

// The manual dialog, driven as the user would.
class GouManualDialogTest : public ::testing::Test
{
protected:
    // The order fields are filled for both sides before the dialog is shown, since this test opens
    // it without `frmVrkGou`, which otherwise sets them first.
    void SetUp() override
    {
        setCalculationKit();
        ASSERT_EQ(doc.SetToshiNo_SekouTan(0), 0);
        ASSERT_EQ(doc.SetToshiNo_SekouTan(1), 0);
        form.sekkei = &doc;
        form.Kyotukubun = QStringLiteral("02");
        form.show();
    }

    // As the user's paste into the 号 cell of the row.
    static void type(Grid* grid, int row, const QString& text)
    {
        // Replaces the content of the clipboard and pastes into column 4, the label column.
        QApplication::clipboard()->setText(text);
        grid->setActiveCell(4, row);
        grid->pasteBlock();
    }

    ProgramState state;
    ScriptedMessages messages;
    CVrkSekkei doc = document();
    frmVrkGouManual form;
};

TEST_F(GouManualDialogTest, OpensOnTheSheetsAndOnlyLabelsTakeTyping)
{
    EXPECT_EQ(form.visibleGrid(), SekkeiGouManual::kSheets);
    // The sheets are one list for both sides, so the side cannot be chosen while they are shown.
    EXPECT_FALSE(form.optSide[0]->isEnabled());
    Grid* sheets = form.grd[SekkeiGouManual::kSheets];
    EXPECT_EQ(sheets->maxRows(), 2);
    EXPECT_EQ(sheets->text(2, 1), "a");
    EXPECT_TRUE(sheets->isColHidden(1));
    EXPECT_EQ(sheets->colHeaderText(7), "階層内順");
    EXPECT_TRUE(sheets->cellType(4, 1).isEditable());
    EXPECT_FALSE(sheets->cellType(6, 1).isEditable());
    EXPECT_FALSE(sheets->cellType(2, 1).isEditable());
    form.optKind[1]->setChecked(true);
    // For the prices there is one grid for each side, and its index is the side: 0 first, then 1
    // after the change.
    EXPECT_EQ(form.visibleGrid(), 0);
    form.optSide[1]->setChecked(true);
    EXPECT_EQ(form.visibleGrid(), 1);
    EXPECT_EQ(form.grd[1]->text(1, 1), "A");

    // Closing without a change asks nothing.
    form.close();
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(form.Status(), 7);
}

TEST_F(GouManualDialogTest, ClosingAsksAndWritesBackOnlyOnYes)
{
    // Row 2 belongs to the sheet of the second top folder, so the label would go to
    // `doc.fol[1].tanka[0]`.
    type(form.grd[SekkeiGouManual::kSheets], 2, QStringLiteral("第2"));
    // Cancel keeps the dialog open with the typed label still in it, so the next attempt to close
    // asks again. No then closes it and drops the label.
    messages.answer(vbCancel);
    form.close();
    EXPECT_TRUE(form.isVisible());
    messages.answer(vbNo);
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Status(), 7);
    EXPECT_EQ(doc.fol[1].tanka[0].gou, "");
}

// Closed by its title bar while a label is still being typed into a cell,
// the dialog asks as it does for a label already left.
TEST_F(GouManualDialogTest, ALabelStillBeingTypedIsAskedAbout)
{
    Grid* sheets = form.grd[SekkeiGouManual::kSheets];
    sheets->setFocus();
    sheets->setActiveCell(4, 2);
    sheets->setEditMode(true);
    auto* editor = qobject_cast<QLineEdit*>(sheets->activeEditor());
    ASSERT_NE(editor, nullptr);
    // The text is so far only in the cell's editor. The dialog has to take it over on closing
    // before it decides whether anything changed; otherwise no question would come and the label
    // would be lost.
    editor->insert(QStringLiteral("第9"));
    messages.answer(vbYes);
    form.close();
    EXPECT_EQ(messages.lastPrompt(), "単価番号を更新しますか？");
    EXPECT_EQ(form.Status(), 6);
    EXPECT_EQ(doc.fol[1].tanka[0].gou, "第9");
}

TEST_F(GouManualDialogTest, ADuplicateIsShownOnNoAndWrittenOnYes)
{
    // Sorting keeps what was typed with its row.
    form.optJun[0]->setChecked(true);
    Grid* sheets = form.grd[SekkeiGouManual::kSheets];
    type(sheets, 1, QStringLiteral("同"));
    type(sheets, 2, QStringLiteral("同"));
    form.optJun[1]->setChecked(true);
    EXPECT_EQ(sheets->text(4, 2), "同");
    // Moves away from the sheets, so that the check below can show that the dialog returns to the
    // grid with the duplicate.
    form.optKind[1]->setChecked(true);

    // Two questions follow each other: Yes agrees to the update, No refuses to go on with the
    // duplicate.
    messages.answer(vbYes);
    messages.answer(vbNo);
    form.close();
    EXPECT_EQ(messages.lastPrompt(), "単価番号が重複しています。処理を継続しますか？");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.visibleGrid(), SekkeiGouManual::kSheets);
    // The cursor goes to the label of the second of the two equal rows, ready to be corrected.
    EXPECT_EQ(sheets->activeRow(), 2);
    EXPECT_EQ(sheets->activeCol(), 4);

    // The refused attempt has not used up the changes: closing again asks both questions anew, and
    // two Yes answers write the same label to both sheets.
    messages.answer(vbYes);
    messages.answer(vbYes);
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Status(), 6);
    EXPECT_EQ(doc.fol[0].tanka[0].gou, "同");
    EXPECT_EQ(doc.fol[1].tanka[0].gou, "同");
}

} // namespace
