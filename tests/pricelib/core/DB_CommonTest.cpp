/*
 * Exercises the DB_Common helpers on SQLite files in a test work folder, some built from the
 * Tan.std.sql fixture and some from short scripts. Several helpers take a path and open the file
 * themselves, so a test prepares the file on its own connection, lets that go, calls the helper
 * and, where the result is in the file, opens it again to look at the rows or at sqlite_schema.
 * ScriptedMessages records what would be shown to the user: a success must leave its count alone,
 * and a refusal must add one message.
 */
#include "pricelib/core/DB_Common.h"

#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "UnitPriceFixture.h"
#include "platform/db/Database.h"

#include <gtest/gtest.h>

namespace {

TEST(DB_Common, CreateDBRefusesAnExistingFileWithItsMessage)
{
    TestFolders folders;
    ScriptedMessages messages;
    const QString path = folders.workDir() + QStringLiteral("/new.ktd");
    EXPECT_TRUE(DB_Common::CreateDB(path));
    EXPECT_EQ(messages.count(), 0);
    // The first call left a file at this path, so the same call now returns false and shows one
    // message.
    EXPECT_FALSE(DB_Common::CreateDB(path));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.shown().back().title, QStringLiteral("Database Create Error"));
}

TEST(DB_Common, DeletesAndNumbersByPath)
{
    TestFolders folders;
    ScriptedMessages messages;
    const QString path = folders.workDir() + QStringLiteral("/Tan.std");
    QString error;
    {
        // The inner scope lets this connection go before the calls below open the same file by
        // path.
        db::Database database =
            UnitPriceFixture::make(path, {QStringLiteral("Tan.std.sql")}, {}, error);
        ASSERT_TRUE(database.isOpen()) << error.toStdString();
        EXPECT_TRUE(DB_Common::TableExists(database, QStringLiteral("D_施工単価H")));
        EXPECT_FALSE(DB_Common::TableExists(database, QStringLiteral("D_none")));
        EXPECT_TRUE(DB_Common::FieldExists(database, QStringLiteral("D_施工単価G"),
                                           QStringLiteral("費目9")));
        // Asking for a field of an absent table is answered with false and is no error: the
        // message count is still 0 at the end of the successful calls.
        EXPECT_FALSE(
            DB_Common::FieldExists(database, QStringLiteral("D_none"), QStringLiteral("費目9")));
        for (int n : {1, 2, 5})
            ASSERT_TRUE(database
                            .execute(QStringLiteral("INSERT INTO \"D_施工単価管理\" "
                                                    "(\"単価管理番号\") VALUES (?)"),
                                     {n})
                            .ok());
    }
    const QString table = QStringLiteral("D_施工単価管理");
    const QString field = QStringLiteral("単価管理番号");
    // The next number is the highest one plus one, so gaps are not filled: 1, 2, 5 gives 6. Once 5
    // is deleted the highest is 2 and the answer is 3, and an empty table starts at 1.
    EXPECT_EQ(DB_Common::NextNumber(path, table, field), 6);
    EXPECT_TRUE(DB_Common::DeleteWhere(path, table, field, 5));
    EXPECT_EQ(DB_Common::NextNumber(path, table, field), 3);
    EXPECT_TRUE(DB_Common::DeleteAll(path, table));
    EXPECT_EQ(DB_Common::NextNumber(path, table, field), 1);
    EXPECT_EQ(messages.count(), 0);

    // Deleting from a table that does not exist is a failure, unlike asking whether it exists:
    // false comes back along with a message.
    EXPECT_FALSE(DB_Common::DeleteAll(path, QStringLiteral("D_none")));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.shown().back().title, QStringLiteral("Database Error"));
}

TEST(DB_Common, NullToEmpty)
{
    EXPECT_EQ(DB_Common::NullToEmpty(QVariant()), QVariant(QString()));
    // Text of blanks alone becomes empty, but text with other characters keeps its outer spaces,
    // and a number stays a number.
    EXPECT_EQ(DB_Common::NullToEmpty(QStringLiteral("   ")), QVariant(QString()));
    EXPECT_EQ(DB_Common::NullToEmpty(QStringLiteral(" a ")), QVariant(QStringLiteral(" a ")));
    EXPECT_EQ(DB_Common::NullToEmpty(3), QVariant(3));
}

} // namespace

