/*
 * Runs the opening, compacting and field lookup of password-protected databases against real files
 * in the test's working folder. A kind number decides how the file is found: the low kinds take a
 * folder, those 100 higher a full path. OpenDB and CompactDB return 0 on success, -1 for an
 * unknown kind or a db error code, and set a description beside it. The shared password is state
 * that outlives a test, so the test that changes it must put it back.
 */
#include "base/core/VrkDBIO.h"

#include "TestFolders.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so folders is made anew; the tests that list the
// folder's contents count on it starting without files.
class VrkDBIOTest : public ::testing::Test
{
protected:
    QString folder() const { return folders.workDir(); }
    QString pathOf(const QString& name) const { return QDir(folder()).filePath(name); }

    // A database of the system: shared password, one table with one row.
    void makeDatabase(const QString& name, const QString& password = QStringLiteral("dozoruz"))
    {
        auto created = db::Database::create(pathOf(name), password);
        // A failed ASSERT returns from this helper only; the calling test runs on.
        ASSERT_TRUE(created.ok()) << created.error().text.toStdString();
        ASSERT_TRUE(created
                        ->executeScript("CREATE TABLE 工事一覧 (工事保存名 TEXT, 工事名 TEXT);"
                                        "INSERT INTO 工事一覧 VALUES ('JOB1', '道路改良');")
                        .ok());
    }

    TestFolders folders;
};

TEST_F(VrkDBIOTest, OpenDBFindsEachKindsFile)
{
    // Fixed names are found whatever their letter case on disk.
    for (const char* name :
         {"VrkKoji.lst", "JOB1.qe5", "TAN.JKD", "tan.std", "Tan.ktd", "様式1.fmt"})
        makeDatabase(QString::fromUtf8(name));

    struct Case
    {
        int kind;
        QString folderOrPath;
        QString name;
    };
    // Kinds 2 and 21 find the file from the name given, adding .qe5 or .fmt, while 11 passes the
    // name over. Kind 2 with JOB1 and kind 102 with the path of JOB1.qe5 reach the same file.
    const Case cases[] = {
        {1, folder(), ""},
        {2, folder(), "JOB1"},
        {2, folder(), "job1"},
        {11, folder(), "ignored"},
        {12, folder(), ""},
        {13, folder(), ""},
        {21, folder(), "様式1"},
        {101, pathOf("VrkKoji.lst"), ""},
        {102, pathOf("JOB1.qe5"), "ignored"},
        {111, pathOf("TAN.JKD"), ""},
        {112, pathOf("tan.std"), ""},
        {113, pathOf("Tan.ktd"), ""},
        {121, pathOf("様式1.fmt"), ""},
    };
    for (const Case& c : cases) {
        // A new object for each case, so isOpen cannot be left true by the case before.
        db::Database database;
        // Filled beforehand to show that success empties the text.
        QString description = "stale";
        EXPECT_EQ(VrkDBIO::OpenDB(c.kind, c.folderOrPath, c.name, database, description), 0)
            << c.kind << " " << description.toStdString();
        EXPECT_EQ(description, "");
        EXPECT_TRUE(database.isOpen()) << c.kind;
        // The one row is the one makeDatabase inserted, which shows that the existing file was
        // opened and can be read.
        EXPECT_EQ(database.recordCount("工事一覧").value(), 1) << c.kind;
    }
}

