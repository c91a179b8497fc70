#include "pricelib/core/CSekou.h"

#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "UnitPriceFixture.h"
#include "platform/db/Database.h"
#include "platform/vb/Currency.h"
#include "platform/vb/VbString.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/VrkSqlFunc.h"

#include <gtest/gtest.h>

namespace {

class CSekouTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        database = UnitPriceFixture::make(folders.workDir() + QStringLiteral("/Tan.std"),
                                          {QStringLiteral("Tan.std.sql")}, {}, error);
        ASSERT_TRUE(database.isOpen()) << error.toStdString();
    }

    static CGyo row(const QString& code, const QString& name, const QString& amount,
                    const QString& himoku1 = {})
    {
        CGyo g;
        g.CODE = code;
        g.Name = name;
        g.amount = amount;
        g.tanka = QStringLiteral("100");
        g.total = QStringLiteral("200");
        g.siki = QStringLiteral("<S>2*1|2");
        g.Himokus[1].Gaku = himoku1;
        return g;
    }

    static CSekou sekou(const QString& code, int rows = 2)
    {
        CSekou s;
        s.CODE = code;
        s.Kubun = QStringLiteral("0201");
        s.Name = QStringLiteral("土工");
        s.kikaku = QStringLiteral("掘削");
        s.Tani = QStringLiteral("m3");
        s.amount = QStringLiteral("100");
        s.tanka = QStringLiteral("850");
        s.total = QStringLiteral("85000");
        s.saibetu = QStringLiteral("細別");
        s.SekouRyou = QStringLiteral("250");
        s.JkSFlag = true;
        for (int n = 0; n < rows; ++n)
            s.gyo.append(row(QStringLiteral("T00000%1").arg(n), QStringLiteral("行%1").arg(n),
                             QString::number(n + 1), QString::number(10 * (n + 1))));
        return s;
    }

    int count(const QString& table)
    {
        auto n = database.recordCount(table);
        return n.ok() ? int(*n) : -1;
    }

    TestFolders folders;
    ScriptedMessages messages;
    db::Database database;
};

TEST_F(CSekouTest, WrittenUnitPriceReadsBackWithRowsAndCostTotals)
{
    CSekou s = sekou(QStringLiteral("A000000010"), 3);
    s.gyo[1].Himokus[1].Gaku.clear();
    s.gyo[2].Himokus[1].Gaku = QStringLiteral("25.5");
    s.gyo[0].Himokus[1].Gaku = QStringLiteral("100");
    QString msg;
    ASSERT_EQ(VrkSqlFunc::WriteSekou(database, s, VrkSqlFunc::SekouWrite::Insert, msg), 0)
        << msg.toStdString();

    CSekou read;
    read.setDb(&database);
    ASSERT_TRUE(read.GetTanka(QStringLiteral("A000000010"))) << read.msg.toStdString();
    EXPECT_EQ(read.Name, QStringLiteral("土工"));
    EXPECT_EQ(read.amount, QStringLiteral("100"));
    EXPECT_EQ(read.tanka, QStringLiteral("850"));
    EXPECT_EQ(read.total, QStringLiteral("85000"));
    EXPECT_EQ(read.saibetu, QStringLiteral("細別"));
    EXPECT_EQ(read.SekouRyou, QStringLiteral("250"));
    EXPECT_TRUE(read.JkSFlag);
    ASSERT_EQ(read.gyo.size(), 3);
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(read.gyo[n].SeqNo, n + 1);
        EXPECT_EQ(read.gyo[n].pCode, QStringLiteral("A000000010"));
        EXPECT_EQ(read.gyo[n].Name, QStringLiteral("行%1").arg(n));
        EXPECT_EQ(read.gyo[n].siki, QStringLiteral("<S>2*1|2"));
        EXPECT_EQ(read.gyo[n].db(), nullptr) << "rows are copies without the database";
    }
    EXPECT_EQ(read.Himokus[1].Gaku, QStringLiteral("125.5"));
    EXPECT_EQ(read.Himokus[0].Gaku, QStringLiteral("0"));
}

