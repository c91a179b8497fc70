/*
 * Checks the queries that list, find, number, reorder and delete condition tables and numeric
 * formula tables, and the writing and reading of the formula tables. Rows go in through the
 * fixture's open connection, while the calls under test get only the file path, so both work on
 * one database file. The queries return a status and put results in reference arguments. The
 * formula table calls instead work on the static Suchisiki::Mode and Suchisiki::Cur, which outlive
 * a test, so they must be set before each write or read.
 */
#include "CorvanFixture.h"
#include "ProgramState.h"
#include "base/core/VrkDBIO.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/Suchisiki.h"

#include <gtest/gtest.h>

namespace {

class JktQuery : public ::testing::Test
{
protected:
    // A failed assertion here makes GoogleTest skip the test body, so no test runs on a database
    // that did not open.
    void SetUp() override
    {
        path_ = state_.folders().workDir() + QStringLiteral("/Tan.jkd");
        QString error;
        db_ = CorvanFixture::make(path_, {QStringLiteral("Tan.jkd.sql")}, VrkDBIO::SharedPassword(),
                                  error);
        ASSERT_TRUE(db_.isOpen()) << error.toStdString();
    }

    // t is a QVariant so that a caller can store either an empty string or Null in 中分類. 小分類 is
    // stored empty and 細分類 Null in each row, so a search with empty strings has to match both
    // forms. The assertion leaves only this helper; the calling test goes on after a failure.
    void header(qint32 kno, const QString& d, const QVariant& t, const QString& name,
                const QString& spec, qint32 order, const QString& code = {})
    {
        const db::Error e = db_.execute(
            QStringLiteral(
                "INSERT INTO 条件単価表ヘッダ (管理番号, 大分類, 中分類, 小分類, 細分類, "
                "名称, 規格, ツリー表示順, 対応コード) VALUES (?1, ?2, ?3, '', NULL, ?4, "
                "?5, ?6, ?7)"),
            {kno, d, t, name, spec, order, code});
        ASSERT_TRUE(e.ok()) << e.text.toStdString();
    }

    ProgramState state_;
    QString path_;
    db::Database db_;
};

// Keeps the list's order, so comparing the result checks the sorting as well as the rows found.
QList<qint32> numbers(const QList<JKTEditCom::JktListRec>& list)
{
    QList<qint32> n;
    for (const auto& r : list)
        n << r.kno;
    return n;
}

} // namespace

TEST_F(JktQuery, ListsTheTablesFiledExactlyAtANode)
{
    header(1, "A", "", "a1", "s", 3);
    // Null in 中分類 counts as the same node as the empty string of number 1. Its display order 1
    // comes before the other's 3, hence 2, 1 below. Number 3 lies one level deeper and is left
    // out.
    header(2, "A", QVariant(), "a2", "s", 1);
    header(3, "A", "B", "ab", "s", 2);
    header(4, "C", "", "c", "s", 1);
    QList<JKTEditCom::JktListRec> list;
    ASSERT_EQ(JKTEditCom::ListJktByBunrui(path_, "A", "", "", "", list), 0);
    EXPECT_EQ(numbers(list), (QList<qint32>{2, 1}));
    ASSERT_EQ(JKTEditCom::ListJktByBunrui(path_, "a", "b", "", "", list), 0)
        << "compared as the original engine compared";
    EXPECT_EQ(numbers(list), (QList<qint32>{3}));
    EXPECT_EQ(list[0].text1, "ab");
    // The list still holds number 3 from the call before, so this also shows that a search with no
    // match empties it.
    ASSERT_EQ(JKTEditCom::ListJktByBunrui(path_, "A' OR '1'='1", "", "", "", list), 0);
    EXPECT_TRUE(list.isEmpty()) << "values are bound, never pasted";
}

