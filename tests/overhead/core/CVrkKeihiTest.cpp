/*
 * Checks how CVrkKeihi stores its two cost records in a job database and reads them back. Gen()
 * belongs to the row with 設計区分 0 and Hen() to the row with 1, and ReadKeihi() and WriteKeihi()
 * handle both in one call. The database is found through KojiFol and KojiHozonmei, which must be
 * set first. Many tests change the table directly by SQL between calls, to see how odd rows,
 * missing rows and errors come out in the result, the message and the records in memory.
 */
#include "overhead/core/CVrkKeihi.h"

#include "TestFolders.h"
#include "overhead/core/CVrkKeihiRec.h"
#include "tests/job/core/JobFixture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The conversion returns a wrapped result, and value() takes the amount out of it; the small
// amounts used here all fit.
vb::Currency yen(qint64 value)
{
    return vb::Currency::fromInteger(value).value();
}

// Gives each test a new job database in a temporary folder and a CVrkKeihi that points at it.
class CVrkKeihiTest : public ::testing::Test
{
protected:
    // The job is made here and not in a constructor because ASSERT_EQ needs a function that
    // returns nothing, and its failure here keeps the test body from running. An empty string from
    // makeJob means success.
    void SetUp() override
    {
        ASSERT_EQ(jobfixture::makeJob(folders.workDir(), QStringLiteral("job")), QString());
        keihi.KojiFol = folders.workDir();
        keihi.KojiHozonmei = QStringLiteral("job");
    }
    QString path() const { return folders.workDir() + QStringLiteral("/job.qe5"); }

    TestFolders folders;
    CVrkKeihi keihi;
};

// Fills the fields with mostly different values, so that two columns swapped in reading or writing
// would show up as unequal records. The seed changes a few of them: seed 1 gives 工種区分 "01" and
// IppanRituUse false, seed 2 gives "02" and true.
CVrkKeihiRec richRecord(int seed)
{
    CVrkKeihiRec rec;
    rec.Cyokko = yen(1000000 + seed);
    rec.Kyotu = yen(20000 + seed);
    // Set from the raw integer, because the write test looks for this same 12345678 in the
    // database column.
    rec.KyotuTumi = vb::Currency::fromRaw(12345678);
    rec.ImageTumi = yen(3);
    rec.KyotuRitu = yen(4);
    rec.ImageRitu = yen(5);
    rec.JunKojihi = yen(6);
    rec.Genba = yen(7);
    rec.GenbaTumi = yen(8);
    rec.GenbaRitu = yen(9);
    rec.KOJIGENKA = yen(10);
    rec.Ippan = yen(11);
    rec.IppanTumi = yen(12);
    rec.IppanRitu = yen(13);
    rec.kojikakaku = yen(14);
    rec.Zei = yen(15);
    // The one negative amount, to show that the sign survives storage.
    rec.KojihiKei = yen(-16);
    rec.KosyuKubun = QStringLiteral("0%1").arg(seed);
    rec.ChiikiBasyo = QStringLiteral("03");
    rec.Shikyuhin = yen(17);
    rec.Kikai = yen(18);
    rec.Sonshitu = yen(19);
    rec.Koujo = yen(20);
    rec.GenbaKasan = 1.25;
    rec.Sekisetu = 3;
    rec.Toukiritu = 0.1;
    rec.MaebaraiWari = 35.5;
    rec.Hosyo = true;
    rec.HosyoRitu = 0.04;
    rec.GenbaRituUse = false;
    rec.IppanRituUse = seed % 2 == 0;
    return rec;
}

// A record that was never read holds plain zeros and empty strings. The defaults, such as 0.5 for
// Toukiritu or "01" for KosyuKubun, come only from a read.
TEST(CVrkKeihiRecTest, FreshRecordsAreZeroWithoutTheReadDefaults)
{
    CVrkKeihi keihi;
    EXPECT_EQ(keihi.Gen(), CVrkKeihiRec());
    EXPECT_TRUE(keihi.Hen().KosyuKubun.isEmpty());
    EXPECT_EQ(keihi.Hen().Toukiritu, 0);
    EXPECT_FALSE(keihi.Hen().IppanRituUse);
}

TEST(CVrkKeihiRecTest, SetRecordIsSharedAndCopiesAreDeep)
{
    CVrkKeihi keihi;
    auto record = std::make_shared<CVrkKeihiRec>();
    // The object keeps the caller's record and makes no copy, so the later change through the
    // pointer is visible in Hen().
    keihi.setHen(record);
    record->Zei = yen(5);
    EXPECT_EQ(keihi.Hen().Zei, yen(5));

    // Copying the whole object does duplicate the records: 9 written to the copy leaves 5 in the
    // source.
    CVrkKeihi copy = keihi;
    copy.Hen().Zei = yen(9);
    EXPECT_EQ(keihi.Hen().Zei, yen(5));
}