TEST_F(CSekouTest, RowsComeBackInRowNumberOrder)
{
    CSekou s = sekou(QStringLiteral("A1"), 0);
    s.setDb(&database);
    ASSERT_EQ(s.Add(), 0);
    CGyo writer;
    for (int n : {3, 1, 2}) {
        writer = row(QString(), QStringLiteral("行%1").arg(n), QStringLiteral("1"));
        writer.setDb(&database);
        writer.pCode = QStringLiteral("A1");
        writer.SeqNo = n;
        ASSERT_EQ(writer.Add(), 0) << writer.msg.toStdString();
    }
    CSekou read;
    read.setDb(&database);
    ASSERT_TRUE(read.GetTanka(QStringLiteral("A1")));
    ASSERT_EQ(read.gyo.size(), 3);
    EXPECT_EQ(read.gyo[0].Name, QStringLiteral("行1"));
    EXPECT_EQ(read.gyo[2].Name, QStringLiteral("行3"));
}

TEST_F(CSekouTest, MissingOrOtherGenerationLoadsNothing)
{
    CSekou old = sekou(QStringLiteral("A1"));
    old.KanriNo = 1;
    QString msg;
    ASSERT_EQ(VrkSqlFunc::WriteSekou(database, old, VrkSqlFunc::SekouWrite::Insert, msg), 0);

    CSekou read;
    read.setDb(&database);
    read.gyo.append(CGyo());
    EXPECT_FALSE(read.GetTanka(QStringLiteral("A1")));
    EXPECT_TRUE(read.gyo.isEmpty());

    CSekou bare = sekou(QStringLiteral("A2"), 0);
    bare.setDb(&database);
    ASSERT_EQ(bare.Add(), 0);
    ASSERT_TRUE(read.GetTanka(QStringLiteral("A2")));
    EXPECT_TRUE(read.gyo.isEmpty());
    EXPECT_TRUE(read.Himokus[1].Gaku.isEmpty());
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CSekouTest, ReplaceRewritesRowsAndDuplicateInsertIs3022)
{
    CSekou s = sekou(QStringLiteral("A1"), 3);
    QString msg;
    ASSERT_EQ(VrkSqlFunc::WriteSekou(database, s, VrkSqlFunc::SekouWrite::Insert, msg), 0);
    CSekou again = sekou(QStringLiteral("A1"), 1);
    EXPECT_EQ(VrkSqlFunc::WriteSekou(database, again, VrkSqlFunc::SekouWrite::Insert, msg), 3022);
    EXPECT_EQ(count(QStringLiteral("D_施工単価G")), 3) << "a refused write leaves the rows";

    again.Name = QStringLiteral("変更");
    ASSERT_EQ(VrkSqlFunc::WriteSekou(database, again, VrkSqlFunc::SekouWrite::Replace, msg), 0)
        << msg.toStdString();
    CSekou read;
    read.setDb(&database);
    ASSERT_TRUE(read.GetTanka(QStringLiteral("A1")));
    EXPECT_EQ(read.Name, QStringLiteral("変更"));
    EXPECT_EQ(read.gyo.size(), 1);

    CSekou absent = sekou(QStringLiteral("A9"));
    EXPECT_EQ(VrkSqlFunc::WriteSekou(database, absent, VrkSqlFunc::SekouWrite::Replace, msg), -1);
    EXPECT_EQ(count(QStringLiteral("D_施工単価H")), 1);
}

TEST_F(CSekouTest, FailedRowWriteLeavesTheStoredUnitPriceAsItWas)
{
    CSekou s = sekou(QStringLiteral("A1"), 2);
    QString msg;
    ASSERT_EQ(VrkSqlFunc::WriteSekou(database, s, VrkSqlFunc::SekouWrite::Insert, msg), 0);
    // A trigger makes the second row insert fail after the header update and
    // the row deletion have run.
    ASSERT_TRUE(database
                    .executeScript(QStringLiteral(
                        "CREATE TRIGGER refuse BEFORE INSERT ON \"D_施工単価G\" "
                        "WHEN NEW.\"名称\" = '壊れ' BEGIN SELECT RAISE(ABORT, 'refused'); END;"))
                    .ok());
    CSekou changed = sekou(QStringLiteral("A1"), 3);
    changed.Name = QStringLiteral("変更");
    changed.gyo[1].Name = QStringLiteral("壊れ");
    EXPECT_NE(VrkSqlFunc::WriteSekou(database, changed, VrkSqlFunc::SekouWrite::Replace, msg), 0);
    EXPECT_FALSE(msg.isEmpty());

    CSekou read;
    read.setDb(&database);
    ASSERT_TRUE(read.GetTanka(QStringLiteral("A1")));
    EXPECT_EQ(read.Name, QStringLiteral("土工"));
    ASSERT_EQ(read.gyo.size(), 2);
    EXPECT_EQ(read.gyo[1].Name, QStringLiteral("行1"));
}