TEST_F(JktQuery, FindsAndNumbers)
{
    // Starts at a value no search returns, so the -1 must come from the call.
    qint32 kno = 99;
    ASSERT_EQ(JKTEditCom::FindJktByName(path_, kno, "x", "y"), 0);
    EXPECT_EQ(kno, -1);
    ClsJKT probe;
    probe.meisyo = QStringLiteral("x");
    probe.Kikaku = QStringLiteral("y");
    ASSERT_EQ(JKTEditCom::FindJktByCode(path_, probe, 1, kno), 0);
    EXPECT_EQ(kno, 0) << "by code, none is 0";

    header(1, "A", "", "O'Neil 掘削", "ｍ3", 1, "A000000010");
    header(7, "A", "", "other", "s", 2);
    ASSERT_EQ(JKTEditCom::FindJktByName(path_, kno, "O'Neil 掘削", "ｍ3"), 0);
    EXPECT_EQ(kno, 1);
    // The probe's name and spec are still x and y, which no row has, so mode 2 can only match by
    // the code, here in the other letter case.
    probe.taioucode = QStringLiteral("a000000010");
    ASSERT_EQ(JKTEditCom::FindJktByCode(path_, probe, 2, kno), 0);
    EXPECT_EQ(kno, 1);
    kno = 5;
    ASSERT_EQ(JKTEditCom::FindJktByCode(path_, probe, 3, kno), 0);
    EXPECT_EQ(kno, 5) << "another mode leaves the number";

    const struct
    {
        const char* table;
        const char* column;
        // One past the largest number in use: with 1 and 7 stored the next is 8, and the gap
        // between them is not filled. A table without rows starts at 1.
        qint32 expected;
    } next[] = {{"条件単価表ヘッダ", "管理番号", 8}, {"数値式タイトル", "管理番号", 1}};
    for (const auto& n : next) {
        qint32 number = 0;
        ASSERT_EQ(JKTEditCom::GetNextNo(path_, n.table, n.column, number), 0);
        EXPECT_EQ(number, n.expected) << n.table;
    }
    qint32 number = 0;
    // Counts only within the given node: display orders 1 and 2 under A give 3, while Z has no
    // rows yet and gives 1.
    ASSERT_EQ(JKTEditCom::GetNextNoInBunrui(path_, "条件単価表ヘッダ", "ツリー表示順", number,
                                            "大分類", "A", "中分類", "", "小分類", "", "細分類",
                                            ""),
              0);
    EXPECT_EQ(number, 3);
    ASSERT_EQ(JKTEditCom::GetNextNoInBunrui(path_, "条件単価表ヘッダ", "ツリー表示順", number,
                                            "大分類", "Z", "中分類", "", "小分類", "", "細分類",
                                            ""),
              0);
    EXPECT_EQ(number, 1);
    EXPECT_NE(JKTEditCom::GetNextNo(path_, "no such table", "管理番号", number), 0);

    // After the largest 32-bit number there is none: refused, never wrapped
    // to a negative number, and the caller's number is left alone.
    header(2147483647, "Z", "", "last", "s", 2147483647);
    number = 5;
    EXPECT_EQ(JKTEditCom::GetNextNo(path_, "条件単価表ヘッダ", "管理番号", number),
              JKTEditCom::ErrNumberAtLimit);
    EXPECT_EQ(JKTEditCom::GetNextNoInBunrui(path_, "条件単価表ヘッダ", "ツリー表示順", number,
                                            "大分類", "Z", "中分類", "", "小分類", "", "細分類",
                                            ""),
              JKTEditCom::ErrNumberAtLimit);
    EXPECT_EQ(number, 5);
    ASSERT_TRUE(db_.execute("DELETE FROM 条件単価表ヘッダ WHERE 管理番号 = 2147483647").ok());

    // A database without 対応コード finds nothing by code, without failing.
    ASSERT_TRUE(db_.execute("DROP INDEX 対応コード").ok());
    ASSERT_TRUE(db_.execute("ALTER TABLE 条件単価表ヘッダ DROP COLUMN 対応コード").ok());
    kno = 5;
    EXPECT_EQ(JKTEditCom::FindJktByCode(path_, probe, 2, kno), 0);
    EXPECT_EQ(kno, 0);
}

