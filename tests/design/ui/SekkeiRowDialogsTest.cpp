/*
 * Drives the dialogs that work on the rows of a unit-price sheet: the formula dialog, the quantity
 * box, the row editor and the two choosers of a kind. A modal dialog gets a ModalScript step
 * queued before showModal(), since that call blocks; the step works the controls while the dialog
 * is open and has to end with a click that closes it. Results are read after showModal() returns,
 * from the dialog's fields and from the record it was given. The row editor is opened with show()
 * instead and judged by its Status and by the sheet it points to. Message prompts and replies go
 * through the fixture's scripted messages, and the formula history passes through a global list
 * and a stored file.
 */
#include "FormTesting.h"
#include "ModalScript.h"
#include "PlainTexts.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "base/ui/HistoryBox.h"
#include "base/ui/MemoBox.h"
#include "design/core/CVrkCal.h"
#include "design/core/SekkeiNumber.h"
#include "design/ui/window/frmVrkSekkeiEq.h"
#include "design/ui/window/frmVrkSekkeiGyoAdd.h"
#include "design/ui/window/frmVrkSekkeiGyoEdit.h"
#include "design/ui/window/frmVrkSekkeiNew.h"
#include "design/ui/window/frmVrkSekkeiSuryoInput.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkTables.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"
#include "tests/design/core/DesignFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class RowDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override { designfixture::setCalculationKit(); }

    // The history file as stored.
    static QStringList storedHistory()
    {
        TblList list;
        QString description;
        // A failed read is reported but the list is still returned: an ASSERT cannot be used in a
        // function that returns a value. Callers therefore check the size before they index the
        // result.
        EXPECT_EQ(VrkTblFileIO::TblListIO(VrkTblFileIO::ModeRead, 5, list, description), 0);
        return list.Item;
    }

    // A record of two rows; row 2 is the one edited, with the quantity.
    static RowFormulaRecord record(const QString& suryo2)
    {
        RowFormulaRecord r;
        EXPECT_TRUE(r.setRowCount(2));
        r.Ksuryo = 1;
        // Row 1 holds 2 x 1000 = 2000, so in the formulas below #1_S stands for 2 and #1_K for
        // 2000.
        r.setRow(1, {QStringLiteral("S1"), QString(), vb::Currency::fromInteger(2).value(),
                     vb::Currency::fromInteger(1000).value(),
                     vb::Currency::fromInteger(2000).value()});
        r.setRow(2, {QString(), QString(), sekkeinum::cur(suryo2).value(), vb::Currency(),
                     vb::Currency()});
        // Makes row 2 the row the dialog is opened for; its number and the name below appear in
        // the dialog's labels.
        r.GyoNo = 2;
        r.Meisyo = QStringLiteral("運搬費");
        return r;
    }

    ProgramState state;
    // A test sets the reply before the click that raises a message, and reads the prompt after it.
    ScriptedMessages messages;
};

