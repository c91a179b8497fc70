/*
 * Checks how a unit price sheet of a job is built from library prices and how its rows and
 * formulas are edited. The fixture tests put basic prices into a price folder, call a Fill
 * function on a job document and an empty sheet, and compare both sides of the sheet, or the error
 * text kept in the document. The plain tests call the editing functions directly: new rows, guards
 * for deleting and moving, formula text, and the record the formula evaluator reads. Rows count
 * from 1 in those calls and in formulas, but from 0 in the gyo lists.
 */
#include "DesignFixture.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "design/core/CVrkCal.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiSheetEdit.h"
#include "pricelib/core/CGyo.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/CVrkCalc.h"

#include <gtest/gtest.h>

namespace {

using designfixture::sheetRow;
using namespace SekkeiSheetEdit;

// The prefixes 規, 摘 and メ keep the text fields of one row different from each other. A row without
// a code is one that has no library price behind it.
CGyo libraryRow(const QString& code, const QString& name, const QString& amount,
                const QString& tanka = QString(), const QString& siki = QString())
{
    CGyo g;
    g.CODE = code;
    g.Name = name;
    g.amount = amount;
    g.tanka = tanka;
    g.siki = siki;
    g.kikaku = QStringLiteral("規") + name;
    g.Tani = QStringLiteral("m");
    g.Tekiyou = QStringLiteral("摘") + name;
    g.memo = QStringLiteral("メ") + name;
    return g;
}

// A construction unit price of base quantity 10 with a basic price, a 諸雑費
// row and a free row with an amount formula.
CSekou threeRowSekou(const QString& basic = QStringLiteral("S0010"))
{
    CSekou s;
    s.CODE = QStringLiteral("A0010");
    s.Name = QStringLiteral("護岸工");
    s.kikaku = QStringLiteral("H=2m");
    s.Tani = QStringLiteral("m2");
    s.Tekiyou = QStringLiteral("摘要");
    s.memo = QStringLiteral("メモ");
    // SekouRyou and amount hold different figures because they go to different places in the
    // sheet: 25 becomes SuryoDay and 10 becomes the base quantity Ksuryo.
    s.SekouRyou = QStringLiteral("25");
    s.amount = QStringLiteral("10");
    s.gyo = {libraryRow(basic, QStringLiteral("砂"), QStringLiteral("2")),
             libraryRow(QString(), QStringLiteral("諸雑費"), QStringLiteral("3"), QString(),
                        QStringLiteral("<K>\\4|")),
             libraryRow(QString(), QStringLiteral("運搬"), QStringLiteral("3"),
                        QStringLiteral("500"), QStringLiteral("<K>#1_K*0.1|"))};
    return s;
}

// Gives each test a fresh job document tied to a temporary price folder that holds one basic
// price, S0010 at 1000 with cost item 01. The document starts without any prices of its own.
class SheetBuildTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The amounts below come from real calculation, so its settings have to be in place before
        // a Fill function runs.
        designfixture::setCalculationKit();
        prices.setFolders(doc);
        prices.addBasic(QStringLiteral("S0010"), QStringLiteral("01"), QStringLiteral("1000"),
                        QStringLiteral("砂"));
    }

    // Must stay above prices, whose initialiser asks state for the work folder; members are
    // constructed in the order they are declared.
    ProgramState state;
    ScriptedMessages messages;
    designfixture::PriceFolder prices{state.folders().workDir()};
    CVrkSekkei doc;
};

