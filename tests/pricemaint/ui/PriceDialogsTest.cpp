/*
 * Drives the basic-price dialog and the subcontractor dialog through their own widgets and checks
 * what they show, which message they give and what they hand back. A test fills the dialog's
 * public fields, shows it, works its boxes and presses cmdOK[0] to accept or cmdOK[1] to cancel,
 * after which Status reads 1 or 2. The basic-price dialog edits the caller's object through a
 * pointer, while the subcontractor dialog returns its values in its own fields. Remarks and
 * subcontractor names also go into history tables in VrkDec, which outlast a dialog.
 */
#include "FormTesting.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "base/ui/HistoryBox.h"
#include "base/ui/MemoBox.h"
#include "design/core/CVrkKisoTan.h"
#include "job/core/VrkDec.h"
#include "pricemaint/ui/frmVrkGaicyuSet.h"
#include "pricemaint/ui/frmVrkKisotanEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Sends the focus-out event straight to the box, so its leaving code runs without the window being
// active and without the focus really moving on.
void leave(QWidget* box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

// The price is held without a separator. A price the dialog has written carries one, so "18000"
// after a test shows that nothing was stored, where an OK would have left "18,000".
CVrkKisoTan basic(const QString& code, const QString& himoku)
{
    CVrkKisoTan k;
    k.kisotan.CODE = code;
    k.kisotan.HimokuCode = himoku;
    k.kisotan.Kubun = QStringLiteral("分類");
    k.kisotan.Name = QStringLiteral("普通作業員");
    k.kisotan.Tani = QStringLiteral("人");
    k.kisotan.tanka = QStringLiteral("18000");
    return k;
}

class PriceDialogsTest : public ::testing::Test
{
protected:
    ProgramState state;
    ScriptedMessages messages;
};

TEST_F(PriceDialogsTest, CostItemsOutsideTheFiveStayUnlessAnotherIsPicked)
{
    struct Case
    {
        const char* himoku;
        const char* shown;
        // Index to choose in the combo box; -1 leaves the selection as the dialog opened it.
        int pick;
        const char* stored;
    };
    // An empty code shows as その他 and is stored as "00", while the unlisted "07" shows as itself
    // and survives OK. In the last case index 1 must still give "01" although the box opened on
    // "07".
    for (const Case& c : {Case{"", "その他", -1, "00"}, Case{"02", "労務費", -1, "02"},
                          Case{"07", "07", -1, "07"}, Case{"07", "07", 1, "01"}}) {
        CVrkKisoTan k = basic(QStringLiteral("T0001"), QString::fromUtf8(c.himoku));
        frmVrkKisotanEdit dialog(nullptr, SekkeiWindows());
        // The dialog keeps a plain pointer, so the price is declared before it and outlives it. It
        // is set before show(), after which the boxes are expected to be filled.
        dialog.kisotan = &k;
        dialog.show();
        EXPECT_EQ(dialog.cboHimoku->currentText(), QString::fromUtf8(c.shown)) << c.himoku;
        if (c.pick >= 0)
            dialog.cboHimoku->setCurrentIndex(c.pick);
        dialog.cmdOK[0]->click();
        EXPECT_EQ(dialog.Status, 1);
        EXPECT_EQ(k.kisotan.HimokuCode, QString::fromUtf8(c.stored)) << c.himoku << c.pick;
    }
}

TEST_F(PriceDialogsTest, BasicPriceIsWholeYenAndCancelKeepsItButNotTheRemarks)
{
    CVrkKisoTan k = basic(QStringLiteral("T0001"), QStringLiteral("02"));
    {
        frmVrkKisotanEdit dialog(nullptr, SekkeiWindows());
        dialog.kisotan = &k;
        dialog.show();
        EXPECT_EQ(dialog.txtTanka->text(), u"18,000");
        // What cannot be read is named where the box is left and again at
        // OK, and stays as typed: emptied, it left OK only "単価を入力して下さい".
        dialog.txtTanka->setText(QStringLiteral("abc"));
        leave(dialog.txtTanka);
        EXPECT_EQ(messages.lastPrompt(), u"単価が数値ではありません");
        EXPECT_EQ(dialog.txtTanka->text(), u"abc");
        // Cleared so that the same prompt two lines on can come only from OK, not from leaving the
        // box.
        messages.clear();
        dialog.cmdOK[0]->click();
        EXPECT_EQ(messages.lastPrompt(), u"単価が数値ではありません");
        // Seventeen digits form a readable number, so this refusal is about size and has its own
        // message.
        dialog.txtTanka->setText(QStringLiteral("99999999999999999"));
        dialog.cmdOK[0]->click();
        EXPECT_TRUE(messages.lastPrompt().startsWith(u"単価が大きすぎます"))
            << messages.lastPrompt().toStdString();
        EXPECT_TRUE(dialog.isVisible());
        // Full-width and exponent forms keep their value.
        dialog.txtTanka->setText(QStringLiteral("２，５００．９"));
        // The fraction is cut, not rounded: 2,500.9 becomes 2,500, and 20500.75 further down
        // becomes 20,500 where rounding would give 20,501.
        leave(dialog.txtTanka);
        EXPECT_EQ(dialog.txtTanka->text(), u"2,500");
        dialog.txtTanka->setText(QStringLiteral("2.05E+4"));
        leave(dialog.txtTanka);
        EXPECT_EQ(dialog.txtTanka->text(), u"20,500");
        dialog.txtTanka->setText(QStringLiteral("20500.75"));
        leave(dialog.txtTanka);
        EXPECT_EQ(dialog.txtTanka->text(), u"20,500");
        // Typed into the box, and the dialog cancelled by a click.
        dialog.activateWindow();
        // The steps so far sent events or set text directly; the typing and the mouse click below
        // depend on real focus, so the test stops here if the window does not become active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        formtesting::typeIntoCombo(dialog.cboTekiyo, QStringLiteral("取り消す摘要"));
        QTest::mouseClick(dialog.cmdOK[1], Qt::LeftButton);
        EXPECT_EQ(dialog.Status, 2);
    }
    EXPECT_EQ(k.kisotan.tanka, u"18000");
    // The remark is kept in the shared history table and not in the price, so cancelling does not
    // take it back.
    EXPECT_TRUE(VrkDec::gTekiyoTbl.Item.contains(QStringLiteral("取り消す摘要")));

    frmVrkKisotanEdit dialog(nullptr, SekkeiWindows());
    dialog.kisotan = &k;
    dialog.show();
    // The box is not left here: setText and click() move no focus, so OK itself has to read the
    // text and cut 20500.75 to whole yen.
    dialog.txtTanka->setText(QStringLiteral("20500.75"));
    dialog.cmdOK[0]->click();
    EXPECT_EQ(k.kisotan.tanka, u"20,500");
}

// A price left for ｷｬﾝｾﾙ is not taken, so it is not read either: the dialog
// closes at the first click, where the refusal took the focus back and the
// click never reached ｷｬﾝｾﾙ.
TEST_F(PriceDialogsTest, CancelLeavesWithoutReadingThePriceLeft)
{
    CVrkKisoTan k = basic(QStringLiteral("T0001"), QStringLiteral("02"));
    frmVrkKisotanEdit dialog(nullptr, SekkeiWindows());
    dialog.kisotan = &k;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.txtTanka->setFocus();
    dialog.txtTanka->selectAll();
    QTest::keyClick(dialog.txtTanka, Qt::Key_Delete);
    formtesting::typeText(dialog.txtTanka, QStringLiteral("abc"));
    messages.clear();
    // A real mouse click, unlike click(), can take the focus out of the price box first, and that
    // is the path under test.
    QTest::mouseClick(dialog.cmdOK[1], Qt::LeftButton);
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Status, 2);
    EXPECT_EQ(k.kisotan.tanka, u"18000");
}

