/*
 * Checks the overhead cost chain against figures worked out by hand, from the image-up cost
 * through common temporary cost, site management and general management to price and tax. A
 * parameter file is written to a work folder and read through the real reader; the tests then bend
 * the loaded tables in memory to reach one rule at a time. Some tests run the whole chain with
 * CalcKeihi, others call single steps. The steps pass their amounts on through one KeihiResult, so
 * a test that calls a step alone must first set or clear the fields that step takes as its base.
 */
#include "overhead/core/KeihiCalc.h"
#include "overhead/core/VrkKeihiInf.h"

#include "KeihiTestParam.h"
#include "ScriptedMessages.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using vb::Currency;

Currency yen(qint64 value)
{
    return Currency::fromInteger(value).value();
}

Currency dec(const char* text)
{
    // Takes decimal text rather than a double, so a rate such as 38.16 is compared exactly,
    // without binary rounding in the expected value.
    return Currency::fromString(QString::fromLatin1(text)).value();
}

// gtest builds a new fixture for each test, so changes to param, input or result in one test do
// not reach the next.
class KeihiCalcTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString path = folders.workDir() + QStringLiteral("/keihi.inf");
        ASSERT_TRUE(keihitest::writeFile(path, keihitest::landBytes()));
        ASSERT_TRUE(VrkKeihi::ReadKeihiFile(param, path, KeihiFamily::Land));
        ASSERT_EQ(messages.count(), 0);
        // Neutral defaults: region 2 adds no correction for work class 1, and an advance payment
        // of 40 % gives the factor 1. A test that wants either effect sets it itself.
        input.KosyuNo = 1;
        input.ChiikiNo = 2;
        input.MaebaraiWari = yen(40);
    }

    TestFolders folders;
    ScriptedMessages messages;
    KeihiParam param;
    KeihiInput input;
    // Carries amounts between the steps: CalcGenba builds on Kyotu, CalcIppan on KojiGenka, and
    // CalcKakakuZei on KojiGenka and IppanRitu.
    KeihiResult result;
};