TEST_F(SheetBuildTest, ConstructionPriceGivesBothSidesItsRowsAsLumpSumsWhereTheyHaveFormulas)
{
    CVrkTanka work;
    // The kind of sheet is set by the caller before filling: 2 for a construction unit price, 4
    // for a market price.
    work.sakuseikubun = 2;
    ASSERT_EQ(FillFromSekou(doc, 0, threeRowSekou(), QStringLiteral("5"), false, work), 0)
        << doc.Func_errmsg().toStdString();
    EXPECT_EQ(work.meisyo, u"護岸工");
    EXPECT_EQ(work.Kikaku, u"H=2m");
    EXPECT_EQ(work.Tani, u"m2");
    EXPECT_EQ(work.SuryoDay, u"25");
    EXPECT_TRUE(work.flgHenko);
    // The basic price used by the first row has been copied into the job, once for each side.
    EXPECT_EQ(doc.KisoTanGen.size(), 1);
    EXPECT_EQ(doc.KisoTanHen.size(), 1);
    // Both sides go through the same checks, since a new sheet starts with equal content on 当初 and
    // 変更.
    for (const CVrkTankaS* side : {&work.Gen, &work.Hen}) {
        ASSERT_EQ(side->gyo.size(), 3);
        EXPECT_EQ(side->Ksuryo, u"10") << "the base quantity is the price's own";
        EXPECT_EQ(side->Suryo, u"5");
        EXPECT_EQ(side->Gaicyu, 0);
        const CVrkTankaGyo& basic = side->gyo[0];
        EXPECT_EQ(basic.gyotype, 1);
        EXPECT_EQ(basic.Code, u"S0010");
        EXPECT_EQ(basic.kingaku, u"2000");
        const CVrkTankaGyo& misc = side->gyo[1];
        EXPECT_EQ(misc.gyotype, 3);
        EXPECT_EQ(misc.meisyo, u"諸雑費");
        EXPECT_EQ(misc.Tani, u"式");
        EXPECT_EQ(misc.Suryo, u"1");
        // Only the formula part is compared; what stands after the bar is left open.
        EXPECT_TRUE(misc.siki.startsWith(u"<K>\\4|"));
        const CVrkTankaGyo& free = side->gyo[2];
        EXPECT_EQ(free.gyotype, 4);
        EXPECT_EQ(free.meisyo, u"運搬");
        EXPECT_EQ(free.Tani, u"式");
        // The library row had 3 m at 500. Because it has an amount formula, it becomes 1 式, and
        // its amount is 2000 * 0.1 = 200 instead of 3 * 500.
        EXPECT_EQ(free.Suryo, u"1");
        EXPECT_EQ(free.kingaku, u"200");
        // Rows without a price keep the cost item they were given; a basic
        // price's row takes its price's.
        EXPECT_EQ(misc.HimokuCode, u"00");
        EXPECT_EQ(free.HimokuCode, u"00");
        EXPECT_EQ(basic.HimokuCode, u"01");
    }

    // The industry variant subcontracts both sides.
    CVrkTanka variant;
    // The second sheet is filled into the same document, which already holds S0010, so this also
    // covers a price the job has before the call.
    variant.sakuseikubun = 2;
    ASSERT_EQ(FillFromSekou(doc, 0, threeRowSekou(), QStringLiteral("1"), true, variant), 0);
    EXPECT_EQ(variant.Gen.Gaicyu, 1);
    EXPECT_EQ(variant.Hen.Gaicyu, 1);
}

TEST_F(SheetBuildTest, AFailedFetchOrRecalculationIsReportedNotStoredAsZeros)
{
    CVrkTanka work;
    work.sakuseikubun = 2;
    // S9999 is not in the price folder, so the row has no price to fetch.
    EXPECT_NE(FillFromSekou(doc, 0, threeRowSekou(QStringLiteral("S9999")), QStringLiteral("1"),
                            false, work),
              0);
    EXPECT_TRUE(work.meisyo.isEmpty()) << "nothing is filled after a failed fetch";

    // The market price path looks its code up as well, and must report the same missing code
    // instead of succeeding with an empty price.
    CKisotan missing;
    missing.CODE = QStringLiteral("S9999");
    CVrkTanka market;
    market.sakuseikubun = 4;
    EXPECT_NE(FillFromKisotan(doc, missing, QStringLiteral("1"), false, market), 0);
}