TEST_F(RowDialogsTest, FormulaDialogOpensOnTheStoredFormAndComposesIt)
{
    struct Case
    {
        // The stored form is a tag, <S> for quantity or <K> for amount, then the formula as typed,
        // a bar, and the same formula with its references replaced by values. With row 1's
        // quantity at 2, #1_S*2 is stored as <S>#1_S*2|2*2, and the box shows the part between tag
        // and bar.
        QString stored;
        // Decides which options can be chosen: 0 leaves both enabled, 1 disables the amount and 2
        // disables the quantity.
        int exetype;
        bool quantityChecked;
        QString shown;
        bool quantityOn;
        bool amountOn;
    };
    for (const Case& c :
         {Case{QStringLiteral("<S>#1_S*2|2*2"), 0, true, QStringLiteral("#1_S*2"), true, true},
          Case{QString(), 0, false, QString(), true, true},
          Case{QStringLiteral("<K>#1_K"), 1, false, QStringLiteral("#1_K"), true, false},
          Case{QStringLiteral("<K>\\4|"), 2, false, QStringLiteral("\\4"), false, true}}) {
        RowFormulaRecord r = record(QStringLiteral("1"));
        frmVrkSekkeiEq eq(r);
        eq.SikiSuuti = c.stored;
        eq.exetype = c.exetype;
        ModalScript script;
        script.then([&](QDialog*) {
            EXPECT_EQ(eq.optKbn[0]->isChecked(), c.quantityChecked) << c.stored.toStdString();
            EXPECT_EQ(eq.cboSiki->currentText(), c.shown) << c.stored.toStdString();
            EXPECT_EQ(eq.optKbn[0]->isEnabled(), c.quantityOn);
            EXPECT_EQ(eq.optKbn[1]->isEnabled(), c.amountOn);
            EXPECT_EQ(eq.lblNo->text(), "2");
            EXPECT_EQ(eq.lblMeisyo->text(), "運搬費");
            // The second button cancels and makes showModal() return 2; the first is OK and
            // returns 1.
            eq.cmdOk[1]->click();
        });
        EXPECT_EQ(eq.showModal(), 2);
        EXPECT_EQ(eq.SikiSuuti, c.stored) << "cancel hands nothing back";
    }

    // OK with an empty formula stores none.
    RowFormulaRecord r = record(QStringLiteral("1"));
    frmVrkSekkeiEq empty(r);
    ModalScript script;
    script.then([&](QDialog*) { empty.cmdOk[0]->click(); });
    EXPECT_EQ(empty.showModal(), 1);
    EXPECT_EQ(empty.SikiSuuti, "");

    // A quantity formula comes back with its numeric form; 計算 shows it.
    frmVrkSekkeiEq quantity(r);
    // The tag with no formula behind it is enough to select the quantity, so the formula typed
    // below comes back under <S>.
    quantity.SikiSuuti = QStringLiteral("<S>|");
    // Copied out while the dialog is open, because the stored form is compared with this label
    // after the close.
    QString suuti;
    script.then([&](QDialog*) {
        quantity.cboSiki->setEditText(QStringLiteral("#1_S*3"));
        quantity.cmdKeisan->click();
        suuti = quantity.lblSuuti->text();
        quantity.cmdOk[0]->click();
    });
    EXPECT_EQ(quantity.showModal(), 1);
    EXPECT_FALSE(suuti.isEmpty());
    EXPECT_EQ(quantity.SikiSuuti, QStringLiteral("<S>#1_S*3|") + suuti);
    // The result is written into the caller's record: #1_S is 2, and 2 x 3 gives 6.
    EXPECT_EQ(sekkeinum::num(r.Kekka), 6);
}

