#include "BoxMending.h"
#include "FormTesting.h"
#include "ModalMessages.h"
#include "TestFolders.h"
#include "design/ui/keihi/frmVrkKeihiKeisan1.h"
#include "design/ui/keihi/frmVrkKeihiKeisanR.h"
#include "job/core/VrkDec.h"
#include "overhead/core/CVrkKeihi.h"
#include "overhead/core/CVrkKeihiRec.h"
#include "overhead/core/KeihiCalc.h"
#include "overhead/core/VrkKeihiInf.h"
#include "tests/overhead/core/KeihiTestParam.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

// 経費計算 and 工事費逆計算 refuse a figure where its box is left. The
// refusal's message is answered in the programs' own box, which takes the
// keyboard; the keyboard is to be back in the refused box then, so that what
// the user types next mends it rather than the box the Tab or the click was
// going to.
namespace keihiboxmend {

using formtesting::child;
using vb::Currency;

class KeihiBoxMend : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(keihitest::writeFile(folders.programDir() + QStringLiteral("/keihi.inf"),
                                         keihitest::landBytes()));
        VrkDec::gKit.zeiritu = 10;
        keihi.Gen().KosyuKubun = QStringLiteral("01");
        keihi.Gen().ChiikiBasyo = QStringLiteral("02");
        keihi.Gen().Cyokko = Currency::fromInteger(10'000'000).value();
    }

    TestFolders folders;
    ModalMessages messages;
    CVrkKeihi keihi;
};

// One box of each kind the input window forms (an amount, a rate, the winter
// rate), each left with Tab and with a click on 直接工事費.
struct InputBox
{
    const char* name;
    QString refused;
    QString refusal;
    QString mend;
    QString mended;
};

TEST_F(KeihiBoxMend, TheInputWindowGivesTheKeyboardBackToTheBoxItRefused)
{
    const InputBox boxes[] = {
        {"txtShikyuhin", QStringLiteral("1.2.3"), QStringLiteral("支給品費が数値ではありません"),
         QStringLiteral("1000000"), QStringLiteral("    1,000,000")},
        {"txtKoujo", QStringLiteral("99999999999999999"),
         QStringLiteral("直工費からの控除額が大きすぎます"), QStringLiteral("2500"),
         QStringLiteral("        2,500")},
        {"txtGenbaKasan", QStringLiteral("1-5"),
         QStringLiteral("現場管理費率加算値が数値ではありません"), QStringLiteral("1.5"),
         QStringLiteral("  1.50")},
        {"txtToukiritu", QStringLiteral("0..8"), QStringLiteral("冬期率が数値ではありません"),
         QStringLiteral(".8"), QStringLiteral("0.80")},
    };
    for (const InputBox& c : boxes) {
        for (const bool byClick : {false, true}) {
            SCOPED_TRACE(std::string(c.name) +
                         (byClick ? ", left with a click" : ", left with Tab"));
            frmVrkKeihiKeisan1 form(KeihiFamily::Land, keihi, 0);
            ASSERT_NO_FATAL_FAILURE(formtesting::showActive(form));
            child<QComboBox>(&form, "cboSekisetu")->setCurrentIndex(1);
            auto* box = child<QLineEdit>(&form, c.name);
            if (byClick) {
                boxmending::expectTheMendLandsInTheBoxLeftByAClick(
                    box, child<QLineEdit>(&form, "txtCyokko"), messages, c.refused, c.refusal,
                    c.mend, c.mended);
            } else {
                boxmending::expectTheMendLandsInTheRefusedBox(box, messages, c.refused, c.refusal,
                                                              c.mend, c.mended);
            }
            // 直接工事費, where the click went, kept what it held.
            EXPECT_EQ(child<QLineEdit>(&form, "txtCyokko")->text().trimmed(),
                      QStringLiteral("10,000,000"));
        }
    }
}

// The wheel over a list of either ministry's input window while a box holds
// what it refuses: the list takes the keyboard first on a display, and the
// box, left by that turn, refuses once; the turn does nothing else. 工種区分
// turned from 01 to 02 with a refused 現場管理費率加算値.
TEST_F(KeihiBoxMend, TheWheelOverAListOfTheInputWindowDoesNothingElse)
{
    ASSERT_TRUE(keihitest::writeFile(VrkKeihi::KeihiInfPath(KeihiFamily::Agriculture),
                                     keihitest::landBytes()));
    struct Case
    {
        KeihiFamily family;
        const char* list;
    };
    const Case cases[] = {{KeihiFamily::Land, "cboKosyu"},
                          {KeihiFamily::Land, "cboSekisetu"},
                          {KeihiFamily::Agriculture, "cboKosyu"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family == KeihiFamily::Land ? "land, " : "agriculture, ") +
                     c.list);
        frmVrkKeihiKeisan1 form(c.family, keihi, 0);
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(form));
        boxmending::expectTheWheelOverTheListDoesNothingElse(
            child<QLineEdit>(&form, "txtGenbaKasan"), child<QComboBox>(&form, c.list), messages,
            QStringLiteral("1-5"), QStringLiteral("現場管理費率加算値が数値ではありません"),
            QStringLiteral("1.5"), QStringLiteral("  1.50"));
    }
}

// The target box is the window's only box: Tab takes the keyboard to 計算.
TEST_F(KeihiBoxMend, TheReverseWindowGivesTheKeyboardBackToTheTarget)
{
    KeihiInput input;
    input.Cyokko = keihi.Gen().Cyokko;
    struct Target
    {
        QString refused;
        QString refusal;
    };
    const Target targets[] = {
        {QStringLiteral("1.2.3"), QStringLiteral("目標工事価格が数値ではありません")},
        {QStringLiteral("1000000000000"), QStringLiteral("入力値が大きすぎます")},
    };
    for (const Target& t : targets) {
        SCOPED_TRACE(t.refused.toStdString());
        frmVrkKeihiKeisanR form(KeihiFamily::Land, keihi, input,
                                Currency::fromInteger(12'000'000).value(), 0);
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(form));
        boxmending::expectTheMendLandsInTheRefusedBox(
            child<QLineEdit>(&form, "txtMokuKakaku"), messages, t.refused, t.refusal,
            QStringLiteral("33000000"), QStringLiteral("     33,000,000"));
    }
}

} // namespace keihiboxmend
