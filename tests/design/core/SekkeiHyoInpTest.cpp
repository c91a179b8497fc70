#include "design/core/SekkeiHyoInp.h"

#include "DesignFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace SekkeiHyoInp;

// A row from a short pattern: "1:title", "2:title", "3:title" for level rows
// ("F1:title" for a fixed one), "s:name:amount" for a sheet row, "" for an
// empty row, "x" for a row with two level cells.
Row make(const QString& pattern)
{
    Row row;
    if (pattern == u"x") {
        row.cell(1) = QStringLiteral("A");
        row.cell(2) = QStringLiteral("B");
        return row;
    }
    const QStringList parts = pattern.split(u':');
    if (parts[0] == u"s") {
        row.cell(4) = parts.value(1);
        row.cell(ColKingaku) = parts.value(2);
        return row;
    }
    if (parts[0].startsWith(u'F')) {
        row.fixed = true;
        row.cell(parts[0].mid(1).toInt()) = parts.value(1);
        return row;
    }
    if (!parts[0].isEmpty())
        row.cell(parts[0].toInt()) = parts.value(1);
    return row;
}

vb::Currency yen(qint64 value)
{
    return vb::Currency::fromInteger(value).value();
}

Table make(const QStringList& patterns)
{
    Table rows;
    for (const QString& s : patterns)
        rows.push_back(make(s));
    return rows;
}

// The fixed tail of every document.
const QStringList kTail = {QStringLiteral("F1:共通仮設費"), QStringLiteral("F1:現場管理費"),
                           QStringLiteral("F1:一般管理費")};