TEST_F(RowDialogsTest, FormulaDialogChecksInOrderAndStaysOpenOnEachRefusal)
{
    // Row 2 needs a quantity other than 1 here, or the question about an amount formula would have
    // no cause to appear.
    RowFormulaRecord r = record(QStringLiteral("2"));
    frmVrkSekkeiEq eq(r);
    ModalScript script;
    QStringList seen;
    script.then([&](QDialog*) {
        eq.optKbn[1]->click();
        // An amount formula on a row of quantity 2: asked first; Cancel stays.
        eq.cboSiki->setEditText(QStringLiteral("#1_K＋1"));
        messages.answer(vbCancel);
        // The text already holds a full-width plus, yet the prompt read next is the amount
        // question: it comes before the character check, and Cancel ends the attempt there.
        eq.cmdOk[0]->click();
        seen.append(messages.lastPrompt());
        // Then the double-byte check.
        messages.answer(vbOK);
        // OK to the question lets the checks go on to the full-width plus, and lastPrompt() then
        // gives that later message.
        eq.cmdOk[0]->click();
        seen.append(messages.lastPrompt());
        // Then the evaluation.
        eq.cboSiki->setEditText(QStringLiteral("#1_K/0"));
        messages.answer(vbOK);
        eq.cmdOk[0]->click();
        seen.append(messages.lastPrompt());
        // Too long a stored form: the numeric form spells each reference's
        // value.
        r.setRowValues(1, vb::Currency::fromInteger(2).value(), vb::Currency(),
                       vb::Currency::fromInteger(123456789012).value());
        // Typed, this is 16 x 4 + 15 = 79 characters. The numeric form needs at least 16 x 12 + 15
        // = 207 more, as row 1's amount now has 12 digits, so the length comes from the values and
        // not from the typing. The change to the record reaches the open dialog because it works
        // on the caller's object.
        eq.cboSiki->setEditText(QStringList(16, QStringLiteral("#1_K")).join(u'+'));
        messages.answer(vbOK);
        eq.cmdOk[0]->click();
        seen.append(messages.lastPrompt());
        EXPECT_TRUE(eq.isVisible());
        // A valid formula ends the step. Row 2's quantity is still 2 after the question was
        // answered with OK, so the result is 2 x 500 = 1000.
        eq.cboSiki->setEditText(QStringLiteral("#2_S*500"));
        messages.answer(vbOK);
        eq.cmdOk[0]->click();
    });
    EXPECT_EQ(eq.showModal(), 1);
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[0], "金額を選択したときは、１式計算とします");
    EXPECT_EQ(seen[1], "全角文字を指定しないでください");
    // The evaluator's wording is left open; it just has to differ from the two earlier prompts.
    EXPECT_NE(seen[2], seen[1]) << "the evaluator's own message";
    EXPECT_NE(seen[2], seen[0]);
    EXPECT_EQ(seen[3], "計算式が長すぎます");
    EXPECT_TRUE(eq.SikiSuuti.startsWith(u"<K>#2_S*500|"));
    EXPECT_EQ(sekkeinum::num(r.Kekka), 1000);
}

TEST_F(RowDialogsTest, FormulaHistoryIsDedupedCutAndWrittenWhateverTheClose)
{
    // The list is global, so it is emptied first and then filled to 50 entries, #1_K at the top
    // and #50_K at the bottom. One more new entry has to push the last one out.
    VrkDec::gSikiTbl.Item.clear();
    for (int i = 1; i <= 50; ++i)
        VrkDec::gSikiTbl.Item.append(QStringLiteral("#%1_K").arg(i));
    RowFormulaRecord r = record(QStringLiteral("1"));
    {
        // The inner block destroys the dialog before the file is read back, so the check does not
        // depend on whether the history is written at the close or at destruction.
        frmVrkSekkeiEq eq(r);
        ModalScript script;
        script.then([&](QDialog*) {
            EXPECT_EQ(eq.cboSiki->count(), 50);
            // An entry used again moves to the top.
            eq.cboSiki->setFocus();
            eq.cboSiki->lineEdit()->selectAll();
            formtesting::typeText(eq.cboSiki, QStringLiteral("#7_K"));
            // Calculating is what enters the text in the history. #7_K is already there, so it
            // moves up and the count stays at 50; the long entry that follows is new and drops
            // #50_K.
            eq.cmdKeisan->click();
            eq.cboSiki->lineEdit()->selectAll();
            formtesting::typeText(eq.cboSiki, QString(300, u'9'));
            eq.cmdKeisan->click();
            EXPECT_EQ(eq.cboSiki->currentText().size(), 255);
            // Closed by Cancel on purpose: the history has to be stored even when the formula is
            // given up.
            eq.cmdOk[1]->click();
        });
        eq.showModal();
    }
    QStringList stored = storedHistory();
    ASSERT_EQ(stored.size(), 50);
    EXPECT_EQ(stored[0], QString(255, u'9'));
    EXPECT_EQ(stored[1], "#7_K");
    EXPECT_EQ(stored.count(QStringLiteral("#7_K")), 1);
    EXPECT_FALSE(stored.contains(QStringLiteral("#50_K"))) << "the oldest goes";

    {
        frmVrkSekkeiEq eq(r);
        ModalScript script;
        script.then([&](QDialog*) {
            // Clearing asks for confirmation, so the reply must be in place before the click.
            messages.answer(vbOK);
            eq.cmdRirekiCls->click();
            EXPECT_EQ(messages.lastPrompt(), "計算式の履歴をすべて消去します");
            eq.cmdOk[1]->click();
        });
        eq.showModal();
    }
    EXPECT_TRUE(storedHistory().isEmpty());
}

