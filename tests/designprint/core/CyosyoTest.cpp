/*
 * Checks how quantities in a document's sheets roll up into the statement rows of labour,
 * materials and machine loss, and how sheets and unit prices are keyed for printing. Small
 * builders make prices and sheets, and the fixture combines them into one document whose totals
 * can be worked out by hand. Each test runs the VrkPrtCyosyo functions on that document, on a
 * changed copy of it or on data of its own. The rounding and depth settings are globals in
 * VrkDec::gKit, so they must be set before any rows are built.
 */
#include "PrintFixtures.h"
#include "ProgramState.h"
#include "design/core/CVrkSekkei.h"
#include "designprint/core/VrkPrtCyosyoData.h"

#include <gtest/gtest.h>

namespace {

// The himoku code decides which statement lists the price: "02" appears when rows are built for 2,
// "01" when they are built for 1.
CVrkKisoTan kiso(const char* code, const char* name, const char* himoku, const char* tanka)
{
    CVrkKisoTan k;
    k.kisotan.CODE = QString::fromUtf8(code);
    k.kisotan.Name = QString::fromUtf8(name);
    k.kisotan.HimokuCode = QString::fromUtf8(himoku);
    k.kisotan.tanka = QString::fromUtf8(tanka);
    return k;
}

CGyo gyo(const char* code, const char* amount, const char* tanka = "", const char* name = "")
{
    CGyo g;
    g.CODE = QString::fromUtf8(code);
    g.amount = QString::fromUtf8(amount);
    g.tanka = QString::fromUtf8(tanka);
    g.Name = QString::fromUtf8(name);
    return g;
}

// The amount is the base quantity its rows are stated for. A001 has base 10 and holds 2 of S001,
// so using 5 of A001 takes 5 × 2 / 10 = 1.
CVrkSekouTan sekou(const char* code, const char* amount, QList<CGyo> rows, const char* rwari = "",
                   qint32 rwariHyo = 0)
{
    CVrkSekouTan s;
    s.Sekou.CODE = QString::fromUtf8(code);
    s.Sekou.amount = QString::fromUtf8(amount);
    s.Sekou.gyo = std::move(rows);
    s.RWari = QString::fromUtf8(rwari);
    s.RWariHyo = rwariHyo;
    return s;
}

// The type selects where the price comes from: 1 looks the code up in KisoTanGen, 2 in
// SekouTanGen, and 4 is a free row that carries its own name and price.
CVrkTankaGyo row(qint32 type, const char* code, const char* suryo, const char* himoku = "00")
{
    CVrkTankaGyo g;
    g.gyotype = type;
    g.Code = QString::fromUtf8(code);
    g.Suryo = QString::fromUtf8(suryo);
    g.HimokuCode = QString::fromUtf8(himoku);
    return g;
}

// Each row quantity is scaled by suryo / ksuryo, so 10 over 100 turns a row of 30 into 3. A ksuryo
// of 0 makes the ratio 0 instead of failing.
CVrkTanka sheet(const char* suryo, const char* ksuryo, QList<CVrkTankaGyo> rows)
{
    CVrkTanka t;
    t.Gen.Suryo = QString::fromUtf8(suryo);
    t.Gen.Ksuryo = QString::fromUtf8(ksuryo);
    t.Gen.gyo = std::move(rows);
    return t;
}

// GoogleTest builds a new fixture for each test, so prices and sheets that one test appends to doc
// never reach the next.
class CyosyoRollUp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Quantities are rounded to one decimal, halves away from zero, which is why 1.25 counts
        // as 1.3.
        VrkDec::gKit.SketaFlag = true;
        VrkDec::gKit.sketa = 1;
        VrkDec::gKit.hstype = 0; // half away from zero
        VrkDec::gKit.dep = 4;
        doc.KisoTanGen = {kiso("S001", "普通作業員", "02", "20000"),
                          kiso("S002", "特殊作業員", "02", "25000"),
                          kiso("S003", "セメント", "01", "15000")};
        doc.SekouTanGen = {
            sekou("A001", "10",
                  {gyo("S001", "2"), gyo("A002", "5"), gyo("QS01", "3", "1000", "ﾊﾞｯｸﾎｳ")}),
            sekou("A002", "1",
                  {gyo("S001", "0.5"), gyo("QS01", "1", "1000", "ﾊﾞｯｸﾎｳ"),
                   gyo("QS01", "2", "1200", "ﾊﾞｯｸﾎｳ")}),
            // The same code taken in under a labour surcharge.
            sekou("A001", "1", {gyo("S001", "4")}, "10", 1),
        };
        CVrkFol top = printfixtures::folder(QStringLiteral("T"), 1);
        CVrkFol sub = printfixtures::folder(QStringLiteral("F"), 1, 2);
        CVrkTankaGyo free = row(4, "", "7", "02");
        free.meisyo = QStringLiteral("手元");
        free.tanka = QStringLiteral("18000");
        // ratio 0.1: 3 directly; 5 of A001 → 1 and, through A002 (2.5), 1.25.
        sub.tanka.append(sheet("10", "100", {row(1, "S001", "30"), row(2, "A001", "50"), free}));
        // The surcharge fields must match as well as the code. With "10" and 1 this row resolves
        // to the second A001, giving 4 of S001; the plain A001 would give only 0.2 directly.
        CVrkTanka surcharged = sheet("1", "1", {row(2, "A001", "1")});
        surcharged.Gen.RWari = QStringLiteral("10");
        surcharged.Gen.RWariHyo = 1;
        sub.tanka.append(surcharged);
        // Were this sheet counted, its 100 of S001 would lift the labour quantity from 9.3 to
        // 109.3.
        CVrkTanka gaicyu = sheet("1", "1", {row(1, "S001", "100"), row(4, "", "1", "02")});
        gaicyu.Gen.Gaicyu = 1;
        sub.tanka.append(gaicyu);
        sub.tanka.append(sheet("1", "0", {row(1, "S001", "5")})); // ratio 0
        top.fol.append(sub);
        doc.fol.append(top);
    }

    ProgramState state;
    CVrkSekkei doc;
};

