/*
 * Tests CVrkBunrui against a real password-protected database holding three classification trees,
 * each with a table for 大分類, 中分類 and 小分類. The object keeps loaded lists plus one current entry:
 * Read and ReadEx fill the lists, the GetBunrui calls pick an entry from them, and the jet calls
 * write to the tables using the current codes, name or key. Lists are reloaded after a write
 * before they are checked. The helpers run and count open the database separately, so they set up
 * and inspect the stored rows rather than the object's memory.
 */
#include "pricelib/core/CVrkBunrui.h"

#include "TestFolders.h"
#include "platform/db/Database.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString kPassword = QStringLiteral("dozoruz");

// A Bunrui.tb with the fields the class relies on and a unique index over the
// codes of each level.
class CVrkBunruiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = folders.workDir() + "/Bunrui.tb";
        auto database = db::Database::create(path, kPassword);
        ASSERT_TRUE(database.ok()) << database.error().text.toStdString();
        // The order matches the tree numbers used in the tests: 0 is 基礎単価, 1 is 施工単価 and 2 is
        // 建設物価. The jet calls take the name instead of the number.
        for (const char* tree : {"基礎単価", "施工単価", "建設物価"}) {
            const QString t = QString::fromUtf8(tree);
            const db::Error error = database->executeScript(
                QStringLiteral(
                    "CREATE TABLE %1大分類 (\"key\" INTEGER PRIMARY KEY AUTOINCREMENT, "
                    "区分1 INTEGER NOT NULL, 名称 TEXT);"
                    "CREATE UNIQUE INDEX %1大分類_区分 ON %1大分類 (区分1);"
                    "CREATE TABLE %1中分類 (\"key\" INTEGER PRIMARY KEY AUTOINCREMENT, "
                    "区分1 INTEGER NOT NULL, 区分2 INTEGER NOT NULL, parent INTEGER, 名称 TEXT);"
                    "CREATE UNIQUE INDEX %1中分類_区分 ON %1中分類 (区分1, 区分2);"
                    "CREATE TABLE %1小分類 (\"key\" INTEGER PRIMARY KEY AUTOINCREMENT, "
                    "区分1 INTEGER NOT NULL, 区分2 INTEGER NOT NULL, 区分3 INTEGER NOT NULL, "
                    "parent INTEGER, 名称 TEXT);"
                    "CREATE UNIQUE INDEX %1小分類_区分 ON %1小分類 (区分1, 区分2, 区分3);")
                    .arg(t));
            ASSERT_TRUE(error.ok()) << error.text.toStdString();
        }
        // Only the path and password are set here. The lists stay empty until a test calls Read or
        // ReadEx.
        bunrui.Filename(path);
        bunrui.pass(kPassword);
    }

    void run(const QString& script)
    {
        // create takes the bare password, whereas open expects it inside a ";pwd=" connection
        // string.
        auto database = db::Database::open(path, ";pwd=" + kPassword);
        ASSERT_TRUE(database.ok());
        ASSERT_TRUE(database->executeScript(script).ok());
    }

    // The default condition "1" is true for every row, so leaving it out counts the whole table.
    qint64 count(const QString& table, const QString& where = QStringLiteral("1"))
    {
        auto database = db::Database::open(path, ";pwd=" + kPassword);
        auto q =
            database->prepare(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where));
        EXPECT_TRUE(q->next());
        return q->integer(0);
    }

    void expectCounts(qint32 tree, qint32 dai, qint32 chu, qint32 sho)
    {
        // GetCount selects the tree that the three kbn counters then report, so it has to come
        // first.
        bunrui.GetCount(tree);
        EXPECT_EQ(bunrui.kbn1_cnt(), dai);
        EXPECT_EQ(bunrui.kbn2_cnt(), chu);
        EXPECT_EQ(bunrui.kbn3_cnt(), sho);
    }

    // Sets the codes and name but not the key, which matters to updates because they find their
    // row by key.
    void setCodes(const QString& k1, const QString& k2, const QString& k3, const QString& name)
    {
        bunrui.kbn1(k1);
        bunrui.kbn2(k2);
        bunrui.kbn3(k3);
        bunrui.Name(name);
    }

    TestFolders folders;
    QString path;
    CVrkBunrui bunrui;
};