TEST_F(CVrkKeihiTest, NewJobReadsTheDefaultsOfBothSides)
{
    ASSERT_EQ(keihi.ReadKeihi(), 0) << keihi.msg.toStdString();
    // Pointers are used so that the loop looks at the two records themselves and one set of checks
    // covers both sides.
    for (const CVrkKeihiRec* rec : {&keihi.Gen(), &keihi.Hen()}) {
        EXPECT_TRUE(rec->Cyokko.isZero());
        EXPECT_EQ(rec->KosyuKubun, QStringLiteral("01"));
        EXPECT_EQ(rec->ChiikiBasyo, QStringLiteral("01"));
        EXPECT_EQ(rec->Toukiritu, 0.5);
        EXPECT_EQ(rec->MaebaraiWari, 40);
        EXPECT_TRUE(rec->GenbaRituUse);
        EXPECT_TRUE(rec->IppanRituUse);
    }
}

TEST_F(CVrkKeihiTest, NullColumnsReadAsTheJobDefaults)
{
    // The first row sets each column after the key to NULL explicitly, since columns left out
    // would take the table's own defaults. The second row is there only because a missing side
    // would make the read return -1.
    jobfixture::exec(path(),
                     QStringLiteral("DELETE FROM 経費計算;"
                                    "INSERT INTO 経費計算 VALUES (0,"
                                    "NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,"
                                    "NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,"
                                    "NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL);"
                                    "INSERT INTO 経費計算 (設計区分) VALUES (1);"));
    ASSERT_EQ(keihi.ReadKeihi(), 0) << keihi.msg.toStdString();
    const CVrkKeihiRec& gen = keihi.Gen();
    EXPECT_TRUE(gen.Zei.isZero());
    EXPECT_EQ(gen.KosyuKubun, QStringLiteral("01"));
    EXPECT_EQ(gen.ChiikiBasyo, QStringLiteral("01"));
    EXPECT_EQ(gen.GenbaKasan, 0);
    EXPECT_EQ(gen.Sekisetu, 0);
    // NULL does not simply become zero: this rate reads as 0.5, the next one as 40 and the two use
    // flags as true, while the other numbers read as 0.
    EXPECT_EQ(gen.Toukiritu, 0.5);
    EXPECT_EQ(gen.MaebaraiWari, 40);
    EXPECT_FALSE(gen.Hosyo);
    EXPECT_EQ(gen.HosyoRitu, 0);
    EXPECT_TRUE(gen.GenbaRituUse);
    EXPECT_TRUE(gen.IppanRituUse);
}

TEST_F(CVrkKeihiTest, WriteThenReadGivesBothRecordsBack)
{
    keihi.Gen() = richRecord(1);
    keihi.Hen() = richRecord(2);
    ASSERT_EQ(keihi.WriteKeihi(), 0) << keihi.msg.toStdString();
    // The job already had its two rows, so a count of 2 shows that writing replaces them and does
    // not add to them.
    EXPECT_EQ(jobfixture::scalar(path(), QStringLiteral("SELECT count(*) FROM 経費計算")), 2);
    // The column holds the raw integer of the currency value, so no rounding through a
    // floating-point number takes place.
    EXPECT_EQ(jobfixture::scalar(
                  path(), QStringLiteral("SELECT 共通仮設費積上分 FROM 経費計算 WHERE 設計区分=0")),
              12345678);

    // A second object does the reading, so the values must come from the database and not from
    // memory.
    CVrkKeihi other;
    other.KojiFol = keihi.KojiFol;
    other.KojiHozonmei = keihi.KojiHozonmei;
    ASSERT_EQ(other.ReadKeihi(), 0);
    EXPECT_EQ(other.Gen(), richRecord(1));
    EXPECT_EQ(other.Hen(), richRecord(2));
}

TEST_F(CVrkKeihiTest, DuplicateSideRowsReadTheFirstAndAWriteLeavesOneEach)
{
    // Side 0 now has two rows, "07" and then "09". The read takes "07", and the write removes both
    // before inserting one.
    jobfixture::exec(path(),
                     QStringLiteral("UPDATE 経費計算 SET 工種区分='07' WHERE 設計区分=0;"
                                    "INSERT INTO 経費計算 (設計区分, 工種区分) VALUES (0,'09');"));
    ASSERT_EQ(keihi.ReadKeihi(), 0);
    EXPECT_EQ(keihi.Gen().KosyuKubun, QStringLiteral("07"));
    ASSERT_EQ(keihi.WriteKeihi(), 0);
    EXPECT_EQ(jobfixture::scalar(path(),
                                 QStringLiteral("SELECT count(*) FROM 経費計算 WHERE 設計区分=0")),
              1);
}

