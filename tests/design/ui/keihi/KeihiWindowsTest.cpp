#include "BoxMending.h"
#include "CutTexts.h"
#include "KeysLeaving.h"
#include "ModalMessages.h"
#include "ScreenCentre.h"
#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "WholeInBox.h"
#include "design/ui/keihi/VrkKeihiShow.h"
#include "design/ui/keihi/frmVrkKeihiKeisan0.h"
#include "design/ui/keihi/frmVrkKeihiKeisan1.h"
#include "job/core/CVrkKojiTitle.h"
#include "job/core/VrkDec.h"
#include "overhead/core/CVrkKeihi.h"
#include "overhead/core/CVrkKeihiRec.h"
#include "overhead/core/KeihiKingaku.h"
#include "overhead/core/VrkKeihiInf.h"
#include "overhead/ui/frmVrkKeihiKeisan2.h"
#include "platform/ui/Grid.h"
#include "tests/design/ui/ModalScript.h"
#include "tests/job/core/JobFixture.h"
#include "tests/overhead/core/KeihiTestParam.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using vb::Currency;

Currency yen(qint64 value)
{
    return Currency::fromInteger(value).value();
}

template <typename T> T* child(QWidget& form, const char* name)
{
    T* found = form.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void showActive(QWidget& form)
{
    form.show();
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    QApplication::processEvents();
}

// Types into a box as a user would, then leaves it.
void type(QWidget& form, const char* name, const QString& text)
{
    auto* box = child<QLineEdit>(form, name);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
}

// Types any characters (full-width ones too) into a box, then leaves it.
void typeWide(QWidget& form, const char* name, const QString& text)
{
    auto* box = child<QLineEdit>(form, name);
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
}

class KeihiWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(keihitest::writeFile(folders.programDir() + QStringLiteral("/keihi.inf"),
                                         keihitest::landBytes()));
        VrkDec::gKit.zeiritu = 10;
        keihi.Gen().KosyuKubun = QStringLiteral("01");
        keihi.Gen().ChiikiBasyo = QStringLiteral("02");
        keihi.Gen().Cyokko = yen(10'000'000);
        keihi.Gen().GenbaTumi = yen(200'000);
        keihi.Gen().MaebaraiWari = 40;
        keihi.Gen().ImageTumi = yen(7'000);
    }

    TestFolders folders;
    ScriptedMessages messages;
    CVrkKeihi keihi;
};

TEST_F(KeihiWindowsTest, InputWindowComputesAndAdoptsOnlyWhatItComputed)
{
    frmVrkKeihiKeisan1 form(KeihiFamily::Land, keihi, 0);
    showActive(form);
    expectCentred(form);
    EXPECT_EQ(child<QComboBox>(form, "cboKosyu")->currentText(), QStringLiteral("01 河川工事"));
    EXPECT_EQ(child<QComboBox>(form, "cboChiiki")->currentText(), QStringLiteral("02 地方部"));
    // The field with the focus shows its text trimmed; the others as amounts
    // right-aligned in 13 characters.
    EXPECT_EQ(child<QLineEdit>(form, "txtCyokko")->text(), QStringLiteral("10,000,000"));
    EXPECT_EQ(child<QLineEdit>(form, "txtImageTumi")->text(), QStringLiteral("        7,000"));
    EXPECT_EQ(child<QLabel>(form, "lblSide")->text(), QStringLiteral("＜当初設計＞"));
    EXPECT_FALSE(child<QLineEdit>(form, "txtToukiritu")->isEnabled());
    auto* saiyo = child<QPushButton>(form, "cmdSaiyo");
    EXPECT_FALSE(saiyo->isEnabled());

    QTest::mouseClick(child<QPushButton>(form, "cmdKeisan"), Qt::LeftButton);
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
    EXPECT_TRUE(saiyo->isEnabled());
    // 11.36 % of 10,000,000 in region 2, no correction.
    EXPECT_EQ(child<QLabel>(form, "lblKyotuRitu")->text(), QStringLiteral("1,136,000"));
    EXPECT_EQ(child<QLabel>(form, "lblKyotuPer")->text(), QStringLiteral("11.36"));
    const QString price = child<QLabel>(form, "lblKojiKakaku")->text();

    // An edit after 計算 disables 採用 until 計算 runs again.
    type(form, "txtShikyuhin", QStringLiteral("1000000"));
    EXPECT_EQ(child<QLineEdit>(form, "txtShikyuhin")->text(), QStringLiteral("    1,000,000"));
    EXPECT_FALSE(saiyo->isEnabled());
    QTest::mouseClick(child<QPushButton>(form, "cmdKeisan"), Qt::LeftButton);
    EXPECT_TRUE(saiyo->isEnabled());
    EXPECT_NE(child<QLabel>(form, "lblKojiKakaku")->text(), price);
    const KeihiResult result = form.result();

    // No at the question keeps everything; Yes stores and closes.
    messages.answer(vbNo);
    QTest::mouseClick(saiyo, Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(keihi.Gen().kojikakaku, Currency());
    messages.answer(vbYes);
    QTest::mouseClick(saiyo, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.adopted());
    const CVrkKeihiRec& rec = keihi.Gen();
    EXPECT_EQ(rec.Shikyuhin, yen(1'000'000));
    EXPECT_EQ(rec.kojikakaku, result.KojiKakaku);
    EXPECT_EQ(rec.KOJIGENKA, result.KojiGenka);
    EXPECT_EQ(rec.Genba.raw(), result.GenbaRitu.raw() + yen(200'000).raw());
    EXPECT_EQ(rec.Zei.raw(), rec.kojikakaku.raw() / 10 / 10'000 * 10'000);
    EXPECT_EQ(rec.KojihiKei.raw(), rec.kojikakaku.raw() + rec.Zei.raw());
    EXPECT_EQ(rec.KosyuKubun, QStringLiteral("01"));
    EXPECT_EQ(rec.ChiikiBasyo, QStringLiteral("02"));
    EXPECT_EQ(keihi.Hen().kojikakaku, Currency());
}

// An amount of the design document as large as a Currency holds shows
// whole in its box.
TEST_F(KeihiWindowsTest, InputWindowShowsTheLargestAmountWhole)
{
    keihi.Gen().Cyokko = yen(922'337'203'685'477);
    frmVrkKeihiKeisan1 form(KeihiFamily::Land, keihi, 0);
    showActive(form);
    auto* box = child<QLineEdit>(form, "txtCyokko");
    EXPECT_EQ(box->text().trimmed(), QStringLiteral("922,337,203,685,477"));
    EXPECT_TRUE(showsWhole(*box));
}

TEST_F(KeihiWindowsTest, InputWindowRefusals)
{
    keihi.Gen().Cyokko = yen(-5);
    keihi.Gen().KosyuKubun = QStringLiteral("09"); // no such work class
    frmVrkKeihiKeisan1 form(KeihiFamily::Land, keihi, 0);
    showActive(form);
    auto* keisan = child<QPushButton>(form, "cmdKeisan");
    QTest::mouseClick(keisan, Qt::LeftButton);
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("直接工事費が不正です ０より大きい値を入力して下さい"));
    type(form, "txtCyokko", QStringLiteral("5000000"));
    EXPECT_EQ(child<QComboBox>(form, "cboKosyu")->currentIndex(), -1);
    QTest::mouseClick(keisan, Qt::LeftButton);
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("工種区分または施工地域･工事場所が\n未選択です"));
    // A snow grade enables the winter ratio; the chain then computes.
    child<QComboBox>(form, "cboKosyu")->setCurrentIndex(0);
    child<QComboBox>(form, "cboSekisetu")->setCurrentIndex(5);
    EXPECT_TRUE(child<QLineEdit>(form, "txtToukiritu")->isEnabled());
    QTest::mouseClick(keisan, Qt::LeftButton);
    EXPECT_TRUE(child<QPushButton>(form, "cmdSaiyo")->isEnabled());
    form.close();
    EXPECT_FALSE(form.adopted());
}

// A figure the boxes take ("1-2", "1.2.3" pass their filter) but that is no
// number, or one beyond Currency's range, is refused naming its box where it
// is left, stays as typed, and a click on 計算 that leaves the box names it
// once and computes nothing: taken as 0 it would compute an overhead the user
// never asked for.
TEST_F(KeihiWindowsTest, InputWindowNamesAFigureItCannotRead)
{
    const struct
    {
        const char* box;
        const char* typed;
        const char* message;
    } cases[] = {
        {"txtShikyuhin", "1-2", "支給品費が数値ではありません"},
        {"txtKoujo", "99999999999999999999", "直工費からの控除額が大きすぎます"},
        {"txtMaebarai", "1.2.3", "前払金支出割合が数値ではありません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        frmVrkKeihiKeisan1 form(KeihiFamily::Land, keihi, 0);
        showActive(form);
        messages.clear();
        type(form, c.box, QString::fromLatin1(c.typed));
        EXPECT_TRUE(messages.lastPrompt().startsWith(QString::fromUtf8(c.message)))
            << messages.lastPrompt().toStdString();
        EXPECT_TRUE(child<QLineEdit>(form, c.box)->hasFocus());
        EXPECT_EQ(child<QLineEdit>(form, c.box)->text(), QString::fromLatin1(c.typed));
        messages.clear();
        QTest::mouseClick(child<QPushButton>(form, "cmdKeisan"), Qt::LeftButton);
        ModalMessages::settle();
        EXPECT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.lastPrompt().startsWith(QString::fromUtf8(c.message)))
            << messages.lastPrompt().toStdString();
        EXPECT_FALSE(child<QPushButton>(form, "cmdSaiyo")->isEnabled());
        EXPECT_TRUE(child<QLineEdit>(form, c.box)->hasFocus());
        // ｷｬﾝｾﾙ, Esc and the window's close keep nothing, and are not held
        // up by the box they leave.
        messages.clear();
        if (c.box == std::string("txtShikyuhin"))
            QTest::mouseClick(child<QPushButton>(form, "cmdCancel"), Qt::LeftButton);
        else if (c.box == std::string("txtKoujo"))
            QTest::keyClick(child<QLineEdit>(form, c.box), Qt::Key_Escape);
        else
            form.close();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
        EXPECT_FALSE(form.adopted());
    }
}

// Each box forms its figure with its own pattern where it is left, and 計算
// and 採用 take what it shows. An empty box is 0 here, as the window's rules
// have it: 前払金支出割合 left empty is 0 %, whose factor is the first one.
TEST_F(KeihiWindowsTest, InputWindowTakesEachFigureAsItsBoxShowsIt)
{
    frmVrkKeihiKeisan1 form(KeihiFamily::Land, keihi, 0);
    showActive(form);
    type(form, "txtShikyuhin", QStringLiteral("1000000.5"));
    EXPECT_EQ(child<QLineEdit>(form, "txtShikyuhin")->text(), QStringLiteral("    1,000,001"));
    type(form, "txtGenbaKasan", QStringLiteral("1.005"));
    EXPECT_EQ(child<QLineEdit>(form, "txtGenbaKasan")->text(), QStringLiteral("  1.01"));
    auto* maebarai = child<QLineEdit>(form, "txtMaebarai");
    maebarai->setFocus();
    maebarai->selectAll();
    QTest::keyClick(maebarai, Qt::Key_Delete);
    QTest::keyClick(maebarai, Qt::Key_Tab);
    EXPECT_EQ(maebarai->text(), QString());
    QTest::mouseClick(child<QPushButton>(form, "cmdKeisan"), Qt::LeftButton);
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
    // 工事原価 at 0 % takes the first advance-payment factor, 1.05.
    KeihiParam param;
    ASSERT_TRUE(VrkKeihi::ReadKeihiInf(param));
    KeihiInput in;
    in.KosyuNo = 1;
    in.ChiikiNo = 2;
    in.Cyokko = yen(10'000'000);
    in.Shikyuhin = yen(1'000'001);
    in.ImageTumi = yen(7'000);
    in.GenbaKasan = Currency::fromString(u"1.01").value();
    in.GenbaTumi = yen(200'000);
    KeihiResult expected;
    ASSERT_TRUE(VrkKeihi::CalcKeihi(KeihiFamily::Land, in, expected, param));
    EXPECT_EQ(expected.MaebaraiHosei, Currency::fromString(u"1.05").value());
    EXPECT_EQ(form.result().KojiKakaku, expected.KojiKakaku);
    messages.answer(vbYes);
    QTest::mouseClick(child<QPushButton>(form, "cmdSaiyo"), Qt::LeftButton);
    EXPECT_TRUE(form.adopted());
    EXPECT_EQ(keihi.Gen().Shikyuhin, yen(1'000'001));
    EXPECT_EQ(keihi.Gen().MaebaraiWari, 0.0);
    EXPECT_DOUBLE_EQ(keihi.Gen().GenbaKasan, 1.01);
}

// 工事費 is 工事価格 plus its tax: a price Currency holds whose 工事費 it
// cannot is refused by 計算, naming the total, so that 採用 never stores a
// 工事費 of 0; a direct cost a little lower computes and stores the whole sum.
TEST_F(KeihiWindowsTest, InputWindowRefusesAPriceWhoseTotalWithTaxCannotBeHeld)
{
    // 600 trillion prices 838,406,154,360,000 plus 83,840,615,436,000 tax.
    keihi.Gen().Cyokko = yen(600'000'000'000'000);
    {
        frmVrkKeihiKeisan1 form(KeihiFamily::Land, keihi, 0);
        showActive(form);
        QTest::mouseClick(child<QPushButton>(form, "cmdKeisan"), Qt::LeftButton);
        EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
        EXPECT_EQ(child<QLabel>(form, "lblKojiKakaku")->text(),
                  QStringLiteral("838,406,154,360,000"));
        messages.answer(vbYes);
        QTest::mouseClick(child<QPushButton>(form, "cmdSaiyo"), Qt::LeftButton);
        EXPECT_TRUE(form.adopted());
        EXPECT_EQ(keihi.Gen().KojihiKei, yen(922'246'769'796'000));
    }
    // 601 trillion prices 839.8 trillion, whose 工事費 is past the range.
    keihi.Gen().Cyokko = yen(601'000'000'000'000);
    const CVrkKeihiRec before = keihi.Gen();
    frmVrkKeihiKeisan1 form(KeihiFamily::Land, keihi, 0);
    showActive(form);
    QTest::mouseClick(child<QPushButton>(form, "cmdKeisan"), Qt::LeftButton);
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("金額が大きすぎるため計算できません ==> [工事費]"));
    EXPECT_FALSE(child<QPushButton>(form, "cmdSaiyo")->isEnabled());
    form.close();
    EXPECT_FALSE(form.adopted());
    EXPECT_EQ(keihi.Gen(), before);
}

TEST_F(KeihiWindowsTest, CorrectionWindowAdoptsTypedAmounts)
{
    keihi.Gen().KyotuRitu = yen(1'000'000);
    frmVrkKeihiKeisan2 form(KeihiFamily::Agriculture, keihi, 0);
    showActive(form);
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("txtKin11")), nullptr);
    type(form, "txtPer1", QStringLiteral("12"));
    EXPECT_EQ(child<QLineEdit>(form, "txtKin5")->text(), QStringLiteral("    1,200,000"));
    EXPECT_EQ(child<QLineEdit>(form, "txtKin0")->text(), QStringLiteral("   11,400,000"));
    type(form, "txtPer1", QStringLiteral("150"));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("150は不正な値です"));
    // A rate that is no number is no rate of 0, and an amount past Currency's
    // range no amount of 0: the rate is refused, the amount taken back.
    type(form, "txtPer1", QStringLiteral("1-2"));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("共通仮設費の率が数値ではありません"));
    const struct
    {
        const char* typed;
        const char* message;
    } refused[] = {{"abc", "直接工事費が数値ではありません"},
                   {"99999999999999999999", "直接工事費が大きすぎます"}};
    for (const auto& r : refused) {
        type(form, "txtKin3", QString::fromLatin1(r.typed));
        EXPECT_TRUE(messages.lastPrompt().startsWith(QString::fromUtf8(r.message)))
            << messages.lastPrompt().toStdString();
        EXPECT_EQ(messages.lastTitle(), QStringLiteral("金額入力"));
        EXPECT_TRUE(child<QLineEdit>(form, "txtKin3")->hasFocus());
    }
    type(form, "txtKin3", QStringLiteral("10000000"));
    messages.answer(vbOK);
    QTest::mouseClick(child<QPushButton>(form, "cmdEnd"), Qt::LeftButton);
    EXPECT_TRUE(form.adopted());
    EXPECT_EQ(keihi.Gen().KyotuRitu, yen(1'200'000));
    EXPECT_EQ(keihi.Gen().kojikakaku, yen(11'400'000));
    EXPECT_EQ(keihi.Gen().Zei, yen(1'140'000));
    EXPECT_EQ(keihi.Gen().ImageTumi, yen(7'000));
}

// 金額修正 adopted a blanked 直接工事費 as 0 (工事価格 20,753,722 on
// sample1). An emptied amount box is refused where it is left, naming it,
// and 採用 stores nothing while one is empty; a figure typed full-width or
// with an exponent keeps its value. An empty rate box is no rate.
TEST_F(KeihiWindowsTest, CorrectionWindowRefusesAnEmptiedAmount)
{
    keihi.Gen().KyotuRitu = yen(1'000'000);
    keihi.Gen().kojikakaku = yen(11'200'000);
    const CVrkKeihiRec before = keihi.Gen();
    frmVrkKeihiKeisan2 form(KeihiFamily::Land, keihi, 0);
    showActive(form);
    const struct
    {
        const char* box;
        const char* message;
    } boxes[] = {{"txtKin3", "直接工事費を入力して下さい"},
                 {"txtKin10", "共通仮設費積上を入力して下さい"},
                 {"txtKin6", "現場管理費を入力して下さい"}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box);
        messages.clear();
        const QString price = child<QLineEdit>(form, "txtKin0")->text();
        typeWide(form, b.box, QString());
        EXPECT_EQ(messages.lastPrompt(), QString::fromUtf8(b.message));
        EXPECT_TRUE(child<QLineEdit>(form, b.box)->hasFocus());
        EXPECT_EQ(child<QLineEdit>(form, "txtKin0")->text(), price);
        // 採用 takes the box as it stands, and refuses it again.
        messages.clear();
        QTest::mouseClick(child<QPushButton>(form, "cmdEnd"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(messages.lastPrompt(), QString::fromUtf8(b.message));
        EXPECT_FALSE(form.adopted());
        EXPECT_EQ(keihi.Gen(), before);
        typeWide(form, b.box, QStringLiteral("0"));
    }
    typeWide(form, "txtKin3", QStringLiteral("１２，０００，０００"));
    EXPECT_EQ(child<QLineEdit>(form, "txtKin3")->text(), QStringLiteral("   12,000,000"));
    typeWide(form, "txtKin10", QStringLiteral("5E+5"));
    EXPECT_EQ(child<QLineEdit>(form, "txtKin10")->text(), QStringLiteral("      500,000"));
    typeWide(form, "txtPer1", QStringLiteral("１０"));
    EXPECT_EQ(child<QLineEdit>(form, "txtKin5")->text(), QStringLiteral("    1,200,000"));
    typeWide(form, "txtPer1", QString());
    EXPECT_EQ(child<QLineEdit>(form, "txtKin5")->text(), QStringLiteral("    1,200,000"));
    messages.answer(vbOK);
    QTest::mouseClick(child<QPushButton>(form, "cmdEnd"), Qt::LeftButton);
    EXPECT_TRUE(form.adopted()) << messages.lastPrompt().toStdString();
    EXPECT_EQ(keihi.Gen().Cyokko, yen(12'000'000));
    EXPECT_EQ(keihi.Gen().KyotuTumi, yen(500'000));
    EXPECT_EQ(keihi.Gen().KyotuRitu, yen(1'200'000));
    EXPECT_EQ(keihi.Gen().GenbaRitu, Currency());
}

// 表入力's 金額修正 of a 14-digit 一般管理費 and 採用 stored a record whose
// 工事価格 stayed 5,700: the box refused the figure with a beep, yet 採用
// took it. What 採用 stores is what the boxes show after their recomputation;
// a box still holding a refused figure stops it, and so does a total that
// Currency cannot hold, named in a message.
TEST_F(KeihiWindowsTest, CorrectionWindowAdoptsNothingItRefusedOrCannotHold)
{
    CVrkKeihiRec& rec = keihi.Gen();
    rec = CVrkKeihiRec();
    rec.Cyokko = yen(3'500);
    rec.KyotuTumi = yen(700);
    rec.IppanRitu = yen(1'500);
    rec.kojikakaku = yen(5'700);
    const CVrkKeihiRec stored = rec;
    {
        frmVrkKeihiKeisan2 form(KeihiFamily::Land, keihi, 0);
        showActive(form);
        type(form, "txtKin2", QStringLiteral("10000000000000"));
        messages.answer(vbOK);
        QTest::mouseClick(child<QPushButton>(form, "cmdEnd"), Qt::LeftButton);
        EXPECT_FALSE(form.adopted());
        EXPECT_EQ(messages.count(), 0) << "the refusal is the beep";
        EXPECT_EQ(rec.kojikakaku, stored.kojikakaku);
        EXPECT_EQ(rec.IppanRitu, stored.IppanRitu);
        // Put right, the figure and the totals it gives are stored together.
        type(form, "txtKin2", QStringLiteral("10,000,000,000"));
        QTest::mouseClick(child<QPushButton>(form, "cmdEnd"), Qt::LeftButton);
        EXPECT_TRUE(form.adopted());
        EXPECT_EQ(rec.IppanRitu, yen(10'000'000'000));
        EXPECT_EQ(rec.kojikakaku, yen(10'000'004'200));
    }

    // Handed amounts whose 工事価格 Currency cannot hold (each box takes no
    // more than 1e10 when typed, so only handed ones reach so far): 採用
    // names it and stores nothing, never a 工事価格 of 0.
    rec = CVrkKeihiRec();
    rec.Cyokko = yen(461'168'601'842'739);
    rec.IppanRitu = yen(461'168'601'842'739);
    const CVrkKeihiRec handed = rec;
    frmVrkKeihiKeisan2 form(KeihiFamily::Land, keihi, 0);
    showActive(form);
    messages.clear();
    QTest::mouseClick(child<QPushButton>(form, "cmdEnd"), Qt::LeftButton);
    EXPECT_FALSE(form.adopted());
    EXPECT_TRUE(
        messages.lastPrompt().startsWith(QStringLiteral("金額修正の工事価格が大きすぎます")))
        << messages.lastPrompt().toStdString();
    EXPECT_EQ(rec.kojikakaku, handed.kojikakaku);
    EXPECT_EQ(rec.IppanRitu, handed.IppanRitu);

    // 工事費 (工事価格 with its tax) past the range: 採用 names it and
    // stores nothing.
    rec = CVrkKeihiRec();
    rec.Cyokko = yen(900'000'000'000'000);
    frmVrkKeihiKeisan2 taxed(KeihiFamily::Land, keihi, 0);
    showActive(taxed);
    messages.clear();
    QTest::mouseClick(child<QPushButton>(taxed, "cmdEnd"), Qt::LeftButton);
    EXPECT_FALSE(taxed.adopted());
    EXPECT_TRUE(messages.lastPrompt().startsWith(QStringLiteral("金額修正の工事費が大きすぎます")))
        << messages.lastPrompt().toStdString();
    EXPECT_EQ(rec.kojikakaku, Currency());
}

class ResultWindowTest : public KeihiWindowsTest
{
protected:
    void SetUp() override
    {
        KeihiWindowsTest::SetUp();
        ASSERT_EQ(jobfixture::makeJob(folders.workDir(), QStringLiteral("job")), QString());
        ASSERT_EQ(jobfixture::makeList(folders.workDir()), QString());
        jobfixture::exec(jobPath(), QStringLiteral("INSERT INTO タイトル (工事名, 経費計算タイプ) "
                                                   "VALUES ('護岸', 0)"));
        jobfixture::exec(folders.workDir() + QStringLiteral("/VrkKoji.lst"),
                         QStringLiteral("INSERT INTO 工事一覧 (保存名, 工事名, 工事価格) "
                                        "VALUES ('job', '護岸', 0)"));
        CVrkKeihi stored;
        stored.KojiFol = folders.workDir();
        stored.KojiHozonmei = QStringLiteral("job");
        ASSERT_EQ(stored.ReadKeihi(), 0);
        stored.Gen().kojikakaku = yen(1'000'000);
        stored.Gen().KojihiKei = yen(1'100'000);
        stored.Hen().kojikakaku = yen(2'000'000);
        stored.Hen().KojihiKei = yen(2'200'000);
        ASSERT_EQ(stored.WriteKeihi(), 0);
    }
    QString jobPath() const { return folders.workDir() + QStringLiteral("/job.qe5"); }

    // A correction that sets the price of the side it is given.
    static KeihiInputResult correct(QWidget*, KeihiFamily, CVrkKeihi& set, int side)
    {
        CVrkKeihiRec& rec = side == 0 ? set.Gen() : set.Hen();
        rec.kojikakaku = yen(side == 0 ? 3'000'000 : 4'000'000);
        rec.Zei = yen(300'000);
        rec.KojihiKei = yen(3'300'000);
        return KeihiInputResult::Adopted;
    }
};

TEST_F(ResultWindowTest, AFailingTitleWriteKeepsTheWindowOpenWithNothingWritten)
{
    // A title that cannot be written back: its job name is longer than its
    // field takes.
    jobfixture::exec(
        jobPath(),
        QStringLiteral("UPDATE タイトル SET 工事名 = '%1'").arg(QString(60, QChar(u'長'))));
    frmVrkKeihiKeisan0 form(KeihiFamily::Land, folders.workDir(), QStringLiteral("job"));
    form.correctionWindow = &ResultWindowTest::correct;
    ASSERT_TRUE(form.prepare(1, 0));
    showActive(form);
    auto* grid = child<Grid>(form, "ss");
    EXPECT_EQ(grid->text(4, 14), QStringLiteral("1,000,000"));

    // Shown side 変更: the correction goes there, the title takes 当初.
    QTest::mouseClick(child<QWidget>(form, "optSekkeiKubun1"), Qt::LeftButton);
    EXPECT_EQ(form.shownSide(), 1);
    EXPECT_EQ(grid->text(4, 14), QStringLiteral("2,000,000"));
    QTest::mouseClick(child<QPushButton>(form, "cmdKingakuSyusei"), Qt::LeftButton);
    EXPECT_EQ(grid->text(4, 14), QStringLiteral("4,000,000"));
    EXPECT_TRUE(form.mUpdateFlag);

    messages.answer(vbYes);
    form.close();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(messages.lastPrompt().startsWith(QStringLiteral("工事タイトルが保存できません")));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("経費計算結果表示"));
    CVrkKeihi stored;
    stored.KojiFol = folders.workDir();
    stored.KojiHozonmei = QStringLiteral("job");
    ASSERT_EQ(stored.ReadKeihi(), 0);
    EXPECT_EQ(stored.Hen().kojikakaku, yen(2'000'000));

    // Mended, the next close saves both, the title from 当初.
    jobfixture::exec(jobPath(), QStringLiteral("UPDATE タイトル SET 工事名 = '護岸'"));
    messages.answer(vbYes);
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.status(), 6);
    ASSERT_EQ(stored.ReadKeihi(), 0);
    EXPECT_EQ(stored.Hen().kojikakaku, yen(4'000'000));
    CVrkKojiTitle title;
    title.KojiFol = folders.workDir();
    title.KojiHozonmei = QStringLiteral("job");
    ASSERT_EQ(title.ReadTitle(), 0);
    EXPECT_EQ(title.Kakaku, yen(1'000'000));
    EXPECT_EQ(title.kojihi, yen(1'100'000));
    EXPECT_EQ(jobfixture::scalar(folders.workDir() + QStringLiteral("/VrkKoji.lst"),
                                 QStringLiteral("SELECT 工事価格 FROM 工事一覧")),
              yen(1'000'000).raw());
}

// Figures adopted in the result window are asked about at every exit
// (閉じる, Esc, the window's close): Cancel keeps them, はい saves them.
TEST_F(ResultWindowTest, AnAdoptionIsAskedAboutAtEveryExit)
{
    enum class Exit { Button, Esc, Close };
    for (const Exit exit : {Exit::Button, Exit::Esc, Exit::Close}) {
        SCOPED_TRACE(int(exit));
        frmVrkKeihiKeisan0 form(KeihiFamily::Land, folders.workDir(), QStringLiteral("job"));
        form.correctionWindow = &ResultWindowTest::correct;
        ASSERT_TRUE(form.prepare(1, 0));
        showActive(form);
        QTest::mouseClick(child<QPushButton>(form, "cmdKingakuSyusei"), Qt::LeftButton);
        const auto leave = [&] {
            switch (exit) {
            case Exit::Button:
                QTest::mouseClick(child<QPushButton>(form, "cmdClose"), Qt::LeftButton);
                break;
            case Exit::Esc:
                QTest::keyClick(form.focusWidget() ? form.focusWidget() : &form, Qt::Key_Escape);
                break;
            case Exit::Close:
                form.close();
                break;
            }
        };
        messages.clear();
        messages.answer(vbCancel);
        leave();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("経費計算データを保存しますか"));
        messages.answer(vbYes);
        leave();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.status(), 6);
        CVrkKeihi stored;
        stored.KojiFol = folders.workDir();
        stored.KojiHozonmei = QStringLiteral("job");
        ASSERT_EQ(stored.ReadKeihi(), 0);
        EXPECT_EQ(stored.Gen().kojikakaku, yen(3'000'000));
        stored.Gen().kojikakaku = yen(1'000'000);
        ASSERT_EQ(stored.WriteKeihi(), 0);
    }
}

// The task decides the family from the job: a document that cannot be read
// ends it, a title that cannot be read falls back to the land family, and a
// type no family has opens nothing.
TEST_F(ResultWindowTest, TheTaskFallsBackWhereTheJobCannotTellItsFamily)
{
    const QString job = QStringLiteral("job");
    jobfixture::exec(jobPath(), QStringLiteral("DELETE FROM 設計書ヘッダ"));
    EXPECT_EQ(VrkKeihi::ShowKeihiKeisan(nullptr, folders.workDir(), job), 7);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("設計書データがありません"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("経費計算"));

    jobfixture::exec(jobPath(),
                     QStringLiteral("INSERT INTO 設計書ヘッダ (設計対象, 設計区分) VALUES (1, 0)"));
    jobfixture::exec(jobPath(), QStringLiteral("UPDATE タイトル SET 経費計算タイプ = 2"));
    messages.clear();
    EXPECT_EQ(VrkKeihi::ShowKeihiKeisan(nullptr, folders.workDir(), job), 0);
    EXPECT_EQ(messages.count(), 0);

    jobfixture::exec(jobPath(), QStringLiteral("DELETE FROM タイトル"));
    QString opened;
    {
        ModalScript script;
        script.then([&](QDialog* d) {
            opened = d->objectName();
            expectCentred(*d);
            d->close();
        });
        EXPECT_EQ(VrkKeihi::ShowKeihiKeisan(nullptr, folders.workDir(), job), 7);
    }
    EXPECT_EQ(opened, QStringLiteral("frmVrkKeihiKeisan0"));
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("経費計算タイプが判別できません。国土交通省で処理します。\r\n"
                             "タイトルデータがありません"));
}

TEST_F(ResultWindowTest, OpeningAndClosingWithoutChanges)
{
    // Nothing adopted: closing asks nothing and reports no change.
    {
        frmVrkKeihiKeisan0 form(KeihiFamily::Agriculture, folders.workDir(), QStringLiteral("job"));
        ASSERT_TRUE(form.prepare(0, 0));
        showActive(form);
        expectCentred(form);
        EXPECT_FALSE(child<QWidget>(form, "optSekkeiKubun0")->isVisible());
        form.close();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(messages.count(), 0);
        EXPECT_EQ(form.status(), 7);
    }
    // Not computed yet: the input window comes first, and cancelling it
    // shows nothing.
    CVrkKeihi stored;
    stored.KojiFol = folders.workDir();
    stored.KojiHozonmei = QStringLiteral("job");
    ASSERT_EQ(stored.ReadKeihi(), 0);
    stored.Gen().KojihiKei = {};
    ASSERT_EQ(stored.WriteKeihi(), 0);
    int asked = 0;
    frmVrkKeihiKeisan0 form(KeihiFamily::Land, folders.workDir(), QStringLiteral("job"));
    form.inputWindow = [&](QWidget*, KeihiFamily, CVrkKeihi&, int side) {
        ++asked;
        EXPECT_EQ(side, 0);
        return KeihiInputResult::Cancelled;
    };
    EXPECT_FALSE(form.prepare(1, 0));
    EXPECT_EQ(asked, 1);
    // Adopting a correction and answering No writes nothing but reports 6.
    frmVrkKeihiKeisan0 other(KeihiFamily::Land, folders.workDir(), QStringLiteral("job"));
    other.inputWindow = &ResultWindowTest::correct;
    ASSERT_TRUE(other.prepare(1, 0));
    other.show();
    messages.answer(vbNo);
    other.close();
    EXPECT_FALSE(other.isVisible());
    EXPECT_EQ(other.status(), 6);
    ASSERT_EQ(stored.ReadKeihi(), 0);
    EXPECT_EQ(stored.Gen().kojikakaku, yen(1'000'000));
}

// The result window on the sample jobs, under either ministry's rules, on
// either side and after a recomputation: the window takes the size of its
// grid, which has no scroll bar, so every caption and amount must stand
// whole inside it.
TEST_F(ResultWindowTest, EveryCaptionAndAmountShowsWholeOnTheSamples)
{
    for (const char* sample : {"sample1", "sample2"}) {
        const QString name = QString::fromLatin1(sample);
        const QString job = folders.workDir() + u'/' + name + QStringLiteral(".qe5");
        QFile::remove(job);
        ASSERT_TRUE(QFile::copy(
            QStringLiteral(VRK_PROGRAM_FOLDER "/Sample/") + name + QStringLiteral(".qe5"), job));
        QFile::setPermissions(job, QFile::ReadOwner | QFile::WriteOwner);
        for (const KeihiFamily family : {KeihiFamily::Land, KeihiFamily::Agriculture}) {
            const std::string where =
                name.toStdString() + (family == KeihiFamily::Land ? " land" : " agriculture");
            frmVrkKeihiKeisan0 form(family, folders.workDir(), name);
            // 再計算 adopts the figures the sample holds.
            form.inputWindow = [](QWidget*, KeihiFamily, CVrkKeihi&, int) {
                return KeihiInputResult::Adopted;
            };
            ASSERT_TRUE(form.prepare(1, 0)) << where;
            showActive(form);
            Grid* grid = child<Grid>(form, "ss");
            const auto expectWhole = [&](const char* step) {
                ASSERT_GT(VrkKeihi::NumberOf(grid->text(4, 16)).raw(), 0) << where << step;
                EXPECT_EQ(cuttexts::inGrid(*grid, {1, 2, 4}), QStringList()) << where << step;
                EXPECT_EQ(cuttexts::outOfView(*grid), QStringList()) << where << step;
                const QRect shown(grid->mapTo(&form, QPoint()), grid->size());
                EXPECT_TRUE(form.rect().contains(shown)) << where << step;
            };
            expectWhole(" at opening");
            QTest::mouseClick(child<QRadioButton>(form, "optSekkeiKubun1"), Qt::LeftButton);
            QApplication::processEvents();
            expectWhole(" on 変更・予算");
            QTest::mouseClick(child<QPushButton>(form, "cmdKeihiKeisan"), Qt::LeftButton);
            QApplication::processEvents();
            expectWhole(" after 再計算");
            messages.answer(vbNo);
            form.close();
        }
    }
}

// The amounts of the result window's rows as the user sees them, from row 1;
// a hidden row counts 0 and must show nothing.
QList<qint64> shownAmounts(const Grid& grid)
{
    QList<qint64> amounts{0};
    for (int row = 1; row <= 16; ++row) {
        const bool shown = grid.rowHeight(row - 1) > 0;
        if (!shown) {
            EXPECT_EQ(grid.text(4, row), QString()) << "row " << row;
        }
        amounts.append(shown ? VrkKeihi::NumberOf(grid.text(4, row)).raw() : 0);
    }
    return amounts;
}

// Every total of the result window is the sum of the rows it stands over.
void expectRowsAddUp(const Grid& grid)
{
    const QList<qint64> a = shownAmounts(grid);
    EXPECT_GT(a[2], 0);
    EXPECT_EQ(a[2], a[3] + a[4] + a[5]) << "共通仮設費";
    EXPECT_EQ(a[6], a[1] + a[2]) << "純工事費";
    EXPECT_EQ(a[7], a[8] + a[9]) << "現場管理費";
    EXPECT_EQ(a[10], a[6] + a[7]) << "工事原価";
    EXPECT_EQ(a[11], a[12] + a[13]) << "一般管理費";
    EXPECT_EQ(a[14], a[10] + a[11]) << "工事価格";
    EXPECT_EQ(a[16], a[14] + a[15]) << "工事費計";
}

bool imageRowShown(const Grid& grid)
{
    return grid.rowHeight(3) > 0;
}

// A job computed by one ministry's rules and then kept under the other's: the
// result window shows every row its totals count, whichever rules it opens
// with, on either side, and before and after a computation by its own rules.
TEST_F(ResultWindowTest, ShownRowsAddUpWhicheverRulesComputedTheJob)
{
    const QString landInf = folders.programDir() + QStringLiteral("/keihi.inf");
    ASSERT_TRUE(keihitest::writeFile(VrkKeihi::KeihiInfPath(KeihiFamily::Agriculture),
                                     keihitest::landBytes()));
    KeihiParam param;
    ASSERT_TRUE(VrkKeihi::ReadKeihiFile(param, landInf, KeihiFamily::Land));
    const auto compute = [&](KeihiFamily family, CVrkKeihiRec& rec) {
        KeihiInput in;
        in.KosyuNo = 1;
        in.ChiikiNo = 1;
        in.Cyokko = rec.Cyokko;
        in.KyotuTumi = rec.KyotuTumi;
        in.ImageTumi = family == KeihiFamily::Land ? rec.ImageTumi : Currency();
        in.MaebaraiWari = Currency::fromInteger(40).value();
        in.GenbaTumi = rec.GenbaTumi;
        in.IppanTumi = rec.IppanTumi;
        KeihiResult result;
        ASSERT_TRUE(VrkKeihi::CalcKeihi(family, in, result, param));
        ASSERT_TRUE(VrkKeihi::StoreKeihi(family, in, result, QStringLiteral("01"),
                                         QStringLiteral("01"), 0, false, 10, rec));
    };
    CVrkKeihi stored;
    stored.KojiFol = folders.workDir();
    stored.KojiHozonmei = QStringLiteral("job");
    ASSERT_EQ(stored.ReadKeihi(), 0);
    for (CVrkKeihiRec* rec : {&stored.Gen(), &stored.Hen()}) {
        rec->Cyokko = yen(10'000'000);
        rec->KyotuTumi = yen(50'000);
        rec->ImageTumi = yen(7'000);
        rec->GenbaTumi = yen(200'000);
        rec->IppanTumi = yen(30'000);
    }
    // 当初 computed by the land rules; 変更 by the land rules and since by
    // the agriculture rules, which left the land image-up amount behind.
    compute(KeihiFamily::Land, stored.Gen());
    compute(KeihiFamily::Land, stored.Hen());
    const Currency image = stored.Gen().ImageRitu;
    ASSERT_GT(image, Currency());
    compute(KeihiFamily::Agriculture, stored.Hen());
    ASSERT_EQ(stored.Hen().ImageRitu, image);
    ASSERT_EQ(stored.WriteKeihi(), 0);

    struct Case
    {
        KeihiFamily family;
        bool genImage;
        bool henImage;
    };
    for (const Case& c :
         {Case{KeihiFamily::Agriculture, true, false}, Case{KeihiFamily::Land, true, true}}) {
        const bool land = c.family == KeihiFamily::Land;
        SCOPED_TRACE(land ? "land" : "agriculture");
        frmVrkKeihiKeisan0 form(c.family, folders.workDir(), QStringLiteral("job"));
        ASSERT_TRUE(form.prepare(1, 0));
        showActive(form);
        auto* grid = child<Grid>(form, "ss");
        EXPECT_EQ(imageRowShown(*grid), c.genImage);
        EXPECT_EQ(VrkKeihi::NumberOf(grid->text(4, 4)), image) << "counted by 当初's total";
        expectRowsAddUp(*grid);
        QTest::mouseClick(child<QWidget>(form, "optSekkeiKubun1"), Qt::LeftButton);
        EXPECT_EQ(imageRowShown(*grid), c.henImage);
        EXPECT_EQ(VrkKeihi::NumberOf(grid->text(4, 4)), Currency()) << "not counted by 変更's";
        expectRowsAddUp(*grid);
        // Back on 当初, the side switch having taken the grid back.
        QTest::mouseClick(child<QWidget>(form, "optSekkeiKubun0"), Qt::LeftButton);
        EXPECT_EQ(imageRowShown(*grid), c.genImage);
        expectRowsAddUp(*grid);
        EXPECT_FALSE(form.mUpdateFlag);
        form.close();
    }

    // Computed again by the agriculture rules through the input window, 当初
    // counts no image-up amount either; saved, the amount is gone for good.
    {
        frmVrkKeihiKeisan0 form(KeihiFamily::Agriculture, folders.workDir(), QStringLiteral("job"));
        ASSERT_TRUE(form.prepare(1, 0));
        showActive(form);
        auto* grid = child<Grid>(form, "ss");
        ModalScript script;
        script.then([&](QDialog* d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("frmVrkKeihiKeisanN1"));
            QTest::mouseClick(child<QPushButton>(*d, "cmdKeisan"), Qt::LeftButton);
            messages.answer(vbYes);
            QTest::mouseClick(child<QPushButton>(*d, "cmdSaiyo"), Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>(form, "cmdKeihiKeisan"), Qt::LeftButton);
        EXPECT_TRUE(script.done());
        EXPECT_TRUE(form.mUpdateFlag);
        EXPECT_FALSE(imageRowShown(*grid));
        expectRowsAddUp(*grid);
        messages.answer(vbYes);
        form.close();
        EXPECT_FALSE(form.isVisible());
    }
    ASSERT_EQ(stored.ReadKeihi(), 0);
    EXPECT_EQ(stored.Gen().ImageRitu, Currency());
    EXPECT_EQ(stored.Hen().ImageRitu, Currency());
    frmVrkKeihiKeisan0 form(KeihiFamily::Land, folders.workDir(), QStringLiteral("job"));
    ASSERT_TRUE(form.prepare(1, 0));
    showActive(form);
    auto* grid = child<Grid>(form, "ss");
    EXPECT_TRUE(imageRowShown(*grid));
    EXPECT_EQ(grid->text(4, 4), QStringLiteral("0"));
    expectRowsAddUp(*grid);
}

// 契約保証's letter with `1-5` typed into 現場管理費率加算値, not left: the
// box refuses once, 契約保証 stays clear and its rate box hidden, and the
// keyboard stays in the box for the mend; mended, the letter ticks it and
// the keyboard goes to the rate. The letter gave the check box the focus,
// which refused the box, ticked it all the same, and the rate box taking the
// keyboard refused it a second time. A click on the check box is held alike.
TEST_F(KeihiWindowsTest, TheContractLetterLeavesARefusedBoxOnceAndKeepsTheKeyboardThere)
{
    ModalMessages modal;
    for (const auto& way : keysleaving::ButtonWays) {
        SCOPED_TRACE(way.name);
        frmVrkKeihiKeisan1 form(KeihiFamily::Land, keihi, 0);
        showActive(form);
        auto* box = child<QLineEdit>(form, "txtGenbaKasan");
        auto* check = child<QCheckBox>(form, "chkHosyo");
        auto* rate = child<QLineEdit>(form, "txtHosyoRitu");
        ASSERT_FALSE(check->isChecked());
        ASSERT_NO_FATAL_FAILURE(boxmending::clickInAndType(box, QStringLiteral("1-5")));
        modal.clear();
        way.give(check);
        ASSERT_NO_FATAL_FAILURE(boxmending::expectRefusedOnce(
            box, modal, 0, QStringLiteral("1-5"),
            QStringLiteral("現場管理費率加算値が数値ではありません")));
        EXPECT_FALSE(check->isChecked());
        EXPECT_FALSE(rate->isVisibleTo(&form));

        formtesting::typeText(QApplication::focusWidget(), QStringLiteral("1.5"));
        way.give(check);
        EXPECT_EQ(modal.count(), 1) << modal.lastPrompt().toStdString();
        EXPECT_EQ(box->text(), QStringLiteral("  1.50"));
        EXPECT_TRUE(check->isChecked());
        EXPECT_TRUE(rate->isVisibleTo(&form));
        EXPECT_EQ(QApplication::focusWidget(), rate) << keyboardHolder().toStdString();
        form.close();
    }
}

// Every command the input window gives by keys, on either family's window,
// with a rate that is no number typed and not left: the box refuses once and
// nothing else happens, the keyboard staying in it.
TEST_F(KeihiWindowsTest, EveryKeyCommandKeepsTheKeyboardInARefusedBox)
{
    ASSERT_TRUE(keihitest::writeFile(VrkKeihi::KeihiInfPath(KeihiFamily::Agriculture),
                                     keihitest::landBytes()));
    ModalMessages modal;
    const struct
    {
        KeihiFamily family;
        QStringList keys;
    } windows[] = {
        {KeihiFamily::Land,
         {QStringLiteral("Alt+K 契約保証(&K)"), QStringLiteral("Alt+O,R 工事費逆計算(&R)")}},
        {KeihiFamily::Agriculture,
         {QStringLiteral("Alt+K 契約保証(&K)"), QStringLiteral("Alt+O,R 逆計算(&R)")}},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.family == KeihiFamily::Land ? "land" : "agriculture");
        frmVrkKeihiKeisan1 form(w.family, keihi, 0);
        showActive(form);
        auto* box = child<QLineEdit>(form, "txtGenbaKasan");
        ASSERT_NO_FATAL_FAILURE(boxmending::clickInAndType(box, QStringLiteral("1-5")));
        EXPECT_EQ(keysleaving::expectEveryKeyLeavesFirst(
                      form, *box, QStringLiteral("1-5"),
                      QStringLiteral("現場管理費率加算値が数値ではありません"), {}, modal),
                  w.keys);
        form.close();
    }
}

} // namespace
