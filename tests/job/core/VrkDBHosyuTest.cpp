/*
 * Checks how a database file is classed by its name and how compacting treats sound, damaged and
 * busy files. The fixture makes databases in a scratch folder, some with many freed pages, and the
 * tests compare size, rows and raw bytes before and after. Each refusal has its own return code
 * and message, and must leave the file byte for byte as it was.
 */
#include "job/core/VrkDBHosyu.h"

#include "MaintenanceFixture.h"
#include "TestFolders.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(VrkDBHosyuTest, TheEndingOfTheNameGivesTheKind)
{
    const struct
    {
        const char* path;
        int kind;
        const char* folder;
        // Filled for the job file and the format file; the other kinds leave it empty.
        const char* name;
    } cases[] = {
        {"/jobs/SAMPLE1.QE5", 2, "/jobs", "SAMPLE1"},
        {"/jobs/vrkkoji.LST", 1, "/jobs", ""},
        {"/jobs/other.lst", 0, "/jobs", ""},
        {"/u/OldTan.std", 12, "/u", ""},
        {"/u/tan.JKD", 11, "/u", ""},
        {"/u/Tan.ktd", 13, "/u", ""},
        {"/fmt/見積書.FMT", 21, "/fmt", "見積書"},
        {"/u/abc.mdb", 0, "/u", ""},
        {"/u/Tan.std.bak", 0, "/u", ""},
    };
    // Endings match in either case, and the last one decides: Tan.std.bak is kind 0. For .lst the
    // whole name counts, so vrkkoji.LST is kind 1 but other.lst is 0.
    for (const auto& c : cases) {
        const VrkDBHosyu::Target target = VrkDBHosyu::targetOf(QString::fromUtf8(c.path));
        EXPECT_EQ(target.kind, c.kind) << c.path;
        // For kind 0 the folder and name are left unchecked.
        if (c.kind != 0) {
            EXPECT_EQ(target.folder, QString::fromUtf8(c.folder)) << c.path;
            EXPECT_EQ(target.name, QString::fromUtf8(c.name)) << c.path;
        }
    }
}

class DBHosyuFileTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return folders.workDir() + u'/' + name; }

    // A database with room to compact.
    void makeLoose(const QString& name)
    {
        // 2000 rows of 200 digits take about 400,000 bytes. Deleting all but the first 10 frees
        // their pages inside the file without shrinking it, which leaves compact something to give
        // back.
        ASSERT_EQ(maintfixture::make(path(name), {},
                                     "CREATE TABLE t (v TEXT);"
                                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                     "FROM n WHERE i < 2000) "
                                     "INSERT INTO t SELECT printf('%.200d', i) FROM n;"
                                     "DELETE FROM t WHERE rowid > 10;"),
                  QString());
    }

    TestFolders folders;
};

TEST_F(DBHosyuFileTest, TheFileNamedIsCompactedAndNoOther)
{
    makeLoose("OldTan.std");
    makeLoose("Tan.std");
    // Both databases lie in one folder, so these bytes show whether compacting one touches its
    // neighbour.
    const QByteArray beside = TestFolders::readFile(path("Tan.std"));
    const qint64 before = QFileInfo(path("OldTan.std")).size();
    QString description;
    ASSERT_EQ(VrkDBHosyu::compact(path("OldTan.std"), description), 0)
        << description.toStdString();
    // The 10 rows left need about 2,000 bytes of text, so even with whole pages for the schema the
    // file falls far below a tenth.
    EXPECT_LT(QFileInfo(path("OldTan.std")).size(), before / 10);
    EXPECT_TRUE(TestFolders::readFile(path("Tan.std")) == beside);
    EXPECT_EQ(maintfixture::rows(path("OldTan.std"), "SELECT count(*) FROM t"),
              QStringList{"10"});

    // No abc.mdb was made, yet the message speaks of the kind of file: the name is judged before
    // the file is missed.
    EXPECT_EQ(VrkDBHosyu::compact(path("abc.mdb"), description), -1);
    EXPECT_EQ(description, "処理対象外のファイルが指定されています");
}

TEST_F(DBHosyuFileTest, DamagedOrBusyFilesAreRefusedAndLeftAlone)
{
    ASSERT_EQ(maintfixture::make(path("JOB1.qe5"), {},
                                 "CREATE TABLE t (v TEXT);"
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                 "FROM n WHERE i < 2000) "
                                 "INSERT INTO t SELECT printf('%.200d', i) FROM n;"),
              QString());
    // Clear the cell pointers of a leaf page of the table: the check lists
    // the cells it cannot find, and the file stays as it is.
    {
        // The block closes the file, so the damage is on disk before the bytes are read back and
        // compact opens it.
        QFile file(path("JOB1.qe5"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Pages count from 1, so page 20 starts at 19 * 4096 = 77824. The next 8 bytes are the
        // leaf page's header; the pointers follow at 2 bytes each, and 32 zero bytes clear 16 of
        // them.
        ASSERT_TRUE(file.seek(19 * 4096 + 8));
        ASSERT_EQ(file.write(QByteArray(32, '\0')), 32);
    }
    const QByteArray damaged = TestFolders::readFile(path("JOB1.qe5"));
    QString description;
    EXPECT_EQ(VrkDBHosyu::compact(path("JOB1.qe5"), description), 11);
    EXPECT_TRUE(description.contains("破損しています")) << description.toStdString();
    EXPECT_TRUE(description.contains("page 20")) << description.toStdString();
    EXPECT_TRUE(description.endsWith("\n\nバックアップから復元してください"));
    EXPECT_TRUE(TestFolders::readFile(path("JOB1.qe5")) == damaged);

    makeLoose("JOB2.qe5");
    const QByteArray before = TestFolders::readFile(path("JOB2.qe5"));
    db::Database other = maintfixture::open(path("JOB2.qe5"));
    auto reading = other.prepare("SELECT v FROM t");
    // Stepping to the first row and stopping there keeps the read open, and with it the lock that
    // makes the file busy. Both objects must live until compact has returned.
    ASSERT_TRUE(reading.ok() && reading->next());
    EXPECT_EQ(VrkDBHosyu::compact(path("JOB2.qe5"), description), 5);
    EXPECT_TRUE(description.contains("使用中")) << description.toStdString();
    EXPECT_TRUE(TestFolders::readFile(path("JOB2.qe5")) == before);
}

} // namespace