// A library price brought into the job as a new sheet, meeting a price that
// is no number, is named and takes nothing in: the job's own copy of a price
// the sheet shares with others keeps its price, with houhou 1 too. A market
// price the same.
TEST_F(SheetBuildTest, ASheetFromALibraryPriceThatIsNoNumberTakesNothingIn)
{
    prices.addBasic(QStringLiteral("S0020"), QStringLiteral("01"), QStringLiteral("24400円"));
    CSekou sekou = threeRowSekou();
    // The bad price comes in the last row, after S0010 has been found, so the test shows that rows
    // handled earlier leave no trace in the job either.
    sekou.gyo.append(
        libraryRow(QStringLiteral("S0020"), QStringLiteral("砂利"), QStringLiteral("1")));
    // The job's copy costs 900 and the library's 1000, so an overwritten copy would show up in the
    // comparison below.
    doc.KisoTanGen = {designfixture::jobBasic(QStringLiteral("S0010"), QStringLiteral("01"),
                                              QStringLiteral("900"))};
    doc.KisoTanHen = doc.KisoTanGen;
    // Both values of houhou must end in the same way; the document is reused, so a change made in
    // the first round would also fail the second.
    for (const int houhou : {0, 1}) {
        SCOPED_TRACE(houhou);
        CVrkTanka work;
        work.sakuseikubun = 2;
        EXPECT_EQ(FillFromSekou(doc, houhou, sekou, QStringLiteral("1"), false, work), -1);
        // The message carries the code of the faulty price, which is how the user finds it among
        // the rows.
        EXPECT_EQ(doc.Func_errmsg(), QStringLiteral("基礎単価データ（Tan.ktd）の単価が数値では"
                                                    "ありません\r\n\r\n単価コード = S0020"));
        for (const QList<CVrkKisoTan>* side : {&doc.KisoTanGen, &doc.KisoTanHen}) {
            ASSERT_EQ(side->size(), 1);
            EXPECT_EQ(side->first().kisotan.tanka, u"900");
        }
        // The construction price itself must not be left in the job without the sheet that needed
        // it.
        EXPECT_TRUE(doc.SekouTanGen.isEmpty());
    }
    CKisotan picked;
    picked.CODE = QStringLiteral("S0020");
    CVrkTanka market;
    market.sakuseikubun = 4;
    EXPECT_EQ(FillFromKisotan(doc, picked, QStringLiteral("3"), false, market), -1);
    EXPECT_TRUE(doc.Func_errmsg().endsWith(u"単価コード = S0020"));
}

TEST_F(SheetBuildTest, MarketPriceTakesItsTextsAndPriceFromTheJobsBasicDatabase)
{
    // Only the code is set, so the name and the price checked below can come from nowhere but the
    // price data.
    CKisotan picked;
    picked.CODE = QStringLiteral("S0010");
    CVrkTanka work;
    work.sakuseikubun = 4;
    ASSERT_EQ(FillFromKisotan(doc, picked, QStringLiteral("3"), false, work), 0)
        << doc.Func_errmsg().toStdString();
    EXPECT_EQ(work.ShijoTankaCode, u"S0010");
    EXPECT_EQ(work.meisyo, u"砂");
    // A market price sheet has no rows. Its base quantity is 1.00, the price is taken as it is,
    // and the amount is 3 * 1000 = 3000.
    for (const CVrkTankaS* side : {&work.Gen, &work.Hen}) {
        EXPECT_TRUE(side->gyo.isEmpty());
        EXPECT_EQ(side->Ksuryo, u"1.00");
        EXPECT_EQ(side->tanka, u"1000");
        EXPECT_EQ(side->kingaku, u"3000");
    }
}

TEST(SheetEditTest, KindsWithoutPickedPricesArePreparedByKindAndVariant)
{
    // This test does not use the fixture, so it has to set up the calculation itself.
    designfixture::setCalculationKit();
    struct Case
    {
        int kind;
        bool variant;
        QString ksuryo;
        int gaicyu;
    };
    // Supplies the default base quantity, so the cases that must leave it alone do not depend on
    // its actual value.
    const CVrkTankaS fresh;
    // Kinds 3 and 5 turn the variant flag into Gaicyu, and kind 5 also sets the base quantity to
    // 1.00. Kind 1001 changes neither, even when the variant is asked for.
    for (const Case& c : {Case{3, false, fresh.Ksuryo, 0}, Case{3, true, fresh.Ksuryo, 1},
                          Case{5, false, QStringLiteral("1.00"), 0},
                          Case{5, true, QStringLiteral("1.00"), 1},
                          Case{1001, true, fresh.Ksuryo, 0}}) {
        CVrkTanka work;
        work.sakuseikubun = c.kind;
        PrepareDirect(c.kind, c.variant, work);
        for (const CVrkTankaS* side : {&work.Gen, &work.Hen}) {
            EXPECT_EQ(side->Ksuryo, c.ksuryo) << c.kind << c.variant;
            EXPECT_EQ(side->Gaicyu, c.gaicyu) << c.kind << c.variant;
            EXPECT_TRUE(side->gyo.isEmpty());
        }
    }
}

