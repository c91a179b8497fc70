#include "DesignFixture.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiNumber.h"
#include "pricelib/core/CVrkCalc.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using designfixture::jobRow;
using designfixture::rowSheet;
using designfixture::sheetRow;

class CalcSekkeiTankaTest : public ::testing::Test
{
protected:
    void SetUp() override { designfixture::setCalculationKit(); }

    // Calculates side 0 of a sheet of the rows; the result's side 0.
    CVrkTankaS calc(const QList<CVrkTankaGyo>& rows, const QString& suryo, const QString& ksuryo,
                    int expectedStatus = 0)
    {
        const CVrkTanka sheet = rowSheet(rows, suryo, ksuryo);
        CVrkTanka result;
        EXPECT_EQ(doc.CalcSekkeiTanka(0, sheet, result), expectedStatus);
        return result.Gen;
    }

    ProgramState state;
    ScriptedMessages messages;
    CVrkSekkei doc;
};

TEST_F(CalcSekkeiTankaTest, RowAmountsSumToTheBaseAmountAndTheUnitPrice)
{
    const CVrkTankaS s =
        calc({sheetRow(4, QString(), QStringLiteral("2"), QStringLiteral("1500")),
              sheetRow(4, QString(), QStringLiteral("3.5"), QStringLiteral("1000"))},
             QStringLiteral("2"), QStringLiteral("1"));
    EXPECT_EQ(s.gyo[0].kingaku, u"3000");
    EXPECT_EQ(s.gyo[1].kingaku, u"3500");
    EXPECT_EQ(s.Kkingaku, u"6500");
    EXPECT_EQ(s.tanka, u"6500");
    EXPECT_EQ(s.Ktanka, u"6500");
    EXPECT_EQ(s.kingaku, u"13000");
    EXPECT_EQ(s.Himokus[0].Gaku, u"13000");
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(s.Himokus[i].Gaku, u"0");
}

TEST_F(CalcSekkeiTankaTest, BuiltUpUnitPriceKeepsFourSignificantDigits)
{
    designfixture::setCalculationKit(1);
    const CVrkTankaS s =
        calc({sheetRow(4, QString(), QStringLiteral("1"), QStringLiteral("12345"))},
             QStringLiteral("3"), QStringLiteral("10"));
    EXPECT_EQ(s.Kkingaku, u"12345");
    EXPECT_EQ(s.tanka, u"1234");
    EXPECT_EQ(s.kingaku, u"3702");
}

TEST_F(CalcSekkeiTankaTest, EmptyBaseQuantityCountsAsOne)
{
    const CVrkTankaS s = calc({sheetRow(4, QString(), QStringLiteral("1"), QStringLiteral("800"))},
                              QStringLiteral("1"), QString());
    EXPECT_EQ(s.Ksuryo, u"1.00");
    EXPECT_EQ(s.tanka, u"800");
}