TEST_F(CyosyoRollUp, LabourSumsThroughNestedUnitPricesRoundingEachAddend)
{
    QList<CyosyoGyo> rows;
    ASSERT_EQ(VrkPrtCyosyo::BuildSiyoRows(doc, 2, 0, rows), 0);
    ASSERT_EQ(rows.size(), 3);
    // The free row first (no code), then by code.
    EXPECT_EQ(rows[0].Kind, 2);
    EXPECT_EQ(rows[0].Meisyo, QStringLiteral("手元"));
    // 7 × 0.1 = 0.7, and 0.7 × 18000 = 12600.
    EXPECT_EQ(rows[0].Suryo, QStringLiteral("0.7"));
    EXPECT_EQ(rows[0].Kingaku, QStringLiteral("12600"));
    // 3 + 1 + 1.3 (1.25 rounded by itself) + 4 (the surcharged copy); the
    // subcontracted sheet and the sheet of base quantity 0 add nothing.
    EXPECT_EQ(rows[1].Code, QStringLiteral("S001"));
    EXPECT_EQ(rows[1].Suryo, QStringLiteral("9.3"));
    EXPECT_EQ(rows[1].Kingaku, QStringLiteral("186000"));
    // Listed though unused.
    EXPECT_EQ(rows[2].Code, QStringLiteral("S002"));
    EXPECT_EQ(rows[2].Suryo, QStringLiteral("0"));
    EXPECT_EQ(rows[2].Kingaku, QStringLiteral("0"));
    EXPECT_EQ(VrkPrtCyosyo::Total(rows).toString(), QStringLiteral("198600"));

    QList<CyosyoGyo> materials;
    // No sheet uses S003, so this row too comes from the price list alone.
    ASSERT_EQ(VrkPrtCyosyo::BuildSiyoRows(doc, 1, 0, materials), 0);
    ASSERT_EQ(materials.size(), 1);
    EXPECT_EQ(materials[0].Meisyo, QStringLiteral("セメント"));
}

TEST_F(CyosyoRollUp, MachineLossRowsByCodeAndPrice)
{
    QList<CyosyoGyo> rows;
    ASSERT_EQ(VrkPrtCyosyo::BuildSiyoRows(doc, 4, 0, rows), 0);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].Kind, 3);
    EXPECT_EQ(rows[0].Tanka, QStringLiteral("1000"));
    EXPECT_EQ(rows[0].Suryo, QStringLiteral("4")); // 1.5 in A001, 2.5 in A002
    EXPECT_EQ(rows[1].Tanka, QStringLiteral("1200"));
    // Only A002 holds the 1200 price: 2.5 of A002 × 2 = 5. Rows that share code QS01 but differ in
    // price stay apart.
    EXPECT_EQ(rows[1].Suryo, QStringLiteral("5"));
    EXPECT_EQ(rows[1].Kingaku, QStringLiteral("6000"));
}

TEST_F(CyosyoRollUp, NestingBeyondTheLevelDepthFails)
{
    // A001 → A002 is two levels; a third comes from A003.
    doc.SekouTanGen.append(sekou("A003", "1", {gyo("A001", "1")}));
    doc.fol[0].fol[0].tanka.append(sheet("1", "1", {row(2, "A003", "1")}));
    QList<CyosyoGyo> rows;
    // The chain A003 → A001 → A002 is three levels deep: a dep of 3 refuses it, while 4 lets it
    // through.
    VrkDec::gKit.dep = 3;
    EXPECT_EQ(VrkPrtCyosyo::BuildSiyoRows(doc, 2, 0, rows), -1);
    VrkDec::gKit.dep = 4;
    EXPECT_EQ(VrkPrtCyosyo::BuildSiyoRows(doc, 2, 0, rows), 0);
    // A code the side does not hold adds nothing and is no failure.
    doc.fol[0].fol[0].tanka.append(sheet("1", "1", {row(2, "A999", "1")}));
    EXPECT_EQ(VrkPrtCyosyo::BuildSiyoRows(doc, 2, 0, rows), 0);
}

