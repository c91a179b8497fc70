/*
 * Checks CVrkKouji, which holds one job and moves it between its fields and the table D_基本工事情報. A
 * test points the object at a database, calls OpenTable, and then either fills the fields and
 * calls Add, or picks a row with Move and loads it with GetData; Update writes the fields back to
 * the current row. Data is read back through a second object on the same database, so the values
 * compared have passed through the table. Most calls return 0 for success, while Move returns a
 * bool.
 */
#include "pricelib/core/CVrkKouji.h"

#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "UnitPriceFixture.h"
#include "platform/db/Database.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/core/LibraryWindows.h"

#include <gtest/gtest.h>

namespace {

class CVrkKoujiTest : public ::testing::Test
{
protected:
    // Each test gets a new database with an empty job table and no password. The job object keeps
    // a pointer to it, so std is declared before job and outlives it.
    void SetUp() override
    {
        QString error;
        std = UnitPriceFixture::make(folders.workDir() + QStringLiteral("/Tan.std"),
                                     {QStringLiteral("Tan.std.sql")}, {}, error);
        ASSERT_TRUE(std.isOpen()) << error.toStdString();
        job.db = &std;
    }

    TestFolders folders;
    ScriptedMessages messages;
    db::Database std;
    CVrkKouji job;
};

TEST_F(CVrkKoujiTest, RecordRoundTripsEveryFieldAndTheIndexedLines)
{
    ASSERT_EQ(job.OpenTable(), 0);
    EXPECT_EQ(job.GetUnuseedNo(), 1);
    // Leaves a gap below it: the next free number after Add is 42, one past the highest, and not
    // the unused 1.
    job.KanriNo = 41;
    job.Number = QStringLiteral("No.1");
    job.KisotanNo = 2;
    job.SekoutanNo = 3;
    job.Koujimei = QStringLiteral("○○線道路改良工事");
    job.KoujiKakaku = QStringLiteral("1234567");
    job.fax = QStringLiteral("03-0000-0000");
    // The call with two arguments sets a line, the call with one reads it. Lines count from 1:
    // three for the outline and two for the addressee.
    job.KoujiGaiyou(1, QStringLiteral("概要1"));
    job.KoujiGaiyou(3, QStringLiteral("概要3"));
    job.Atesaki(2, QStringLiteral("宛先2"));
    // Outside the lines: read as empty, written nowhere.
    job.KoujiGaiyou(4, QStringLiteral("x"));
    job.Atesaki(3, QStringLiteral("x"));
    EXPECT_EQ(job.KoujiGaiyou(4), QString());
    // 0 lies outside as well, since counting starts at 1.
    EXPECT_EQ(job.Atesaki(0), QString());
    ASSERT_EQ(job.Add(), 0);
    EXPECT_EQ(job.GetUnuseedNo(), 42);

    // A second object has no fields filled in, so what it shows below was read from the table.
    CVrkKouji read;
    read.db = &std;
    ASSERT_EQ(read.OpenTable(), 0);
    // A number that is not in the table is refused.
    EXPECT_FALSE(read.Move(7));
    ASSERT_TRUE(read.Move(41));
    ASSERT_EQ(read.GetData(), 0);
    EXPECT_EQ(read.KanriNo, 41);
    EXPECT_EQ(read.Number, QStringLiteral("No.1"));
    EXPECT_EQ(read.KisotanNo, 2);
    EXPECT_EQ(read.SekoutanNo, 3);
    EXPECT_EQ(read.Koujimei, QStringLiteral("○○線道路改良工事"));
    EXPECT_EQ(read.KoujiKakaku, QStringLiteral("1234567"));
    EXPECT_EQ(read.fax, QStringLiteral("03-0000-0000"));
    EXPECT_EQ(read.KoujiGaiyou(1), QStringLiteral("概要1"));
    // The line skipped when filling the record comes back empty and does not take over a
    // neighbour's text.
    EXPECT_EQ(read.KoujiGaiyou(2), QString());
    EXPECT_EQ(read.KoujiGaiyou(3), QStringLiteral("概要3"));
    EXPECT_EQ(read.Atesaki(2), QStringLiteral("宛先2"));

    // Only one field changes, but the other fields must survive the update, which the check on
    // Koujimei covers.
    read.Bikou = QStringLiteral("変更");
    ASSERT_EQ(read.Update(), 0);
    CVrkKouji again;
    again.db = &std;
    ASSERT_EQ(again.OpenTable(), 0);
    // No Move is needed here: OpenTable already stands on the first row, and the table has just
    // one.
    ASSERT_EQ(again.GetData(), 0);
    EXPECT_EQ(again.Bikou, QStringLiteral("変更"));
    EXPECT_EQ(again.Koujimei, QStringLiteral("○○線道路改良工事"));
}

TEST_F(CVrkKoujiTest, FieldsWithoutValueReadAsEmptyText)
{
    ASSERT_EQ(job.OpenTable(), 0);
    ASSERT_TRUE(std.execute(QStringLiteral("INSERT INTO \"D_基本工事情報\" (\"工事管理番号\", "
                                           "\"工事番号\", \"fax\") VALUES (5, NULL, 'F')"))
                    .ok());
    // Text from an earlier record must not show through when the new row has NULL in that column.
    job.Number = QStringLiteral("left over");
    ASSERT_TRUE(job.Move(5));
    ASSERT_EQ(job.GetData(), 0);
    EXPECT_EQ(job.Number, QString());
    EXPECT_EQ(job.fax, QStringLiteral("F"));
}

TEST_F(CVrkKoujiTest, ErrorsAreReportedAndNothingIsWrittenTwice)
{
    ASSERT_EQ(job.OpenTable(), 0);
    EXPECT_EQ(job.Update(), -1); // no current row
    job.KanriNo = 1;
    ASSERT_EQ(job.Add(), 0);
    // The same job number a second time is refused and reported with a message.
    EXPECT_NE(job.Add(), 0);
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("工事追加ｴﾗｰ"));