TEST_F(CalcSekkeiTankaTest, CommentRowIsLeftOutAndShownEmpty)
{
    CVrkTankaGyo comment = sheetRow(4, QString(), QStringLiteral("5"), QStringLiteral("100"));
    comment.Kubun = QStringLiteral("00  ");
    const CVrkTankaS s =
        calc({comment, sheetRow(4, QString(), QStringLiteral("1"), QStringLiteral("700"))},
             QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_TRUE(s.gyo[0].Suryo.isEmpty());
    EXPECT_TRUE(s.gyo[0].tanka.isEmpty());
    EXPECT_TRUE(s.gyo[0].kingaku.isEmpty());
    EXPECT_EQ(s.Kkingaku, u"700");
}

TEST_F(CalcSekkeiTankaTest, AmountFormulaMakesALumpSumRow)
{
    const CVrkTankaS s = calc({sheetRow(4, QString(), QStringLiteral("2"), QStringLiteral("1000")),
                               sheetRow(3, QString(), QStringLiteral("4"), QStringLiteral("9"),
                                        QStringLiteral("<K>#1_K*0.1234|"))},
                              QStringLiteral("1"), QStringLiteral("1"));
    const CVrkTankaGyo& row = s.gyo[1];
    EXPECT_EQ(row.Tani, u"式");
    EXPECT_EQ(row.Suryo, u"1");
    // 2000 x 0.1234 = 246.8, rounded half up by the evaluator.
    EXPECT_EQ(row.tanka, u"247");
    EXPECT_EQ(row.kingaku, u"247");
    EXPECT_EQ(row.siki, u"<K>#1_K*0.1234| 2000*0.1234");
    EXPECT_EQ(s.Kkingaku, u"2247");
}

TEST_F(CalcSekkeiTankaTest, QuantityFormulaAmountFollowsTheNewQuantityAtOnce)
{
    const CVrkTankaS s = calc({sheetRow(4, QString(), QStringLiteral("3"), QStringLiteral("10")),
                               sheetRow(4, QString(), QStringLiteral("1"), QStringLiteral("100"),
                                        QStringLiteral("<S>#1_S*2|")),
                               sheetRow(4, QString(), QStringLiteral("1"), QStringLiteral("0"),
                                        QStringLiteral("<K>#2_K|"))},
                              QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(s.gyo[1].Suryo, u"6.00");
    EXPECT_EQ(s.gyo[1].kingaku, u"600");
    // A later row sees the new amount, and so does the sum.
    EXPECT_EQ(s.gyo[2].kingaku, u"600");
    EXPECT_EQ(s.Kkingaku, u"1230");
}

TEST_F(CalcSekkeiTankaTest, SideWithoutRowsKeepsItsQuantitiesAndZeroesTheRest)
{
    CVrkTanka sheet = rowSheet({}, QStringLiteral("7"), QStringLiteral("3"));
    sheet.Gen.tanka = QStringLiteral("99");
    sheet.Gen.kingaku = QStringLiteral("693");
    CVrkTanka result;
    ASSERT_EQ(doc.CalcSekkeiTanka(0, sheet, result), 0);
    EXPECT_EQ(result.Gen.Suryo, u"7");
    EXPECT_EQ(result.Gen.Ksuryo, u"3");
    for (const QString& v : {result.Gen.tanka, result.Gen.kingaku, result.Gen.Ktanka,
                             result.Gen.Kkingaku, result.Gen.Himokus[0].Gaku})
        EXPECT_EQ(v, u"0");
}

TEST_F(CalcSekkeiTankaTest, OtherSideIsCopiedUnchanged)
{
    CVrkTanka sheet = rowSheet({sheetRow(4, QString(), QStringLiteral("1"), QStringLiteral("5"))});
    sheet.Hen.kingaku = QStringLiteral("stale");
    CVrkTanka result;
    ASSERT_EQ(doc.CalcSekkeiTanka(0, sheet, result), 0);
    EXPECT_EQ(result.Hen.kingaku, u"stale");
    EXPECT_EQ(sheet.Gen.kingaku, QString()) << "the source is not changed";
}

TEST_F(CalcSekkeiTankaTest, FailingFormulaStopsWithoutTotals)
{
    const CVrkTankaS s = calc({sheetRow(4, QString(), QStringLiteral("1"), QStringLiteral("5"),
                                        QStringLiteral("<K>1/0|"))},
                              QStringLiteral("1"), QStringLiteral("1"), -1);
    EXPECT_TRUE(messages.anyContains(QStringLiteral("計算できません")));
    EXPECT_TRUE(s.Kkingaku.isEmpty());
}

TEST_F(CalcSekkeiTankaTest, MoreRowsThanACalculationHoldsAreRefused)
{
    QList<CVrkTankaGyo> rows(100, sheetRow(4, QString(), QStringLiteral("1"), QStringLiteral("1")));
    const CVrkTankaS s = calc(rows, QStringLiteral("1"), QStringLiteral("1"), -1);
    EXPECT_TRUE(doc.Func_errmsg().contains(QStringLiteral("99")));
    EXPECT_TRUE(s.Kkingaku.isEmpty());
    rows.removeLast();
    (void)calc(rows, QStringLiteral("1"), QStringLiteral("1"), 0);
}

TEST_F(CalcSekkeiTankaTest, AmountsAreExactWhereBinaryFractionsWouldLoseAYen)
{
    // 1.15 x 100 is 114.99999999999999 in double precision.
    const CVrkTankaS s =
        calc({sheetRow(4, QString(), QStringLiteral("1.15"), QStringLiteral("100")),
              sheetRow(4, QString(), QStringLiteral("0.29"), QStringLiteral("100"))},
             QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(s.gyo[0].kingaku, u"115");
    EXPECT_EQ(s.gyo[1].kingaku, u"29");
}

TEST(CalcHimokuTest, RoundingDifferenceLandsOnSonota)
{
    const struct
    {
        const char* kingaku;
        const char* shizai;
        const char* sonota;
    } cases[] = {{"101", "100", "1"}, {"99", "100", "-1"}};
    for (const auto& c : cases) {
        CVrkTankaS s;
        s.Suryo = QStringLiteral("1");
        s.Ksuryo = QStringLiteral("1");
        s.kingaku = QString::fromLatin1(c.kingaku);
        CVrkTankaGyo row;
        row.Himokus[1].Gaku = QStringLiteral("100.6");
        s.gyo = {row};
        ASSERT_TRUE(s.CalcHimoku());
        EXPECT_EQ(s.Himokus[1].Gaku, QString::fromLatin1(c.shizai)) << c.kingaku;
        EXPECT_EQ(s.Himokus[0].Gaku, QString::fromLatin1(c.sonota)) << c.kingaku;
    }
}

TEST(CalcHimokuTest, ItemsScaleByQuantityOverBaseQuantity)
{
    CVrkTankaS s;
    s.Suryo = QStringLiteral("1");
    s.Ksuryo = QStringLiteral("3");
    s.kingaku = QStringLiteral("1000");
    CVrkTankaGyo a;
    a.Himokus[2].Gaku = QStringLiteral("1000");
    CVrkTankaGyo b;
    b.Himokus[2].Gaku = QStringLiteral("2000");
    b.Himokus[4].Gaku = QStringLiteral("1.5");
    s.gyo = {a, b};
    ASSERT_TRUE(s.CalcHimoku());
    EXPECT_EQ(s.Himokus[2].Gaku, u"1000");
    EXPECT_EQ(s.Himokus[4].Gaku, u"0");
    EXPECT_EQ(s.Himokus[0].Gaku, u"0");

    s.Ksuryo = QStringLiteral("0");
    ASSERT_TRUE(s.CalcHimoku());
    EXPECT_EQ(s.Himokus[2].Gaku, u"0");
    EXPECT_EQ(s.Himokus[0].Gaku, u"1000");
}

class CalcSekouTanTest : public CalcSekkeiTankaTest
{};

TEST_F(CalcSekouTanTest, RowsFormulasAndBaseQuantityGiveTheUnitPrice)
{
    CSekou source;
    source.CODE = QStringLiteral("A0001");
    source.amount = QString();
    CGyo comment = jobRow(QString(), QStringLiteral("3"), QStringLiteral("100"));
    comment.Kubun = QStringLiteral("00");
    source.gyo = {jobRow(QStringLiteral("T0001"), QStringLiteral("2.5"), QStringLiteral("2000")),
                  jobRow(QString(), QStringLiteral("1"), QString(), QStringLiteral("<K>#1_K*0.1|")),
                  comment};
    source.gyo[0].Himokus[2].Gaku = QStringLiteral("5000");
    CSekou result;
    ASSERT_EQ(doc.CalcSekouTan(source, result), 0);
    EXPECT_EQ(result.gyo[0].total, u"5000");
    EXPECT_EQ(result.gyo[1].Tani, u"式");
    EXPECT_EQ(result.gyo[1].total, u"500");
    EXPECT_TRUE(result.gyo[2].total.isEmpty());
    EXPECT_EQ(result.total, u"5500");
    EXPECT_EQ(result.amount, u"1.00");
    EXPECT_EQ(result.tanka, u"5500");
    EXPECT_EQ(result.Himokus[2].Gaku, u"5000");
    EXPECT_EQ(source.gyo[1].total, QString()) << "the source is not changed";

    CSekou empty;
    ASSERT_EQ(doc.CalcSekouTan(CSekou(), empty), 0);
    EXPECT_EQ(empty.total, u"0");
    EXPECT_EQ(empty.tanka, u"0");
}

// A library price's rows are read in the job as the library reads them. A
// lump row, an amount and no price, keeps its amount, stored with an empty
// 数量 or with the 1.00 the library's 計算 gives it (the job priced both at
// 0, 10,000 under the library's price); an empty 数量 of a priced row is the
// 1.00 it becomes; a quantity of 0 and a basic price of 0 still price at 0.
TEST_F(CalcSekouTanTest, RowsAreReadAsTheLibrarysCalculationReadsThem)
{
    CSekou source;
    source.CODE = QStringLiteral("A0001");
    source.amount = QStringLiteral("1");
    CGyo lump = jobRow(QString(), QString());
    lump.total = QStringLiteral("5000");
    CGyo lumpCalculated = jobRow(QString(), QStringLiteral("1.00"), QStringLiteral("0"));
    lumpCalculated.total = QStringLiteral("5,000");
    CGyo none = jobRow(QString(), QStringLiteral("0"), QStringLiteral("100"));
    none.total = QStringLiteral("300");
    CGyo basicAtZero = jobRow(QStringLiteral("T0002"), QStringLiteral("2"), QStringLiteral("0"));
    basicAtZero.total = QStringLiteral("700");
    source.gyo = {lump, lumpCalculated,
                  jobRow(QStringLiteral("T0001"), QString(), QStringLiteral("2000")), none,
                  basicAtZero};
    CSekou result;
    ASSERT_EQ(doc.CalcSekouTan(source, result), 0) << doc.Func_errmsg().toStdString();
    QStringList rows;
    for (const CGyo& g : result.gyo)
        rows << g.amount + QStringLiteral(" × ") + g.tanka + QStringLiteral(" = ") + g.total;
    EXPECT_EQ(rows,
              QStringList({QStringLiteral("1.00 ×  = 5000"), QStringLiteral("1.00 × 0 = 5,000"),
                           QStringLiteral("1.00 × 2000 = 2000"), QStringLiteral("0 × 100 = 0"),
                           QStringLiteral("2 × 0 = 0")}));
    EXPECT_EQ(result.total, u"12000");
}

// A library price's 基準数量 stored with more decimals than the library
// reads divides as the figure the library reads, so that the job prices the
// stored price at the library's 単価 (the job divided by 1.0009 and gave
// 243,900 against the library's 244,200).
TEST_F(CalcSekouTanTest, TheBaseQuantityIsReadAsTheLibrarysCalculationReadsIt)
{
    CSekou source;
    source.CODE = QStringLiteral("A0001");
    source.amount = QStringLiteral("1.0009");
    source.gyo = {jobRow(QString(), QStringLiteral("1"), QStringLiteral("244200"))};
    CSekou library;
    CVrkCalc calc;
    ASSERT_TRUE(calc.Calculation(source, library)) << calc.msg.toStdString();
    CSekou result;
    ASSERT_EQ(doc.CalcSekouTan(source, result), 0) << doc.Func_errmsg().toStdString();
    EXPECT_EQ(sekkeinum::num(result.tanka), sekkeinum::num(library.tanka))
        << result.tanka.toStdString() << " against the library's " << library.tanka.toStdString();
    EXPECT_EQ(result.amount, u"1.0009") << "the stored figure stays as stored";
}

// The calculation alone (after a row is deleted or moved in the editor)
// prices every row by the figure it holds: one that is no number names the
// unit price and the row instead of counting as 0; an empty one is 0.
TEST_F(CalcSekouTanTest, ARowPriceThatIsNoNumberIsNamed)
{
    CSekou source;
    source.CODE = QStringLiteral("A0001");
    source.amount = QStringLiteral("1");
    source.gyo = {jobRow(QStringLiteral("T0001"), QStringLiteral("2"), QStringLiteral("2,000")),
                  jobRow(QStringLiteral("QS0001"), QStringLiteral("1"), QStringLiteral("500"))};
    for (const qsizetype at : {0, 1}) {
        for (const char* stored : {"abc", "24400円"}) {
            SCOPED_TRACE(stored);
            CSekou price = source;
            price.gyo[at].tanka = QString::fromUtf8(stored);
            CSekou result;
            EXPECT_EQ(doc.CalcSekouTan(price, result), -1);
            EXPECT_EQ(doc.Func_errmsg(),
                      QStringLiteral("工事内の施工単価の明細の単価が数値ではありません\r\n\r\n"
                                     "単価コード = A0001\r\n\r\n行番号 = ") +
                          QString::number(at + 1));
        }
    }
    CSekou price = source;
    price.gyo[1].tanka.clear();
    CSekou result;
    ASSERT_EQ(doc.CalcSekouTan(price, result), 0) << doc.Func_errmsg().toStdString();
    EXPECT_EQ(result.total, u"4000");
}

// Cost items are summed apart from the rows: an item past the currency's
// range is named even where deductions keep the rows' total within it.
TEST_F(CalcSekouTanTest, ACostItemSumPastTheRangeIsNamed)
{
    CSekou source;
    source.CODE = QStringLiteral("A0001");
    source.amount = QStringLiteral("1");
    // The deduction first, so that the rows' running total stays within
    // the range.
    source.gyo = {jobRow(QString(), QStringLiteral("1"), QStringLiteral("-500000000000000")),
                  jobRow(QString(), QStringLiteral("1"), QStringLiteral("600000000000000")),
                  jobRow(QString(), QStringLiteral("1"), QStringLiteral("600000000000000"))};
    source.gyo[0].Himokus[3].Gaku = QStringLiteral("-500000000000000");
    source.gyo[1].Himokus[2].Gaku = QStringLiteral("600000000000000");
    source.gyo[2].Himokus[2].Gaku = QStringLiteral("600000000000000");
    CSekou result;
    EXPECT_EQ(doc.CalcSekouTan(source, result), -1);
    EXPECT_TRUE(doc.Func_errmsg().contains(QStringLiteral("費目「")))
        << doc.Func_errmsg().toStdString();
    EXPECT_TRUE(doc.Func_errmsg().contains(QStringLiteral("」の金額が大きすぎます")))
        << doc.Func_errmsg().toStdString();

    // A smaller row and the item holds.
    source.gyo[2].Himokus[2].Gaku = QStringLiteral("300000000000000");
    source.gyo[2].tanka = QStringLiteral("300000000000000");
    ASSERT_EQ(doc.CalcSekouTan(source, result), 0) << doc.Func_errmsg().toStdString();
    EXPECT_EQ(result.Himokus[2].Gaku, u"900000000000000");
}

// Each calculation starts without the message an earlier failure left: a
// success leaves none, and so does a failed formula, which the evaluator has
// told already. A caller showing Func_errmsg after either would show a stale
// or an empty box.
TEST_F(CalcSekouTanTest, NoCalculationKeepsTheMessageOfAnEarlierFailure)
{
    CSekou tooLong;
    tooLong.gyo = QList<CGyo>(100, jobRow(QString(), QStringLiteral("1"), QStringLiteral("1")));
    CSekou price;
    price.gyo = {jobRow(QString(), QStringLiteral("2"), QStringLiteral("100"))};
    CSekou dividesByZero;
    dividesByZero.gyo = {
        jobRow(QString(), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("<K>1/0|"))};
    const CVrkTanka sheet =
        rowSheet({sheetRow(4, QString(), QStringLiteral("2"), QStringLiteral("100"))});
    const CVrkTanka failingSheet = rowSheet({sheetRow(
        4, QString(), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("<K>1/0|"))});
    const struct
    {
        const char* name;
        std::function<int()> run;
        int status;
        int evaluatorMessages;
    } cases[] = {
        {"CalcSekouTan",
         [&] {
             CSekou result;
             return doc.CalcSekouTan(price, result);
         },
         0, 0},
        {"CalcSekouTan, formula failing",
         [&] {
             CSekou result;
             return doc.CalcSekouTan(dividesByZero, result);
         },
         -1, 1},
        {"CalcSekkeiTanka",
         [&] {
             CVrkTanka result;
             return doc.CalcSekkeiTanka(0, sheet, result);
         },
         0, 0},
        {"CalcSekkeiTanka, formula failing",
         [&] {
             CVrkTanka result;
             return doc.CalcSekkeiTanka(0, failingSheet, result);
         },
         -1, 1},
        {"ReCalcSekkeiTanka of no side",
         [&] {
             CVrkTanka copy = sheet;
             return doc.ReCalcSekkeiTanka(2, 0, copy);
         },
         0, 0},
        {"CreateUntenTankaCode", [&] { return doc.CreateUntenTankaCode(0).isEmpty() ? -1 : 0; }, 0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSekou result;
        ASSERT_EQ(doc.CalcSekouTan(tooLong, result), -1);
        ASSERT_FALSE(doc.Func_errmsg().isEmpty());
        messages.clear();
        EXPECT_EQ(c.run(), c.status);
        EXPECT_EQ(messages.count(), c.evaluatorMessages);
    }
}

} // namespace

// A row's 単価 stored with more decimals than the library's calculation
// keeps (単価桁 0) is priced, and kept, as the figure the library reads
// through its unit-price pattern, so that the row shows the 単価 its amount
// is priced on: 1,000 of 30,700.5 are 30,701,000, the library's, where the
// job priced every decimal (30,700,500) beside a row showing 30700.5.
TEST_F(CalcSekouTanTest, ARowPriceIsReadAtTheDigitsTheLibraryKeeps)
{
    CSekou source;
    source.CODE = QStringLiteral("A0001");
    source.amount = QStringLiteral("1");
    source.gyo = {jobRow(QString(), QStringLiteral("1000"), QStringLiteral("30700.5")),
                  jobRow(QStringLiteral("A0002"), QStringLiteral("3"), QStringLiteral("33741.429")),
                  jobRow(QString(), QStringLiteral("2"), QStringLiteral("1,500"))};
    CSekou result;
    ASSERT_EQ(doc.CalcSekouTan(source, result), 0) << doc.Func_errmsg().toStdString();
    QStringList rows;
    for (const CGyo& g : result.gyo)
        rows << g.amount + QStringLiteral(" × ") + g.tanka + QStringLiteral(" = ") + g.total;
    EXPECT_EQ(rows, QStringList({QStringLiteral("1000 × 30701 = 30701000"),
                                 QStringLiteral("3 × 33741 = 101223"),
                                 QStringLiteral("2 × 1,500 = 3000")}));
}

// A stored 基準数量 that is no number is named, where it divided as 1; a
// blank one of any kind is an empty one, which divides as 1. A lump row's
// 金額 (a quantity and no 単価) is read as stored, and one that is no number
// is named where it was priced as 0.
TEST_F(CalcSekouTanTest, AStoredBaseQuantityOrLumpAmountThatIsNoNumberIsNamed)
{
    CSekou source;
    source.CODE = QStringLiteral("A0001");
    CGyo lump = jobRow(QString(), QStringLiteral("1"));
    lump.total = QStringLiteral("5,000");
    source.gyo = {jobRow(QString(), QStringLiteral("2"), QStringLiteral("1000")), lump};
    CSekou result;
    for (const char* base : {"abc", "1e30"}) {
        SCOPED_TRACE(base);
        source.amount = QString::fromUtf8(base);
        EXPECT_EQ(doc.CalcSekouTan(source, result), -1);
        EXPECT_EQ(doc.Func_errmsg(),
                  QStringLiteral("工事内の施工単価の基準数量") +
                      (source.amount == u"abc" ? QStringLiteral("が数値ではありません")
                                               : QStringLiteral("が大きすぎます")) +
                      QStringLiteral("\r\n\r\n単価コード = A0001"));
    }
    for (const char* base : {"\t", "　", ""}) {
        source.amount = QString::fromUtf8(base);
        ASSERT_EQ(doc.CalcSekouTan(source, result), 0) << doc.Func_errmsg().toStdString();
        EXPECT_EQ(result.tanka, u"7000");
    }
    source.amount = QStringLiteral("1");
    source.gyo[1].total = QStringLiteral("5000円");
    EXPECT_EQ(doc.CalcSekouTan(source, result), -1);
    EXPECT_EQ(doc.Func_errmsg(), QStringLiteral("工事内の施工単価の明細の金額が数値ではありません"
                                                "\r\n\r\n単価コード = A0001\r\n\r\n行番号 = 2"));
}