TEST(SheetEditTest, NewRowsCarryTheirKindsDefaults)
{
    // A 諸雑費 row is a lump sum and brings its formula along; a free row starts with no formula and
    // with zero quantity and price.
    const CVrkTankaGyo misc = NewGyo(3);
    EXPECT_EQ(misc.meisyo, u"諸雑費");
    EXPECT_EQ(misc.Tani, u"式");
    EXPECT_EQ(misc.Suryo, u"1");
    EXPECT_EQ(misc.siki, u"<K>\\4|");
    EXPECT_EQ(misc.HimokuCode, u"00");
    const CVrkTankaGyo free = NewGyo(4);
    EXPECT_EQ(free.meisyo, u"自由入力");
    EXPECT_EQ(free.Tani, u"m");
    EXPECT_EQ(free.Suryo, u"0");
    EXPECT_EQ(free.tanka, u"0");
    EXPECT_TRUE(free.siki.isEmpty());
}

// Thirteen rows are enough for two-digit row numbers such as #12 and #13. QStringList::value gives
// an empty string past the end of the list, so a caller passes only the formulas it needs. Row 3
// gets the code because the deletion tests remove that row.
QList<CVrkTankaGyo> rowsWith(const QString& code3, const QStringList& formulas)
{
    QList<CVrkTankaGyo> rows;
    for (int i = 0; i < 13; ++i)
        rows.append(sheetRow(4, QString(), QStringLiteral("1"), QStringLiteral("1"),
                             formulas.value(i)));
    rows[2].Code = code3;
    return rows;
}

TEST(SheetEditTest, RowGuardsReadRowNumbersWholeAndBlockWhatWouldPointElsewhere)
{
    struct Case
    {
        QString formulaOfRow1;
        // 0 allows the deletion. 1 means a formula names the row's code, 2 that one names the
        // row's number, and 3 that one names a later row, whose number would shift.
        int deleteBlock; // deleting row 3
        // Moving is blocked only by a formula in another row that names this row's number.
        bool moveBlocked; // moving row 2
    };
    // #12_K must not be read as row 1 or row 2, nor $T00301_K as the code T0030. Where a formula
    // names both row 3 and row 13, the direct reference decides and the answer is 2. A number
    // without an underscore and column letter, as in #2, is no reference.
    const QList<Case> cases = {
        {QString(), 0, false},
        {QStringLiteral("<K>#2_K|2"), 0, true},
        {QStringLiteral("<K>#3_K|3"), 2, false},
        {QStringLiteral("<K>#12_K|12"), 3, false},
        {QStringLiteral("<K>#1_K+#13_T|1"), 3, false},
        {QStringLiteral("<K>#13_T+#3_S|1"), 2, false},
        {QStringLiteral("<K>$T0030_k|1"), 1, false},
        {QStringLiteral("<K>$T00301_K|1"), 0, false},
        {QStringLiteral("<K>&_K|1"), 0, false},
        {QStringLiteral("<K>#2|1"), 0, false},
    };
    for (const Case& c : cases) {
        const QList<CVrkTankaGyo> rows = rowsWith(QStringLiteral("T0030"), {c.formulaOfRow1});
        EXPECT_EQ(DeleteGyoBlock(rows, 3), c.deleteBlock) << c.formulaOfRow1.toStdString();
        EXPECT_EQ(MoveGyoBlocked(rows, 2), c.moveBlocked) << c.formulaOfRow1.toStdString();
    }
    // A row's own formula never blocks it.
    QList<CVrkTankaGyo> own = rowsWith(QString(), {});
    // The formula disappears or travels with its own row, so it cannot be left pointing at a
    // different one.
    own[2].siki = QStringLiteral("<K>#3_K|3");
    EXPECT_EQ(DeleteGyoBlock(own, 3), 0);
    EXPECT_FALSE(MoveGyoBlocked(own, 3));
    // Deleting the last row: nothing after it moves.
    own[0].siki = QStringLiteral("<K>#12_K|1");
    EXPECT_EQ(DeleteGyoBlock(own, 13), 0);
    // #_K has no number and #3 has no column, so both are skipped; the others come back in the
    // order they are written.
    EXPECT_EQ(SikiRowRefs(QStringLiteral("#1_K+#12_S-#_K+#3")), QList<int>({1, 12}));
}

