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
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// 経費計算 and 工事費逆計算 refuse a figure where its box is left, and 計算
// one it cannot compute on. The refusal's message is answered in the
// programs' own box, which takes the keyboard; the keyboard is to be back in
// the refused box then, so that what the user types next mends it rather
// than the box the Tab or the click was going to, or the button pressed.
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

// How the user presses a command button: a click, or Space or Enter on the
// button reached with Tab.
enum class Press { Click, Space, Enter };

const char* nameOf(Press how)
{
    switch (how) {
    case Press::Click:
        return "click";
    case Press::Space:
        return "Space";
    case Press::Enter:
        return "Enter";
    }
    return "";
}

void press(QPushButton* button, Press how)
{
    if (how == Press::Click) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, how == Press::Space ? Qt::Key_Space : Qt::Key_Return);
    }
    ModalMessages::settle();
}

// Types `refused` over the box and leaves it, then presses the command's
// button: one message, `refusal`, and the keyboard then in the box, its text
// selected. Then types `mend` where the keyboard is, as the user does.
void expectTheMendTypedInTheBoxNamed(QLineEdit* box, QPushButton* command, Press how,
                                     const ModalMessages& messages, const QString& refused,
                                     const QString& refusal, const QString& mend)
{
    formtesting::typeAndLeave(box, refused);
    const qsizetype shown = messages.count();
    press(command, how);
    ASSERT_EQ(messages.count(), shown + 1);
    EXPECT_EQ(messages.lastPrompt(), refusal);
    EXPECT_TRUE(boxmending::keyboardIn(box))
        << "the keyboard is in " << keyboardHolder().toStdString();
    EXPECT_EQ(box->selectedText(), box->text());
    formtesting::typeText(QApplication::focusWidget(), mend);
}

// 計算 refuses a 直接工事費 that is empty or not above 0, naming it: the
// keyboard is then in that box, its text selected, so that the figure typed
// next mends it and 計算 computes. It stayed on 計算, where the mend went
// nowhere and the next Space named the figure again. Both ministries'
// windows, 計算 pressed each way.
TEST_F(KeihiBoxMend, KeisanGivesTheKeyboardToTheDirectCostItRefused)
{
    ASSERT_TRUE(keihitest::writeFile(VrkKeihi::KeihiInfPath(KeihiFamily::Agriculture),
                                     keihitest::landBytes()));
    for (const KeihiFamily family : {KeihiFamily::Land, KeihiFamily::Agriculture}) {
        for (const QString& refused : {QString(), QStringLiteral("0")}) {
            for (const Press how : {Press::Click, Press::Space, Press::Enter}) {
                SCOPED_TRACE(testing::Message()
                             << (family == KeihiFamily::Land ? "land" : "agriculture") << ", 「"
                             << refused.toStdString() << "」, " << nameOf(how));
                frmVrkKeihiKeisan1 form(family, keihi, 0);
                ASSERT_NO_FATAL_FAILURE(formtesting::showActive(form));
                auto* cyokko = child<QLineEdit>(&form, "txtCyokko");
                auto* keisan = child<QPushButton>(&form, "cmdKeisan");
                messages.clear();
                ASSERT_NO_FATAL_FAILURE(expectTheMendTypedInTheBoxNamed(
                    cyokko, keisan, how, messages, refused,
                    QStringLiteral("直接工事費が不正です ０より大きい値を入力して下さい"),
                    QStringLiteral("4336722")));
                press(keisan, how);
                EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
                EXPECT_EQ(cyokko->text().trimmed(), QStringLiteral("4,336,722"));
                EXPECT_TRUE(child<QPushButton>(&form, "cmdSaiyo")->isEnabled());
            }
        }
    }
}

// A work class the record names but the list does not hold is refused by
// 計算 as not chosen: the keyboard is then in 工種区分, where the next key
// chooses one.
TEST_F(KeihiBoxMend, AnUnchosenWorkClassTakesTheKeyboard)
{
    keihi.Gen().KosyuKubun = QStringLiteral("09");
    for (const Press how : {Press::Click, Press::Space}) {
        SCOPED_TRACE(nameOf(how));
        frmVrkKeihiKeisan1 form(KeihiFamily::Land, keihi, 0);
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(form));
        auto* kosyu = child<QComboBox>(&form, "cboKosyu");
        auto* keisan = child<QPushButton>(&form, "cmdKeisan");
        messages.clear();
        press(keisan, how);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.lastPrompt(),
                  QStringLiteral("工種区分または施工地域･工事場所が\n未選択です"));
        EXPECT_EQ(QApplication::focusWidget(), kosyu)
            << "the keyboard is in " << keyboardHolder().toStdString();

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(kosyu->currentIndex(), 0);
        press(keisan, how);
        EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
        EXPECT_TRUE(child<QPushButton>(&form, "cmdSaiyo")->isEnabled());
    }
}

// The reverse computation's 計算 refuses a target not above 0 the same way:
// the keyboard is then in 目標工事価格, and the target typed next is the one
// the computation is asked about.
TEST_F(KeihiBoxMend, TheReverseComputationGivesTheKeyboardToATargetItRefused)
{
    KeihiInput input;
    input.Cyokko = keihi.Gen().Cyokko;
    for (const QString& refused : {QString(), QStringLiteral("0")}) {
        for (const Press how : {Press::Click, Press::Space, Press::Enter}) {
            SCOPED_TRACE(testing::Message()
                         << "「" << refused.toStdString() << "」, " << nameOf(how));
            frmVrkKeihiKeisanR form(KeihiFamily::Land, keihi, input,
                                    Currency::fromInteger(12'000'000).value(), 0);
            ASSERT_NO_FATAL_FAILURE(formtesting::showActive(form));
            auto* target = child<QLineEdit>(&form, "txtMokuKakaku");
            auto* cal = child<QPushButton>(&form, "cmdCal");
            messages.clear();
            ASSERT_NO_FATAL_FAILURE(expectTheMendTypedInTheBoxNamed(
                target, cal, how, messages, refused,
                QStringLiteral("目標の工事価格が不正です ０より大きい値を入力して下さい"),
                QStringLiteral("33000000")));
            // Asked to run, the user thinks better of it.
            messages.answer(vbCancel);
            press(cal, how);
            ASSERT_EQ(messages.count(), 2);
            EXPECT_TRUE(
                messages.lastPrompt().startsWith(QStringLiteral("工事費逆計算を実行します")))
                << messages.lastPrompt().toStdString();
            EXPECT_EQ(target->text().trimmed(), QStringLiteral("33,000,000"));
        }
    }
}

} // namespace keihiboxmend