TEST_F(CVrkKeihiTest, MissingSideRowIsReported)
{
    keihi.Gen() = richRecord(1);
    keihi.Hen() = richRecord(2);
    // Only side 0 is left. It is loaded with "05" even though the result is -1, and the record of
    // the missing side keeps what it held in memory.
    jobfixture::exec(path(), QStringLiteral("DELETE FROM 経費計算 WHERE 設計区分=1;"
                                            "UPDATE 経費計算 SET 工種区分='05';"));
    EXPECT_EQ(keihi.ReadKeihi(), -1);
    EXPECT_EQ(keihi.msg, QStringLiteral("経費データがありません"));
    EXPECT_EQ(keihi.Gen().KosyuKubun, QStringLiteral("05"));
    EXPECT_EQ(keihi.Hen(), richRecord(2));

    // With both rows gone the result is again -1, and Gen() too keeps its earlier content.
    jobfixture::exec(path(), QStringLiteral("DELETE FROM 経費計算;"));
    keihi.Gen() = richRecord(3);
    EXPECT_EQ(keihi.ReadKeihi(), -1);
    EXPECT_EQ(keihi.Gen(), richRecord(3));
}

TEST_F(CVrkKeihiTest, MissingDatabaseGivesMinusTwoAndAReadClearsAnOldMessage)
{
    // A leftover message must not outlive a successful read, or a caller could show it as a new
    // error.
    keihi.msg = QStringLiteral("old");
    ASSERT_EQ(keihi.ReadKeihi(), 0);
    EXPECT_TRUE(keihi.msg.isEmpty());

    keihi.KojiHozonmei = QStringLiteral("nojob");
    const QString missing =
        QStringLiteral("工事データファイルが開けません\nファイル '%1' が見つかりません。")
            .arg(QDir(keihi.KojiFol).filePath(QStringLiteral("nojob.qe5")));
    // A missing file is told apart from missing rows: -2 here against -1 there, with the same
    // message for reading and writing.
    EXPECT_EQ(keihi.ReadKeihi(), -2);
    EXPECT_EQ(keihi.msg, missing);
    EXPECT_EQ(keihi.WriteKeihi(), -2);
    EXPECT_EQ(keihi.msg, missing);
}

TEST_F(CVrkKeihiTest, FailedWriteLeavesThePreviousRows)
{
    keihi.Gen() = richRecord(1);
    keihi.Hen() = richRecord(2);
    ASSERT_EQ(keihi.WriteKeihi(), 0);
    // The second insert fails after the delete and the first insert went through.
    jobfixture::exec(path(), QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON 経費計算 "
                                            "WHEN NEW.設計区分 = 1 BEGIN "
                                            "SELECT RAISE(ABORT, 'refused'); END;"));
    // Differs from the stored record 1, so a half-finished write would be noticed as record 5 on
    // side 0.
    keihi.Gen() = richRecord(5);
    const int result = keihi.WriteKeihi();
    EXPECT_NE(result, 0);
    EXPECT_TRUE(keihi.msg.contains(QStringLiteral("refused"))) << keihi.msg.toStdString();
    // Dropping the trigger puts the table back in its normal state before the stored rows are
    // checked.
    jobfixture::exec(path(), QStringLiteral("DROP TRIGGER fail;"));

    CVrkKeihi other;
    other.KojiFol = keihi.KojiFol;
    other.KojiHozonmei = keihi.KojiHozonmei;
    ASSERT_EQ(other.ReadKeihi(), 0);
    EXPECT_EQ(other.Gen(), richRecord(1));
    EXPECT_EQ(other.Hen(), richRecord(2));
}

TEST_F(CVrkKeihiTest, ReadErrorChangesNeitherRecord)
{
    keihi.Gen() = richRecord(1);
    keihi.Hen() = richRecord(2);
    // With a column gone the read fails in the database itself, which gives a positive code,
    // unlike -1 for missing rows and -2 for a missing file.
    jobfixture::exec(path(), QStringLiteral("ALTER TABLE 経費計算 DROP COLUMN 冬期率;"));
    EXPECT_GT(keihi.ReadKeihi(), 0);
    EXPECT_FALSE(keihi.msg.isEmpty());
    // Neither side may be half filled after such an error, so both are compared with what was set
    // before the read.
    EXPECT_EQ(keihi.Gen(), richRecord(1));
    EXPECT_EQ(keihi.Hen(), richRecord(2));
}

} // namespace
