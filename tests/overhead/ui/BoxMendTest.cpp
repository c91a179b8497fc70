#include "BoxMending.h"
#include "FormTesting.h"
#include "ModalMessages.h"
#include "TestFolders.h"
#include "job/core/VrkDec.h"
#include "overhead/core/CVrkKeihi.h"
#include "overhead/core/CVrkKeihiRec.h"
#include "overhead/ui/frmVrkKeihiEdit.h"
#include "overhead/ui/frmVrkKeihiKeisan2.h"
#include "platform/ui/Grid.h"
#include "tests/overhead/core/KeihiTestParam.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

// 経費パラメータ's image-up boxes and 金額修正's amounts and rates refuse a
// figure where the box is left. The message is answered in the programs' own
// box, which takes the keyboard; the keyboard is to be back in the refused box
// then, so that what the user types next mends it rather than the box the
// Tab or the click was going to.
namespace overheadboxmend {

using formtesting::child;
using vb::Currency;

class OverheadBoxMend : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(keihitest::writeFile(folders.programDir() + QStringLiteral("/keihi.inf"),
                                         keihitest::landBytes()));
        VrkDec::gKit.zeiritu = 10;
    }

    TestFolders folders;
    ModalMessages messages;
};

struct Mend
{
    const char* box;
    // Clicked to leave the box the other way.
    const char* elsewhere;
    QString refused;
    QString refusal;
    QString mend;
    QString mended;
};

TEST_F(OverheadBoxMend, TheParameterEditorGivesTheKeyboardBackToARefusedImageUpFigure)
{
    const Mend mends[] = {
        {"txta", "txtImgMax", QStringLiteral("abc"),
         QStringLiteral("イメージアップ経費率のｉ＝ の係数が数値ではありません"),
         QStringLiteral("7.5"), QStringLiteral("7.5")},
        {"txtb", "txta", QStringLiteral("1-2"),
         QStringLiteral("イメージアップ経費率のＰi ^ の指数が数値ではありません"),
         QStringLiteral("-0.5"), QStringLiteral("-0.5")},
        {"txtImgMax", "txta", QStringLiteral("99999999999999999999"),
         QStringLiteral("イメージアップ経費率の円を超えた場合の金額が大きすぎます"),
         QStringLiteral("2000000000"), QStringLiteral("2,000,000,000")},
    };
    for (const Mend& m : mends) {
        for (const bool byClick : {false, true}) {
            SCOPED_TRACE(std::string(m.box) +
                         (byClick ? ", left with a click" : ", left with Tab"));
            frmVrkKeihiEdit form(KeihiFamily::Land);
            ASSERT_NO_FATAL_FAILURE(formtesting::showActive(form));
            auto* box = child<QLineEdit>(&form, m.box);
            if (byClick) {
                boxmending::expectTheMendLandsInTheBoxLeftByAClick(
                    box, child<QLineEdit>(&form, m.elsewhere), messages, m.refused, m.refusal,
                    m.mend, m.mended);
            } else {
                boxmending::expectTheMendLandsInTheRefusedBox(box, messages, m.refused, m.refusal,
                                                              m.mend, m.mended);
            }
            messages.answer(vbNo);
            form.close();
            messages.clear();
        }
    }
}

// 経費パラメータ's image-up coefficient holding what it refuses as the wheel
// turns the list of rates or a click lands on the rates: the list or the grid
// takes the keyboard, the box refuses once, and the turn or the click does
// nothing else; the figure typed next mends the box.
TEST_F(OverheadBoxMend, TheWheelOrAClickBesideARefusedImageUpFigureMendsInTheBox)
{
    frmVrkKeihiEdit form(KeihiFamily::Land);
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(form));
    auto* box = child<QLineEdit>(&form, "txta");
    const QString refusal = QStringLiteral("イメージアップ経費率のｉ＝ の係数が数値ではありません");
    boxmending::expectTheWheelOverTheListDoesNothingElse(
        box, child<QComboBox>(&form, "cboRituKbn"), messages, QStringLiteral("abc"), refusal,
        QStringLiteral("7.5"), QStringLiteral("7.5"));
    auto* rates = child<Grid>(&form, "ssRitu");
    rates->setActiveCell(2, 1);
    boxmending::expectAClickOnTheViewDoesNothingElse(box, rates, rates->model()->index(1, 2),
                                                     messages, QStringLiteral("abc"), refusal,
                                                     QStringLiteral("7.5"));
    messages.answer(vbNo);
    form.close();
}

// An amount past its bounds is refused by the beep alone, and a rate out of
// range is emptied: the keyboard stays with the box all the same.
TEST_F(OverheadBoxMend, TheCorrectionWindowGivesTheKeyboardBackToARefusedAmountOrRate)
{
    const struct
    {
        Mend mend;
        // What the box holds once refused; the message is empty for the beep.
        QString kept;
    } mends[] = {
        {{"txtKin3", "txtKin10", QStringLiteral("1-2"),
          QStringLiteral("直接工事費が数値ではありません"), QStringLiteral("12000000"),
          QStringLiteral("   12,000,000")},
         QStringLiteral("1-2")},
        {{"txtKin10", "txtKin3", QStringLiteral("20000000000"), QString(), QStringLiteral("300000"),
          QStringLiteral("      300,000")},
         QStringLiteral("20000000000")},
        {{"txtPer1", "txtPer2", QStringLiteral("150"), QStringLiteral("150は不正な値です"),
          QStringLiteral("12"), QStringLiteral("12")},
         QString()},
    };
    CVrkKeihi keihi;
    keihi.Gen().Cyokko = Currency::fromInteger(10'000'000).value();
    for (const auto& [m, kept] : mends) {
        for (const bool byClick : {false, true}) {
            SCOPED_TRACE(std::string(m.box) +
                         (byClick ? ", left with a click" : ", left with Tab"));
            frmVrkKeihiKeisan2 form(KeihiFamily::Land, keihi, 0);
            ASSERT_NO_FATAL_FAILURE(formtesting::showActive(form));
            auto* box = child<QLineEdit>(&form, m.box);
            auto* elsewhere = child<QLineEdit>(&form, m.elsewhere);
            messages.clear();
            const auto leave = [&] {
                if (byClick)
                    QTest::mouseClick(elsewhere, Qt::LeftButton);
                else
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                ModalMessages::settle();
            };
            QTest::mouseClick(box, Qt::LeftButton);
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
            formtesting::typeText(box, m.refused);
            leave();
            if (m.refusal.isEmpty()) {
                EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
            } else {
                ASSERT_EQ(messages.count(), 1);
                EXPECT_EQ(messages.lastPrompt(), m.refusal);
            }
            EXPECT_TRUE(boxmending::keyboardIn(box))
                << "the keyboard is in " << keyboardHolder().toStdString();
            EXPECT_EQ(box->text(), kept);
            EXPECT_EQ(box->selectedText(), box->text());

            formtesting::typeText(QApplication::focusWidget(), m.mend);
            leave();
            EXPECT_EQ(messages.count(), m.refusal.isEmpty() ? 0 : 1)
                << messages.lastPrompt().toStdString();
            EXPECT_EQ(box->text(), m.mended);
            EXPECT_FALSE(boxmending::keyboardIn(box));
            form.close();
        }
    }
}

} // namespace overheadboxmend