TEST(SekkeiHyoInpTest, CheckHyoFindsTheFirstFaultyRow)
{
    struct Case
    {
        QStringList rows;
        int fault;
    };
    const QList<Case> cases = {
        {QStringList{"1:A", "2:B", "s:x:1", "3:C", "s:y:2"} + kTail, 0},
        // A sheet directly under a level-1 row, or above every folder.
        {QStringList{"1:A", "s:x:1", "2:B"} + kTail, 2},
        {QStringList{"s:x:1", "1:A"} + kTail, 1},
        // Two level cells in one row.
        {QStringList{"1:A", "x"} + kTail, 2},
        // A level-2 row with no level-1 row above it.
        {QStringList{"2:B", "1:A"} + kTail, 1},
        // A level-3 row whose nearest folder above is a level-1 row.
        {QStringList{"1:A", "3:C"} + kTail, 2},
        // Level-3 rows are passed over on the way up.
        {QStringList{"1:A", "2:B", "3:C", "3:D", "s:x:1"} + kTail, 0},
        // A typed level-1 row below the fixed rows.
        {QStringList{"1:A", "2:B"} + kTail + QStringList{"1:Z"}, 6},
        // An empty row is a sheet row: sound under a level-2 row.
        {QStringList{"1:A", "2:B", ""} + kTail, 0},
        // No 共通仮設費 row: every typed level-1 row is faulty.
        {QStringList{"1:A", "2:B"}, 1},
        {QStringList{}, 1},
        // 共通仮設費 first, or typed with a blank behind it.
        {kTail, 1},
        {QStringList{"1:A", "2:B", "F1:共通仮設費 ", "F1:現場管理費"}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckHyo(make(c.rows)), c.fault) << c.rows.join(u'|').toStdString();
}

TEST(SekkeiHyoInpTest, CheckKoseiFindsTheFirstFaultyRow)
{
    struct Case
    {
        QStringList rows;
        int fault;
    };
    const QList<Case> cases = {
        {QStringList{"1:A", "2:B", "3:C", "2:D"} + kTail, 0},
        {QStringList{"1:A", ""} + kTail, 2},
        {QStringList{"1:A", "x"} + kTail, 2},
        {QStringList{"2:B", "1:A"} + kTail, 1},
        {QStringList{"1:A", "3:C"} + kTail, 2},
        {QStringList{"1:A"} + kTail + QStringList{"1:Z"}, 5},
        {kTail, 1},
        {QStringList{}, 1},
        // Without fixed rows a typed level-1 row is sound anywhere.
        {QStringList{"1:A", "2:B", "1:C"}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckKosei(make(c.rows)), c.fault) << c.rows.join(u'|').toStdString();

    // A level-1 folder holding sheets would lose them from the tree window.
    Table rows = make(QStringList{"1:A", "2:B"} + kTail);
    rows[0].cell(4) = QStringLiteral("□ 護岸工 ");
    EXPECT_EQ(CheckKosei(rows), 1);
}

// The structure editor's refusal names a cell and puts the keyboard in it:
// the title column of the faulty row where the mend is typed.
TEST(SekkeiHyoInpTest, KoseiFaultNamesTheCellToMend)
{
    struct Case
    {
        QStringList rows;
        int row;
        int col;
    };
    const QList<Case> cases = {
        {QStringList{"1:A", "2:B", "3:C", "2:D"} + kTail, 0, 0},
        // An empty row takes a title one level below the folder above it.
        {QStringList{"1:A", ""} + kTail, 2, 2},
        {QStringList{"1:A", "2:B", ""} + kTail, 3, 3},
        {QStringList{"1:A", "2:B", "3:C", ""} + kTail, 4, 3},
        {QStringList{""} + kTail, 1, 1},
        // Of two titles, the one out of its place.
        {QStringList{"1:A", "x"} + kTail, 2, 1},
        {QStringList{"x"} + kTail, 1, 2},
        {QStringList{"2:B", "1:A"} + kTail, 1, 2},
        {QStringList{"1:A", "3:C"} + kTail, 2, 3},
        {QStringList{"1:A"} + kTail + QStringList{"1:Z"}, 5, 1},
        {kTail, 1, 1},
        {QStringList{}, 1, 1},
    };
    for (const Case& c : cases) {
        const StructureFault fault = koseiFault(make(c.rows));
        EXPECT_EQ(fault.row, c.row) << c.rows.join(u'|').toStdString();
        EXPECT_EQ(fault.col, c.col) << c.rows.join(u'|').toStdString();
    }
    Table rows = make(QStringList{"1:A", "2:B"} + kTail);
    rows[0].cell(4) = QStringLiteral("□ 護岸工 ");
    EXPECT_EQ(koseiFault(rows).col, 1);
}

// 表入力's refusal names a cell and puts the keyboard in it, where CheckHyo
// finds the grid faulty; a grid without its 共通仮設費 row has none.
TEST(SekkeiHyoInpTest, HyoFaultNamesTheCellToMend)
{
    struct Case
    {
        QStringList rows;
        int row;
        int col;
    };
    const QList<Case> cases = {
        {QStringList{"1:A", "2:B", "s:x:1", "3:C", "s:y:2"} + kTail, 0, 0},
        // A sheet row under a 工事区分 takes a 工種, one above every folder a
        // 工事区分.
        {QStringList{"1:A", "s:x:1", "2:B"} + kTail, 2, 2},
        {QStringList{"1:A", ""} + kTail, 2, 2},
        {QStringList{"s:x:1", "1:A"} + kTail, 1, 1},
        // Of two titles, the one out of its place.
        {QStringList{"1:A", "x"} + kTail, 2, 1},
        {QStringList{"1:A", "2:B", "x"} + kTail, 3, 2},
        {QStringList{"x"} + kTail, 1, 2},
        // A title out of its place.
        {QStringList{"2:B", "1:A"} + kTail, 1, 2},
        {QStringList{"1:A", "3:C"} + kTail, 2, 3},
        {QStringList{"1:A", "2:B"} + kTail + QStringList{"1:Z"}, 6, 1},
        // 共通仮設費 first: the 工事区分 goes in a row inserted at the first.
        {kTail, 1, 1},
        // No 共通仮設費 row: no cell takes the mend.
        {QStringList{"1:A", "2:B"}, 1, 0},
        {QStringList{"1:A", "2:B", "s:x:1", "2:C", "3:D"}, 1, 0},
        {QStringList{}, 1, 0},
        {QStringList{"1:A", "2:B", "F1:共通仮設費 ", "F1:現場管理費"}, 1, 0},
    };
    for (const Case& c : cases) {
        const Table rows = make(c.rows);
        const StructureFault fault = hyoFault(rows);
        EXPECT_EQ(fault.row, c.row) << c.rows.join(u'|').toStdString();
        EXPECT_EQ(fault.col, c.col) << c.rows.join(u'|').toStdString();
        EXPECT_EQ(CheckHyo(rows), c.row) << c.rows.join(u'|').toStdString();
    }
}

// A total that cannot be held is named with the sheet row whose 金額, with
// the rows above it, takes it past the range, where the mend is typed: a
// group, 工事価格, and with the tax 工事費; amounts that come back under the
// range later in the grid do not hide the row that went past it.
TEST(SekkeiHyoInpTest, UnheldAtNamesTheAmountThatTakesATotalPastTheRange)
{
    designfixture::setCalculationKit();
    const QString max = QStringLiteral("922337203685477");
    const QString half = QStringLiteral("461168601842739");
    const QString ninth = QStringLiteral("900000000000000");
    struct Case
    {
        const char* name;
        QStringList rows;
        std::optional<qint32> zeiritu;
        int row;
        const char* why;
    };
    const QList<Case> cases = {
        {"held", QStringList{"1:A", "2:B", "s:a:1", "s:b:2"} + kTail, 10, 0, ""},
        {"a group",
         QStringList{"1:A", "2:B", "s:a:1", "s:b:" + max, "s:c:3"} + kTail,
         {},
         4,
         "工種「B」の金額が大きすぎます"},
        {"工事価格",
         QStringList{"1:A", "2:B", "s:a:" + half, "1:C", "2:D", "s:b:1", "s:c:" + half} + kTail,
         {},
         7,
         "設計書の工事価格が大きすぎます"},
        {"工事費 with the tax", QStringList{"1:A", "2:B", "s:a:1", "s:b:" + ninth, "s:c:1"} + kTail,
         10, 4, "設計書の工事費が大きすぎます"},
        {"工事費 without the tax",
         QStringList{"1:A", "2:B", "s:a:1", "s:b:" + ninth, "s:c:1"} + kTail,
         {},
         0,
         ""},
        {"past and back",
         QStringList{"1:A", "2:B", "s:a:" + max, "s:b:1", "s:c:-5"} + kTail,
         {},
         4,
         "工種「B」の金額が大きすぎます"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Table rows = make(c.rows);
        std::vector<vb::TypedFigure> amounts;
        for (const Row& row : rows)
            amounts.push_back(vb::TypedFigure::read(row.cell(ColKingaku)));
        const UnheldAt at = unheldAt(rows, amounts, c.zeiritu);
        EXPECT_EQ(at.row, c.row);
        EXPECT_EQ(at.why.section(u'\r', 0, 0), QString::fromUtf8(c.why)) << at.why.toStdString();
    }
}

TEST(SekkeiHyoInpTest, CalcGokeiTotalsEachLevelAndLeavesOverheadOutOfTheDirectCost)
{
    designfixture::setCalculationKit();
    Table rows = make({"1:A", "2:B", "s:a:1,000", "3:C", "s:b:200", "s:c:30.7", "2:D", "s:d:4",
                       "F1:共通仮設費", "2:E", "s:e:50", "F1:現場管理費", "2:F", "s:f:600",
                       "F1:一般管理費"});
    const Totals totals = CalcGokei(rows);
    // 種別 C: 200 + 30.7 cut to 230; 工種 B: 1,000 + 230 (its level-3 total,
    // not its sheets again).
    EXPECT_EQ(rows[3].cell(ColKingaku), QStringLiteral("230"));
    EXPECT_EQ(rows[1].cell(ColKingaku), QStringLiteral("1,230"));
    EXPECT_EQ(rows[0].cell(ColKingaku), QStringLiteral("1,234"));
    EXPECT_EQ(rows[0].cell(ColTani), QStringLiteral("式"));
    EXPECT_FALSE(rows[0].cell(ColSuryo).isEmpty());
    EXPECT_EQ(rows[8].cell(ColKingaku), QStringLiteral("50"));
    EXPECT_EQ(totals.tyoku.value(), yen(1234));
    EXPECT_EQ(totals.koji.value(), yen(1234 + 50 + 600));
    EXPECT_EQ(amountText(totals.koji), QStringLiteral("1,884"));
}

// An amount is read as a typed figure: full-width and exponent forms at
// their value, empty as 0; one that is no number or past Currency's range
// leaves every group above it and both totals without a figure, named, and
// never summed as 0.
TEST(SekkeiHyoInpTest, CalcGokeiReadsEveryAmountOrShowsNoTotal)
{
    designfixture::setCalculationKit();
    const struct
    {
        const char* amount;
        const char* group; // 工種 B
        const char* unheld;
    } cases[] = {
        {"１２．５", "1,012", ""},
        {"2.5E+2", "1,250", ""},
        {"", "1,000", ""},
        {"abc", "***************", "一位単価「b」（4 行目）の金額が数値ではありません"},
        {"1/2", "***************", "一位単価「b」（4 行目）の金額が数値ではありません"},
        {"922337203685478", "***************", "一位単価「b」（4 行目）の金額が大きすぎます"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        Table rows = make({"1:A", "2:B", "s:a:1,000", "s:b:", "F1:共通仮設費", "2:E", "s:e:50",
                           "F1:現場管理費", "F1:一般管理費"});
        rows[3].cell(ColKingaku) = QString::fromUtf8(c.amount);
        const Totals totals = CalcGokei(rows);
        EXPECT_EQ(rows[1].cell(ColKingaku), QString::fromUtf8(c.group));
        if (*c.unheld == 0) {
            EXPECT_EQ(totals.unheld, QString());
        } else {
            EXPECT_TRUE(totals.unheld.startsWith(QString::fromUtf8(c.unheld)))
                << totals.unheld.toStdString();
        }
        EXPECT_EQ(totals.tyoku.ok(), *c.unheld == 0);
        EXPECT_EQ(totals.koji.ok(), *c.unheld == 0);
        // The overhead group is whole whatever the sheets above it hold.
        EXPECT_EQ(rows[4].cell(ColKingaku), QStringLiteral("50"));
    }
}

TEST(SekkeiHyoInpTest, GetHyoFromGridLinksParentsAndSwapsTheShownSide)
{
    Table rows = make({"1:A", "2:B", "3:C", "s:x:9", "2:D", "s:y:8"});
    rows.push_back(make("F1:共通仮設費 "));
    rows.push_back(make("2:E"));
    rows[3].cell(ColSuryo) = QStringLiteral("2");
    rows[3].cell(11) = QStringLiteral("3");
    rows[3].sourceNo = 17;

    Folders folders = GetHyoFromGrid(rows, true);
    ASSERT_EQ(folders.size(), 6);
    const QList<std::array<int, 3>> expected = {{1, 0, 1}, {2, 1, 2}, {3, 2, 3},
                                                {4, 1, 2}, {5, 0, 1}, {6, 5, 2}};
    for (int i = 0; i < folders.size(); ++i) {
        EXPECT_EQ(folders[i].no, expected[i][0]);
        EXPECT_EQ(folders[i].oyaNo, expected[i][1]);
        EXPECT_EQ(folders[i].level, expected[i][2]);
    }
    // The fixed folder is known by its trimmed title; its sub-folder is an
    // ordinary one.
    EXPECT_EQ(folders[4].kubun, 2);
    EXPECT_EQ(folders[4].editflg, 0);
    EXPECT_EQ(folders[4].title, QStringLiteral("共通仮設費 "));
    EXPECT_EQ(folders[5].kubun, 1);
    EXPECT_EQ(folders[0].folflg, 1);
    EXPECT_EQ(folders[0].tankaflg, 0);
    EXPECT_EQ(folders[2].folflg, 0);
    EXPECT_EQ(folders[2].tankaflg, 1);

    ASSERT_EQ(folders[2].sheets.size(), 1);
    const Sheet& x = folders[2].sheets[0];
    EXPECT_EQ(x.no, 1);
    EXPECT_EQ(x.oyaNo, 3);
    EXPECT_EQ(x.sourceNo, 17);
    EXPECT_EQ(x.hen[0], QStringLiteral("2"));
    EXPECT_EQ(x.gen[0], QStringLiteral("3"));
    EXPECT_EQ(folders[3].sheets[0].no, 2);

    const Folders shownGen = GetHyoFromGrid(rows, false);
    EXPECT_EQ(shownGen[2].sheets[0].gen[0], QStringLiteral("2"));
}

TEST(SekkeiHyoInpTest, SetKeihiRowsInsertsSevenRowsOnceThenOnlyRewritesTheAmounts)
{
    Table rows = make({"1:A", "2:B", "s:a:100", "F1:共通仮設費", "2:運搬費", "F1:現場管理費", "2:G",
                       "F1:一般管理費", "2:H"});
    KeihiRitu ritu{yen(10), yen(20), yen(30), yen(40)};
    SetKeihiRows(rows, ritu);
    QStringList shape;
    for (const Row& r : rows)
        shape << r.cell(1) + r.cell(2) + r.cell(4) + u'=' + r.cell(ColKingaku);
    EXPECT_EQ(shape,
              (QStringList{"A=", "B=", "a=100", "共通仮設費=", "運搬費=", "共通仮設費（率分）=",
                           "ｲﾒｰｼﾞｱｯﾌﾟ経費率分=10", "共通仮設費率分=20",
                           "現場管理費=", "G=", "現場管理費（率分）=", "現場管理費率分=30",
                           "一般管理費=", "H=", "一般管理費（率分）=", "一般管理費率分=40"}));
    EXPECT_EQ(CheckHyo(rows), 0);

    SetKeihiRows(rows, KeihiRitu{yen(1), yen(2), yen(3), yen(4)});
    EXPECT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows[6].cell(ColKingaku), QStringLiteral("1"));
    EXPECT_EQ(rows[15].cell(ColKingaku), QStringLiteral("4"));

    // One rate row gone: all are removed and the seven built afresh.
    rows.erase(rows.begin() + 11);
    SetKeihiRows(rows, KeihiRitu{yen(5), yen(6), yen(7), yen(8)});
    EXPECT_EQ(rows.size(), 16u);
    EXPECT_EQ(findRow(rows, 4, RituGenba), 12);
    EXPECT_EQ(rows[11].cell(ColKingaku), QStringLiteral("7"));
    EXPECT_EQ(findRow(rows, 2, QStringLiteral("現場管理費（率分）")), 11);

    // The built-up common cost leaves the rate rows out.
    Table tumi = rows;
    tumi.insert(tumi.begin() + 5, make("s:運搬:1,500"));
    EXPECT_EQ(KyotuTumiage(tumi).value(), vb::Currency::fromInteger(1500).value());
}

TEST(SekkeiHyoInpTest, PrintLinesPutTheDirectCostBeforeTheOverheadAndThePriceLast)
{
    designfixture::setCalculationKit();
    const Table rows = make(QStringList{"1:A", "2:B", "s:a:100"} + kTail);
    const QList<QStringList> lines = PrintLines(rows, QStringLiteral("100"), QStringLiteral("150"));
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[3][0], QStringLiteral("直接工事費"));
    EXPECT_EQ(lines[3][ColKingaku - 1], QStringLiteral("100"));
    EXPECT_EQ(lines[3][ColTani - 1], QStringLiteral("式"));
    EXPECT_EQ(lines[4][0], QStringLiteral("共通仮設費"));
    EXPECT_EQ(lines[7][0], QStringLiteral("工事価格"));
    EXPECT_EQ(lines[7][ColKingaku - 1], QStringLiteral("150"));
    for (const QStringList& line : lines)
        EXPECT_EQ(line.size(), 10);

    const QList<QStringList> noOverhead =
        PrintLines(make({"1:A", "2:B"}), QStringLiteral("0"), QStringLiteral("0"));
    ASSERT_EQ(noOverhead.size(), 4);
    EXPECT_EQ(noOverhead[2][0], QStringLiteral("直接工事費"));
}

} // namespace