// A job's basic price stored as no number is shown as it stands, not as 0,
// and OK asks for a price instead of writing 0 back over it.
TEST_F(PriceDialogsTest, APriceThatIsNoNumberIsShownAsStoredAndNeverSavedAsZero)
{
    // The second value starts with digits, so a reader that stops at the first other character
    // would wrongly accept it as 24400.
    for (const char* stored : {"abc", "24400円"}) {
        SCOPED_TRACE(stored);
        CVrkKisoTan k = basic(QStringLiteral("T0001"), QStringLiteral("02"));
        k.kisotan.tanka = QString::fromUtf8(stored);
        frmVrkKisotanEdit dialog(nullptr, SekkeiWindows());
        dialog.kisotan = &k;
        dialog.show();
        EXPECT_EQ(dialog.txtTanka->text(), QString::fromUtf8(stored));
        dialog.txtMeisyo->setText(QStringLiteral("特殊作業員"));
        dialog.cmdOK[0]->click();
        EXPECT_EQ(messages.lastPrompt(), u"単価が数値ではありません");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(k.kisotan.tanka, QString::fromUtf8(stored));
        // The same dialog must recover: once a readable price is typed, OK closes it and stores
        // the text with its separator.
        dialog.txtTanka->setText(QStringLiteral("24,400"));
        dialog.cmdOK[0]->click();
        EXPECT_EQ(dialog.Status, 1);
        EXPECT_EQ(k.kisotan.tanka, u"24,400");
    }
}

