#include "platform/db/Database.h"

#include "TestFolders.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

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
    // Views are off: a view could run functions over the caller's data.
    EXPECT_FALSE(opened->prepare("SELECT a FROM v").ok());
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
    QByteArray damaged = bytesOf(path);
    ASSERT_GT(damaged.size(), 8 * 4096);
    for (qsizetype i = 5 * 4096 + 8; i < 5 * 4096 + 400; ++i)
        damaged[i] = char(0x5A);
    QFile file(pathOf("damaged.ktd"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();
    const auto opened = db::Database::openUntrusted(pathOf("damaged.ktd"), ";pwd=dozoruz");
    EXPECT_FALSE(opened.ok());
    EXPECT_FALSE(opened.error().text.isEmpty());

    QFile page(pathOf("page.ktd"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body>Service unavailable</body></html>");
    page.close();
    EXPECT_FALSE(db::Database::openUntrusted(pathOf("page.ktd"), ";pwd=dozoruz").ok());
}

} // namespace