TEST_F(CVrkBunruiTest, LoadsTreesInTableOrderWithTwoDigitCodes)
{
    // 5 is inserted before 1 on purpose: entry 1 must come back as "05" with key 1, which shows
    // that the lists follow table order and not code order.
    run("INSERT INTO 施工単価大分類 (区分1, 名称) VALUES (5, '舗装工'), (1, '土工');"
        "INSERT INTO 施工単価中分類 (区分1, 区分2, 名称) VALUES (5, 1, '路盤工');"
        "INSERT INTO 施工単価小分類 (区分1, 区分2, 区分3, 名称) VALUES (5, 1, 12, NULL);"
        "INSERT INTO 建設物価大分類 (区分1, 名称) VALUES (3, '鋼材');"
        // 中分類 without any 大分類: the tree is empty at every level.
        "INSERT INTO 基礎単価中分類 (区分1, 区分2, 名称) VALUES (1, 1, '迷子');");
    ASSERT_TRUE(bunrui.Read().ok());

    expectCounts(1, 2, 1, 1);
    ASSERT_TRUE(bunrui.GetBunruiA(1, 1));
    EXPECT_EQ(bunrui.kbn1(), "05");
    EXPECT_EQ(bunrui.Name(), "舗装工");
    EXPECT_EQ(bunrui.key(), 1);
    ASSERT_TRUE(bunrui.GetBunruiA(1, 2));
    EXPECT_EQ(bunrui.kbn1(), "01");
    ASSERT_TRUE(bunrui.GetBunruiB(1, 1));
    EXPECT_EQ(bunrui.kbn1() + bunrui.kbn2(), "0501");
    EXPECT_EQ(bunrui.Name(), "路盤工");
    ASSERT_TRUE(bunrui.GetBunruiC(1, 1));
    EXPECT_EQ(bunrui.kbn1() + bunrui.kbn2() + bunrui.kbn3(), "050112");
    // The stored name is NULL and reads back as an empty string.
    EXPECT_EQ(bunrui.Name(), "");

    expectCounts(0, 0, 0, 0);
    expectCounts(2, 1, 0, 0);

    // Outside the lists nothing becomes current.
    EXPECT_FALSE(bunrui.GetBunruiA(1, 0));
    EXPECT_FALSE(bunrui.GetBunruiA(1, 3));
    EXPECT_FALSE(bunrui.GetBunruiB(3, 1));
    // Still the code left by the last successful GetBunruiC, since the failed calls did not touch
    // the current entry.
    EXPECT_EQ(bunrui.kbn1(), "05");

    // Any tree number beyond 1 is 建設物価.
    CVrkBunrui other;
    other.Filename(path);
    other.pass(kPassword);
    ASSERT_TRUE(other.ReadEx(7).ok());
    other.GetCount(2);
    EXPECT_EQ(other.kbn1_cnt(), 1);
    // The 施工単価 table has two 大分類 rows, but ReadEx loaded only the one tree, so this one still
    // counts 0.
    other.GetCount(1);
    EXPECT_EQ(other.kbn1_cnt(), 0);
}

TEST_F(CVrkBunruiTest, AFailedLoadKeepsTheTreeAndReportsTheError)
{
    run("INSERT INTO 基礎単価大分類 (区分1, 名称) VALUES (1, '労務');");
    ASSERT_TRUE(bunrui.ReadEx(0).ok());

    bunrui.pass("wrong");
    EXPECT_FALSE(bunrui.ReadEx(0).ok());
    bunrui.pass(kPassword);
    bunrui.Filename(folders.workDir() + "/missing.tb");
    EXPECT_EQ(bunrui.Read().number, db::FileNotFound);
    // SQLite can create a missing file when it opens one, so this makes sure a mere read leaves
    // none behind.
    EXPECT_FALSE(QFileInfo::exists(folders.workDir() + "/missing.tb"));
    // The single entry loaded before the two failures is still there.
    expectCounts(0, 1, 0, 0);
}

TEST_F(CVrkBunruiTest, AddsUpdatesAndRefusesDuplicateCodes)
{
    setCodes("05", "", "", "舗装工");
    // The second argument is the level: 0 for 大分類, 1 for 中分類, 2 for 小分類. The pair carries the
    // parents: level 1 stores its first number in the parent column and level 2 its second, so {1,
    // 2} below ends as parent = 2.
    ASSERT_TRUE(bunrui.jetAddBunrui("施工単価", 0, {0, 0}).ok());
    setCodes("05", "02", "", "アスファルト舗装工");
    ASSERT_TRUE(bunrui.jetAddBunrui("施工単価", 1, {1, 0}).ok());
    setCodes("05", "02", "01", "表層");
    ASSERT_TRUE(bunrui.jetAddBunrui("施工単価", 2, {1, 2}).ok());
    EXPECT_EQ(count("施工単価小分類", "区分1 = 5 AND 区分2 = 2 AND 区分3 = 1 AND parent = 2"), 1);
    EXPECT_EQ(count("施工単価中分類", "parent = 1"), 1);

    // Codes are stored as integers, so "5" and "05" are the same value and the unique index
    // refuses the second.
    setCodes("5", "", "", "別の舗装工");
    const db::Error duplicate = bunrui.jetAddBunrui("施工単価", 0, {0, 0});
    EXPECT_EQ(duplicate.number, db::DuplicateKey);
    EXPECT_FALSE(duplicate.text.isEmpty());
    EXPECT_EQ(count("施工単価大分類"), 1);

    // Changing a code onto one in use fails whole.
    setCodes("06", "", "", "仮設工");
    ASSERT_TRUE(bunrui.jetAddBunrui("施工単価", 0, {0, 0}).ok());
    ASSERT_TRUE(bunrui.ReadEx(1).ok());
    // Makes the 06 row current along with its key. Changing kbn1 afterwards alters only the new
    // value to store, not which row the update addresses.
    ASSERT_TRUE(bunrui.GetBunruiA(1, 2));
    bunrui.kbn1("05");
    EXPECT_EQ(bunrui.jetUpdateBunrui("施工単価", 0, {0, 0}).number, db::DuplicateKey);
    EXPECT_EQ(count("施工単価大分類", "区分1 = 6 AND 名称 = '仮設工'"), 1);

    bunrui.kbn1("07");
    bunrui.Name("法面工");
    ASSERT_TRUE(bunrui.jetUpdateBunrui("施工単価", 0, {0, 0}).ok());
    // Reloading makes the next checks read the stored row instead of the values just set on the
    // object.
    ASSERT_TRUE(bunrui.ReadEx(1).ok());
    ASSERT_TRUE(bunrui.GetBunruiA(1, 2));
    EXPECT_EQ(bunrui.kbn1(), "07");
    EXPECT_EQ(bunrui.Name(), "法面工");

    // A key no row has changes nothing and is no error.
    bunrui.key(999);
    bunrui.Name("誰も持たない");
    EXPECT_TRUE(bunrui.jetUpdateBunrui("施工単価", 0, {0, 0}).ok());
    EXPECT_EQ(count("施工単価大分類", "名称 = '誰も持たない'"), 0);
}