TEST(SheetEditTest, StoredFormulasSplitAndJoin)
{
    struct Case
    {
        QString stored;
        int kind;
        QString formula;
    };
    // The stored form is a tag, the formula, a bar and a value. <S> gives kind 0 and <K> kind 1,
    // the formula ends at the first bar or at the end of the text, and text without a tag gives
    // kind 1 with no formula. The backslash in "?\?(" keeps the compiler from reading a trigraph;
    // the string itself holds two question marks.
    for (const Case& c : {Case{QStringLiteral("<S>?\?(#1_S)|10"), 0, QStringLiteral("?\?(#1_S)")},
                          Case{QStringLiteral("<K>\\4|"), 1, QStringLiteral("\\4")},
                          Case{QString(), 1, QString()},
                          Case{QStringLiteral("#1_K"), 1, QString()},
                          Case{QStringLiteral("<S>#2_S*2"), 0, QStringLiteral("#2_S*2")},
                          Case{QStringLiteral("<K>a|b|c"), 1, QStringLiteral("a")}}) {
        const SikiParts parts = ParseSikiSuuti(c.stored);
        EXPECT_EQ(parts.kind, c.kind) << c.stored.toStdString();
        EXPECT_EQ(parts.formula, c.formula) << c.stored.toStdString();
    }
    // The reverse of splitting: kind 0 writes <S>, kind 1 writes <K>, and the bar is written even
    // when there is no value after it.
    EXPECT_EQ(ComposeSikiSuuti(0, QStringLiteral("#1_S*2"), QStringLiteral("3*2")),
              u"<S>#1_S*2|3*2");
    EXPECT_EQ(ComposeSikiSuuti(1, QStringLiteral("??"), QString()), u"<K>??|");
}

TEST(SheetEditTest, SearchedPriceMakesAFreeRowAndCodeReferencesBecomeRowNumbers)
{
    CVrkTankaS side;
    // Row 1 refers to row 2 by its code. Replacing row 2 removes that code, so the reference would
    // lose its target unless it were rewritten as a row number.
    side.gyo = {sheetRow(4, QString(), QStringLiteral("1"), QStringLiteral("5"),
                         QStringLiteral("<K>$S0010_K*2|0")),
                sheetRow(1, QStringLiteral("S0010"), QStringLiteral("2"), QStringLiteral("7"),
                         QStringLiteral("<S>1|1"))};
    SearchedTanka found;
    // Thirty full-width characters take 60 bytes at two bytes each, so the name has to be cut to
    // 25.
    found.meisyo = QString(30, u'あ');
    found.Kikaku = QStringLiteral("規格");
    // Six full-width characters take 12 bytes; the limit of 10 leaves five of them.
    found.Tani = QStringLiteral("ｍ３ｍ３ｍ３");
    found.tanka = QStringLiteral("1234");
    found.Tekiyo = QStringLiteral("摘要");
    ReplaceBySearched(side, 2, found);
    const CVrkTankaGyo& g = side.gyo[1];
    EXPECT_EQ(g.gyotype, 4);
    EXPECT_TRUE(g.Code.isEmpty());
    EXPECT_TRUE(g.siki.isEmpty());
    EXPECT_EQ(g.meisyo, QString(25, u'あ')) << "50 bytes";
    EXPECT_EQ(g.Tani, u"ｍ３ｍ３ｍ") << "10 bytes, no half character";
    EXPECT_EQ(g.tanka, u"1234");
    EXPECT_EQ(g.Suryo, u"2") << "the quantity stays";
    // Only the reference changes: $S0010_K becomes #2_K, while the rest of the formula and the
    // value after the bar stay as they were.
    EXPECT_EQ(side.gyo[0].siki, u"<K>#2_K*2|0");
}

