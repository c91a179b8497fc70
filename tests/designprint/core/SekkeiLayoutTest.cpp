/*
 * Tests the calculations below the printed report, without making a file. One part works on
 * geometry: column edges, rows per page and the place of the totals. The other part covers the
 * texts: number formatting, and SekkeiTables::Collect, which turns position keys into tables of
 * ready-to-print rows. The expected values follow from the shared document and format, so they
 * change when those fixtures do.
 */
#include "designprint/core/SekkeiGrid.h"
#include "designprint/core/SekkeiTables.h"

#include "PrintFixtures.h"
#include "designprint/core/VrkPrtParam.h"

#include <gtest/gtest.h>

namespace {

TEST(ColumnGrid, SharesTheWidthByWeightAmongTheUpperColumns)
{
    FmtRecord f = printfixtures::format();
    // The weights are cleared first so that only the columns named below share the 180 mm.
    for (FmtHyoSet1& c : f.HyoSet1)
        c.KoumokuHaba = 0;
    f.HyoSet1[0].KoumokuHaba = 2;
    f.HyoSet1[1].KoumokuHaba = 1;
    f.HyoSet1[2].KoumokuHaba = 1;
    // A lower column neither takes width nor sets an edge.
    f.HyoSet1[3].KoumokuHaba = 50;
    f.HyoSet1[3].GedanHyouji = true;
    f.HyoSet1[3].HyoujiJun = 2;
    SekkeiGrid::ColumnGrid g = SekkeiGrid::CalcColumnEdges(f);
    // edge[k] is the left edge of display position k, and edge[k + 1] its right one. Weights 2, 1
    // and 1 split 180 mm into 90, 45 and 45: 10, 100, 145, 190. The weight 50 of the lower column
    // would change all of these if it were counted.
    EXPECT_DOUBLE_EQ(g.edge[1], 10);
    EXPECT_DOUBLE_EQ(g.edge[2], 100);
    EXPECT_DOUBLE_EQ(g.edge[3], 145);
    EXPECT_DOUBLE_EQ(g.edge[4], 190);
    EXPECT_DOUBLE_EQ(g.edge[5], 190); // weight 0 columns end where they begin
    EXPECT_DOUBLE_EQ(g.rowHeight, 10);
    // The argument is an index into HyoSet1, counted from 0: column 1 has position 2, which the
    // lower column 3 shares.
    EXPECT_TRUE(SekkeiGrid::isUpperOfPair(f, 1));
    EXPECT_FALSE(SekkeiGrid::isUpperOfPair(f, 0));

    for (FmtHyoSet1& c : f.HyoSet1)
        c.KoumokuHaba = 0;
    // With no weight at all there is nothing to divide by; the first column then takes the full
    // width and the other edges fall on the right border.
    g = SekkeiGrid::CalcColumnEdges(f);
    for (int k = 2; k <= 8; ++k)
        EXPECT_DOUBLE_EQ(g.edge[size_t(k)], 190) << k;
    // A format without rows still gives one row a page, so that paging can move forward.
    f.HyoSet2.Gyosu = 0;
    EXPECT_EQ(SekkeiGrid::rowsPerPage(f), 1);
}

TEST(TotalsPlacement, FollowsTheStyle)
{
    // n is the number of rows a page and r the next free row counted from 0, so r equal to n means
    // a full page.
    struct Case
    {
        bool show;
        int style;
        int kind;
        int n;
        int r;
        SekkeiGrid::TotalsPlace want;
    };
    using P = SekkeiGrid::TotalsPlace;
    // Style 0 keeps a blank row even if that moves the totals on: r = 9 would put them at 10, so
    // they open a new page. Style 1 gives the blank row up at r = 9 and uses row 9. Styles 3 to 5
    // add a second line: 3 and 4 keep the two together, so style 4 moves both on at r = 9, while 5
    // lets the second line go to the next page alone.
    const Case cases[] = {
        // Three sub-folders, a blank row and two sheets use rows 0 to 5.
        {true, 0, 0, 10, 6, P{true, false, 7}},
        {true, 2, 0, 10, 6, P{true, false, 6}},
        // Only the last row free: style 0 goes on, style 1 drops the blank.
        {true, 0, 1, 10, 9, P{true, true, 0}},
        {true, 1, 1, 10, 9, P{true, false, 9}},
        {true, 1, 1, 10, 5, P{true, false, 6}},
        {true, 2, 1, 10, 10, P{true, true, 0}},
        {true, 1, 1, 10, 10, P{true, true, 0, false, false, 0, true}},
        {true, 4, 1, 10, 9, P{true, true, 0, true, false, 1, true}},
        // The second line; 設計内訳書 never has it.
        {true, 3, 1, 10, 4, P{true, false, 5, true, false, 6}},
        {true, 3, 1, 10, 8, P{true, true, 0, true, false, 1}},
        {true, 5, 1, 10, 9, P{true, false, 9, true, true, 0}},
        {true, 4, 1, 10, 8, P{true, false, 8, true, false, 9}},
        {true, 3, 0, 10, 4, P{true, false, 5}},
        {false, 0, 1, 10, 4, P{}},
    };
    for (const Case& c : cases) {
        const P got = SekkeiGrid::placeTotals(c.show, c.style, c.kind, c.n, c.r);
        const QString where = QStringLiteral("style %1 kind %2 r %3").arg(c.style).arg(c.kind).arg(c.r);
        EXPECT_EQ(got.print, c.want.print) << qPrintable(where);
        EXPECT_EQ(got.newPage, c.want.newPage) << qPrintable(where);
        EXPECT_EQ(got.row, c.want.row) << qPrintable(where);
        EXPECT_EQ(got.second, c.want.second) << qPrintable(where);
        EXPECT_EQ(got.newPage2, c.want.newPage2) << qPrintable(where);
        EXPECT_EQ(got.row2, c.want.row2) << qPrintable(where);
        EXPECT_EQ(got.blankFirst, c.want.blankFirst) << qPrintable(where);
    }
}

TEST(PrintNumbers, QuantitiesArePrintedWhole)
{
    // Decimals after the third are cut and not rounded: .56789 becomes .567, not .568.
    EXPECT_EQ(SekkeiTables::quantityText(QStringLiteral("1234.56789")), QStringLiteral("1,234.567"));
    // Fifteen characters would keep "567,890,123.456", another number.
    EXPECT_EQ(SekkeiTables::quantityText(QStringLiteral("1234567890123.4567")),
              QStringLiteral("1,234,567,890,123.456"));
    EXPECT_EQ(SekkeiTables::amountText(QStringLiteral("1234567")), QStringLiteral("1,234,567"));
    EXPECT_EQ(SekkeiTables::amountText(QStringLiteral("0.25")), QStringLiteral("0.25"));
    // An empty value stays empty and doesn't become 0.
    EXPECT_EQ(SekkeiTables::amountText(QString()), QString());
}

TEST(PrintTables, WalkTheDocumentInKeyOrder)
{
    const CVrkSekkei d = printfixtures::document();
    PrtTarget target;
    target.TgtFlag = 1;
    // The keys mix a folder, a position 0 and a sub-folder. Positions count from 1, so "0/" names
    // nothing and is passed over without an error.
    target.TgtKeys = {QStringLiteral("1/"), QStringLiteral("0/"), QStringLiteral("1/1/")};
    QList<SekkeiTable> tables;
    ASSERT_EQ(SekkeiTables::Collect(kUchiwake, 0, d, target, tables), 0);
    ASSERT_EQ(tables.size(), 2); // 0/ is skipped
    EXPECT_EQ(tables[0].head.Meisyo, QStringLiteral("工事区分A"));
    EXPECT_EQ(tables[0].subFolderRows, 2);
    EXPECT_EQ(tables[1].subFolderRows, 0);
    EXPECT_EQ(tables[1].sheetRows, 2);
    EXPECT_EQ(tables[1].rows[0].kind, 2);
    // A sheet listed in its folder shows its own kingaku, 1000, not the sum of its rows.
    EXPECT_EQ(tables[1].rows[0].Kingaku, QStringLiteral("1,000"));

    target.TgtKeys = {QStringLiteral("1/1/1_")};
    ASSERT_EQ(SekkeiTables::Collect(kIchii, 1, d, target, tables), 0);
    // The list still held two tables from the call before, so Collect replaces its content and
    // doesn't append.
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(tables[0].rows.size(), 3);
    // The label is put together from the sheet's Ksuryo and Tani, 100 and m2.
    EXPECT_EQ(tables[0].label2, QStringLiteral("100m2当たり単価"));
    EXPECT_EQ(tables[0].amount2, QStringLiteral("1,234.5"));
    EXPECT_EQ(tables[0].rows[2].CodeLine, QStringLiteral("S000000003"));

    target.TgtKeys = {QStringLiteral("9/")};
    // Unlike 0, a position past the last folder is an error: the document has six folders, and the
    // call returns 9.
    EXPECT_EQ(SekkeiTables::Collect(kUchiwake, 0, d, target, tables), 9);

    // The basic list is one table, with a place for a key that named nothing.
    target.TgtKeys = {QStringLiteral("3"), QStringLiteral("7")};
    ASSERT_EQ(SekkeiTables::Collect(kKiso, 0, d, target, tables), 0);
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(tables[0].rows[0].Tanka, QStringLiteral("3,000"));
    EXPECT_EQ(tables[0].rows[1].kind, SheetRowRec::Unresolved);
    EXPECT_FALSE(tables[0].hasTotals);
}

// Memos typed in the system's editors before CR LF was kept, or pasted from
// another program, hold LF or CR breaks.
TEST(PrintTables, AMemoIsInLinesWhateverBreaksItWasStoredWith)
{
    CVrkSekkei d = printfixtures::document();
    CVrkTanka& sheet = d.fol[0].fol[0].tanka[0];
    sheet.memo = QStringLiteral("見出し一\n見出し二\r見出し三");
    sheet.Gen.gyo[0].memo = QStringLiteral("行の一\n行の二");
    // The lambda is generic because the table head and a row are different types that share only
    // the names of the three memo fields.
    const auto expectLines = [](const auto& rec, const char* first, const char* second,
                                const char* third) {
        EXPECT_EQ(rec.Memo1, QString::fromUtf8(first));
        EXPECT_EQ(rec.Memo2, QString::fromUtf8(second));
        EXPECT_EQ(rec.Memo3, QString::fromUtf8(third));
    };
    PrtTarget target;
    target.TgtFlag = 1;
    QList<SekkeiTable> tables;
    target.TgtKeys = {QStringLiteral("1/1/1_")};
    ASSERT_EQ(SekkeiTables::Collect(kIchii, 0, d, target, tables), 0);
    ASSERT_EQ(tables.size(), 1);
    expectLines(tables[0].head, "見出し一", "見出し二", "見出し三");
    // A memo with two lines leaves the third field empty.
    expectLines(tables[0].rows[0], "行の一", "行の二", "");

    target.TgtKeys = {QStringLiteral("1/1/")};
    ASSERT_EQ(SekkeiTables::Collect(kUchiwake, 0, d, target, tables), 0);
    ASSERT_EQ(tables.size(), 1);
    // The same sheet memo appears in two places: in the head when the sheet has its own table, and
    // in the row when its folder lists it.
    expectLines(tables[0].rows[0], "見出し一", "見出し二", "見出し三");
}

} // namespace
