#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "UnitPriceFixture.h"
#include "platform/db/Database.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/CVrkCalc.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/core/JktSub.h"
#include "pricelib/core/VrkSqlFunc.h"

#include <gtest/gtest.h>

namespace {

class RecalcTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ktd = UnitPriceFixture::make(folders.workDir() + QStringLiteral("/Tan.ktd"),
                                     {QStringLiteral("Tan.ktd.sql")}, {}, error);
        ASSERT_TRUE(ktd.isOpen()) << error.toStdString();
        std = UnitPriceFixture::make(folders.workDir() + QStringLiteral("/Tan.std"),
                                     {QStringLiteral("Tan.std.sql")}, {}, error);
        ASSERT_TRUE(std.isOpen()) << error.toStdString();
        auto jkd = db::Database::create(folders.workDir() + QStringLiteral("/Tan.jkd"));
        ASSERT_TRUE(jkd);
        ASSERT_TRUE(jkd
                        ->executeScript(QStringLiteral(
                            "CREATE TABLE \"損料算定表\" (\"コード\" TEXT, \"日区分\" INTEGER, "
                            "\"運転1時間損料\" INTEGER, \"供用1日損料\" INTEGER, "
                            "\"運転1時間換算値\" INTEGER, \"供用1日換算値\" INTEGER, "
                            "\"年間標準運転時間\" INTEGER, \"年間標準運転日数\" INTEGER, "
                            "\"年間標準供用日数\" INTEGER);"
                            "INSERT INTO \"損料算定表\" VALUES "
                            "('QS002', 1, 3000, 1000, 3500, 1200, 0, 150, 200),"
                            "('QS001', 0, 200, 1500, 250, 2100, 1000, 0, 200),"
                            "('QS003', 2, 0, 1234, 0, 1234, 0, 0, 200);"))
                        .ok());
        QString msg;
        ASSERT_TRUE(JktSub::LoadSonryoTable(*jkd, msg)) << msg.toStdString();
        calc.db1 = &ktd;
        calc.db2 = &std;
        calc.kit = &kit;
    }
    void TearDown() override { JktSub::ClearSonryoTable(); }

    void basic(const QString& code, const QString& price, const QString& himoku)
    {
        QStringList item(11);
        item[2] = code;
        item[3] = QStringLiteral("0201");
        item[4] = QStringLiteral("名") + code;
        item[6] = QStringLiteral("kg");
        item[7] = price;
        item[10] = himoku;
        QString msg;
        ASSERT_EQ(VrkSqlFunc::AddKisotanRec(ktd, 0, item, msg), 0) << msg.toStdString();
    }
    static CGyo row(const QString& code, const QString& amount, const QString& tanka,
                    const QString& tani = QStringLiteral("式"))
    {
        CGyo g;
        g.CODE = code;
        g.amount = amount;
        g.tanka = tanka;
        g.total = QStringLiteral("1");
        g.Tani = tani;
        return g;
    }
    void construction(const QString& code, const QString& base, const QList<CGyo>& rows)
    {
        CSekou s;
        s.CODE = code;
        s.Name = QStringLiteral("名") + code;
        s.amount = base;
        s.tanka = QStringLiteral("1");
        s.total = QStringLiteral("1");
        s.gyo = rows;
        QString msg;
        ASSERT_EQ(VrkSqlFunc::WriteSekou(std, s, VrkSqlFunc::SekouWrite::Insert, msg), 0)
            << msg.toStdString();
    }
    // direct holding rows and nesting holding one row of direct: the two ways
    // a recalculation reaches the rows.
    void directAndNesting(const QString& direct, const QString& nesting, const QList<CGyo>& rows)
    {
        construction(direct, QStringLiteral("1"), rows);
        construction(nesting, QStringLiteral("1"),
                     {row(direct, QStringLiteral("1"), QStringLiteral("1"))});
    }
    CSekou stored(const QString& code)
    {
        CSekou s;
        s.setDb(&std);
        EXPECT_TRUE(s.GetTanka(code)) << code.toStdString();
        return s;
    }
    bool recalc(const QString& code, CSekou& result) { return calc.Recalc(stored(code), result); }

    TestFolders folders;
    ScriptedMessages messages;
    db::Database ktd;
    db::Database std;
    CVrkKitei kit;
    CVrkCalc calc;
};