// Land family, work class 1 in region 1 (corrections 2.0 and 1.5 points, the
// image-up addition of 1.5), snow grade ５等級 with winter ratio 0.5.
TEST_F(KeihiCalcTest, LandChainMatchesTheHandCalculation)
{
    input.ChiikiNo = 1;
    input.Cyokko = yen(10'000'000);
    input.KyotuTumi = yen(500'000);
    input.ImageTumi = yen(123'456);
    input.GenbaTumi = yen(200'000);
    input.IppanTumi = yen(50'000);
    // The code runs opposite to the grade: 1 stands for ５等級 (coefficient 0.4), 5 for １等級
    // (coefficient 2).
    input.Kanrei = 1;
    input.Toukiritu = dec("0.5");
    input.HosyoRitu = dec("0.04");
    QString error;
    ASSERT_TRUE(VrkKeihi::CalcKeihi(KeihiFamily::Land, input, result, param, &error)) << error.toStdString();

    // Image-up: 7.3 × 10,000,000^-0.1 = 1.4565 → 1.46 %, plus 1.5 for region 1
    // = 2.96 % → 296,000; stacked 123,456 → 123,000; 419,000.
    EXPECT_EQ(result.ImagePer, dec("2.96"));
    EXPECT_EQ(result.ImageKasan, dec("1.5"));
    EXPECT_EQ(result.ImageTumi, yen(123'000));
    EXPECT_EQ(result.ImageRitu, yen(419'000));
    // 共通仮設費: 231.7303 × 10,000,000^-0.1870824 = 11.3607 → 11.36 + 2.00
    // = 13.36 % → 1,336,000; total 500,000 + 419,000 + 1,336,000.
    EXPECT_EQ(result.KyotuPer, dec("13.36"));
    EXPECT_EQ(result.KyotuHosei, dec("2"));
    EXPECT_EQ(result.KyotuRitu, yen(1'336'000));
    EXPECT_EQ(result.Kyotu, yen(2'255'000));
    // Direct cost plus Kyotu, 10,000,000 + 2,255,000; this sum, not the direct cost alone, is the
    // base for site management.
    EXPECT_EQ(result.JunKojihi, yen(12'255'000));
    // 現場管理費 on 12,255,000: 36.46 % + 1.5 + 0.5 × 0.4 = 38.16 %
    // → 4,676,508 → 4,676,000.
    EXPECT_EQ(result.GenbaPer, dec("38.16"));
    EXPECT_EQ(result.GenbaHosei, dec("1.7"));
    EXPECT_EQ(result.GenbaRitu, yen(4'676'000));
    // 工事原価 = 12,255,000 + 4,676,000 + 200,000.
    EXPECT_EQ(result.KojiGenka, yen(17'131'000));
    // 一般管理費: −4.97813 × log10(17,131,000) + 56.918 = 20.91; × 1 + 0.04
    // = 20.95 % → 3,588,944 → 3,588,000.
    EXPECT_EQ(result.IppanPer, dec("20.95"));
    EXPECT_EQ(result.MaebaraiHosei, dec("1"));
    // 工事価格 = 17,131,000 + 3,588,000 + 50,000 = 20,769,000.
    EXPECT_EQ(result.KojiKakaku, yen(20'769'000));
    // Cost, rate part and stacked amount are all whole thousands here, so cutting the price takes
    // nothing back from IppanRitu.
    EXPECT_EQ(result.IppanRitu, yen(3'588'000));
    // The chain's tax rate is not set: no tax.
    EXPECT_EQ(result.Zei, Currency());
    EXPECT_EQ(result.KojihiKei, yen(20'769'000));
}

// Agriculture family: no image-up and no snow, the advance-payment factor of
// 1.04 for 10 %.
TEST_F(KeihiCalcTest, AgricultureChainMatchesTheHandCalculation)
{
    input.Cyokko = yen(30'000'000);
    input.KyotuTumi = yen(800'000);
    input.ImageTumi = yen(999'000); // not part of this family
    input.MaebaraiWari = yen(10);
    QString error;
    ASSERT_TRUE(VrkKeihi::CalcKeihi(KeihiFamily::Agriculture, input, result, param, &error))
        << error.toStdString();
    // 共通仮設費: 231.7303 × 30,000,000^-0.1870824 = 9.2511 → 9.25 % → 2,775,000.
    EXPECT_EQ(result.ImageRitu, Currency());
    EXPECT_EQ(result.KyotuRitu, yen(2'775'000));
    EXPECT_EQ(result.Kyotu, yen(3'575'000));
    // 現場管理費 on 33,575,000: 32.31 % → 10,848,082 → 10,848,000.
    EXPECT_EQ(result.GenbaPer, dec("32.31"));
    EXPECT_EQ(result.GenbaRitu, yen(10'848'000));
    EXPECT_EQ(result.KojiGenka, yen(44'423'000));
    // 一般管理費: 18.85 × 1.04 = 19.604 → 19.60 % → 8,706,908 → 8,706,000.
    EXPECT_EQ(result.MaebaraiHosei, dec("1.04"));
    // The rate is rounded to two decimals before it is applied. The unrounded 19.604 % would give
    // 8,708,684 and so 8,708,000 instead of 8,706,000.
    EXPECT_EQ(result.IppanPer, dec("19.6"));
    EXPECT_EQ(result.IppanRitu, yen(8'706'000));
    EXPECT_EQ(result.KojiKakaku, yen(53'129'000));
}

TEST_F(KeihiCalcTest, RateAtTheBracketBounds)
{
    // Bracket 1: 6,000,000 to 1,000,000,000; fixed 12.5 below, 4.8 above.
    const struct
    {
        qint64 amount;
        const char* rate;
    } cases[] = {
        {5'999'999, "12.5"},
        {6'000'000, "12.5"},   // = lower bound: the fixed rate
        {6'000'001, "12.5"},   // the formula, 12.4999… → 12.50
        {1'000'000'000, "4.8"}, // = upper bound: the formula, 4.7999… → 4.80
        {1'000'000'001, "4.8"},
    };
    for (const auto& c : cases) {
        Currency rate;
        // The first argument picks the cost table (1 is 共通仮設費) and input.KosyuNo the row in it,
        // here Gyo[0].
        ASSERT_TRUE(VrkKeihi::GetRitu(1, input, yen(c.amount), param, rate)) << c.amount;
        EXPECT_EQ(rate, dec(c.rate)) << c.amount;
    }
    // The formula is used between the bounds, not the fixed rates: make the
    // fixed rates stand out and look at the bounds again.
    param.Tbl(1).Gyo[0].LowRitu = yen(50);
    // At the bounds the formula rounds to the same 12.5 and 4.8 as the fixed rates, so the loop
    // above cannot tell which branch answered. With 50 and 1 it shows: exactly 6,000,000 takes the
    // low fixed rate, while exactly 1,000,000,000 still uses the formula.
    param.Tbl(1).Gyo[0].HighRitu = yen(1);
    Currency rate;
    ASSERT_TRUE(VrkKeihi::GetRitu(1, input, yen(6'000'000), param, rate));
    EXPECT_EQ(rate, yen(50));
    ASSERT_TRUE(VrkKeihi::GetRitu(1, input, yen(1'000'000'000), param, rate));
    EXPECT_EQ(rate, dec("4.8"));
    ASSERT_TRUE(VrkKeihi::GetRitu(1, input, yen(1'000'000'001), param, rate));
    EXPECT_EQ(rate, yen(1));
}

// Each step cuts its amount to thousands; only 共通仮設費 lifts an amount less
// than ten yen short of a thousand. 1.30 % is taken exactly (single
// precision gave 129,000 for 10,000,000).
TEST_F(KeihiCalcTest, ThousandsCutAndTheLiftOfTheCommonTemporaryCost)
{
    // A flat 1 % without corrections in all three tables makes the uncut amount simply base / 100.
    // The bases below are small enough to take LowRitu.
    for (int t : {1, 2, 3}) {
        param.Tbl(t).Gyo[0].LowRitu = yen(1);
        param.Tbl(t).Gyo[0].HoseiUse = false;
    }
    // A shortfall of exactly ten yen is still lifted and one of eleven is not: 12,990 gives
    // 13,000, 12,989 gives 12,000. The other two steps cut 12,995 down to 12,000.
    const struct
    {
        qint64 base;
        qint64 kyotu;
        qint64 genba;
        qint64 ippan;
    } cases[] = {
        {1'299'500, 13'000, 12'000, 12'000}, // 12,995 yen
        {1'298'900, 12'000, 12'000, 12'000}, // 12,989 yen
        {1'299'000, 13'000, 12'000, 12'000}, // 12,990 yen: exactly ten short
        {1'300'000, 13'000, 13'000, 13'000},
    };
    for (const auto& c : cases) {
        input.Cyokko = yen(c.base);
        ASSERT_TRUE(VrkKeihi::CalcKyotu(input, result, param));
        EXPECT_EQ(result.KyotuRitu, yen(c.kyotu)) << c.base;
        // Site management is charged on direct cost plus Kyotu. If 13,000 stayed here, the first
        // case would have a base of 1,312,500 and give 13,000 instead of 12,000.
        result.Kyotu = {};
        ASSERT_TRUE(VrkKeihi::CalcGenba(input, result, param));
        EXPECT_EQ(result.GenbaRitu, yen(c.genba)) << c.base;
        // General management takes its base from KojiGenka alone, so the case's amount is put
        // there directly.
        result.KojiGenka = yen(c.base);
        ASSERT_TRUE(VrkKeihi::CalcIppan(input, result, param));
        EXPECT_EQ(result.IppanRitu, yen(c.ippan)) << c.base;
    }

    param.Tbl(2).Gyo[0].LowRitu = dec("1.30");
    input.Cyokko = yen(10'000'000);
    // Raises the lower bound from 6,000,000 so that a base of 10,000,000 still takes the fixed
    // 1.30 % and not the formula.
    param.Taisyo[0].Kagen = yen(20'000'000);
    ASSERT_TRUE(VrkKeihi::CalcGenba(input, result, param));
    EXPECT_EQ(result.GenbaRitu, yen(130'000));
}

// The upper bounds 5, 15, 25 and 35 belong to their own bracket. Above 35 the factor is 1, and a
// negative percentage gets 1 as well, not the 1.05 of the lowest bracket.
TEST_F(KeihiCalcTest, AdvancePaymentFactorByBracket)
{
    param.Tbl(3).Gyo[0].LowRitu = yen(10);
    result.KojiGenka = yen(1'000'000);
    const struct
    {
        const char* wari;
        const char* factor;
    } cases[] = {
        {"0", "1.05"},  {"5", "1.05"},  {"5.01", "1.04"}, {"15", "1.04"}, {"25", "1.03"},
        {"25.5", "1.01"}, {"35", "1.01"}, {"35.01", "1"}, {"40", "1"},     {"-1", "1"},
    };
    for (const auto& c : cases) {
        input.MaebaraiWari = dec(c.wari);
        ASSERT_TRUE(VrkKeihi::CalcIppan(input, result, param));
        EXPECT_EQ(result.MaebaraiHosei, dec(c.factor)) << c.wari;
        // 10 % × factor on 1,000,000.
        EXPECT_EQ(result.IppanRitu, Currency::fromRaw(dec(c.factor).raw() * 100'000)) << c.wari;
    }
}

// The price is cut to thousands and the remainder comes out of IppanRitu, so the parts still add
// up to the price. 12,345,678 + 1,234,000 = 13,579,678 loses 678, leaving 1,233,322.
TEST_F(KeihiCalcTest, PriceAbsorbsTheCutInGeneralManagement)
{
    result.KojiGenka = yen(12'345'678);
    result.IppanRitu = yen(1'234'000);
    ASSERT_TRUE(VrkKeihi::CalcKakakuZei(result, param, Currency()));
    EXPECT_EQ(result.KojiKakaku, yen(13'579'000));
    EXPECT_EQ(result.IppanRitu, yen(1'233'322));

    // With a tax rate the tax is cut to the yen.
    param.Zeiritu = yen(10);
    result.KojiGenka = yen(1'000'000);
    result.IppanRitu = yen(5'999);
    // The third argument is the stacked general management amount. It joins the sum, 1,000,000 +
    // 5,999 + 1,000 = 1,006,999, but the 999 is taken from IppanRitu only.
    ASSERT_TRUE(VrkKeihi::CalcKakakuZei(result, param, yen(1'000)));
    EXPECT_EQ(result.KojiKakaku, yen(1'006'000));
    EXPECT_EQ(result.IppanRitu, yen(5'000));
    EXPECT_EQ(result.Zei, yen(100'600));
    EXPECT_EQ(result.KojihiKei, yen(1'106'600));
}

// The regional and winter corrections add points; a work class without the
// corrections gets neither, even with a snow grade.
TEST_F(KeihiCalcTest, AdditiveCorrectionsAndTheDroppedWinterTerm)
{
    input.Cyokko = yen(100'000'000);
    input.Toukiritu = dec("0.75");
    const struct
    {
        int kosyu;
        int chiiki;
        int kanrei;
        const char* kyotuHosei;
        const char* genbaHosei;
    } cases[] = {
        {1, 1, 0, "2", "1.5"},
        {1, 2, 0, "0", "0"},
        {1, 2, 5, "0", "1.5"},    // １等級: 0.75 × 2
        {1, 1, 2, "2", "2.1"},    // 1.5 + 0.75 × 0.8
        {2, 1, 5, "0", "0"},      // no corrections for this class
    };
    for (const auto& c : cases) {
        input.KosyuNo = c.kosyu;
        input.ChiikiNo = c.chiiki;
        input.Kanrei = c.kanrei;
        ASSERT_TRUE(VrkKeihi::CalcKyotu(input, result, param));
        // Clears the base back to the direct cost, so that CalcGenba looks up its rate for the
        // same amount as the GetRitu call below.
        result.Kyotu = {};
        ASSERT_TRUE(VrkKeihi::CalcGenba(input, result, param));
        EXPECT_EQ(result.KyotuHosei, dec(c.kyotuHosei)) << c.kosyu << c.chiiki << c.kanrei;
        EXPECT_EQ(result.GenbaHosei, dec(c.genbaHosei)) << c.kosyu << c.chiiki << c.kanrei;
        Currency table;
        ASSERT_TRUE(VrkKeihi::GetRitu(2, input, input.Cyokko, param, table));
        // The applied rate must exceed the table rate by exactly the correction, which shows that
        // it is added as points and does not multiply the rate.
        EXPECT_EQ(result.GenbaPer.raw(), table.raw() + dec(c.genbaHosei).raw());
    }
}

// Image-up: above ImageMax the fixed rate, and the amount is never rounded
// when it passes ImageMax, which it is then capped at.
TEST_F(KeihiCalcTest, ImageUpFixedRateAndCap)
{
    // Set low so that small inputs reach both uses of ImageMax, the bound on the base and the cap
    // on the amount.
    param.ImageMax = yen(1'000'000);
    input.ChiikiNo = 1;
    input.Cyokko = yen(2'000'000); // above ImageMax: 0.92 + 1.5
    ASSERT_TRUE(VrkKeihi::CalcImageUp(input, result, param));
    EXPECT_EQ(result.ImagePer, dec("2.42"));
    // 48,400 yen; below the cap, cut to thousands.
    EXPECT_EQ(result.ImageRitu, yen(48'000));
    input.ImageTumi = yen(999'999);
    ASSERT_TRUE(VrkKeihi::CalcImageUp(input, result, param));
    EXPECT_EQ(result.ImageRitu, yen(1'000'000)); // 48,400 + 999,000 capped
    // With a base of zero the power of −0.1 has no finite value; the rate is then just the
    // region's 1.5 points and the amount 0.
    input.Cyokko = {};
    input.ImageTumi = {};
    ASSERT_TRUE(VrkKeihi::CalcImageUp(input, result, param));
    EXPECT_EQ(result.ImagePer, dec("1.5"));
    EXPECT_EQ(result.ImageRitu, Currency());
}

// The image-up formula's rate is rounded half up on the decimal it shows:
// -1.235 x 100 is -123.50000000000001 in binary, whose half-up floor was -124.
TEST_F(KeihiCalcTest, ImageUpRateTiesRoundUpOnTheirDecimals)
{
    input.Cyokko = yen(10'000'000);
    // An exponent of zero makes the power 1, so the rate before rounding is ImageA itself.
    param.ImageB = Currency();
    // Ties go toward the larger value, not away from zero: 1.235 becomes 1.24 but −1.235 becomes
    // −1.23.
    for (const auto& [a, rate] : {std::pair{"1.235", "1.24"}, std::pair{"-1.235", "-1.23"},
                                  std::pair{"-0.145", "-0.14"}, std::pair{"0.145", "0.15"}}) {
        param.ImageA = dec(a);
        ASSERT_TRUE(VrkKeihi::CalcImageUp(input, result, param));
        EXPECT_EQ(result.ImagePer, dec(rate)) << a;
    }
}

TEST_F(KeihiCalcTest, RefusesWhatTheFileOrTheAmountsCannotGive)
{
    // Runs the Land chain on copies, so one change does not carry into the next case. The direct
    // cost is set before the change, which may therefore replace it. The chain stops at its first
    // failing step, and the returned text names that step.
    const auto refusal = [&](auto change) {
        KeihiParam p = param;
        KeihiInput in = input;
        in.Cyokko = yen(10'000'000);
        change(p, in);
        KeihiResult r;
        QString error;
        EXPECT_FALSE(VrkKeihi::CalcKeihi(KeihiFamily::Land, in, r, p, &error));
        return error;
    };
    const QString fault = QStringLiteral("経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙが不正です ==> ");
    EXPECT_EQ(refusal([](KeihiParam&, KeihiInput& in) { in.KosyuNo = 3; }),
              fault + QStringLiteral("[共通仮設費]"));
    EXPECT_EQ(refusal([](KeihiParam&, KeihiInput& in) { in.KosyuNo = 0; }),
              fault + QStringLiteral("[共通仮設費]"));
    // Takes the row for work class 1 out of the site management table only; 共通仮設費 still finds its
    // own row, so the refusal comes one step later.
    EXPECT_EQ(refusal([](KeihiParam& p, KeihiInput&) { p.Tbl(2).Gyo.removeLast(); p.Tbl(2).Gyo.removeLast(); }),
              fault + QStringLiteral("[現場管理費]"));
    EXPECT_EQ(refusal([](KeihiParam& p, KeihiInput&) { p.Tbl(1).Gyo[0].TaisyoNo = 3; }),
              fault + QStringLiteral("[対象額区分]"));
    EXPECT_EQ(refusal([](KeihiParam& p, KeihiInput&) { p.Tbl(3).Gyo.clear(); }),
              fault + QStringLiteral("[一般管理費]"));
    // Image-up runs earlier and lets region 6 through; the missing correction is noticed in 共通仮設費.
    EXPECT_EQ(refusal([](KeihiParam&, KeihiInput& in) { in.ChiikiNo = 6; }),
              fault + QStringLiteral("[共通仮設費] 補正値"));
    EXPECT_EQ(refusal([](KeihiParam&, KeihiInput& in) { in.Kanrei = 6; }),
              fault + QStringLiteral("[現場管理費] 補正値2"));
    // A negative base under a fractional power, a logarithm of a cost that is
    // not positive.
    EXPECT_EQ(refusal([](KeihiParam&, KeihiInput& in) { in.Koujo = yen(20'000'000); }),
              QStringLiteral("対象額が負のため計算できません ==> [イメージアップ経費]"));
    // The direct cost less Koujo is −10,000,000. Lowering ImageMax puts this base above it, so
    // image-up uses its fixed rate and takes no power; lowering Kagen pushes 共通仮設費 out of its
    // fixed low rate into the formula, which then refuses.
    EXPECT_EQ(refusal([](KeihiParam& p, KeihiInput& in) {
                  p.ImageMax = yen(-1'000'000'000);
                  p.Taisyo[0].Kagen = yen(-1'000'000'000);
                  in.Koujo = yen(20'000'000);
              }),
              QStringLiteral("対象額が負のため計算できません ==> [共通仮設費]"));
    // The negative stacked amount pulls 工事原価 below zero. Without the lowered bound of bracket 2
    // such a cost would take the fixed low rate and never reach the logarithm.
    EXPECT_EQ(refusal([](KeihiParam& p, KeihiInput& in) {
                  p.Taisyo[1].Kagen = yen(-1'000'000'000);
                  in.GenbaTumi = yen(-100'000'000);
              }),
              QStringLiteral("工事原価が０以下のため計算できません ==> [一般管理費]"));
    // The direct cost is nine tenths of Currency's range and fits by itself; the chain built on it
    // does not. Only the start of the text is compared, leaving open which step reports it.
    EXPECT_TRUE(refusal([](KeihiParam&, KeihiInput& in) {
                    in.Cyokko = Currency::fromRaw(std::numeric_limits<qint64>::max() / 10 * 9);
                }).startsWith(QStringLiteral("金額が大きすぎるため計算できません")));
}

} // namespace