TEST(SheetEditTest, FormulaRecordHoldsTheSidesRowsAndTheCurrentRow)
{
    CVrkTankaS side;
    side.Ksuryo = QStringLiteral("10");
    // Prices and amounts are stored as text with thousands separators, which the record has to
    // read as plain numbers.
    side.gyo = {sheetRow(1, QStringLiteral("S1"), QStringLiteral("2"), QStringLiteral("1,000")),
                sheetRow(4, QString(), QStringLiteral("1"), QStringLiteral("300"))};
    side.gyo[0].kingaku = QStringLiteral("2,000");
    side.gyo[1].meisyo = QStringLiteral("運搬");
    side.gyo[1].Kubun = QStringLiteral("02");
    RowFormulaRecord record;
    // Starts as false to show that filling the record resets the flag from an earlier failure.
    record.CalOK = false;
    // An empty string means success; otherwise the returned text is the message for the user.
    ASSERT_EQ(FillSikiRecord(record, side, 2, QStringLiteral("掘削")), QString());
    EXPECT_TRUE(record.CalOK);
    EXPECT_EQ(record.GyoCnt(), 2);
    EXPECT_EQ(record.GyoNo, 2);
    EXPECT_EQ(record.Meisyo, u"運搬");
    EXPECT_FLOAT_EQ(record.Ksuryo, 10);
    EXPECT_EQ(record.row(1).GyoCode, u"S1");
    // The amount is taken from the row's stored kingaku, "2,000", and compared as the raw value of
    // the currency type.
    EXPECT_EQ(record.row(1).GyoKingaku, vb::Currency::fromInteger(2000).value());
    EXPECT_EQ(record.row(2).GyoBunrui, u"02");

    // The evaluator reads the rows from it.
    record.Siki = QStringLiteral("#1_K*0.1");
    record.KeiKbn = RowFormulaAmount;
    CVrkCal cal(record);
    cal.Siki_Keisan2();
    EXPECT_TRUE(record.CalOK);
    EXPECT_EQ(record.Kekka, u"200");

    // A row figure the record cannot hold is named, never read as 0.
    side.gyo[1].Suryo = QStringLiteral("999,999,999,999,999");
    EXPECT_TRUE(
        FillSikiRecord(record, side, 2, QStringLiteral("掘削"))
            .startsWith(QStringLiteral("一位単価「掘削」の 2 行目（運搬）の数量が大きすぎます")));

    // One row more than the record can hold must give the message about too many rows, not a
    // record cut short.
    side.gyo = QList<CVrkTankaGyo>(RowFormulaRecord::MaxRows + 1);
    EXPECT_EQ(FillSikiRecord(record, side, 1, QStringLiteral("掘削")),
              RowFormulaRecord::tooManyRowsMessage());
}

// A sheet made from a construction unit price prices its rows as the library
// prices the stored price: an empty 数量 as the 1.00 it becomes there, one of
// more decimals than the library keeps as the figure it reads, and a row of
// an amount and no 単価 at that amount; made from the figures as stored, the
// sheet priced these rows at 0, 26,388 and 0.
TEST_F(SheetBuildTest, ASheetFromAConstructionPricePricesItsStoredRowsAsTheLibraryDoes)
{
    CSekou sekou = threeRowSekou();
    // The four rows cover an empty quantity with a price, a quantity with many decimals, an empty
    // quantity on a row without a code, and a row that has nothing but an amount.
    sekou.gyo = {libraryRow(QStringLiteral("S0010"), QStringLiteral("砂"), QString(),
                            QStringLiteral("1000")),
                 libraryRow(QString(), QStringLiteral("運搬"), QStringLiteral("0.32258064516129"),
                            QStringLiteral("81800")),
                 libraryRow(QString(), QStringLiteral("型枠"), QString(), QStringLiteral("700")),
                 libraryRow(QString(), QStringLiteral("雑材料"), QString())};
    // The total is set here because libraryRow leaves it empty.
    sekou.gyo[3].total = QStringLiteral("5,000");

    CSekou library;
    CVrkCalc calc;
    // The library's own calculation runs first, so its total of 33,039 is established before the
    // sheet is compared with it.
    ASSERT_TRUE(calc.Calculation(sekou, library)) << calc.msg.toStdString();
    ASSERT_EQ(library.total, u"33,039");

    CVrkTanka work;
    work.sakuseikubun = 2;
    ASSERT_EQ(FillFromSekou(doc, 0, sekou, QStringLiteral("1"), false, work), 0)
        << doc.Func_errmsg().toStdString();
    for (const CVrkTankaS* side : {&work.Gen, &work.Hen}) {
        ASSERT_EQ(side->gyo.size(), 4);
        QStringList amounts;
        for (const CVrkTankaGyo& row : side->gyo)
            amounts << row.kingaku;
        // The empty quantities count as 1, giving 1000 and 700. The long quantity counts as 0.322,
        // and 0.322 * 81800 = 26339.6 loses its fraction. With the 5000 taken as it stands, the
        // sum is 33039, the library's total.
        EXPECT_EQ(amounts, (QStringList{QStringLiteral("1000"), QStringLiteral("26339"),
                                        QStringLiteral("700"), QStringLiteral("5000")}));
        EXPECT_EQ(side->Kkingaku, u"33039");
    }
}

} // namespace