TEST_F(RowDialogsTest, FormulaHelpGridListsTheLanguageAndLocksTheDialog)
{
    RowFormulaRecord r = record(QStringLiteral("1"));
    frmVrkSekkeiEq eq(r);
    ModalScript script;
    script.then([&](QDialog*) {
        EXPECT_FALSE(eq.ssRei->isVisible());
        eq.cmdHlp->click();
        EXPECT_TRUE(eq.ssRei->isVisible());
        EXPECT_FALSE(eq.fraEdit->isVisible());
        EXPECT_EQ(eq.cmdHlp->text(), "ｷｬﾝｾﾙ");
        // Cancel is locked too, and click() on a disabled button does nothing. The help has to be
        // closed by its own button before the step can end the dialog.
        for (QPushButton* b : {eq.cmdOk[0], eq.cmdOk[1], eq.cmdKeisan, eq.cmdRirekiCls})
            EXPECT_FALSE(b->isEnabled());
        EXPECT_EQ(eq.ssRei->maxRows(), 52);
        // The column comes first and the row second; row 52 below is the last one of the grid.
        EXPECT_EQ(eq.ssRei->text(1, 2), "??");
        EXPECT_EQ(eq.ssRei->text(1, 12), "\\n");
        EXPECT_EQ(eq.ssRei->text(2, 15), "   \\3を指定すると端数は55となり合計は12400");
        EXPECT_TRUE(eq.ssRei->text(1, 19).isEmpty() && eq.ssRei->text(2, 19).isEmpty());
        EXPECT_EQ(eq.ssRei->text(1, 52), "?1000?($A0010_K)");
        eq.cmdHlp->click();
        EXPECT_TRUE(eq.fraEdit->isVisible());
        EXPECT_EQ(eq.cmdHlp->text(), "入力例");
        EXPECT_TRUE(eq.cmdOk[0]->isEnabled());
        eq.cmdOk[1]->click();
    });
    eq.showModal();
}

TEST_F(RowDialogsTest, QuantityBoxFormatsOnLeavingAndRefusesEmpty)
{
    frmVrkSekkeiSuryoInput dialog;
    dialog.Suryo = QStringLiteral("0");
    dialog.Tani = QStringLiteral("m3");
    ModalScript script;
    QString shown;
    QString left;
    script.then([&](QDialog*) {
        shown = dialog.txt->text();
        EXPECT_EQ(dialog.lblTani->text(), "m3");
        dialog.txt->setFocus();
        dialog.txt->selectAll();
        QTest::keyClick(dialog.txt, Qt::Key_Delete);
        formtesting::typeText(dialog.txt, QStringLiteral("1234.56789x"));
        // The event is sent by hand and handled before sendEvent() returns, so the formatted text
        // can be read on the next line without moving the real focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(dialog.txt, &out);
        left = dialog.txt->text();
        dialog.txt->clear();
        dialog.cmdOK[0]->click();
        EXPECT_EQ(messages.lastPrompt(), "数量を入力してください");
        EXPECT_EQ(messages.lastTitle(), "数量入力");
        // The refusal left the dialog open with an empty box; the formatted text is put back so
        // that the second OK is accepted.
        dialog.txt->setText(left);
        dialog.cmdOK[0]->click();
    });
    EXPECT_EQ(dialog.showModal(), 1);
    EXPECT_EQ(shown, "0");
    // Cut and not rounded: 1234.56789 would round to 1,234.568.
    EXPECT_EQ(left, "1,234.567") << "letters are refused, decimals cut";
    EXPECT_EQ(dialog.Suryo, "1,234.567");
    // Long whole parts keep all their digits, and a single decimal is not padded to three.
    EXPECT_EQ(frmVrkSekkeiSuryoInput::FormatSuryo(QStringLiteral("12345678901234.5")),
              "12,345,678,901,234.5");
}