namespace {

// Creates a database at path, runs script in it and hands it back open, so the caller closes it.
// The checks are EXPECT because GoogleTest's ASSERT macros return without a value and need a void
// function; a failed create is therefore caught by hand and gives a default Database.
db::Database plainDatabase(const QString& path, const QString& script)
{
    auto created = db::Database::create(path);
    EXPECT_TRUE(created.ok());
    if (!created)
        return {};
    EXPECT_TRUE(created->executeScript(script).ok());
    return std::move(*created);
}

TEST(DB_Common, RelationCascadesAndKeepsRowsAndIndexes)
{
    TestFolders folders;
    ScriptedMessages messages;
    const QString path = folders.workDir() + QStringLiteral("/rel.mdb");
    // SQLite's ALTER TABLE cannot put a foreign key on an existing column, so the child table has
    // something to lose when the relation is made: three rows, a two-column key and an index of
    // its own.
    plainDatabase(path, QStringLiteral("CREATE TABLE \"親\" (\"コード\" TEXT PRIMARY KEY);"
                                       "CREATE TABLE \"子\" (\"親コード\" TEXT, \"行\" INTEGER, "
                                       "PRIMARY KEY (\"親コード\", \"行\")) WITHOUT ROWID;"
                                       "CREATE INDEX \"子の親\" ON \"子\" (\"親コード\");"
                                       "INSERT INTO \"親\" VALUES ('A'), ('B');"
                                       "INSERT INTO \"子\" VALUES ('A', 1), ('A', 2), ('B', 1);"))
        .close();
    ASSERT_TRUE(DB_Common::CreateRelation(path, QStringLiteral("子"), QStringLiteral("親コード"),
                                          QStringLiteral("親"), QStringLiteral("コード")));
    EXPECT_EQ(messages.count(), 0);

    auto database = db::Database::open(path);
    ASSERT_TRUE(database.ok());
    EXPECT_EQ(*database->recordCount(QStringLiteral("子")), 3);
    // Both kinds of parent change have to cascade: renaming A to C carries over to its two child
    // rows, and deleting B takes its one row away, which leaves C twice. SQLite enforces foreign
    // keys per connection, so this also depends on enforcement being on for the connection opened
    // above.
    EXPECT_TRUE(database
                    ->execute(QStringLiteral("UPDATE \"親\" SET \"コード\" = 'C' "
                                             "WHERE \"コード\" = 'A'"))
                    .ok());
    EXPECT_TRUE(
        database->execute(QStringLiteral("DELETE FROM \"親\" WHERE \"コード\" = 'B'")).ok());
    auto rows =
        database->prepare(QStringLiteral("SELECT \"親コード\" FROM \"子\" ORDER BY \"行\""));
    ASSERT_TRUE(rows.ok());
    QStringList parents;
    while (rows->next())
        parents << rows->text(0);
    EXPECT_EQ(parents, (QStringList{QStringLiteral("C"), QStringLiteral("C")}));
    rows->reset();
    auto index = database->prepare(
        QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = '子の親'"));
    ASSERT_TRUE(index.ok() && index->next());
    EXPECT_EQ(index->integer(0), 1);
}

TEST(DB_Common, RelationRefusedByUnmatchedRowLeavesTableAsItWas)
{
    TestFolders folders;
    ScriptedMessages messages;
    const QString path = folders.workDir() + QStringLiteral("/rel.mdb");
    const QString child = QStringLiteral("CREATE TABLE \"子\" (\"親コード\" TEXT, \"行\" INTEGER)");
    // Child row 2 points to Z, which the parent table does not have, so the relation cannot hold
    // for the rows already stored.
    plainDatabase(path, QStringLiteral("CREATE TABLE \"親\" (\"コード\" TEXT PRIMARY KEY);") +
                            child +
                            QStringLiteral(";INSERT INTO \"親\" VALUES ('A');"
                                           "INSERT INTO \"子\" VALUES ('A', 1), ('Z', 2);"))
        .close();
    EXPECT_FALSE(DB_Common::CreateRelation(path, QStringLiteral("子"), QStringLiteral("親コード"),
                                           QStringLiteral("親"), QStringLiteral("コード")));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.shown().back().title, QStringLiteral("Database Error"));
    auto database = db::Database::open(path);
    ASSERT_TRUE(database.ok());
    // sqlite_schema keeps the text of the CREATE statement, so equality with child shows that no
    // foreign key or changed definition was left behind.
    auto sql = database->prepare(
        QStringLiteral("SELECT sql FROM sqlite_schema WHERE name = '子' AND type = 'table'"));
    ASSERT_TRUE(sql.ok() && sql->next());
    EXPECT_EQ(sql->text(0), child);
}

TEST(DB_Common, ImportTableCopiesDefinitionWithoutRows)
{
    TestFolders folders;
    ScriptedMessages messages;
    const QString source = folders.workDir() + QStringLiteral("/Tan.std");
    const QString target = folders.workDir() + QStringLiteral("/copy.std");
    QString error;
    {
        db::Database database =
            UnitPriceFixture::make(source, {QStringLiteral("Tan.std.sql")}, {}, error);
        ASSERT_TRUE(database.isOpen()) << error.toStdString();
        // The table has a default, NOT NULL, a unique index and one row. The first three must
        // arrive in the target, and the row must not.
        ASSERT_TRUE(database
                        .executeScript(QStringLiteral(
                            "CREATE TABLE \"名簿\" (\"番号\" TEXT NOT NULL, \"名\" TEXT "
                            "DEFAULT '無名', PRIMARY KEY (\"番号\"));"
                            "CREATE UNIQUE INDEX \"名簿の名\" ON \"名簿\" (\"名\" DESC);"
                            "INSERT INTO \"名簿\" (\"番号\") VALUES (1);"))
                        .ok());
    }
    plainDatabase(target, {}).close();
    ASSERT_TRUE(DB_Common::ImportTable(source, QStringLiteral("名簿"), target))
        << messages.lastPrompt().toStdString();
    ASSERT_TRUE(
        DB_Common::ImportTable(source, QStringLiteral("名簿"), target, QStringLiteral("名簿2")));
    ASSERT_TRUE(DB_Common::ImportTable(source, QStringLiteral("D_施工単価G"), target));
    EXPECT_EQ(messages.count(), 0);

    auto database = db::Database::open(target);
    ASSERT_TRUE(database.ok());
    EXPECT_EQ(*database->recordCount(QStringLiteral("名簿")), 0);
    EXPECT_EQ(*database->recordCount(QStringLiteral("D_施工単価G")), 0);
    // Only 番号 is given, so the name read back is the copied default 無名. The later row 2 takes the
    // same default, so it is the unique index on 名 that refuses it, not the primary key.
    EXPECT_TRUE(
        database->execute(QStringLiteral("INSERT INTO \"名簿2\" (\"番号\") VALUES (1)")).ok());
    auto name = database->prepare(QStringLiteral("SELECT \"名\" FROM \"名簿2\""));
    ASSERT_TRUE(name.ok() && name->next());
    EXPECT_EQ(name->text(0), QStringLiteral("無名"));
    name->reset();
    // Unique index and NOT NULL came along; the index of the second copy was
    // renamed.
    EXPECT_EQ(
        database->execute(QStringLiteral("INSERT INTO \"名簿2\" (\"番号\") VALUES (2)")).number,
        db::DuplicateKey);
    EXPECT_FALSE(
        database->execute(QStringLiteral("INSERT INTO \"名簿\" (\"名\") VALUES ('x')")).ok());
    // The condition sql IS NOT NULL leaves out the automatic indexes SQLite makes for primary
    // keys. Index names are shared by a whole database, so 名簿2 cannot have a second 名簿の名, and its
    // index gets the new table name in front.
    auto indexes = database->prepare(
        QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'index' AND sql IS NOT NULL "
                       "AND tbl_name LIKE '名簿%' ORDER BY name"));
    ASSERT_TRUE(indexes.ok());
    QStringList names;
    while (indexes->next())
        names << indexes->text(0);
    EXPECT_EQ(names, (QStringList{QStringLiteral("名簿2_名簿の名"), QStringLiteral("名簿の名")}));
    indexes->reset();

    // Taken name and missing table: refused with the import title.
    EXPECT_FALSE(DB_Common::ImportTable(source, QStringLiteral("名簿"), target));
    EXPECT_FALSE(DB_Common::ImportTable(source, QStringLiteral("無い"), target));
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.shown().back().title, QStringLiteral("Database Import Error"));
}

} // namespace