TEST_F(VrkDBIOTest, OpenDBFailures)
{
    db::Database database;
    QString description;
    // OpenDB clears the description for an unknown kind, whereas CompactDB sets a text with the
    // same -1.
    for (int kind : {0, 3, 22, 100, 103, 122}) {
        description = "stale";
        EXPECT_EQ(VrkDBIO::OpenDB(kind, folder(), "JOB1", database, description), -1) << kind;
        EXPECT_EQ(description, "") << kind;
    }

    // An empty save name looks for ".qe5", which is not there; nothing is created.
    EXPECT_EQ(VrkDBIO::OpenDB(2, folder(), "", database, description), db::FileNotFound);
    EXPECT_TRUE(description.contains(".qe5")) << description.toStdString();
    EXPECT_FALSE(database.isOpen());
    EXPECT_EQ(VrkDBIO::OpenDB(112, pathOf("Tan.std"), "", database, description), db::FileNotFound);
    // Has to stand before JOB2.qe5 is made below; hidden entries count too.
    EXPECT_TRUE(QDir(folder()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    // A file made with another password is refused.
    makeDatabase("JOB2.qe5", "other");
    EXPECT_EQ(VrkDBIO::OpenDB(2, folder(), "JOB2", database, description), db::InvalidPassword);
    EXPECT_FALSE(description.isEmpty());
}

TEST_F(VrkDBIOTest, SharedPasswordIsASetting)
{
    // Holds only while every test that changes the password restores it.
    EXPECT_EQ(VrkDBIO::SharedPassword(), "dozoruz");
    makeDatabase("JOB1.qe5", "site-password");
    db::Database database;
    QString description;
    EXPECT_EQ(VrkDBIO::OpenDB(2, folder(), "JOB1", database, description), db::InvalidPassword);

    // The destructor restores the password however the scope is left. Without it, later tests
    // would open files made with the default password using the wrong one.
    struct Restore
    {
        ~Restore() { VrkDBIO::SetSharedPassword("dozoruz"); }
    } restore;
    VrkDBIO::SetSharedPassword("site-password");
    EXPECT_EQ(VrkDBIO::OpenDB(2, folder(), "JOB1", database, description), 0);
    // Compacting uses the password set as well, and a connection that is open but reading nothing
    // does not stop it.
    EXPECT_EQ(VrkDBIO::CompactDB(2, folder(), "JOB1", description), 0);
}

TEST_F(VrkDBIOTest, CompactDBInPlace)
{
    makeDatabase("JOB1.qe5");
    folders.writeFile("Compact.tmp", "left over by an interrupted run");
    QString description = "stale";
    EXPECT_EQ(VrkDBIO::CompactDB(2, folder(), "JOB1", description), 0) << description.toStdString();
    EXPECT_EQ(description, "");
    // The whole folder is listed, so this also shows that the old Compact.tmp is gone and no new
    // working file stays behind.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"JOB1.qe5"});

    db::Database database;
    ASSERT_EQ(VrkDBIO::OpenDB(2, folder(), "JOB1", database, description), 0);
    EXPECT_EQ(database.recordCount("工事一覧").value(), 1);

    // Refused while the file is being read; the file stays as it was.
    auto reader = database.prepare("SELECT * FROM 工事一覧");
    ASSERT_TRUE(reader.ok());
    // The statement now stands on the only row and has not reached the end, so the read is still
    // under way.
    ASSERT_TRUE(reader->next());
    const QByteArray contents = TestFolders::readFile(pathOf("JOB1.qe5"));
    EXPECT_NE(VrkDBIO::CompactDB(2, folder(), "JOB1", description), 0);
    EXPECT_FALSE(description.isEmpty());
    EXPECT_EQ(TestFolders::readFile(pathOf("JOB1.qe5")), contents);

    for (int kind : {0, 3, 14, 122}) {
        EXPECT_EQ(VrkDBIO::CompactDB(kind, folder(), "JOB1", description), -1) << kind;
        EXPECT_EQ(description, "引数に誤りがあります");
    }
    // The folder holds only JOB1.qe5, so the file this kind looks for is missing.
    EXPECT_EQ(VrkDBIO::CompactDB(13, folder(), "", description), db::FileNotFound);
    // A full-path kind compacts the file named, whatever its name.
    *reader = db::Statement();
    // The statement is released first and then the connection, so neither holds the file during
    // the next compaction.
    database.close();
    EXPECT_EQ(VrkDBIO::CompactDB(112, pathOf("JOB1.qe5"), "", description), 0)
        << description.toStdString();
    EXPECT_EQ(VrkDBIO::CompactDB(112, pathOf("none.std"), "", description), db::FileNotFound);
}

TEST_F(VrkDBIOTest, IsField)
{
    makeDatabase("JOB1.qe5");
    db::Database database;
    QString description;
    ASSERT_EQ(VrkDBIO::OpenDB(2, folder(), "JOB1", database, description), 0);

    struct Case
    {
        const char* table;
        const char* field;
        int result;
    };
    // Here -1 means the field exists and 0 that it does not, unlike the results of OpenDB. Names
    // must match exactly: one trailing space gives 0.
    const Case cases[] = {
        {"工事一覧", "工事名", -1},
        {"工事一覧", "工事保存名", -1},
        {"工事一覧", "使用フラグ", 0},
        {"工事一覧", "工事名 ", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            VrkDBIO::IsField(database, QString::fromUtf8(c.table), QString::fromUtf8(c.field)),
            c.result)
            << c.field;
    }
    ASSERT_TRUE(database.execute("CREATE TABLE t (Code TEXT)").ok());
    EXPECT_EQ(VrkDBIO::IsField(database, "t", "Code"), -1);
    EXPECT_EQ(VrkDBIO::IsField(database, "t", "CODE"), 0); // differs only in case
    // An absent table has a result of its own, so compare with -1 to learn that a field exists.
    EXPECT_EQ(VrkDBIO::IsField(database, "無い表", "Code"), db::TableNotFound);
}

} // namespace