// A row's cost item of a trillion yen or more is stored whole, by the 再計算
// that stores the unit prices it refreshes and by the explorer's write alike:
// cut to 15 characters "1,000,000,000,000" was stored as "1,000,000,000,0"
// (ten billion), and 費目表示 of the price read back showed 労務費 of
// 92,233,733,119 at 100 % where its rows held 92,233,720,381,298.
TEST_F(RecalcTest, CostItemsOfATrillionOrMoreAreStoredWhole)
{
    basic(QStringLiteral("T1"), QStringLiteral("92,233,720,381,298"), QStringLiteral("02"));
    basic(QStringLiteral("T2"), QStringLiteral("1,000,000,000,000"), QStringLiteral("01"));
    directAndNesting(QStringLiteral("A1"), QStringLiteral("A2"),
                     {row(QStringLiteral("T1"), QStringLiteral("1"), QStringLiteral("1")),
                      row(QStringLiteral("T2"), QStringLiteral("1"), QStringLiteral("1"))});
    CSekou result;
    ASSERT_TRUE(recalc(QStringLiteral("A2"), result)) << calc.msg.toStdString();
    const CSekou direct = stored(QStringLiteral("A1"));
    ASSERT_EQ(direct.gyo.size(), 2);
    EXPECT_EQ(direct.gyo[0].Himokus[2].Gaku, QStringLiteral("92,233,720,381,298"));
    EXPECT_EQ(direct.gyo[1].Himokus[1].Gaku, QStringLiteral("1,000,000,000,000"));
    // 費目表示 shows the header's items, the sums of the rows read back.
    EXPECT_EQ(direct.Himokus[2].Gaku, QStringLiteral("92233720381298"));
    EXPECT_EQ(direct.Himokus[1].Gaku, QStringLiteral("1000000000000"));
    const CSekou nesting = stored(QStringLiteral("A2"));
    ASSERT_EQ(nesting.gyo.size(), 1);
    EXPECT_EQ(nesting.Himokus[2].Gaku, QStringLiteral("92233720381298"));
    // A2's row is priced at A1's unit price cut to four figures: what that
    // cut leaves of A1's items lands on その他, and the items add up.
    EXPECT_EQ(nesting.gyo[0].total, QStringLiteral("93,230,000,000,000"));
    EXPECT_EQ(nesting.gyo[0].Himokus[0].Gaku, QStringLiteral("-3,720,381,298"));
    EXPECT_EQ(UnitPriceFixture::costItemsOff(nesting), QStringList());

    // The explorer's write of a price keeps them whole too, the edge of the
    // range included; a price stored before, with its items cut, reads back
    // as it was stored.
    CSekou edited = direct;
    edited.CODE = QStringLiteral("A3");
    edited.gyo[0].Himokus[2].Gaku = QStringLiteral("-922,337,203,685,477.5807");
    edited.gyo[1].Himokus[1].Gaku = QStringLiteral("1,000,000,000,0");
    QString msg;
    ASSERT_EQ(VrkSqlFunc::WriteSekou(std, edited, VrkSqlFunc::SekouWrite::Insert, msg), 0)
        << msg.toStdString();
    const CSekou written = stored(QStringLiteral("A3"));
    EXPECT_EQ(written.gyo[0].Himokus[2].Gaku, QStringLiteral("-922,337,203,685,477.5807"));
    EXPECT_EQ(written.gyo[1].Himokus[1].Gaku, QStringLiteral("1,000,000,000,0"));
}

TEST_F(RecalcTest, NestedUnitPricesAreRefreshedAndStoredBottomUp)
{
    basic(QStringLiteral("T1"), QStringLiteral("1000"), QStringLiteral("02"));
    basic(QStringLiteral("T2"), QStringLiteral("50"), QStringLiteral("01"));
    construction(QStringLiteral("A3"), QStringLiteral("1"),
                 {row({}, QStringLiteral("2"), QStringLiteral("7"))});
    construction(QStringLiteral("A2"), QStringLiteral("1"),
                 {row(QStringLiteral("T2"), QStringLiteral("10"), QStringLiteral("1")),
                  row(QStringLiteral("A3"), QStringLiteral("1"), QStringLiteral("1"))});
    construction(QStringLiteral("A1"), QStringLiteral("10"),
                 {row(QStringLiteral("T1"), QStringLiteral("2"), QStringLiteral("1")),
                  row(QStringLiteral("A2"), QStringLiteral("3"), QStringLiteral("1")),
                  row(QStringLiteral("QS001"), QStringLiteral("4"), QStringLiteral("1"),
                      QStringLiteral("ｈ"))});

    CSekou result;
    ASSERT_TRUE(recalc(QStringLiteral("A1"), result)) << calc.msg.toStdString();
    EXPECT_TRUE(calc.KeiMod);
    EXPECT_EQ(result.total, QStringLiteral("4,542"));
    EXPECT_EQ(result.tanka, QStringLiteral("454.2"));

    const CSekou a3 = stored(QStringLiteral("A3"));
    EXPECT_EQ(a3.total, QStringLiteral("14"));
    const CSekou a2 = stored(QStringLiteral("A2"));
    EXPECT_EQ(a2.total, QStringLiteral("514"));
    EXPECT_EQ(a2.gyo[0].Name, QStringLiteral("名T2"));
    const CSekou a1 = stored(QStringLiteral("A1"));
    EXPECT_EQ(a1.total, QStringLiteral("4,542"));
    ASSERT_EQ(a1.gyo.size(), 3);
    EXPECT_EQ(a1.gyo[0].total, QStringLiteral("2,000"));
    EXPECT_EQ(a1.gyo[1].tanka, QStringLiteral("514"));
    EXPECT_EQ(a1.gyo[1].total, QStringLiteral("1,542"));
    EXPECT_EQ(a1.gyo[2].tanka, QStringLiteral("250"));
    EXPECT_EQ(a1.gyo[2].total, QStringLiteral("1,000"));
    // Cost items: 資材 from T2 (scaled by the row's quantity), 労務費 from T1,
    // その他 from A3's free row, 機械･損料 from the machine row.
    EXPECT_EQ(a1.Himokus[0].Gaku, QStringLiteral("42"));
    EXPECT_EQ(a1.Himokus[1].Gaku, QStringLiteral("1500"));
    EXPECT_EQ(a1.Himokus[2].Gaku, QStringLiteral("2000"));
    EXPECT_EQ(a1.Himokus[4].Gaku, QStringLiteral("1000"));
    EXPECT_EQ(messages.count(), 0);
}