    // This is the largest 32-bit int. One more would overflow, so GetUnuseedNo answers -1.
    ASSERT_TRUE(std.execute(QStringLiteral("UPDATE \"D_基本工事情報\" SET \"工事管理番号\" = "
                                           "2147483647"))
                    .ok());
    EXPECT_EQ(job.GetUnuseedNo(), -1);
}

TEST_F(CVrkKoujiTest, OpenTableAddsTheTableToAnOlderDatabase)
{
    ASSERT_TRUE(std.execute(QStringLiteral("DROP TABLE \"D_基本工事情報\"")).ok());
    ASSERT_EQ(job.OpenTable(), 0);
    EXPECT_EQ(job.GetUnuseedNo(), 1);
    // The table it adds is the one the shipped schema holds.
    auto shipped = std.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info('D_基本工事情報')"));
    // This statement reads the database whose table OpenTable has just added, and the one named
    // expected reads a database made straight from the schema script.
    ASSERT_TRUE(shipped);
    QString error;
    db::Database fresh = UnitPriceFixture::make(folders.workDir() + QStringLiteral("/new.std"),
                                                {QStringLiteral("Tan.std.sql")}, {}, error);
    auto expected = fresh.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info('D_基本工事情報')"));
    ASSERT_TRUE(expected);
    int columns = 0;
    while (expected->next()) {
        ASSERT_TRUE(shipped->next());
        EXPECT_EQ(shipped->text(0), expected->text(0));
        // The class addresses columns by index, so its list of names has to follow the table's
        // column order exactly, not just contain the same names.
        EXPECT_EQ(shipped->text(0), CVrkKouji::fieldName(columns));
        EXPECT_EQ(shipped->text(1), expected->text(1));
        ++columns;
    }
    // Catches a column in the schema that has no field in the class, or the reverse.
    EXPECT_EQ(columns, CVrkKouji::FieldCount);
}

TEST_F(CVrkKoujiTest, WindowsOfTheDataClassesNeedTheWindowHalf)
{
    // The other checks depend on this: no window implementation is registered in this test
    // program, so each DoModal has nothing to open and must return false.
    ASSERT_EQ(libraryWindows(), nullptr);
    EXPECT_FALSE(job.DoModal());
    CVrkKitei kit;
    kit.Filename = folders.writeFile(QStringLiteral("vrk5cli.ini"), "[既定値2]\r\n");
    EXPECT_FALSE(kit.DoModal());
    // Without windows a dump asked for on screen goes to the debug output.
    CSekou sekou;
    // Asking for screen output gives empty text back, as the dump has gone elsewhere.
    EXPECT_EQ(sekou.DebugPrint(1), QString());
}

} // namespace