TEST_F(RowDialogsTest, RowEditorMemosKeepTheirBreaksAndTypedLinesEndInCrLf)
{
    CVrkSekkei doc;
    CVrkTanka sheet;
    // A basic-price row, a 諸雑費 row and a free row: the three memo boxes.
    sheet.Gen.gyo = {designfixture::row(1, QStringLiteral("T0010"), 1),
                     designfixture::row(3, QString(), 2), designfixture::row(4, QString(), 3)};
    for (const formtesting::MemoCase& c : formtesting::memoCases()) {
        for (int r = 1; r <= 3; ++r) {
            // CurRow counts from 1 while the list counts from 0, hence r - 1. The memo is set anew
            // for each case because the previous OK wrote into the same sheet.
            sheet.Gen.gyo[r - 1].memo = c.stored;
            frmVrkSekkeiGyoEdit editor(nullptr, SekkeiWindows());
            editor.sekkei = &doc;
            editor.tanka = &sheet;
            editor.CurRow = r;
            editor.show();
            // With nothing typed, OK is still pressed: a stored memo must survive merely being
            // opened and accepted.
            if (!c.typed.isEmpty()) {
                QWidget* memo = r == 1   ? editor.txtMemoT
                                : r == 2 ? editor.txtMemoS
                                         : editor.txtMemoF;
                formtesting::typeMemo(memo, c.typed);
            }
            editor.cmdOK[0]->click();
            EXPECT_EQ(editor.Status, 1) << r;
            EXPECT_EQ(sheet.Gen.gyo[r - 1].memo, c.saved) << r << c.stored.toStdString();
        }
    }
}

// 行編集 takes no row whose amount Currency cannot hold: OK names the sheet,
// the row and the field and stays open, and the sheet keeps its row. At the
// edge the row is taken.
TEST_F(RowDialogsTest, RowEditorRefusesARowWhoseAmountCannotBeHeld)
{
    CVrkSekkei doc;
    CVrkTanka sheet;
    sheet.meisyo = QStringLiteral("掘削");
    CVrkTankaGyo row =
        designfixture::sheetRow(4, QString(), QStringLiteral("1"), QStringLiteral("371"));
    row.meisyo = QStringLiteral("掘削工");
    row.Tani = QStringLiteral("m3");
    sheet.Gen.gyo = {row};
    // Currency ends at 922337203685477.5807. The first case exceeds it by the product, about 3.7 x
    // 10^15, the second by the price alone, and the last two stand on either side of the edge at
    // price 1.
    const struct
    {
        const char* quantity;
        const char* price;
        bool taken;
    } cases[] = {
        {"9999999999999", "371", false},
        {"1", "999999999999999", false},
        {"922337203685478", "1", false},
        {"922337203685477", "1", true},
    };
    // The cases share one sheet, and the refused ones compare it with the starting row. The
    // accepted case changes that row, so it has to stay last.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.quantity) + " x " + c.price);
        frmVrkSekkeiGyoEdit editor(nullptr, SekkeiWindows());
        editor.sekkei = &doc;
        editor.tanka = &sheet;
        editor.CurRow = 1;
        editor.show();
        editor.txtSuryoF->setText(QString::fromLatin1(c.quantity));
        editor.txtTankaF->setText(QString::fromLatin1(c.price));
        messages.clear();
        editor.cmdOK[0]->click();
        if (c.taken) {
            EXPECT_EQ(editor.Status, 1);
            // The value is below 2^53, so a double holds it exactly and the comparison is sound.
            EXPECT_EQ(sekkeinum::num(sheet.Gen.gyo[0].Suryo), 922337203685477.0);
            continue;
        }
        EXPECT_NE(editor.Status, 1);
        EXPECT_TRUE(messages.lastPrompt().startsWith(
            QStringLiteral("一位単価「掘削」の 1 行目（掘削工）の")))
            << messages.lastPrompt().toStdString();
        EXPECT_TRUE(messages.lastPrompt().contains(QStringLiteral("が大きすぎます")));
        // The figures are compared with the untouched copy, so a half-finished write of quantity
        // or price would show.
        EXPECT_EQ(sheet.Gen.gyo[0].Suryo, row.Suryo);
        EXPECT_EQ(sheet.Gen.gyo[0].tanka, row.tanka);
    }
}