TEST_F(CVrkBunruiTest, UnknownLevelOrTreeChangesNothing)
{
    // The codes are valid ones, so a refusal below can only come from the level or the tree name.
    setCodes("01", "01", "01", "x");
    EXPECT_EQ(bunrui.jetAddBunrui("施工単価", 3, {0, 0}).number, db::TableNotFound);
    // The tree must match a known name as a whole; beginning with one is not enough. The counts
    // below query all three tables, so they also need 小分類 to still exist.
    EXPECT_EQ(bunrui.jetAddBunrui("施工単価大分類; DROP TABLE 施工単価小分類", 0, {0, 0}).number,
              db::TableNotFound);
    EXPECT_EQ(bunrui.jetDelBunrui("施工単価", -1).number, db::TableNotFound);
    EXPECT_EQ(count("施工単価大分類") + count("施工単価中分類") + count("施工単価小分類"), 0);

    bunrui.pass("wrong");
    EXPECT_NE(bunrui.jetAddBunrui("施工単価", 0, {0, 0}).number, 0);
}

TEST_F(CVrkBunruiTest, DeletingAMajorClassKeepsItsLowerEntriesForALaterOneOfTheSameCode)
{
    // No parent is given, so the column stays NULL and the lower entries can be tied to their 大分類
    // by code alone.
    run("INSERT INTO 基礎単価大分類 (区分1, 名称) VALUES (2, '資材'), (5, '機械');"
        "INSERT INTO 基礎単価中分類 (区分1, 区分2, 名称) VALUES (5, 1, '掘削機械'), (2, 1, '骨材');"
        "INSERT INTO 基礎単価小分類 (区分1, 区分2, 区分3, 名称) VALUES (5, 1, 1, 'バックホウ');");

    setCodes("05", "01", "", "");
    // At level 0 only the first code selects the row, so the "01" set as second code plays no
    // part.
    ASSERT_TRUE(bunrui.jetDelBunrui("基礎単価", 0).ok());
    EXPECT_EQ(count("基礎単価大分類"), 1);
    EXPECT_EQ(count("基礎単価中分類"), 2);
    EXPECT_EQ(count("基礎単価小分類"), 1);

    setCodes("05", "", "", "建設機械");
    ASSERT_TRUE(bunrui.jetAddBunrui("基礎単価", 0, {0, 0}).ok());
    ASSERT_TRUE(bunrui.ReadEx(0).ok());
    // The new 05 row has a different key from the deleted one, yet the old 中分類 and 小分類 show up
    // again because their codes match.
    expectCounts(0, 2, 2, 1);
    ASSERT_TRUE(bunrui.GetBunruiA(0, 2));
    EXPECT_EQ(bunrui.kbn1(), "05");
    // The 0501 row was inserted before 0201, so it is entry 1 even though 02 comes first among the
    // 大分類.
    ASSERT_TRUE(bunrui.GetBunruiB(0, 1));
    EXPECT_EQ(bunrui.kbn1() + bunrui.kbn2(), "0501");

    // A 中分類 goes by both codes, a 小分類 by all three.
    setCodes("02", "01", "", "");
    // Both 中分類 rows have second code 1, so deleting by that code alone would remove the 05 row as
    // well.
    ASSERT_TRUE(bunrui.jetDelBunrui("基礎単価", 1).ok());
    EXPECT_EQ(count("基礎単価中分類", "区分1 = 2"), 0);
    EXPECT_EQ(count("基礎単価中分類", "区分1 = 5"), 1);
    setCodes("05", "01", "02", "");
    // No row has 05-01-02: the delete still succeeds, and the 05-01-01 row stays until all three
    // codes match.
    ASSERT_TRUE(bunrui.jetDelBunrui("基礎単価", 2).ok());
    EXPECT_EQ(count("基礎単価小分類"), 1);
    setCodes("05", "01", "01", "");
    ASSERT_TRUE(bunrui.jetDelBunrui("基礎単価", 2).ok());
    EXPECT_EQ(count("基礎単価小分類"), 0);
}

} // namespace