TEST_F(JktQuery, SwapsDisplayOrderOnlyWhenBothHaveOne)
{
    header(1, "A", "", "a", "s", 1);
    header(2, "A", "", "b", "s", 2);
    header(3, "A", "", "c", "s", 0);
    // Numbers 1 and 2 trade orders. Number 3 has order 0, which counts as none, and 9 does not
    // exist, so both later calls return -1.
    EXPECT_EQ(JKTEditCom::SetTreeDispNo(path_, "条件単価表ヘッダ", 1, 2), 0);
    EXPECT_EQ(JKTEditCom::SetTreeDispNo(path_, "条件単価表ヘッダ", 1, 3), -1);
    EXPECT_EQ(JKTEditCom::SetTreeDispNo(path_, "条件単価表ヘッダ", 1, 9), -1);
    QList<JKTEditCom::JktListRec> list;
    ASSERT_EQ(JKTEditCom::ListJktByBunrui(path_, "A", "", "", "", list), 0);
    // The orders are now 0, 1, 2 for numbers 3, 2, 1, so the refused swaps changed nothing.
    EXPECT_EQ(numbers(list), (QList<qint32>{3, 2, 1}));
}

TEST_F(JktQuery, NumericFormulaTablesAndTheirUsers)
{
    Suchisiki::Mode = QStringLiteral("0");
    Suchisiki::NewSusiki("土工", "掘削工", "", "", 1);
    Suchisiki::Cur.title = QStringLiteral("施工量");
    Suchisiki::Cur.rowSelNo = QStringLiteral("05");
    ASSERT_EQ(Suchisiki::WriteSusiki(path_), 0);
    EXPECT_EQ(Suchisiki::Cur.kno, 1) << "a new table on an empty file is number 1";

    qint32 count = 0, user = 0;
    QString name, spec;
    ASSERT_EQ(JKTEditCom::FindJktUsingSusiki(path_, 1, count, user, name, spec), 0);
    EXPECT_EQ(count, 0);
    header(4, "A", "", "掘削", "BH", 1);
    // Links condition table 4 to formula table 1; the search below must return the 4, not the
    // formula table's number.
    ASSERT_TRUE(db_.execute("INSERT INTO 条件単価表変数 (管理番号, 行管理番号, 数値式表管理番号) "
                            "VALUES (4, 1, 1)")
                    .ok());
    ASSERT_EQ(JKTEditCom::FindJktUsingSusiki(path_, 1, count, user, name, spec), 0);
    EXPECT_GT(count, 0);
    EXPECT_EQ(user, 4);
    EXPECT_EQ(name, "掘削");

    QString h, r, c;
    ASSERT_EQ(JKTEditCom::ReadSusikiSelNo(path_, 1, h, r, c), 0);
    // The selection number is text, so its leading zero survives.
    EXPECT_EQ(r, "05");
    EXPECT_TRUE(h.isEmpty());
    QString d, t, s, a;
    ASSERT_EQ(JKTEditCom::ReadSusikiBunrui(path_, 1, d, t, s, a), 0);
    EXPECT_EQ(t, "掘削工");
    // Here count receives the number of the table found, not a count, and -1 when there is none.
    ASSERT_EQ(JKTEditCom::FindSusikiByTitle(path_, count, "施工量"), 0);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(JKTEditCom::FindSusikiByTitle(path_, count, "none"), 0);
    EXPECT_EQ(count, -1);

    ASSERT_EQ(JKTEditCom::DeleteSusiki(path_, 1), 0);
    // t still holds 掘削工 from the earlier read. Reading a deleted table returns 0 and clears it.
    ASSERT_EQ(JKTEditCom::ReadSusikiBunrui(path_, 1, d, t, s, a), 0);
    EXPECT_TRUE(t.isEmpty());
}