// A job's basic price stored with decimals opens on the whole yen that OK
// stores with nothing typed, and that the job prices its rows at: it showed
// 30,700.5 and OK stored 30,700 without a word.
TEST_F(PriceDialogsTest, APriceStoredWithDecimalsOpensOnTheFigureOkStores)
{
    CVrkKisoTan k = basic(QStringLiteral("T0001"), QStringLiteral("02"));
    k.kisotan.tanka = QStringLiteral("30700.5");
    frmVrkKisotanEdit dialog(nullptr, SekkeiWindows());
    dialog.kisotan = &k;
    dialog.show();
    EXPECT_EQ(dialog.txtTanka->text(), u"30,700");
    dialog.cmdOK[0]->click();
    EXPECT_EQ(dialog.Status, 1);
    EXPECT_EQ(k.kisotan.tanka, u"30,700");
    // The stored 30700.5 loses its fraction without a message, because the box already showed
    // 30,700 when it opened.
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
}

TEST_F(PriceDialogsTest, BasicPriceMemoKeepsItsStoredBreaksAndTypedLinesEndInCrLf)
{
    for (const formtesting::MemoCase& c : formtesting::memoCases()) {
        CVrkKisoTan k = basic(QStringLiteral("T0001"), QStringLiteral("02"));
        k.kisotan.memo = c.stored;
        frmVrkKisotanEdit dialog(nullptr, SekkeiWindows());
        dialog.kisotan = &k;
        dialog.show();
        // A case with nothing typed checks that OK alone gives the stored memo back in its
        // expected form.
        if (!c.typed.isEmpty())
            formtesting::typeMemo(dialog.txtMemo, c.typed);
        dialog.cmdOK[0]->click();
        EXPECT_EQ(dialog.Status, 1);
        EXPECT_EQ(k.kisotan.memo, c.saved) << c.stored.toStdString();
    }
}

TEST_F(PriceDialogsTest, ClassificationTreeFollowsThePriceBookCode)
{
    QList<int> kinds;
    SekkeiWindows windows;
    // Takes the place of the classification window: it notes the kind it is asked for, hands back
    // a code and returns 1 for a choice made. The handler holds kinds by reference, so the list is
    // declared before windows.
    windows.add(SekkeiWindows::Id::ShowBunruiDlg, [&](QWidget*, SekkeiWindows::Call& call) {
        kinds << call.kind;
        call.code = QStringLiteral("新分類");
        return 1;
    });
    for (const char* code : {"S0001", "T0001"}) {
        CVrkKisoTan k = basic(QString::fromLatin1(code), QStringLiteral("01"));
        frmVrkKisotanEdit dialog(nullptr, windows);
        dialog.kisotan = &k;
        dialog.show();
        EXPECT_FALSE(dialog.cmdTani->isEnabled()) << "no unit picker registered";
        dialog.cmdKubun->click();
        EXPECT_EQ(dialog.lblKubun->text(), u"新分類");
        dialog.cmdOK[1]->click();
        // The choice reached only the label; cancelling leaves the price's own classification.
        EXPECT_EQ(k.kisotan.Kubun, u"分類");
    }
    // The S code asked for kind 3 and the T code for kind 0, in the order of the loop.
    EXPECT_EQ(kinds, (QList<int>{3, 0}));
}