TEST_F(CSekouTest, DeleteRemovesHeaderAndRowsOfThatGenerationOnly)
{
    CSekou s = sekou(QStringLiteral("A1"), 2);
    CSekou other = sekou(QStringLiteral("A1"), 2);
    other.KanriNo = 1;
    QString msg;
    ASSERT_EQ(VrkSqlFunc::WriteSekou(database, s, VrkSqlFunc::SekouWrite::Insert, msg), 0);
    ASSERT_EQ(VrkSqlFunc::WriteSekou(database, other, VrkSqlFunc::SekouWrite::Insert, msg), 0);

    EXPECT_EQ(VrkSqlFunc::DeleteSekou(database, 0, QStringLiteral("A1"), msg), 0);
    EXPECT_EQ(count(QStringLiteral("D_施工単価H")), 1);
    EXPECT_EQ(count(QStringLiteral("D_施工単価G")), 2);
    EXPECT_EQ(VrkSqlFunc::DeleteSekou(database, 0, QStringLiteral("A1"), msg), -1);
}

// Cut to 15 characters an amount of a trillion or more read as another
// number: the whole text is stored.
TEST_F(CSekouTest, CostItemAmountsAreStoredWhole)
{
    CSekou s = sekou(QStringLiteral("A1"), 1);
    s.gyo[0].Himokus[2].Gaku = QStringLiteral("1234567890.12345");
    s.gyo[0].Himokus[3].Gaku = QStringLiteral("1,000,000,000,000");
    QString msg;
    ASSERT_EQ(VrkSqlFunc::WriteSekou(database, s, VrkSqlFunc::SekouWrite::Insert, msg), 0);
    EXPECT_EQ(s.gyo[0].Himokus[2].Gaku, QStringLiteral("1234567890.12345"));
    CSekou read;
    read.setDb(&database);
    ASSERT_TRUE(read.GetTanka(QStringLiteral("A1")));
    EXPECT_EQ(read.gyo[0].Himokus[2].Gaku, QStringLiteral("1234567890.12345"));
    EXPECT_EQ(read.gyo[0].Himokus[3].Gaku, QStringLiteral("1,000,000,000,000"));
}

TEST_F(CSekouTest, CreateCodeModes)
{
    for (const char* code : {"A000000010", "A000000030"}) {
        CSekou s = sekou(QString::fromLatin1(code), 0);
        s.setDb(&database);
        ASSERT_EQ(s.Add(), 0);
    }
    CSekou older = sekou(QStringLiteral("A000000020"), 0);
    older.KanriNo = 1;
    older.setDb(&database);
    ASSERT_EQ(older.Add(), 0);

    CSekou s;
    s.setDb(&database);
    QString head = QStringLiteral(" ");
    EXPECT_EQ(s.CreateCode(head, 0), QStringLiteral("A000000040"));
    EXPECT_EQ(head, QStringLiteral("A"));
    head = QStringLiteral("b");
    EXPECT_EQ(s.CreateCode(head, 1), QStringLiteral("B10"));
    head = QStringLiteral("A");
    EXPECT_EQ(s.CreateCode(head, 2), QString());
    EXPECT_TRUE(head.isEmpty());

    ASSERT_EQ(VrkSqlFunc::DeleteSekou(database, 0, QStringLiteral("A000000010"), head), 0);
    head.clear();
    EXPECT_EQ(s.CreateCode(head, 0), QStringLiteral("A000000010")) << "gaps are reused";
}