TEST_F(RowDialogsTest, KindDialogsOfferTheVariantsChoiceFirst)
{
    struct Case
    {
        bool variant;
        int button;
        int kind;
    };
    // Buttons 1 and 4 give the kind one above their index, while button 6, shown for the variant
    // alone, gives 1001.
    for (const Case& c : {Case{false, 1, 2}, Case{false, 4, 5}, Case{true, 6, 1001}}) {
        frmVrkSekkeiNew form;
        // Set before showModal(), as the choice of buttons has to be settled by the time the step
        // looks at them.
        form.flgShizai = c.variant;
        ModalScript script;
        script.then([&](QDialog*) {
            EXPECT_EQ(form.cmdMake[6]->isVisible(), c.variant);
            if (c.variant) {
                EXPECT_LT(form.cmdMake[6]->y(), form.cmdMake[1]->y());
            }
            form.cmdMake[size_t(c.button)]->click();
        });
        EXPECT_EQ(form.showModal(), 1);
        EXPECT_EQ(form.sakuseikubun, c.kind);
    }
    for (bool variant : {false, true}) {
        frmVrkSekkeiGyoAdd add;
        add.flgShizai = variant;
        ModalScript script;
        int preset = 0;
        script.then([&](QDialog*) {
            // Read before any choice is made, so it is the kind the dialog itself starts with:
            // 1001 for the variant and 1 otherwise.
            preset = add.gyotype;
            EXPECT_EQ(add.windowTitle(), "行追加");
            add.cmdOK[1]->click();
        });
        EXPECT_EQ(add.showModal(), 2);
        EXPECT_EQ(preset, variant ? 1001 : 1);
    }
}

} // namespace

// 名称, 規格, 単位 and formulas stored with what looks like markup ("<S>3|3"
// is a quantity formula) show in the row editor's labels as they stand,
// never drawn as markup.
TEST_F(RowDialogsTest, RowEditorShowsStoredTextsAsTheyStand)
{
    CVrkSekkei doc;
    for (const QString& text : plaintexts::markupLike()) {
        SCOPED_TRACE(text.toStdString());
        CVrkTanka sheet;
        // Each of the four row kinds carries the text in fields of its own, so that the labels of
        // each kind of editor page are tried.
        CVrkTankaGyo basic = designfixture::row(1, QStringLiteral("T0010"), 1);
        basic.meisyo = text;
        basic.Kikaku = text;
        basic.Tani = text;
        CVrkTankaGyo construction = designfixture::row(2, QStringLiteral("A0010"), 2);
        construction.saibetu = text;
        CVrkTankaGyo misc = designfixture::row(3, QString(), 3);
        misc.meisyo = text;
        misc.siki = text;
        CVrkTankaGyo free = designfixture::row(4, QString(), 4);
        free.siki = text;
        sheet.Gen.gyo = {basic, construction, misc, free};
        for (int r = 1; r <= 4; ++r) {
            frmVrkSekkeiGyoEdit editor(nullptr, SekkeiWindows());
            editor.sekkei = &doc;
            editor.tanka = &sheet;
            editor.CurRow = r;
            editor.show();
            // Lets the pending show and layout events run before the labels are examined.
            QApplication::processEvents();
            // An empty list means no label would draw its text as markup; otherwise the failure
            // lists what was found, with the row.
            EXPECT_EQ(plaintexts::markupLabels(editor), QStringList()) << r;
        }
    }
}
