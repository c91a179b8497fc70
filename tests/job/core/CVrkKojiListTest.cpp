/*
 * Checks reading, replacing and row-wise updating of the job list VrkKoji.lst, an SQLite file.
 * Each test starts with an empty list in a work folder of its own; store fills it through
 * WriteList, and savedNames or ReadList bring it back through a new object, so nothing is compared
 * with what the writer still holds in memory. Raw SQL creates the states that the records cannot,
 * such as NULL columns or a row the engine refuses. The calls return 0 for success, -1 when there
 * is no matching data, -2 when the file cannot be opened and 3163 for a text too long for its
 * field.
 */
#include "JobFixture.h"
#include "TestFolders.h"
#include "job/core/CVrkKojiListRead.h"
#include "job/core/CVrkKojiListRec.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class CVrkKojiListTest : public ::testing::Test
{
protected:
    // A failed assertion here keeps the test body from running, so no test works on a list that
    // was never created.
    void SetUp() override { ASSERT_EQ(jobfixture::makeList(folder()), QString()); }

    QString folder() const { return folders.workDir(); }
    QString listPath() const { return QDir(folder()).filePath(QStringLiteral("VrkKoji.lst")); }

    // Builds a complete record. The work name is derived from the save name, so rows mixed up with
    // each other show in that field too.
    static CVrkKojiListRec rec(const QString& name, const QString& mituNo, const char* kakaku = "0")
    {
        CVrkKojiListRec r;
        r.Hozonmei = name;
        r.MituNo = mituNo;
        r.Nen = QStringLiteral("6");
        r.Tuki = QStringLiteral("4");
        r.hi = QStringLiteral("1");
        r.haccyusya = QStringLiteral("県土木事務所");
        r.Kojimei = name + QStringLiteral("改良工事");
        r.Kakaku = vb::Currency::fromString(QString::fromLatin1(kakaku)).value();
        return r;
    }

    // Writes the records as the whole list.
    void store(const QList<CVrkKojiListRec>& records)
    {
        // A failed ASSERT leaves this helper but not the calling test, which goes on to its own
        // checks.
        CVrkKojiListRead list;
        list.KojiFol = folder();
        list.gyo = records;
        ASSERT_EQ(list.WriteList(), 0) << list.msg.toStdString();
    }

    QStringList savedNames()
    {
        CVrkKojiListRead list;
        list.KojiFol = folder();
        const int status = list.ReadList();
        // -1 is accepted because ReadList reports an empty list that way. EXPECT is used since
        // ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(status == 0 || status == -1) << list.msg.toStdString();
        QStringList names;
        for (const CVrkKojiListRec& r : list.gyo)
            names.append(r.Hozonmei);
        return names;
    }

    TestFolders folders;
};

TEST_F(CVrkKojiListTest, ReadsEveryFieldInEstimateNumberTextOrder)
{
    // The estimate numbers sort as text: the empty one comes before "10", and "10" before "9",
    // because '1' is less than '9'.
    store({rec("C", "9", "1500000.5"), rec("A", "10"), rec("B", "10"), rec("D", "")});
    // Leaves the estimate number and the price NULL, which the checks on the first row rely on.
    jobfixture::exec(listPath(), "INSERT INTO 工事一覧 (保存名) VALUES ('E')");

    CVrkKojiListRead list;
    list.KojiFol = folder();
    ASSERT_EQ(list.ReadList(), 0) << list.msg.toStdString();
    QStringList names;
    for (const CVrkKojiListRec& r : list.gyo)
        names.append(r.Hozonmei);
    // Null first, then text order; equal numbers keep their order of writing.
    EXPECT_EQ(names, (QStringList{"E", "D", "A", "B", "C"}));

    const CVrkKojiListRec& c = list.gyo.last();
    const CVrkKojiListRec expected = rec("C", "9", "1500000.5");
    EXPECT_EQ(c.MituNo, expected.MituNo);
    EXPECT_EQ(c.Nen, expected.Nen);
    EXPECT_EQ(c.Tuki, expected.Tuki);
    EXPECT_EQ(c.hi, expected.hi);
    EXPECT_EQ(c.haccyusya, expected.haccyusya);
    EXPECT_EQ(c.Kojimei, expected.Kojimei);
    EXPECT_EQ(c.Kakaku, expected.Kakaku);
    // The folder is not part of a stored row, so whoever updates a record that was read must set
    // KojiFol first.
    EXPECT_TRUE(c.KojiFol.isEmpty());
    EXPECT_EQ(list.gyo.first().MituNo, QString());
    EXPECT_TRUE(list.gyo.first().Kakaku.isZero());
}