TEST_F(CSekouTest, CostItemsAndRowCostItem)
{
    EXPECT_EQ(CHimoku::Names(4), QStringLiteral("機械･損料"));
    EXPECT_EQ(CHimoku::Names(5), QString());
    EXPECT_EQ(CHimoku::Count(), 5);

    CGyo g;
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(g.Himokus[k].CODE, QStringLiteral("0%1").arg(k));
    CHimoku found;
    EXPECT_FALSE(g.GetHimoku(found));
    g.Himokus[3].Gaku = QStringLiteral("7");
    ASSERT_TRUE(g.GetHimoku(found));
    EXPECT_EQ(found.CODE, QStringLiteral("03"));
    EXPECT_EQ(found.Gaku, QStringLiteral("7"));
    g.CODE = QStringLiteral("s001");
    EXPECT_TRUE(g.GetHimoku(found));
    g.CODE = QStringLiteral("A001");
    EXPECT_FALSE(g.GetHimoku(found));
}

// A row that shares out a construction price's items, scaled in decimals by
// 数量 / 基準数量, has them made to add up to its amount as a sheet's are:
// each cut to the amount's last place, and the rest, either way, on その他
// (the price was cut to its digits, the amount to whole yen).
TEST(CHimokuTest, SharedItemsAreCutAndTheRestLandsOnSonota)
{
    const auto yen = [](const QString& text) {
        return vb::Currency::fromString(text).value();
    };
    // The five items as "その他/資材/労務費/外注費/機械･損料".
    const auto five = [&yen](const char* items) {
        const QStringList texts = QString::fromLatin1(items).split(u'/');
        std::array<vb::Currency, 5> out{};
        for (int j = 0; j < 5; ++j)
            out[j] = yen(texts.value(j));
        return out;
    };
    const struct
    {
        const char* name;
        const char* held;
        const char* amount;
        int whole;
        int decimals;
        const char* shared;
    } cases[] = {
        // 0.5 of a price of 214,105 per 10 priced at 21,411: 10,705.
        {"decimal shares", "0/8060/2500/0/145.25", "10705", 0, 0, "0/8060/2500/0/145"},
        {"the rest on その他", "0/100.6/0/0/0", "101", 0, 0, "1/100/0/0/0"},
        {"a negative rest", "0/100.6/0/0/0", "99", 0, 0, "-1/100/0/0/0"},
        // 236,190 for 10 m3 cut to 23,610: 236,100 for 10 m3.
        {"a unit price cut to four figures", "1650/179520/55020/0/0", "236100", 0, 0,
         "1560/179520/55020/0/0"},
        {"a deduction", "0/-1234.5/0/0/0", "-1235", 0, 0, "0/-1235/0/0/0"},
        {"nothing held: the whole to the given item", "0/0/0/0/0", "500", 4, 0, "0/0/0/0/500"},
        {"two decimals kept", "0/33.3366/66.6733/0/0", "100.01", 0, 2, "0.01/33.33/66.67/0/0"},
        {"a trillion and more", "0/0/92233720381298.4/0/0", "92233720381298", 0, 0,
         "0/0/92233720381298/0/0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shared =
            shareOutHimoku(five(c.held), yen(QString::fromLatin1(c.amount)), c.whole, c.decimals);
        ASSERT_TRUE(shared);
        EXPECT_EQ(shared.value(), five(c.shared));
    }
    // The rest past the range.
    const auto past =
        shareOutHimoku(five("0/-900000000000000/0/0/0"), yen(QStringLiteral("900000000000000")), 0);
    EXPECT_EQ(past.error(), vb::Error::Overflow);
}

TEST_F(CSekouTest, ManagementRowAndRowRecordWriters)
{
    QStringList item(8);
    item[3] = QStringLiteral("令和6年度");
    item[4] = QStringLiteral("東京");
    QString msg;
    ASSERT_EQ(VrkSqlFunc::WriteKanriRec(database, 1, item, msg), 0) << msg.toStdString();
    ASSERT_EQ(VrkSqlFunc::WriteKanriRec(database, 1, item, msg), 0);
    EXPECT_EQ(item[1], QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("D_施工単価管理")), 1);
    EXPECT_EQ(VrkSqlFunc::WriteKanriRec(database, 3, item, msg), -1);

    QList<QStringList> rows{{QStringLiteral("T1"), QStringLiteral("01")},
                            {QStringLiteral("T2"), QStringLiteral("01")}};
    ASSERT_EQ(VrkSqlFunc::WriteGyoRecs(database, 1, 0, QStringLiteral("A1"), rows, msg), 0)
        << msg.toStdString();
    EXPECT_EQ(count(QStringLiteral("D_施工単価G")), 2);
    ASSERT_EQ(VrkSqlFunc::WriteGyoRecs(database, 1, 0, QStringLiteral("A1"), {}, msg), 0);
    EXPECT_EQ(count(QStringLiteral("D_施工単価G")), 0);
    EXPECT_EQ(VrkSqlFunc::WriteGyoRecs(database, 3, 0, QStringLiteral("A1"), rows, msg), -1);

    EXPECT_EQ(VrkSqlFunc::NextNumber(database, QStringLiteral("D_施工単価管理"),
                                     QStringLiteral("単価管理番号"), msg),
              1);
    ASSERT_TRUE(database
                    .execute(QStringLiteral("INSERT INTO \"D_施工単価管理\" (\"単価管理番号\") "
                                            "VALUES (2147483647)"))
                    .ok());
    EXPECT_EQ(VrkSqlFunc::NextNumber(database, QStringLiteral("D_施工単価管理"),
                                     QStringLiteral("単価管理番号"), msg),
              -1);
}

} // namespace

