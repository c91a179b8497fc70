#include "pricelib/core/CVrkCalc.h"

#include "ScriptedMessages.h"
#include "UnitPriceFixture.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/CVrkKitei.h"

#include <gtest/gtest.h>

namespace {

CGyo row(const QString& code, const QString& amount, const QString& tanka, const QString& total,
         const QString& siki = {}, const QString& kubun = {})
{
    CGyo g;
    g.CODE = code;
    g.Kubun = kubun;
    g.Name = QStringLiteral("行");
    g.amount = amount;
    g.tanka = tanka;
    g.total = total;
    g.siki = siki;
    return g;
}

CSekou sekou(const QString& base, const QList<CGyo>& rows)
{
    CSekou s;
    s.CODE = QStringLiteral("A000000010");
    s.Name = QStringLiteral("土工");
    s.amount = base;
    s.tanka = QStringLiteral("999");
    s.total = QStringLiteral("999");
    s.gyo = rows;
    return s;
}

class CVrkCalcTest : public ::testing::Test
{
protected:
    ScriptedMessages messages;
    CVrkCalc calc;
};

TEST_F(CVrkCalcTest, UnitPriceWithoutRowsKeepsItsHeader)
{
    CSekou result;
    ASSERT_TRUE(calc.Calculation(sekou(QStringLiteral("10"), {}), result));
    EXPECT_EQ(result.tanka, QStringLiteral("999"));
    EXPECT_EQ(result.total, QStringLiteral("999"));
    EXPECT_TRUE(result.gyo.isEmpty());
}

TEST_F(CVrkCalcTest, RowAmountsTotalsAndUnitPrice)
{
    const CSekou org =
        sekou(QStringLiteral("10"),
              {row(QStringLiteral("T1"), QStringLiteral("2.5"), QStringLiteral("1,001"),
                   QStringLiteral("1")),
               // Empty quantity: a lump row keeps its typed amount.
               row({}, {}, {}, QStringLiteral("5000")),
               // A quantity that reads as 0 gives amount 0.
               row({}, QStringLiteral("0"), QStringLiteral("300"), QStringLiteral("7000")),
               // A text row neither shows values nor counts.
               row({}, QStringLiteral("1"), QStringLiteral("300"), QStringLiteral("300"), {},
                   QStringLiteral("00 ")),
               row(QStringLiteral("T2"), QStringLiteral("3"), QStringLiteral("1234.5"),
                   QStringLiteral("0"))});
    CSekou result;
    ASSERT_TRUE(calc.Calculation(org, result));
    ASSERT_EQ(result.gyo.size(), 5);
    EXPECT_EQ(result.gyo[0].total, QStringLiteral("2,502"));
    EXPECT_EQ(result.gyo[0].tanka, QStringLiteral("1,001"));
    EXPECT_EQ(result.gyo[1].total, QStringLiteral("5000"));
    EXPECT_EQ(result.gyo[1].amount, QStringLiteral("1.00"));
    EXPECT_EQ(result.gyo[1].tanka, QStringLiteral("0"));
    EXPECT_EQ(result.gyo[2].total, QStringLiteral("0"));
    EXPECT_TRUE(result.gyo[3].amount.isEmpty());
    EXPECT_TRUE(result.gyo[3].total.isEmpty());
    // 1234.5 reads as 1235 with whole unit prices, and the row shows the
    // price it is priced on.
    EXPECT_EQ(result.gyo[4].total, QStringLiteral("3,705"));
    EXPECT_EQ(result.gyo[4].tanka, QStringLiteral("1,235"));
    EXPECT_EQ(result.total, QStringLiteral("11,207"));
    EXPECT_EQ(result.tanka, QStringLiteral("1,120"));
    EXPECT_EQ(org.gyo[0].total, QStringLiteral("1"));
}

// 計算 re-reads no price: each row is priced by the figure it holds, so a
// stored price that is no number, on a row of any kind, stops it and names
// the unit price and the row instead of pricing the row at 0. A comment row
// and a row whose amount formula gives its price hold none to read.
TEST_F(CVrkCalcTest, ARowPriceThatIsNoNumberStopsTheCalculation)
{
    const QStringList codes = {QStringLiteral("T1"), QStringLiteral("A2"), QStringLiteral("QS001"),
                               QString()};
    for (const char* stored : {"abc", "24400円"}) {
        for (qsizetype at = 0; at < codes.size(); ++at) {
            SCOPED_TRACE(stored);
            SCOPED_TRACE(codes[at].toStdString());
            QList<CGyo> rows;
            for (const QString& code : codes)
                rows.append(
                    row(code, QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("200")));
            rows[at].tanka = QString::fromUtf8(stored);
            CSekou result;
            EXPECT_FALSE(calc.Calculation(sekou(QStringLiteral("1"), rows), result));
            EXPECT_EQ(calc.msg,
                      QStringLiteral("施工単価データ（Tan.std）の明細の単価が数値ではありません"
                                     "\r\n\r\n単価コード = A000000010\r\n\r\n行番号 = ") +
                          QString::number(at + 1));
        }
    }

    // The forms the system writes read as they did; an empty price is 0.
    const QList<CGyo> read = {
        row(QStringLiteral("T1"), QStringLiteral("2"), QStringLiteral("23,610"), {}),
        row({}, QStringLiteral("1"), QStringLiteral("-1,200"), {}),
        row({}, QStringLiteral("1"), QStringLiteral("+153"), {}),
        row(QStringLiteral("QS001"), QStringLiteral("3"), QString(), {}),
        row({}, QStringLiteral("1"), QStringLiteral("注記"), {}, {}, QStringLiteral("00")),
        row({}, QStringLiteral("1"), QStringLiteral("abc"), {}, QStringLiteral("<K>1000|1000"))};
    CSekou result;
    ASSERT_TRUE(calc.Calculation(sekou(QStringLiteral("1"), read), result))
        << calc.msg.toStdString();
    EXPECT_EQ(result.gyo[0].total, QStringLiteral("47,220"));
    EXPECT_EQ(result.gyo[3].tanka, QStringLiteral("0"));
    EXPECT_EQ(result.total, QStringLiteral("47,173"));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CVrkCalcTest, EmptyBaseQuantityBecomesOne)
{
    CSekou result;
    ASSERT_TRUE(calc.Calculation(
        sekou({}, {row({}, QStringLiteral("2"), QStringLiteral("1234567"), {})}), result));
    EXPECT_EQ(result.amount, QStringLiteral("1"));
    EXPECT_EQ(result.total, QStringLiteral("2,469,134"));
    EXPECT_EQ(result.tanka, QStringLiteral("2,469,000"));
}

TEST_F(CVrkCalcTest, AmountFormulaMakesALumpRow)
{
    const CSekou org =
        sekou(QStringLiteral("1"),
              {row(QStringLiteral("A0001"), QStringLiteral("1"), QStringLiteral("2000"), {}),
               row(QStringLiteral("A0100"), QStringLiteral("3"), QStringLiteral("10"), {},
                   QStringLiteral("<K>$A0001_K*0.05 | old"))});
    CSekou result;
    ASSERT_TRUE(calc.Calculation(org, result));
    const CGyo& lump = result.gyo[1];
    EXPECT_TRUE(lump.CODE.isEmpty());
    EXPECT_EQ(lump.Tani, QStringLiteral("式"));
    EXPECT_EQ(lump.amount, QStringLiteral("1"));
    EXPECT_EQ(lump.tanka, QStringLiteral("100"));
    EXPECT_EQ(lump.total, QStringLiteral("100"));
    EXPECT_TRUE(lump.siki.startsWith(QStringLiteral("<K>$A0001_K*0.05 |")));
    EXPECT_EQ(result.total, QStringLiteral("2,100"));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CVrkCalcTest, QuantityFormulaUpdatesTheRowAmountInTheSamePass)
{
    const CSekou org = sekou(QStringLiteral("1"),
                             {row({}, QStringLiteral("4"), QStringLiteral("10"), {}),
                              row(QStringLiteral("T1"), QStringLiteral("1"), QStringLiteral("100"),
                                  {}, QStringLiteral("<S>#1_S*2.5|"))});
    CSekou result;
    ASSERT_TRUE(calc.Calculation(org, result));
    EXPECT_EQ(result.gyo[1].amount, QStringLiteral("10.0"));
    EXPECT_EQ(result.gyo[1].total, QStringLiteral("1,000"));
    EXPECT_EQ(result.gyo[1].siki, QStringLiteral("<S>#1_S*2.5| 4.0*2.5"));
    EXPECT_EQ(result.total, QStringLiteral("1,040"));
}

// A row's cost items are set where its price is taken (the row editor, the
// recalculation), before the formulas: 計算 left a 諸雑費 row with the item
// of the amount before (1,650 beside 2,940 after a quantity of 2 on the row
// above), a row whose quantity a formula or the row editor changed with the
// items of the old one, a construction row with its items in decimals, and
// a comment row's items counted in the price's though its amount is
// cleared. Every row's items now add up to its amount, each keeping its
// share, and the price's to its total.
TEST_F(CVrkCalcTest, EveryRowsCostItemsAddUpToItsAmount)
{
    const auto withItems = [](CGyo g, std::array<const char*, 5> items) {
        for (int j = 0; j < 5; ++j)
            g.Himokus[j].Gaku = QString::fromUtf8(items[j]);
        return g;
    };
    const CSekou org = sekou(
        QStringLiteral("10"),
        {withItems(row(QStringLiteral("T1"), QStringLiteral("2"), QStringLiteral("1000"),
                       QStringLiteral("1,000")),
                   {"", "1,000", "", "", ""}),
         // 0.7 of a price of 514 whose items are 資材 500 and その他 14.
         withItems(row(QStringLiteral("A2"), QStringLiteral("0.7"), QStringLiteral("514"), {}),
                   {"9.8", "350", "", "", ""}),
         row({}, {}, {}, QStringLiteral("5000")),
         row(QStringLiteral("QS001"), QStringLiteral("2"), QStringLiteral("250"), {}),
         withItems(row({}, QStringLiteral("1"), QStringLiteral("1650"), QStringLiteral("1650"),
                       QStringLiteral("<K>&_K*0.03|")),
                   {"1,650", "", "", "", ""}),
         withItems(row(QStringLiteral("T2"), QStringLiteral("1"), QStringLiteral("100"),
                       QStringLiteral("100"), QStringLiteral("<S>#1_S*2.5|")),
                   {"", "100", "", "", ""}),
         withItems(row({}, QStringLiteral("1"), QStringLiteral("300"), QStringLiteral("300"), {},
                       QStringLiteral("00")),
                   {"300", "", "", "", ""})});
    CSekou result;
    ASSERT_TRUE(calc.Calculation(org, result)) << calc.msg.toStdString();
    const auto items = [&result](int r) {
        QStringList texts;
        for (const CHimoku& item : result.gyo[r].Himokus)
            texts << item.Gaku;
        return texts.join(u'/');
    };
    EXPECT_EQ(items(0), QStringLiteral("/2,000///"));
    EXPECT_EQ(items(1), QStringLiteral("9/350///"));
    EXPECT_EQ(items(2), QStringLiteral("5,000////"));
    EXPECT_EQ(items(3), QStringLiteral("////500"));
    // (2,000 + 359 + 5,000 + 500) × 0.03
    EXPECT_EQ(result.gyo[4].total, QStringLiteral("235"));
    EXPECT_EQ(items(4), QStringLiteral("235////"));
    EXPECT_EQ(result.gyo[5].total, QStringLiteral("500"));
    EXPECT_EQ(items(5), QStringLiteral("/500///"));
    EXPECT_EQ(items(6), QStringLiteral("////"));
    EXPECT_EQ(result.total, QStringLiteral("8,594"));
    EXPECT_EQ(UnitPriceFixture::costItemsOff(result), QStringList());
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CVrkCalcTest, FormulaOverAZeroReferenceIsRecalculated)
{
    const CSekou org =
        sekou(QStringLiteral("1"),
              {row({}, QStringLiteral("0"), QStringLiteral("10"), {}),
               row({}, {}, {}, QStringLiteral("999"), QStringLiteral("<K>#1_K*2|999"))});
    CSekou result;
    ASSERT_TRUE(calc.Calculation(org, result));
    EXPECT_EQ(result.gyo[1].total, QStringLiteral("0"));
    EXPECT_EQ(result.gyo[1].siki, QStringLiteral("<K>#1_K*2| 0*2"));
}

TEST_F(CVrkCalcTest, FailedFormulaLeavesItsRowAndTheNextRowsGoOn)
{
    const CSekou org = sekou(QStringLiteral("1"),
                             {row({}, QStringLiteral("1"), QStringLiteral("10"), {}),
                              row({}, {}, {}, QStringLiteral("77"), QStringLiteral("<K>\\9|x")),
                              row({}, {}, {}, {}, QStringLiteral("<K>#1_K+1|"))});
    CSekou result;
    ASSERT_TRUE(calc.Calculation(org, result));
    EXPECT_EQ(result.gyo[1].total, QStringLiteral("77"));
    EXPECT_EQ(result.gyo[1].siki, QStringLiteral("<K>\\9|x"));
    EXPECT_EQ(result.gyo[2].total, QStringLiteral("11"));
    EXPECT_TRUE(messages.anyContains(QStringLiteral("式が誤っています")));
}

TEST_F(CVrkCalcTest, RoundingMarkersOfTheRowsAbove)
{
    struct Case
    {
        const char* base;
        const char* formula;
        const char* kekka;
    };
    const Case cases[] = {
        {"1", "?10?", "5"},  {"1", "?100?", "55"},  {"1", "?1000?", "655"},  {"1", "\\3", "55"},
        {"1", "?10>", "-5"}, {"1", "?100>", "-45"}, {"1", "?1000>", "-345"}, {"100", "??", "55"},
    };
    for (const Case& c : cases) {
        const CSekou s =
            sekou(QString::fromUtf8(c.base),
                  {row({}, {}, {}, QStringLiteral("10000")),
                   row({}, {}, {}, QStringLiteral("2000")), row({}, {}, {}, QStringLiteral("300")),
                   row({}, {}, {}, QStringLiteral("45")), row({}, {}, {}, {})});
        QString suuti;
        QString kekka;
        ASSERT_TRUE(calc.CalcGyo(QString::fromUtf8(c.formula), 5, 1, s, suuti, kekka)) << c.formula;
        EXPECT_EQ(kekka, QString::fromUtf8(c.kekka)) << c.formula;
    }
    EXPECT_EQ(messages.count(), 0);
}

// The significant-digit marker alone: the adjustment is the whole numeric form.
TEST_F(CVrkCalcTest, SignificantDigitMarkerAloneGivesTheAdjustment)
{
    const CSekou s =
        sekou(QStringLiteral("1"), {row({}, {}, {}, QStringLiteral("12345")), row({}, {}, {}, {})});
    QString suuti;
    QString kekka;
    ASSERT_TRUE(calc.CalcGyo(QStringLiteral("\\3"), 2, 1, s, suuti, kekka));
    EXPECT_EQ(kekka, QStringLiteral("55"));
}

TEST_F(CVrkCalcTest, CalcGyoReportsAFailedFormula)
{
    const CSekou s = sekou(QStringLiteral("1"), {row({}, QStringLiteral("1"), {}, {})});
    QString suuti = QStringLiteral("keep");
    QString kekka = QStringLiteral("keep");
    EXPECT_FALSE(calc.CalcGyo(QStringLiteral("\\2"), 1, 0, s, suuti, kekka));
    EXPECT_EQ(suuti, QStringLiteral("keep"));
    EXPECT_FALSE(calc.CalcGyo(QStringLiteral("1/0"), 1, 1, s, suuti, kekka));
    EXPECT_EQ(kekka, QStringLiteral("keep"));
}

TEST_F(CVrkCalcTest, RoundingTypeOfTheKitApplies)
{
    CVrkKitei kit;
    kit.hstype = 1;
    kit.deriveFormats();
    calc.kit = &kit;
    const CSekou s = sekou(QStringLiteral("1"), {row({}, QStringLiteral("1"), {}, {})});
    QString suuti;
    QString kekka;
    ASSERT_TRUE(calc.CalcGyo(QStringLiteral("100"), 1, 1, s, suuti, kekka));
    EXPECT_EQ(kekka, QStringLiteral("100"));
    ASSERT_TRUE(calc.CalcGyo(QStringLiteral("100.01"), 1, 1, s, suuti, kekka));
    EXPECT_EQ(kekka, QStringLiteral("101"));
}

// A quantity is priced as the editor shows it: cut to three decimals by the
// explorer's rounding type 切り捨て (0.3226 shows 0.322 and prices
// 0.322 × 81,800 = 26,339, not 0.323 × 81,800 = 26,421), rounded by the
// other types as they show it.
TEST_F(CVrkCalcTest, AQuantityIsPricedAsItIsShown)
{
    const struct
    {
        qint32 hstype;
        const char* quantity;
        const char* total;
    } cases[] = {
        {2, "0.3226", "26,339"}, {2, "0.32258064516129", "26,339"}, {2, "1,000.0009", "81,800,000"},
        {0, "0.3226", "26,421"}, {0, "0.3224", "26,339"},           {1, "0.3221", "26,421"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        CVrkKitei kit;
        kit.hstype = c.hstype;
        kit.deriveFormats();
        calc.kit = &kit;
        const CSekou org =
            sekou(QStringLiteral("1"), {row(QStringLiteral("T1"), QString::fromLatin1(c.quantity),
                                            QStringLiteral("81800"), {})});
        CSekou result;
        ASSERT_TRUE(calc.Calculation(org, result));
        EXPECT_EQ(result.gyo[0].total, QString::fromLatin1(c.total));
        EXPECT_EQ(result.total, QString::fromLatin1(c.total));
        // Calculated again, the result gives itself back.
        CSekou again;
        ASSERT_TRUE(calc.Calculation(result, again));
        EXPECT_EQ(again.total, result.total);
    }
}

// A row's 単価 shows as the row is priced on it. One stored with more
// decimals than 単価桁 keeps, or in an exponent form, is the figure the
// calculation reads, for 計算 and for what reads a stored price (the
// window, the list of a price's rows, the prints): 33741.429 showed beside
// 3 × 33,741 = 101,223, and 30700.5 beside 1,000 × 30,701 = 30,701,000.
// With 単価桁 3 the decimals are the price's own; a comment row's price,
// which the calculation clears, is left alone.
TEST_F(CVrkCalcTest, ARowPriceIsShownAsTheRowIsPricedOnIt)
{
    const struct
    {
        qint32 tketa;
        const char* stored;
        const char* quantity;
        const char* formed;
        const char* calculated;
        const char* total;
        const char* listed;
    } cases[] = {
        {0, "33741.429", "3", "33741", "33,741", "101,223", "33,741"},
        {0, "30700.5", "1,000", "30701", "30,701", "30,701,000", "30,701"},
        {0, "30,700.5", "1,000", "30701", "30,701", "30,701,000", "30,701"},
        {0, "3.07e4", "2", "30700", "30,700", "61,400", "30,700"},
        {0, "30,700", "2", "30,700", "30,700", "61,400", "30,700"},
        {3, "33741.429", "3", "33741.429", "33741.429", "101,224", "33741.429"},
        {3, "1.2345", "1,000", "1.235", "1.235", "1,235", "1.235"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        CVrkKitei kit;
        kit.tketa = c.tketa;
        kit.deriveFormats();
        calc.kit = &kit;
        const QString stored = QString::fromLatin1(c.stored);
        QString formed = stored;
        CVrkCalc::formRowPrice(formed, {}, kit);
        EXPECT_EQ(formed, QString::fromLatin1(c.formed));
        QString comment = stored;
        CVrkCalc::formRowPrice(comment, QStringLiteral("00"), kit);
        EXPECT_EQ(comment, stored);
        EXPECT_EQ(CVrkCalc::rowPriceShown(stored, kit), QString::fromLatin1(c.listed));
        const CSekou org =
            sekou(QStringLiteral("1"), {row(QStringLiteral("T1"), QString::fromLatin1(c.quantity),
                                            stored, QStringLiteral("1"))});
        CSekou result;
        ASSERT_TRUE(calc.Calculation(org, result)) << calc.msg.toStdString();
        EXPECT_EQ(result.gyo[0].tanka, QString::fromLatin1(c.calculated));
        EXPECT_EQ(result.gyo[0].total, QString::fromLatin1(c.total));
    }
}

TEST_F(CVrkCalcTest, TooManyRowsAreRefused)
{
    QList<CGyo> rows;
    for (int n = 0; n < 100; ++n)
        rows.append(row({}, QStringLiteral("1"), QStringLiteral("1"), {}));
    CSekou result;
    EXPECT_FALSE(calc.Calculation(sekou(QStringLiteral("1"), rows), result));
    EXPECT_FALSE(calc.msg.isEmpty());
}

} // namespace