// A row's cost items are set where its price is looked up, before its
// formula: 再計算 stored a 諸雑費 row and a row of a quantity formula with
// the items of the amounts before, and a basic price stored with decimals
// with its item worked out on the price as stored, 1,000 × 30,700.5 =
// 30,700,500 beside the 30,701,000 the row is priced at (1,000 × 30,701).
// Every row's items now add up to its amount and the price's to its total,
// at the top and in the construction price it uses, whose 基準数量 is 10.
TEST_F(RecalcTest, EveryRowsCostItemsAddUpToItsAmount)
{
    basic(QStringLiteral("T1"), QStringLiteral("30700.5"), QStringLiteral("02"));
    basic(QStringLiteral("U1"), QStringLiteral("17,600"), QStringLiteral("01"));
    const auto formula = [](CGyo g, const char* siki) {
        g.siki = QString::fromLatin1(siki);
        return g;
    };
    construction(
        QStringLiteral("A2"), QStringLiteral("10"),
        {formula(row(QStringLiteral("U1"), QStringLiteral("1"), QStringLiteral("1")),
                 "<S>10*1.02|"),
         row(QStringLiteral("T1"), QStringLiteral("0.6"), QStringLiteral("1")),
         formula(row({}, QStringLiteral("1"), QStringLiteral("1650")), "<K>(#1_K+#2_K)*0.03|")});
    construction(QStringLiteral("A1"), QStringLiteral("1"),
                 {row(QStringLiteral("T1"), QStringLiteral("1,000"), QStringLiteral("1")),
                  row(QStringLiteral("A2"), QStringLiteral("0.96"), QStringLiteral("1"))});
    CSekou result;
    ASSERT_TRUE(recalc(QStringLiteral("A1"), result)) << calc.msg.toStdString();
    const CSekou a1 = stored(QStringLiteral("A1"));
    ASSERT_EQ(a1.gyo.size(), 2);
    EXPECT_EQ(a1.gyo[0].total, QStringLiteral("30,701,000"));
    EXPECT_EQ(a1.gyo[0].Himokus[2].Gaku, QStringLiteral("30,701,000"));
    const CSekou a2 = stored(QStringLiteral("A2"));
    ASSERT_EQ(a2.gyo.size(), 3);
    EXPECT_EQ(a2.gyo[0].amount, QStringLiteral("10.2"));
    EXPECT_EQ(a2.gyo[0].Himokus[1].Gaku, a2.gyo[0].total);
    EXPECT_EQ(a2.gyo[2].Himokus[0].Gaku, a2.gyo[2].total);
    EXPECT_EQ(UnitPriceFixture::costItemsOff(a2), QStringList());
    EXPECT_EQ(UnitPriceFixture::costItemsOff(a1), QStringList());
    EXPECT_EQ(UnitPriceFixture::costItemsOff(result), QStringList());
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(RecalcTest, MissingBasicPriceAndMachineRowsByUnit)
{
    construction(QStringLiteral("A1"), QStringLiteral("1"),
                 {row(QStringLiteral("T9"), QStringLiteral("2"), QStringLiteral("500")),
                  row(QStringLiteral("QS001"), QStringLiteral("1"), QStringLiteral("11"),
                      QStringLiteral("h")),
                  row(QStringLiteral("QS001"), QStringLiteral("1"), QStringLiteral("12"),
                      QStringLiteral("日")),
                  row(QStringLiteral("QS002"), QStringLiteral("1"), QStringLiteral("13"),
                      QStringLiteral("日")),
                  row(QStringLiteral("QS003"), QStringLiteral("1"), QStringLiteral("14"),
                      QStringLiteral("供用日")),
                  row(QStringLiteral("QS404"), QStringLiteral("1"), QStringLiteral("15"),
                      QStringLiteral("ｈ"))});
    CSekou result;
    ASSERT_TRUE(recalc(QStringLiteral("A1"), result)) << calc.msg.toStdString();
    const CSekou a1 = stored(QStringLiteral("A1"));
    EXPECT_EQ(a1.gyo[0].tanka, QStringLiteral("0"));
    EXPECT_EQ(a1.gyo[0].total, QStringLiteral("0"));
    EXPECT_TRUE(a1.gyo[0].Himokus[0].Gaku.isEmpty());
    EXPECT_EQ(a1.gyo[1].tanka, QStringLiteral("11"));
    EXPECT_EQ(a1.gyo[2].tanka, QStringLiteral("12"));
    EXPECT_EQ(a1.gyo[3].tanka, QStringLiteral("3,500"));
    EXPECT_EQ(a1.gyo[4].tanka, QStringLiteral("1,234"));
    EXPECT_EQ(a1.gyo[5].tanka, QStringLiteral("15"));
    EXPECT_EQ(a1.total, QStringLiteral("4,772"));
}

TEST_F(RecalcTest, UnitPriceThatUsesItselfIsReportedAndNotStored)
{
    construction(QStringLiteral("A1"), QStringLiteral("1"),
                 {row(QStringLiteral("B1"), QStringLiteral("1"), QStringLiteral("5"))});
    construction(QStringLiteral("B1"), QStringLiteral("1"),
                 {row(QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("5"))});
    construction(QStringLiteral("C1"), QStringLiteral("1"),
                 {row(QStringLiteral("C1"), QStringLiteral("1"), QStringLiteral("5"))});
    CSekou result;
    EXPECT_FALSE(recalc(QStringLiteral("A1"), result));
    EXPECT_TRUE(calc.msg.contains(QStringLiteral("A1"))) << calc.msg.toStdString();
    EXPECT_EQ(stored(QStringLiteral("A1")).total, QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("B1")).total, QStringLiteral("1"));
    EXPECT_FALSE(recalc(QStringLiteral("C1"), result));
    EXPECT_TRUE(calc.msg.contains(QStringLiteral("C1")));
}