namespace {

TEST_F(CSekouTest, RowUpdateWritesOverTheRecordItWasReadFrom)
{
    CSekou s = sekou(QStringLiteral("A1"), 2);
    CSekou t = sekou(QStringLiteral("A2"), 2);
    QString msg;
    ASSERT_EQ(VrkSqlFunc::WriteSekou(database, s, VrkSqlFunc::SekouWrite::Insert, msg), 0);
    ASSERT_EQ(VrkSqlFunc::WriteSekou(database, t, VrkSqlFunc::SekouWrite::Insert, msg), 0);

    CGyo g;
    g.setDb(&database);
    ASSERT_EQ(g.OpenTable(), 0);
    ASSERT_EQ(g.Move(0, QStringLiteral("A2")), 0);
    ASSERT_EQ(g.GetData(), 0);
    EXPECT_EQ(g.SeqNo, 1);
    g.Name = QStringLiteral("変更");
    ASSERT_EQ(g.Update(), 0) << g.msg.toStdString();
    EXPECT_EQ(g.Move(0, QStringLiteral("A9")), -1);

    ASSERT_EQ(g.QueryReferences(QStringLiteral("T000000"), 0), 0);
    QStringList parents;
    for (bool row = !g.rs.atEnd(); row; row = g.rs.next()) {
        ASSERT_EQ(g.GetData(), 0);
        parents << g.pCode + QLatin1Char('/') + g.Name;
    }
    EXPECT_EQ(parents, (QStringList{QStringLiteral("A1/行0"), QStringLiteral("A2/変更")}));
    EXPECT_EQ(g.QueryParent(QStringLiteral("A9")), -1);
    EXPECT_TRUE(g.msg.isEmpty());
}

TEST_F(CSekouTest, UpdateWithoutACurrentRecordIsRefused)
{
    CSekou s = sekou(QStringLiteral("A1"), 0);
    s.setDb(&database);
    EXPECT_EQ(s.Update(), 3021);
    ASSERT_EQ(s.Add(), 0);
    ASSERT_EQ(s.QueryCode(QStringLiteral("A1")), 0);
    ASSERT_EQ(s.GetData(), 0);
    s.Name = QStringLiteral("変更");
    ASSERT_EQ(s.Update(), 0);
    CSekou copy = sekou(QStringLiteral("A2"), 0);
    copy.setDb(&database);
    ASSERT_EQ(copy.Add(), 0);
    ASSERT_EQ(s.QueryCode(QStringLiteral("A1")), 0);
    s.CODE = QStringLiteral("A2");
    EXPECT_EQ(s.Update(), 3022) << "renaming onto a taken code";
}

} // namespace