TEST_F(CVrkKojiListTest, EmptyAndMissingListsAreTold)
{
    CVrkKojiListRead list;
    list.KojiFol = folder();
    // A leftover record, to show that ReadList clears gyo even when it finds nothing.
    list.gyo = {rec("X", "1")};
    EXPECT_EQ(list.ReadList(), -1);
    EXPECT_EQ(list.msg, QStringLiteral("工事一覧データがありません"));
    EXPECT_TRUE(list.gyo.isEmpty());

    // The list's file and the reason are named.
    list.KojiFol = QDir(folder()).filePath(QStringLiteral("none"));
    const QString missing =
        QStringLiteral("工事一覧ファイルが開けません\nファイル '%1' が見つかりません。")
            .arg(list.KojiFol + QStringLiteral("/VrkKoji.lst"));
    EXPECT_EQ(list.ReadList(), -2);
    EXPECT_EQ(list.msg, missing);
    // Writing needs an existing file as well: it reports the same error and does not create one.
    EXPECT_EQ(list.WriteList(), -2);
    EXPECT_EQ(list.msg, missing);
    EXPECT_FALSE(QFileInfo::exists(QDir(list.KojiFol).filePath(QStringLiteral("VrkKoji.lst"))));
}

TEST_F(CVrkKojiListTest, WriteReplacesTheListAndAFailedWriteKeepsIt)
{
    store({rec("A", "1"), rec("B", "2")});
    store({rec("C", "3")});
    EXPECT_EQ(savedNames(), QStringList{"C"});

    // The engine refuses the second row: nothing of the new list stays.
    jobfixture::exec(listPath(),
                     "CREATE TRIGGER refuse BEFORE INSERT ON 工事一覧 "
                     "WHEN NEW.保存名 = 'BAD' BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    CVrkKojiListRead list;
    list.KojiFol = folder();
    // D is inserted before BAD is refused. Without a rollback the list would hold D, or nothing,
    // in place of C.
    list.gyo = {rec("D", "4"), rec("BAD", "5")};
    EXPECT_NE(list.WriteList(), 0);
    EXPECT_TRUE(list.msg.contains(QStringLiteral("refused")));
    EXPECT_EQ(savedNames(), QStringList{"C"});

    // A text that does not fit its field is refused before anything changes.
    list.gyo = {rec("D", "4"), rec("E", QString(16, QChar(u'1')))};
    EXPECT_EQ(list.WriteList(), 3163);
    EXPECT_EQ(savedNames(), QStringList{"C"});

    // An empty list is a valid one to write: it removes all rows and returns 0.
    list.gyo.clear();
    EXPECT_EQ(list.WriteList(), 0);
    EXPECT_EQ(savedNames(), QStringList());
}

TEST_F(CVrkKojiListTest, RowUpdatesFindTheirJobAndChangeNothingElse)
{
    store({rec("JOB1", "1", "100"), rec("JOB2", "2", "200")});

    // The save name is matched without regard to case, so job2 finds JOB2. The record also carries
    // a different estimate number, which the price update must leave alone.
    CVrkKojiListRec price = rec("job2", "ignored", "0.0001");
    price.KojiFol = folder();
    ASSERT_EQ(price.Update1RecKakaku(), 0) << price.msg.toStdString();

    CVrkKojiListRec all = rec("JOB1", "99", "300");
    all.KojiFol = folder();
    all.Kojimei = QStringLiteral("橋梁補修");
    ASSERT_EQ(all.Update1Rec(), 0) << all.msg.toStdString();

    CVrkKojiListRec missing = rec("JOB3", "3");
    missing.KojiFol = folder();
    // An update never adds the row it cannot find; the size check below still counts two.
    EXPECT_EQ(missing.Update1Rec(), -1);
    EXPECT_EQ(missing.msg, QStringLiteral("工事一覧の指定データがありません"));
    EXPECT_EQ(missing.Update1RecKakaku(), -1);

    CVrkKojiListRead list;
    list.KojiFol = folder();
    ASSERT_EQ(list.ReadList(), 0);
    ASSERT_EQ(list.gyo.size(), 2);
    EXPECT_EQ(list.gyo[0].Hozonmei, QStringLiteral("JOB2"));
    EXPECT_EQ(list.gyo[0].MituNo, QStringLiteral("2"));
    // raw() counts ten-thousandths: 0.0001 is 1, and 300 is 3,000,000.
    EXPECT_EQ(list.gyo[0].Kakaku.raw(), 1);
    EXPECT_EQ(list.gyo[1].MituNo, QStringLiteral("99"));
    EXPECT_EQ(list.gyo[1].Kojimei, QStringLiteral("橋梁補修"));
    EXPECT_EQ(list.gyo[1].Kakaku.raw(), 3'000'000);
}

} // namespace