// A job's basic price that is summed, or a machine-loss row that is used,
// holding a price that is no number stops the statement and names it, as the
// sheets' recalculation does, instead of listing it at an amount of 0; an
// unused price adds nothing to refuse, and the forms the system writes read.
TEST_F(CyosyoRollUp, APriceThatIsNoNumberStopsTheStatementAndIsNamed)
{
    // A null amount marks a price that must be refused. Otherwise it is the expected S001 amount,
    // with the fraction dropped: 1,234.5 × 9.3 = 11480.85 gives 11480. An empty price reads as 0.
    const struct
    {
        const char* price;
        const char* amount; // of S001 (9.3) and of the 1,200 loss row (5)
    } cases[] = {{"abc", nullptr},     {"24400円", nullptr}, {"24,400", "226920"},
                 {"1,234.5", "11480"}, {"+20000", "186000"}, {"", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        const QString price = QString::fromUtf8(c.price);
        // Each bad price goes into its own copy of doc, so the labour and machine cases can't
        // trigger each other's message.
        CVrkSekkei labour = doc;
        labour.KisoTanGen[0].kisotan.tanka = price;
        CVrkSekkei machines = doc;
        machines.SekouTanGen[1].Sekou.gyo[2].tanka = price;
        QList<CyosyoGyo> rows;
        QString why;
        if (c.amount) {
            ASSERT_EQ(VrkPrtCyosyo::BuildSiyoRows(labour, 2, 0, rows, &why), 0);
            EXPECT_EQ(rows[1].Kingaku, QString::fromLatin1(c.amount));
            EXPECT_EQ(VrkPrtCyosyo::BuildSiyoRows(machines, 4, 0, rows, &why), 0);
            EXPECT_TRUE(why.isEmpty());
            continue;
        }
        EXPECT_EQ(VrkPrtCyosyo::BuildSiyoRows(labour, 2, 0, rows, &why), -1);
        EXPECT_EQ(why, QStringLiteral("工事内の基礎単価の単価が数値ではありません\r\n\r\n"
                                      "単価コード = S001"));
        EXPECT_EQ(VrkPrtCyosyo::BuildSiyoRows(machines, 4, 0, rows, &why), -1);
        // The row number in the message counts from 1, so gyo[2] is reported as 3.
        EXPECT_EQ(why, QStringLiteral("工事内の施工単価の明細の単価が数値ではありません\r\n\r\n"
                                      "単価コード = A002\r\n\r\n行番号 = 3"));
        // S002 is listed but summed nowhere.
        CVrkSekkei unused = doc;
        unused.KisoTanGen[1].kisotan.tanka = price;
        EXPECT_EQ(VrkPrtCyosyo::BuildSiyoRows(unused, 2, 0, rows, &why), 0);
    }
}

TEST_F(CyosyoRollUp, TotalsPastThe32BitRangeStayExact)
{
    // Two of these amounts already pass 2147483647, so the sum can't be held in a signed 32-bit
    // integer at any point after the first row.
    QList<CyosyoGyo> rows(3);
    for (CyosyoGyo& g : rows)
        g.Kingaku = QStringLiteral("2000000000");
    EXPECT_EQ(VrkPrtCyosyo::Total(rows).toString(), QStringLiteral("6000000000"));
}

TEST_F(CyosyoRollUp, KeysFollowSubFoldersFirstAndSplitTheCommonClass)
{
    CVrkSekkei d = printfixtures::document();
    d.fol[0].tanka.append(printfixtures::sheet(QStringLiteral("直下"), 0));
    // A key is the path of one-based positions, ending in the sheet's own. The sheet added
    // directly to the top folder comes last, as 1/1_, after those of its subfolder.
    EXPECT_EQ(VrkPrtCyosyo::CollectSheetKeys(d), (QStringList{"1/1/1_", "1/1/2_", "1/1_"}));

    d.SekouTanGen.clear();
    const char* const items[][3] = {
        {"B002", "0501", "2"}, {"B001", "0601", "1"}, {"B003", "0502", "1"}, {"B000", "0501", ""}};
    for (const auto& it : items) {
        CVrkSekouTan s;
        s.Sekou.CODE = QString::fromUtf8(it[0]);
        s.Sekou.Kubun = QString::fromUtf8(it[1]);
        s.gou = QString::fromUtf8(it[2]);
        d.SekouTanGen.append(s);
    }
    QStringList own, common;
    // Keys are one-based positions in SekouTanGen. A Kubun starting with "05" goes to common, so
    // only B001 (0601) is left in own. The empty 号 sorts first, then "1" and "2", giving 4, 3, 1.
    VrkPrtCyosyo::CollectSekouKeys(d, 0, QStringLiteral("05"), own, common);
    EXPECT_EQ(own, QStringList{"2"});
    EXPECT_EQ(common, (QStringList{"4", "3", "1"})); // by 号, then code
    // With an empty class all four entries are common. The lists still hold the previous result
    // here, so the call has to replace their contents, not add to them.
    VrkPrtCyosyo::CollectSekouKeys(d, 0, QString(), own, common);
    EXPECT_TRUE(own.isEmpty());
    EXPECT_EQ(common.size(), 4);
}

} // namespace