namespace {

TEST_F(CSekouTest, LoadingLeavesNoReadLockForOtherWriters)
{
    CSekou s = sekou(QStringLiteral("A1"), 2);
    QString msg;
    ASSERT_EQ(VrkSqlFunc::WriteSekou(database, s, VrkSqlFunc::SekouWrite::Insert, msg), 0);
    CSekou reader;
    reader.setDb(&database);
    ASSERT_TRUE(reader.GetTanka(QStringLiteral("A1")));

    auto other = db::Database::open(database.path());
    ASSERT_TRUE(other.ok());
    EXPECT_EQ(VrkSqlFunc::DeleteSekou(*other, 0, QStringLiteral("A1"), msg), 0)
        << msg.toStdString();
    EXPECT_FALSE(reader.GetTanka(QStringLiteral("A1")));
}

} // namespace

namespace {

TEST_F(CSekouTest, HeaderRecordWritersUseTheItemPositions)
{
    QStringList item(15);
    for (int position = 2; position <= 14; ++position)
        item[position] = QStringLiteral("v%1").arg(position);
    item[2] = QStringLiteral("A1");
    QString msg;
    ASSERT_EQ(VrkSqlFunc::AddSekoutanRec(database, 1, 0, item, msg), 0) << msg.toStdString();
    EXPECT_EQ(VrkSqlFunc::AddSekoutanRec(database, 1, 0, item, msg), 3022);
    item[4] = QStringLiteral("名称2");
    ASSERT_EQ(VrkSqlFunc::EditSekoutanRec(database, 1, 0, QStringLiteral("A1"), item, msg), 0);
    EXPECT_EQ(VrkSqlFunc::EditSekoutanRec(database, 1, 0, QStringLiteral("A9"), item, msg), -1);
    EXPECT_EQ(VrkSqlFunc::AddSekoutanRec(database, 3, 0, item, msg), -1);
    ASSERT_EQ(VrkSqlFunc::AddSekoutanRec(database, 2, 0, item, msg), 0) << msg.toStdString();

    CSekou read;
    read.setDb(&database);
    ASSERT_TRUE(read.GetTanka(QStringLiteral("A1")));
    EXPECT_EQ(read.Name, QStringLiteral("名称2"));
    EXPECT_EQ(read.amount, QStringLiteral("v7"));
    EXPECT_EQ(read.tanka, QStringLiteral("v8"));
    EXPECT_EQ(read.total, QStringLiteral("v9"));
    EXPECT_EQ(read.Tekiyou, QStringLiteral("v10"));
    EXPECT_EQ(read.saibetu, QStringLiteral("v14"));
}

} // namespace

namespace {

// The header's cost items are the rows' sums, each held whole up to the
// range's edge; a sum past it, or an item that is no number, leaves every
// header item empty and names the item, where skipping the row gave a split
// that left it out.
TEST(CSekouHimokuTest, SumsEachItemOrNamesTheOneItCannotHold)
{
    const struct
    {
        const char* first;
        const char* second;
        const char* sum; // "" when refused
        vb::Error error;
    } cases[] = {
        {"461168601842738", "461168601842739", "922337203685477", vb::Error::None},
        {"461168601842739", "461168601842739", "", vb::Error::Overflow},
        {"1,000", "abc", "", vb::Error::TypeMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        CSekou s;
        s.gyo.resize(2);
        s.gyo[0].Himokus[1].Gaku = QString::fromLatin1(c.first);
        s.gyo[1].Himokus[1].Gaku = QString::fromLatin1(c.second);
        s.gyo[1].Himokus[2].Gaku = QStringLiteral("5");
        s.Himokus[2].Gaku = QStringLiteral("stale");
        QString field;
        vb::Error error = vb::Error::None;
        EXPECT_EQ(s.CalcHimoku(&field, &error), c.error == vb::Error::None);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(s.Himokus[1].Gaku, QString::fromLatin1(c.sum));
        if (c.error == vb::Error::None) {
            EXPECT_EQ(s.Himokus[2].Gaku, QStringLiteral("5"));
        } else {
            EXPECT_EQ(field, QStringLiteral("費目「資材」の金額"));
            EXPECT_EQ(s.Himokus[2].Gaku, QString());
        }
    }
}

} // namespace
