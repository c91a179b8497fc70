#include "pricelib/core/VrkSqlFunc.h"

#include "TestFolders.h"
#include "platform/db/Database.h"

#include <gtest/gtest.h>

namespace {

class AttachedTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        memoPath = folders.workDir() + QStringLiteral("/施工.mdb");
        auto memo = db::Database::create(memoPath, QStringLiteral("secret"));
        ASSERT_TRUE(memo.ok());
        ASSERT_TRUE(
            memo->executeScript(QStringLiteral("CREATE TABLE MemoH (Code TEXT, \"ﾒﾓ\" TEXT);"
                                               "INSERT INTO MemoH VALUES ('A1', 'めも');"))
                .ok());
        auto main = db::Database::create(folders.workDir() + QStringLiteral("/Tan.std"));
        ASSERT_TRUE(main.ok());
        database = std::move(*main);
        ASSERT_TRUE(
            database
                .executeScript(QStringLiteral("CREATE TABLE H (\"コード\" TEXT, \"メモ\" TEXT);"
                                              "INSERT INTO H VALUES ('A1', ''), ('A2', '');"))
                .ok());
    }

    QString connect(const QString& password = QStringLiteral("secret")) const
    {
        return QStringLiteral(";DATABASE=") + memoPath + QStringLiteral(";PWD=") + password;
    }

    TestFolders folders;
    QString memoPath;
    db::Database database;
};

TEST_F(AttachedTableTest, LinkedTableIsUsedByNameUntilDetached)
{
    QString msg;
    ASSERT_EQ(VrkSqlFunc::AttachTable(database, QStringLiteral("MemoH"), connect(),
                                      QStringLiteral("MemoH"), msg),
              0)
        << msg.toStdString();
    ASSERT_TRUE(database
                    .execute(QStringLiteral(
                        "UPDATE H SET \"メモ\" = (SELECT \"ﾒﾓ\" FROM MemoH WHERE MemoH.Code = "
                        "H.\"コード\") WHERE \"コード\" IN (SELECT Code FROM MemoH)"))
                    .ok());
    auto memo = database.prepare(QStringLiteral("SELECT \"メモ\" FROM H ORDER BY \"コード\""));
    ASSERT_TRUE(memo.ok() && memo->next());
    EXPECT_EQ(memo->text(0), QStringLiteral("めも"));
    memo->reset();

    // Linking again under the same name replaces the link.
    EXPECT_EQ(VrkSqlFunc::AttachTable(database, QStringLiteral("MemoH"), connect(),
                                      QStringLiteral("MemoH"), msg),
              0);
    EXPECT_TRUE(VrkSqlFunc::DetachTable(database, QStringLiteral("MemoH")));
    EXPECT_FALSE(database.execute(QStringLiteral("SELECT * FROM MemoH")).ok());
    // Nothing of the link was written into the file; a table of the file
    // itself is never removed.
    EXPECT_EQ(*database.tables(), QStringList{QStringLiteral("H")});
    EXPECT_TRUE(VrkSqlFunc::DetachTable(database, QStringLiteral("H")));
    EXPECT_TRUE(*database.hasTable(QStringLiteral("H")));
}

TEST_F(AttachedTableTest, RefusedLinkLeavesNothingBehind)
{
    const struct
    {
        QString connect;
        QString source;
    } cases[] = {
        {connect(QStringLiteral("wrong")), QStringLiteral("MemoH")},
        {connect(), QStringLiteral("MemoG")},
        {QStringLiteral(";DATABASE=") + folders.workDir() + QStringLiteral("/none.mdb"),
         QStringLiteral("MemoH")},
    };
    for (const auto& c : cases) {
        QString msg;
        EXPECT_NE(
            VrkSqlFunc::AttachTable(database, QStringLiteral("MemoH"), c.connect, c.source, msg), 0)
            << c.connect.toStdString();
        EXPECT_FALSE(msg.isEmpty());
        EXPECT_FALSE(database.execute(QStringLiteral("SELECT * FROM MemoH")).ok());
        auto attached = database.prepare(
            QStringLiteral("SELECT count(*) FROM pragma_database_list WHERE name LIKE 'vrk%'"));
        ASSERT_TRUE(attached.ok() && attached->next());
        EXPECT_EQ(attached->integer(0), 0);
    }
}

} // namespace