// A stored basic price that is no number stops 再計算 and names its code:
// read as 0 it would price every row that uses it at nothing. The unit
// price that uses it, directly or through a nested one, keeps what was
// stored; an empty or Null price is 0, as the system writes none.
TEST_F(RecalcTest, ABasicPriceThatIsNoNumberIsReportedAndNotPriced)
{
    const struct
    {
        const char* price;
        bool null;
        const char* total;
    } cases[] = {
        {"abc", false, nullptr},   {"24400円", false, nullptr},
        {"12,3x", false, nullptr}, {"", false, "0"},
        {"", true, "0"},           {"24,400", false, "48,800"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        const QString basicCode = QStringLiteral("T%1").arg(++n);
        const QString direct = QStringLiteral("A%1").arg(n);
        const QString nesting = QStringLiteral("B%1").arg(n);
        basic(basicCode, QString::fromUtf8(c.price), QStringLiteral("02"));
        if (c.null) {
            ASSERT_TRUE(ktd.execute(QStringLiteral("UPDATE \"D_基礎単価\" SET \"単価\" = NULL "
                                                   "WHERE \"コード\" = ?1"),
                                    {basicCode})
                            .ok());
        }
        directAndNesting(direct, nesting,
                         {row(basicCode, QStringLiteral("2"), QStringLiteral("1"))});
        for (const QString& top : {direct, nesting}) {
            SCOPED_TRACE(top.toStdString());
            CSekou result;
            const bool done = recalc(top, result);
            if (c.total) {
                EXPECT_TRUE(done) << calc.msg.toStdString();
                EXPECT_EQ(stored(top).total, QString::fromLatin1(c.total));
                continue;
            }
            EXPECT_FALSE(done);
            EXPECT_EQ(calc.msg,
                      QStringLiteral("基礎単価データ（Tan.ktd）の単価が数値ではありません\r\n\r\n"
                                     "単価コード = ") +
                          basicCode);
            EXPECT_EQ(stored(direct).total, QStringLiteral("1"));
            EXPECT_EQ(stored(nesting).total, QStringLiteral("1"));
        }
    }
    EXPECT_EQ(messages.count(), 0);
}

// A row that 再計算 prices by the figure it holds (a free row, a machine row
// whose loss the table does not give, a row naming a construction price
// stored without rows, a digit-coded row) names the unit price and the row
// when that figure is no number, directly or from a nested unit price, and
// nothing on the path is written; the forms the system writes read as
// before and an empty price is 0.
TEST_F(RecalcTest, ARowPricedByItsOwnFigureThatIsNoNumberIsNamed)
{
    construction(QStringLiteral("A0"), QStringLiteral("1"), {});
    const struct
    {
        const char* name;
        CGyo row;
    } kinds[] = {
        {"free row", row({}, QStringLiteral("2"), {})},
        {"unknown machine loss",
         row(QStringLiteral("QS404"), QStringLiteral("2"), {}, QStringLiteral("ｈ"))},
        {"machine row of no loss unit", row(QStringLiteral("QS001"), QStringLiteral("2"), {})},
        {"unit price without rows", row(QStringLiteral("A0"), QStringLiteral("2"), {})},
        {"digit code", row(QStringLiteral("1001"), QStringLiteral("2"), {})},
    };
    // An empty price is read (what a zero product leaves differs by kind).
    const struct
    {
        const char* price;
        bool read;
        const char* total;
    } prices[] = {{"abc", false, nullptr},    {"24400円", false, nullptr},
                  {"23,610", true, "47,220"}, {"-1,200", true, "-2,400"},
                  {"+153", true, "306"},      {"", true, nullptr}};
    int n = 0;
    for (const auto& kind : kinds) {
        for (const auto& price : prices) {
            SCOPED_TRACE(kind.name);
            SCOPED_TRACE(price.price);
            ++n;
            const QString direct = QStringLiteral("A%1").arg(n);
            const QString nesting = QStringLiteral("B%1").arg(n);
            CGyo own = kind.row;
            own.tanka = QString::fromUtf8(price.price);
            directAndNesting(direct, nesting,
                             {row({}, QStringLiteral("1"), QStringLiteral("7")), own});
            for (const QString& top : {direct, nesting}) {
                SCOPED_TRACE(top.toStdString());
                CSekou result;
                const bool done = recalc(top, result);
                if (price.read) {
                    ASSERT_TRUE(done) << calc.msg.toStdString();
                    if (price.total) {
                        EXPECT_EQ(stored(direct).gyo[1].total, QString::fromLatin1(price.total));
                    }
                    continue;
                }
                EXPECT_FALSE(done);
                EXPECT_EQ(calc.msg,
                          QStringLiteral("施工単価データ（Tan.std）の明細の単価が数値ではありません"
                                         "\r\n\r\n単価コード = ") +
                              direct + QStringLiteral("\r\n\r\n行番号 = 2"));
                EXPECT_EQ(stored(direct).total, QStringLiteral("1"));
                EXPECT_EQ(stored(nesting).total, QStringLiteral("1"));
            }
        }
    }
    EXPECT_EQ(messages.count(), 0);
}

// A row's price, its amount or the total past the currency's range stops
// the recalculation, whether the price is recalculated itself or through a
// price that holds it, naming it, the row where there is one and the field;
// neither price is stored. Up to the edge the figures are taken whole.
TEST_F(RecalcTest, AFigurePastTheCurrencysRangeIsNamedAndNothingIsStored)
{
    basic(QStringLiteral("T9"), QStringLiteral("461168601842739"), QStringLiteral("01"));
    const struct
    {
        const char* name;
        CGyo row;
        const char* refusal; // field and row; "" when the figures hold
    } cases[] = {
        {"edge", row({}, QStringLiteral("1"), QStringLiteral("922337203685470")), ""},
        {"free row's price", row({}, QStringLiteral("1"), QStringLiteral("922337203685478")),
         "明細の単価|2"},
        {"free row's amount", row({}, QStringLiteral("2"), QStringLiteral("461168601842739")),
         "明細の金額|2"},
        {"basic price's amount", row(QStringLiteral("T9"), QStringLiteral("2"), {}),
         "明細の金額|2"},
        {"total", row({}, QStringLiteral("1"), QStringLiteral("922337203685471")), "合計金額|"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        const QString direct = QStringLiteral("A%1").arg(n);
        const QString nesting = QStringLiteral("B%1").arg(n);
        directAndNesting(direct, nesting,
                         {row({}, QStringLiteral("1"), QStringLiteral("7")), c.row});
        for (const QString& top : {direct, nesting}) {
            SCOPED_TRACE(top.toStdString());
            CSekou result;
            const bool done = recalc(top, result);
            const QStringList refusal = QString::fromUtf8(c.refusal).split(u'|');
            if (refusal.size() < 2) {
                ASSERT_TRUE(done) << calc.msg.toStdString();
                EXPECT_EQ(stored(direct).total, QStringLiteral("922,337,203,685,477"));
                continue;
            }
            EXPECT_FALSE(done);
            QString named = QStringLiteral("施工単価データ（Tan.std）の") + refusal[0] +
                            QStringLiteral("が大きすぎます\r\n\r\n単価コード = ") + direct;
            if (!refusal[1].isEmpty())
                named += QStringLiteral("\r\n\r\n行番号 = ") + refusal[1];
            EXPECT_EQ(calc.msg, named);
            EXPECT_EQ(stored(direct).total, QStringLiteral("1"));
            EXPECT_EQ(stored(nesting).total, QStringLiteral("1"));
        }
    }
    EXPECT_EQ(messages.count(), 0);
}

// A figure of the machine-loss table that another program or an outside edit
// left as no number or past a Long's range stops 再計算 and names the table,
// the column and the machine, where it priced the machine at 0 (a 換算値 of
// 0 gives 0 without a word) or on a clipped figure; nothing on the path is
// stored. Blanks of any kind and Null are an empty figure, 0, as before; a
// figure the value does not read prices nothing wrong; a machine the table
// lacks keeps the row's own price.
TEST_F(RecalcTest, AMachineLossFigureThatCannotBeReadStopsTheRecalculation)
{
    auto jkd = db::Database::create(folders.workDir() + QStringLiteral("/Tan2.jkd"));
    ASSERT_TRUE(jkd);
    ASSERT_TRUE(jkd->executeScript(
                       QStringLiteral("CREATE TABLE \"損料算定表\" (\"コード\" TEXT, \"日区分\" "
                                      "INTEGER, \"運転1時間損料\" INTEGER, \"供用1日損料\" "
                                      "INTEGER, \"運転1時間換算値\" INTEGER, \"供用1日換算値\" "
                                      "INTEGER, \"年間標準運転時間\" INTEGER, \"年間標準運転日数\" "
                                      "INTEGER, \"年間標準供用日数\" INTEGER);"))
                    .ok());
    const QString noNumber = QStringLiteral("が数値ではありません");
    const QString tooLarge = QStringLiteral("が大きすぎます");
    const struct
    {
        const char* column;
        const char* stored; // an SQL literal
        const char* unit;
        QString refused;   // why, after the column; empty when it is priced
        const char* total; // of the row (2 × its price) when priced
    } cases[] = {
        {"運転1時間換算値", "'abc'", "ｈ", noNumber, nullptr},
        {"運転1時間換算値", "'１２x'", "ｈ", noNumber, nullptr},
        {"供用1日換算値", "1e2000000", "供用日", tooLarge, nullptr},
        {"運転1時間換算値", "-1e2000000", "ｈ", tooLarge, nullptr},
        {"運転1時間換算値", "3000000000", "ｈ", tooLarge, nullptr},
        {"運転1時間換算値", "'2147483648'", "ｈ", tooLarge, nullptr},
        {"日区分", "'abc'", "ｈ", noNumber, nullptr},
        {"運転1時間換算値", "' '", "ｈ", {}, "0"},
        {"運転1時間換算値", "char(9)", "ｈ", {}, "0"},
        {"運転1時間換算値", "'　'", "ｈ", {}, "0"},
        {"運転1時間換算値", "NULL", "ｈ", {}, "0"},
        {"運転1時間換算値", "'1,234'", "ｈ", {}, "2,468"},
        // Read by no value of the unit.
        {"供用1日換算値", "'abc'", "ｈ", {}, "500"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString code = QStringLiteral("QS%1").arg(100 + ++n);
        ASSERT_TRUE(jkd->execute(QStringLiteral("INSERT INTO \"損料算定表\" VALUES "
                                                "(?1, 0, 200, 1500, 250, 2100, 1000, 0, 200)"),
                                 {code})
                        .ok());
        ASSERT_TRUE(jkd->execute(QStringLiteral("UPDATE \"損料算定表\" SET \"%1\" = %2 WHERE "
                                                "\"コード\" = ?1")
                                     .arg(QString::fromUtf8(c.column), QString::fromUtf8(c.stored)),
                                 {code})
                        .ok());
    }
    QString loaded;
    ASSERT_TRUE(JktSub::LoadSonryoTable(*jkd, loaded)) << loaded.toStdString();
    n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const QString code = QStringLiteral("QS%1").arg(100 + ++n);
        const QString direct = QStringLiteral("A%1").arg(n);
        const QString nesting = QStringLiteral("B%1").arg(n);
        directAndNesting(
            direct, nesting,
            {row(code, QStringLiteral("2"), QStringLiteral("7"), QString::fromUtf8(c.unit))});
        for (const QString& top : {direct, nesting}) {
            SCOPED_TRACE(top.toStdString());
            CSekou result;
            const bool done = recalc(top, result);
            if (c.refused.isEmpty()) {
                ASSERT_TRUE(done) << calc.msg.toStdString();
                EXPECT_EQ(stored(direct).gyo[0].total, QString::fromLatin1(c.total));
                continue;
            }
            EXPECT_FALSE(done);
            EXPECT_EQ(calc.msg, QStringLiteral("条件単価データ（Tan.jkd）の損料算定表の") +
                                    QString::fromUtf8(c.column) + c.refused +
                                    QStringLiteral("\r\n\r\n単価コード = ") + code);
            EXPECT_EQ(stored(direct).total, QStringLiteral("1"));
            EXPECT_EQ(stored(nesting).total, QStringLiteral("1"));
        }
    }
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(RecalcTest, NestingDeeperThanTheDepthSettingIsRefused)
{
    kit.dep = 2;
    construction(QStringLiteral("A4"), QStringLiteral("1"),
                 {row({}, QStringLiteral("1"), QStringLiteral("9"))});
    construction(QStringLiteral("A3"), QStringLiteral("1"),
                 {row(QStringLiteral("A4"), QStringLiteral("1"), QStringLiteral("1"))});
    construction(QStringLiteral("A2"), QStringLiteral("1"),
                 {row(QStringLiteral("A3"), QStringLiteral("1"), QStringLiteral("1"))});
    construction(QStringLiteral("A1"), QStringLiteral("1"),
                 {row(QStringLiteral("A2"), QStringLiteral("1"), QStringLiteral("1"))});
    construction(QStringLiteral("A0"), QStringLiteral("1"),
                 {row(QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("1"))});
    CSekou result;
    // Two levels below A1 are followed (A2, A3): A4 lies within, so A1 completes.
    ASSERT_TRUE(recalc(QStringLiteral("A1"), result)) << calc.msg.toStdString();
    EXPECT_EQ(stored(QStringLiteral("A1")).total, QStringLiteral("9"));
    // From A0, A4 is the fourth level and is refused; nothing on its path is stored.
    construction(QStringLiteral("A5"), QStringLiteral("1"),
                 {row({}, QStringLiteral("1"), QStringLiteral("7"))});
    EXPECT_FALSE(recalc(QStringLiteral("A0"), result));
    EXPECT_FALSE(calc.msg.isEmpty());
    EXPECT_EQ(stored(QStringLiteral("A0")).total, QStringLiteral("1"));
}

TEST_F(RecalcTest, LumpRowAndUnitPriceWithoutRowsKeepTheirValues)
{
    CGyo lump = row({}, {}, {});
    lump.total = QStringLiteral("5000");
    construction(QStringLiteral("A1"), QStringLiteral("1"), {lump});
    construction(QStringLiteral("A2"), QStringLiteral("1"), {});
    CSekou result;
    ASSERT_TRUE(recalc(QStringLiteral("A1"), result));
    EXPECT_EQ(stored(QStringLiteral("A1")).total, QStringLiteral("5,000"));
    ASSERT_TRUE(recalc(QStringLiteral("A2"), result));
    EXPECT_EQ(stored(QStringLiteral("A2")).total, QStringLiteral("1"));
}

// One stored price gives one total whichever calculation prices it: 計算,
// and 再計算 of the price itself or of a price that uses it. A row whose 数量
// is empty is priced as the 1.00 it becomes (再計算 kept its stored amount, 計算
// priced 1 × 単価 the second time); a lump row, an amount and no 単価, keeps
// its amount whether stored with an empty 数量 or with the 1.00 計算 gave it
// (再計算 priced that one at 0); a 数量 stored with 14 decimals is priced on
// the three the calculation reads, and stored so.
TEST_F(RecalcTest, EveryCalculationPricesAStoredRowQuantityAlike)
{
    basic(QStringLiteral("T1"), QStringLiteral("30,700"), QStringLiteral("02"));
    CGyo lump = row({}, {}, {});
    lump.total = QStringLiteral("5000");
    CGyo lumpCalculated = row({}, QStringLiteral("1.00"), QStringLiteral("0"));
    lumpCalculated.total = QStringLiteral("5,000");
    CGyo decimals = row({}, QStringLiteral("0.32258064516129"), QStringLiteral("81,800"));
    decimals.total = QStringLiteral("26,339");
    directAndNesting(
        QStringLiteral("A1"), QStringLiteral("A2"),
        {row(QStringLiteral("T1"), {}, QStringLiteral("30,700")), lump, lumpCalculated, decimals});
    // 30,700 + 5,000 + 5,000 + 26,339.
    const QString total = QStringLiteral("67,039");
    const QStringList quantities = {QStringLiteral("1.00"), QStringLiteral("1.00"),
                                    QStringLiteral("1.00"), QStringLiteral("0.322")};
    auto quantitiesOf = [](const CSekou& s) {
        QStringList out;
        for (const CGyo& g : s.gyo)
            out << g.amount;
        return out;
    };
    CSekou calculated;
    ASSERT_TRUE(calc.Calculation(stored(QStringLiteral("A1")), calculated));
    EXPECT_EQ(calculated.total, total);
    EXPECT_EQ(quantitiesOf(calculated), quantities);
    for (const char* code : {"A1", "A2", "A1"}) {
        SCOPED_TRACE(code);
        CSekou result;
        ASSERT_TRUE(recalc(QString::fromLatin1(code), result)) << calc.msg.toStdString();
        const CSekou a1 = stored(QStringLiteral("A1"));
        EXPECT_EQ(a1.total, total);
        EXPECT_EQ(quantitiesOf(a1), quantities);
        ASSERT_TRUE(calc.Calculation(a1, calculated));
        EXPECT_EQ(calculated.total, total);
    }
}

// A row 数量 of any blank is empty, as one ASCII blank is: a tab, a
// full-width blank or a line end left by an outside edit read as a figure of
// 0 and priced A000000020's row 2 at nothing (21,720 / 217,218), where the
// 1.00 it becomes gives 24,880 / 248,839. A "." or "．" is no figure: named
// as "abc" is by 計算 and by 再計算 of the price and of a price that holds
// it, and nothing is stored.
TEST_F(RecalcTest, AnyBlankRowQuantityIsEmptyAndADotIsNamed)
{
    basic(QStringLiteral("U1"), QStringLiteral("17,600"), QStringLiteral("01"));
    basic(QStringLiteral("T1"), QStringLiteral("24,400"), QStringLiteral("02"));
    basic(QStringLiteral("T2"), QStringLiteral("30,700"), QStringLiteral("02"));
    const struct
    {
        const char* name;
        QString quantity;
        bool read;
    } cases[] = {
        {"ASCII blank", QStringLiteral(" "), true},
        {"tab", QStringLiteral("\t"), true},
        {"full-width blank", QStringLiteral("　"), true},
        {"line end", QStringLiteral("\r\n"), true},
        {"blanks of each kind", QStringLiteral(" \t　 "), true},
        {"dot", QStringLiteral("."), false},
        {"full-width dot", QStringLiteral("．"), false},
        {"no figure", QStringLiteral("abc"), false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 計算 of the price, 再計算 of it and 再計算 of a price that holds it.
        for (const int path : {0, 1, 2}) {
            SCOPED_TRACE(path);
            ++n;
            const QString direct = QStringLiteral("A%1").arg(n);
            const QString nesting = QStringLiteral("B%1").arg(n);
            const QString& quantity = c.quantity;
            ASSERT_TRUE(std
                            .executeScript(UnitPriceFixture::concretePriceSql(
                                direct, QStringLiteral("T2"), quantity, QStringLiteral("30,700")))
                            .ok());
            construction(nesting, QStringLiteral("1"),
                         {row(direct, QStringLiteral("1"), QStringLiteral("1"))});
            CSekou result;
            const bool done = path == 0 ? calc.Calculation(stored(direct), result)
                                        : recalc(path == 1 ? direct : nesting, result);
            const CSekou price = path == 0 ? result : stored(direct);
            if (c.read) {
                ASSERT_TRUE(done) << calc.msg.toStdString();
                EXPECT_EQ(price.tanka + QStringLiteral(" / ") + price.total,
                          QStringLiteral("24,880 / 248,839"));
                EXPECT_EQ(price.gyo.value(1).amount, QStringLiteral("1.00"));
                continue;
            }
            EXPECT_FALSE(done);
            EXPECT_EQ(calc.msg,
                      QStringLiteral("施工単価データ（Tan.std）の明細の数量が数値ではありません"
                                     "\r\n\r\n単価コード = ") +
                          direct + QStringLiteral("\r\n\r\n行番号 = 2"));
            EXPECT_EQ(stored(direct).total, QStringLiteral("236,190"));
            EXPECT_EQ(stored(direct).gyo.value(1).amount, quantity);
        }
    }
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(RecalcTest, FailedWriteIsReported)
{
    CSekou notStored;
    notStored.CODE = QStringLiteral("A9");
    notStored.amount = QStringLiteral("1");
    notStored.gyo = {row({}, QStringLiteral("1"), QStringLiteral("1"))};
    CSekou result;
    EXPECT_FALSE(calc.Recalc(notStored, result));
    calc.db2 = nullptr;
    EXPECT_FALSE(calc.Recalc(notStored, result));
    EXPECT_FALSE(calc.msg.isEmpty());
}

TEST(JktSubTest, MachineLossValuesAndTheirMessages)
{
    TestFolders folders;
    auto jkd = db::Database::create(folders.workDir() + QStringLiteral("/Tan.jkd"));
    ASSERT_TRUE(jkd);
    ASSERT_TRUE(
        jkd->executeScript(
               QStringLiteral("CREATE TABLE \"損料算定表\" (\"コード\" TEXT, \"日区分\" INTEGER, "
                              "\"運転1時間損料\" INTEGER, \"供用1日損料\" INTEGER, "
                              "\"運転1時間換算値\" INTEGER, \"供用1日換算値\" INTEGER, "
                              "\"年間標準運転時間\" INTEGER, \"年間標準運転日数\" INTEGER, "
                              "\"年間標準供用日数\" INTEGER);"
                              "INSERT INTO \"損料算定表\" VALUES "
                              "('QS001', 0, 200, 1500, 250, 2100, 1000, 0, 200),"
                              "('QS002', 1, 3000, 1000, 3500, 1200, 0, 150, 200),"
                              "('QS009', 0, 200, 1500, 250, 2100, 0, 0, 200);"))
            .ok());
    QString msg;
    ASSERT_TRUE(JktSub::LoadSonryoTable(*jkd, msg));
    struct Case
    {
        const char* code;
        int unit;
        double q;
        double r;
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {"QS001", 0, 0, 0, "250", ""},
        {"QS001", 2, 0, 0, "2100", ""},
        {"QS001", 1, 0, 0, "0", "単位タイプが不正です"},
        {"QS002", 1, 0, 0, "3500", ""},
        {"QSxxx", 0, 0, 0, "0", "算定表に対象データありません"},
        {"QS001", 0, 1, 0, "0", "補正区分が誤っています"},
        // 200 × 1 + 1500 × 1 ÷ 5 = 500; per service day × 5.
        {"QS001", 0, 1, 1, "500", ""},
        {"QS001", 2, 1, 1, "2500", ""},
        {"QS009", 0, 1, 1, "0", "算定表データが不正です"},
        // A loss Currency cannot hold is no loss of 0: the row keeps its price.
        {"QS001", 0, 1e15, 1, "0", "算定表データが不正です"},
    };
    for (const Case& c : cases) {
        QString message;
        const vb::Currency v =
            JktSub::GetSonryo(QString::fromUtf8(c.code), c.unit, c.q, c.r, message);
        EXPECT_EQ(v.toString(), QString::fromUtf8(c.value)) << c.code << " " << c.unit;
        EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.code << " " << c.unit;
    }
    EXPECT_EQ(JktSub::RoundSignificant(123456, 3).value().toString(), QStringLiteral("123000"));
    EXPECT_EQ(JktSub::RoundSignificant(98765, 3).value().toString(), QStringLiteral("98800"));
    EXPECT_EQ(JktSub::RoundSignificant(12.345, 3).value().toString(), QStringLiteral("12"));
    EXPECT_EQ(JktSub::RoundSignificant(0, 3).value().toString(), QStringLiteral("0"));
    JktSub::ClearSonryoTable();
    QString message;
    (void)JktSub::GetSonryo(QStringLiteral("QS001"), 0, 0, 0, message);
    EXPECT_EQ(message, QStringLiteral("算定表に対象データありません"));
}

} // namespace