TEST_F(JktQuery, NumericFormulaTableRoundTrip)
{
    Suchisiki::Mode = QStringLiteral("0");
    Suchisiki::NewSusiki("土工", "", "", "", 3);
    // A reference to the shared current table, so the changes through t are what WriteSusiki
    // stores.
    auto& t = Suchisiki::Cur;
    t.hasHeader = true;
    t.headerCount = 2;
    t.rowCount = 2;
    t.columnCount = 3;
    t.headerTitles = {"大規模", "小規模"};
    t.rowTitles = {"土砂", ""};
    t.columnTitles = {"0.8", "0.45", "0.28"};
    // Comes after the three counts are set and before the first setCell.
    t.resizeCells();
    // Each text spells page, column, row, while setCell and cell take row, column, page, so
    // swapped indexes would show. cell(1, 2, 2) is page 2, column 2, row 1: "221".
    for (qint32 p = 1; p <= 2; ++p)
        for (qint32 c = 1; c <= 3; ++c)
            for (qint32 r = 1; r <= 2; ++r)
                t.setCell(r, c, p, QStringLiteral("%1%2%3").arg(p).arg(c).arg(r));
    t.setCell(2, 3, 2, QString());
    ASSERT_EQ(Suchisiki::WriteSusiki(path_), 0);
    ASSERT_EQ(Suchisiki::WriteSusiki(path_), 0);
    EXPECT_EQ(Suchisiki::Cur.kno, 2) << "modes 0 and 1 always take a new number";

    // Mode 2 rewrites the table under its current number, so number 2 gets the new title.
    Suchisiki::Mode = QStringLiteral("2");
    Suchisiki::Cur.title = QStringLiteral("改訂");
    ASSERT_EQ(Suchisiki::WriteSusiki(path_), 0);

    // Clears the current table, so that the values checked below can only come from the file. kno
    // is set afterwards, as it tells ReadSusiki which table to load.
    Suchisiki::NewSusiki("", "", "", "", 0);
    Suchisiki::Cur.kno = 2;
    ASSERT_EQ(Suchisiki::ReadSusiki(path_), 0);
    const auto& r = Suchisiki::Cur;
    EXPECT_EQ(r.title, "改訂");
    EXPECT_TRUE(r.hasHeader);
    EXPECT_EQ(r.headerTitles, (QStringList{"大規模", "小規模"}));
    EXPECT_EQ(r.rowTitles, (QStringList{"土砂", ""}));
    EXPECT_EQ(r.cell(1, 2, 2), "221");
    EXPECT_EQ(r.cell(2, 3, 1), "132");
    EXPECT_EQ(r.cell(2, 3, 2), "");
    EXPECT_EQ(r.treeDispNo, 3);

    Suchisiki::Cur.kno = 9;
    EXPECT_EQ(Suchisiki::ReadSusiki(path_), -2);
    EXPECT_EQ(Suchisiki::Cur.title, "改訂") << "a failed read keeps the current table";

    // An empty title is stored as Null and reads back empty; a file without
    // the selection numbers reads and writes the rest.
    for (const char* column : {"ヘッダ選択番号", "行選択番号", "列選択番号"}) {
        ASSERT_TRUE(db_.execute(QStringLiteral("DROP INDEX \"%1\"").arg(column)).ok());
        ASSERT_TRUE(
            db_.execute(QStringLiteral("ALTER TABLE 数値式タイトル DROP COLUMN \"%1\"").arg(column))
                .ok());
    }
    Suchisiki::Mode = QStringLiteral("1");
    Suchisiki::NewSusiki("A", "", "", "", 1);
    Suchisiki::Cur.rowSelNo = QStringLiteral("01");
    ASSERT_EQ(Suchisiki::WriteSusiki(path_), 0);
    // Kept before NewSusiki starts another table, since the read needs it.
    const qint32 kno = Suchisiki::Cur.kno;
    Suchisiki::NewSusiki("", "", "", "", 0);
    Suchisiki::Cur.kno = kno;
    ASSERT_EQ(Suchisiki::ReadSusiki(path_), 0);
    EXPECT_TRUE(Suchisiki::Cur.title.isEmpty());
    // The "01" set before the write had no column to go to, so it is lost without an error.
    EXPECT_TRUE(Suchisiki::Cur.rowSelNo.isEmpty());
    EXPECT_EQ(Suchisiki::Cur.daiBunrui, "A");
}
