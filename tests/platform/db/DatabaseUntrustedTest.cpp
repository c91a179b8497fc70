#include "TestFolders.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

class UntrustedDatabaseTest : public ::testing::Test
{
protected:
    QString pathOf(const QString& name) const { return QDir(folders.workDir()).filePath(name); }

    // A file as a download brings it: a table of many pages, a view and a
    // trigger that would write if they ran.
    QString makeDownload(const QString& name)
    {
        auto created = db::Database::create(pathOf(name), "dozoruz");
        EXPECT_TRUE(created.ok()) << created.error().text.toStdString();
        EXPECT_TRUE(created->executeScript(
                               "CREATE TABLE t (a TEXT);"
                               "CREATE TABLE log (b TEXT);"
                               "CREATE VIEW v AS SELECT a FROM t;"
                               "CREATE TRIGGER tr AFTER INSERT ON t BEGIN "
                               "INSERT INTO log VALUES ('ran'); END;")
                        .ok());
        auto transaction = created->transaction();
        for (int i = 0; i < 2000; ++i)
            EXPECT_TRUE(created->execute("INSERT INTO t VALUES (?)", {QString(40, QChar(u'a' + i % 26))})
                            .ok());
        EXPECT_TRUE(transaction->commit().ok());
        EXPECT_TRUE(created->execute("DELETE FROM log").ok());
        return pathOf(name);
    }

    // A copy of the file with a page in its middle overwritten.
    QString damagedCopy(const QString& path) const
    {
        QByteArray damaged = bytesOf(path);
        EXPECT_GT(damaged.size(), 8 * 4096);
        for (qsizetype i = 5 * 4096 + 8; i < 5 * 4096 + 400; ++i)
            damaged[i] = char(0x5A);
        QFile file(pathOf("damaged.ktd"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
        return file.fileName();
    }

    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TestFolders folders;
};

TEST_F(UntrustedDatabaseTest, ReadsTablesButNeitherWritesNorRunsWhatTheFileDeclares)
{
    const QString path = makeDownload("Tan.ktd");
    const QByteArray before = bytesOf(path);

    auto opened = db::Database::openUntrusted(path, ";pwd=dozoruz");
    ASSERT_TRUE(opened.ok()) << opened.error().text.toStdString();
    auto count = opened->recordCount("t");
    ASSERT_TRUE(count.ok());
    EXPECT_EQ(*count, 2000);
    // Views are off: a view could run functions over the caller's data, or
    // never end. One standing where a table is read is no table.
    EXPECT_EQ(opened->prepare("SELECT a FROM v").error().number, db::TableNotFound);
    EXPECT_TRUE(opened->requireTables({"t", "log"}).ok());
    for (const QString notATable : {"v", "missing"}) {
        const db::Error error = opened->requireTables({"t", notATable});
        EXPECT_EQ(error.number, db::TableNotFound);
        EXPECT_EQ(error.text,
                  "入力テーブルまたはクエリ '" + notATable + "' が見つかりませんでした。");
    }
    EXPECT_FALSE(opened->execute("INSERT INTO t VALUES ('x')").ok());
    opened->close();
    EXPECT_EQ(bytesOf(path), before);
}

TEST_F(UntrustedDatabaseTest, RefusesADamagedFileAWrongPasswordAndAFileThatIsNoDatabase)
{
    const QString path = makeDownload("Tan.ktd");
    EXPECT_EQ(db::Database::openUntrusted(path, ";pwd=other").error().number, db::InvalidPassword);

    // A page in the middle overwritten: the integrity check finds it before
    // anything is read.
    const auto opened = db::Database::openUntrusted(damagedCopy(path), ";pwd=dozoruz");
    EXPECT_FALSE(opened.ok());
    EXPECT_FALSE(opened.error().text.isEmpty());

    QFile page(pathOf("page.ktd"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body>Service unavailable</body></html>");
    page.close();
    EXPECT_FALSE(db::Database::openUntrusted(pathOf("page.ktd"), ";pwd=dozoruz").ok());
}

// A file from outside attached to a connection of our own is checked whole
// first, and from then on the connection runs none of the views and triggers
// of any of its schemas.
TEST_F(UntrustedDatabaseTest, AnAttachedFileFromOutsideIsCheckedAndRunsNothingItDeclares)
{
    const QString path = makeDownload("Tan.ktd");
    auto own = db::Database::create(pathOf("own.qe5"), "dozoruz");
    ASSERT_TRUE(own.ok());
    ASSERT_TRUE(own->executeScript("CREATE TABLE mine (a TEXT);").ok());

    EXPECT_EQ(own->attachUntrusted(damagedCopy(path), "ss", ";pwd=dozoruz").number, SQLITE_CORRUPT);
    EXPECT_EQ(own->attachUntrusted(path, "ss", ";pwd=other").number, db::InvalidPassword);

    ASSERT_TRUE(own->attachUntrusted(path, "ss", ";pwd=dozoruz").ok());
    EXPECT_TRUE(own->requireTables({"t"}, "ss").ok());
    EXPECT_EQ(own->requireTables({"v"}, "ss").number, db::TableNotFound);
    EXPECT_EQ(own->requireTables({"t"}, "main").number, db::TableNotFound);
    EXPECT_EQ(own->prepare("SELECT a FROM ss.v").error().number, db::TableNotFound);
    auto count = own->prepare("SELECT count(*) FROM ss.t");
    ASSERT_TRUE(count.ok());
    ASSERT_TRUE(count->next());
    EXPECT_EQ(count->integer(0), 2000);
    // Its trigger does not run even when its table is written.
    ASSERT_TRUE(own->execute("INSERT INTO ss.t VALUES ('x')").ok());
    EXPECT_TRUE(own->execute("INSERT INTO main.mine SELECT b FROM ss.log").ok());
    auto ran = own->prepare("SELECT count(*) FROM main.mine");
    ASSERT_TRUE(ran.ok());
    ASSERT_TRUE(ran->next());
    EXPECT_EQ(ran->integer(0), 0);
}

} // namespace