// A dialog stores what the user changed: a stored 摘要 or 業者名 longer than
// its box's rule comes back as it was stored after an OK that did not touch
// it, also when the user only passed through the box. What the user types
// still takes the rule.
TEST_F(PriceDialogsTest, StoredTextsPastTheBoxesRuleComeBackAfterAnUntouchedOk)
{
    const QString remark(30, QChar(u'摘')); // 60 bytes; the library stores 80
    const QString name(30, QChar(u'業'));   // 60 bytes
    for (const bool passThrough : {false, true}) {
        SCOPED_TRACE(passThrough);
        CVrkKisoTan k = basic(QStringLiteral("T0001"), QStringLiteral("02"));
        k.kisotan.Tekiyou = remark;
        {
            frmVrkKisotanEdit dialog(nullptr, SekkeiWindows());
            dialog.kisotan = &k;
            dialog.show();
            dialog.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            if (passThrough) {
                dialog.cboTekiyo->setFocus(Qt::TabFocusReason);
                // Tab runs the box's real leaving code with nothing typed, which must not cut the
                // stored text.
                QTest::keyClick(dialog.cboTekiyo, Qt::Key_Tab);
                ASSERT_FALSE(dialog.cboTekiyo->hasFocus());
            }
            dialog.cmdOK[0]->click();
            EXPECT_EQ(dialog.Status, 1);
        }
        EXPECT_EQ(k.kisotan.Tekiyou, remark);

        // This dialog works on its own fields, so the name is read back from the dialog after OK.
        frmVrkGaicyuSet dialog;
        dialog.Gaicyu = 1;
        dialog.Gyosyamei = name;
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        if (passThrough) {
            dialog.cboGyosyaMei->setFocus(Qt::TabFocusReason);
            QTest::keyClick(dialog.cboGyosyaMei, Qt::Key_Tab);
            ASSERT_FALSE(dialog.cboGyosyaMei->hasFocus());
        }
        dialog.cmdOK[0]->click();
        EXPECT_EQ(dialog.Status, 1);
        EXPECT_EQ(dialog.Gyosyamei, name);
    }

    CVrkKisoTan k = basic(QStringLiteral("T0001"), QStringLiteral("02"));
    k.kisotan.Tekiyou = remark;
    frmVrkKisotanEdit dialog(nullptr, SekkeiWindows());
    dialog.kisotan = &k;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    formtesting::typeIntoCombo(dialog.cboTekiyo, remark + QStringLiteral("追加"));
    dialog.cmdOK[0]->click();
    // Typed text does take the rule: the 32 characters are cut to 20, which is 40 bytes at two
    // bytes a character.
    EXPECT_EQ(k.kisotan.Tekiyou, QString(20, QChar(u'摘')));
}

TEST_F(PriceDialogsTest, SubcontractorNamesAreCutKeptOnceAndSavedEvenOnCancel)
{
    // Fills the history directly, so the order expected at the end starts from these two names.
    VrkDec::gGyosyaTbl.Item = {QStringLiteral("甲建設"), QStringLiteral("乙土木")};
    {
        frmVrkGaicyuSet dialog;
        dialog.Gaicyu = 1;
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_TRUE(dialog.optG[1]->isChecked());
        EXPECT_TRUE(dialog.cboGyosyaMei->currentText().isEmpty());
        // Typed into the box and left by Tab, as a user does.
        dialog.cboGyosyaMei->setFocus(Qt::MouseFocusReason);
        formtesting::typeText(dialog.cboGyosyaMei, QString(30, QChar(u'長')));
        QTest::keyClick(dialog.cboGyosyaMei, Qt::Key_Tab);
        EXPECT_FALSE(dialog.cboGyosyaMei->hasFocus());
        // Leaving the box cuts the 30 characters to 25, or 50 bytes at two bytes each.
        EXPECT_EQ(dialog.cboGyosyaMei->currentText(), QString(25, QChar(u'長')));
        dialog.optG[0]->click();
        dialog.cmdOK[1]->click();
        EXPECT_EQ(dialog.Status, 2);
    }
    // The cut name heads the history even though the dialog was cancelled with the other option
    // chosen.
    EXPECT_EQ(VrkDec::gGyosyaTbl.Item.first(), QString(25, QChar(u'長')));

    frmVrkGaicyuSet dialog;
    dialog.Gaicyu = 0;
    dialog.Gyosyamei = QStringLiteral("乙土木");
    dialog.show();
    dialog.optG[1]->click();
    dialog.cmdOK[0]->click();
    EXPECT_EQ(dialog.Status, 1);
    EXPECT_EQ(dialog.Gaicyu, 1);
    EXPECT_EQ(dialog.Gyosyamei, u"乙土木");
    // A name already in the history moves to the front and is not added twice: 長…, 甲建設, 乙土木
    // becomes 乙土木, 長…, 甲建設.
    EXPECT_EQ(VrkDec::gGyosyaTbl.Item,
              (QStringList{QStringLiteral("乙土木"), QString(25, QChar(u'長')),
                           QStringLiteral("甲建設")}));
}

} // namespace
