#include "job/core/VrkKojiBackup.h"

#include "JobFixture.h"
#include "ProgramState.h"
#include "job/core/CVrkKojiTitle.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class KojiBackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        jobs = state.folders().workDir() + "/jobs";
        other = state.folders().workDir() + "/other";
        ASSERT_TRUE(QDir().mkpath(jobs));
        ASSERT_TRUE(QDir().mkpath(other));
    }

    static void makeJob(const QString& folder, const QString& name, const QString& kojimei,
                        const QString& usedFlag = QString())
    {
        ASSERT_EQ(jobfixture::makeJob(folder, name), QString());
        CVrkKojiTitle title;
        title.KojiFol = folder;
        title.KojiHozonmei = name;
        title.Kojimei = kojimei;
        title.UsedFlag = usedFlag;
        ASSERT_EQ(title.WriteTitle(), 0) << title.msg.toStdString();
    }
    static CVrkKojiTitle readTitle(const QString& folder, const QString& name)
    {
        CVrkKojiTitle title;
        title.KojiFol = folder;
        title.KojiHozonmei = name;
        EXPECT_EQ(title.ReadTitle(), 0) << title.msg.toStdString();
        return title;
    }

    ProgramState state;
    QString jobs;
    QString other;
};

TEST_F(KojiBackupTest, RestoreRefusesWhatIsNoJobOrWouldReplaceAJobInUse)
{
    makeJob(other, "FREE", "free");
    makeJob(other, "BUSY", "backed up");
    makeJob(jobs, "BUSY", "in use here", "1");
    ProgramState::writeText(other + "/note.qe5", "not a database");
    ASSERT_TRUE(db::Database::create(other + "/empty.qe5", "dozoruz").ok());
    ASSERT_EQ(jobfixture::makeDatabase(other + "/alien.qe5", {"title.sql"}), QString());
    jobfixture::exec(other + "/alien.qe5", "INSERT INTO タイトル (工事名) VALUES ('x')");
    ASSERT_TRUE(jobfixture::open(other + "/alien.qe5").setPassword("other").ok());
    ProgramState::writeBytes(other + QStringLiteral("/bad\x01name.qe5"), "x");

    const struct
    {
        QString file;
        QString refusal; // the start of it
    } cases[] = {
        {"FREE.qe5", ""},
        {"BUSY.qe5", "指定工事は他で使用中です"},
        {"note.qe5", "工事ﾃﾞｰﾀﾌｧｲﾙではありません"},
        {"empty.qe5", "工事ﾃﾞｰﾀﾌｧｲﾙではありません"},
        {"alien.qe5", "工事ﾃﾞｰﾀﾌｧｲﾙではありません"},
        {QStringLiteral("bad\x01name.qe5"), "ファイル名"},
    };
    for (const auto& c : cases) {
        const QString refusal = VrkKojiBackup::restoreRefusal(other + u'/' + c.file, jobs);
        if (c.refusal.isEmpty())
            EXPECT_EQ(refusal, QString()) << c.file.toStdString();
        else
            EXPECT_TRUE(refusal.startsWith(c.refusal))
                << c.file.toStdString() << ": " << refusal.toStdString();
    }
    // The restore itself refuses the same way and leaves the job alone.
    EXPECT_EQ(VrkKojiBackup::restoreKoji(other + "/BUSY.qe5", jobs), "指定工事は他で使用中です");
    EXPECT_EQ(readTitle(jobs, "BUSY").Kojimei, "in use here");
}

TEST_F(KojiBackupTest, BackupAndRestoreReplaceTheJobWhole)
{
    makeJob(jobs, "JOB1", "first");
    ASSERT_EQ(VrkKojiBackup::backupKoji(jobs, "JOB1", other), QString());
    EXPECT_EQ(readTitle(other, "JOB1").Kojimei, "first");

    // A job backed up while in use comes back free; the job it replaces
    // keeps its own file name.
    CVrkKojiTitle title = readTitle(jobs, "JOB1");
    title.Kojimei = "second";
    title.UsedFlag = "1";
    ASSERT_EQ(title.WriteTitle(), 0);
    ASSERT_EQ(VrkKojiBackup::backupKoji(jobs, "JOB1", other), QString());
    ASSERT_TRUE(QFile::rename(other + "/JOB1.qe5", other + "/job1.QE5"));
    ASSERT_EQ(readTitle(jobs, "JOB1").SetUsedFlagTitle(0), 0);
    ASSERT_TRUE(QFile::rename(jobs + "/JOB1.qe5", jobs + "/job1.qe5"));
    ASSERT_EQ(VrkKojiBackup::restoreKoji(other + "/job1.QE5", jobs), QString());
    const CVrkKojiTitle restored = readTitle(jobs, "job1");
    EXPECT_EQ(restored.Kojimei, "second");
    EXPECT_EQ(restored.UsedFlag, "0");
    EXPECT_EQ(QDir(jobs).entryList(QDir::Files | QDir::Hidden), QStringList{"job1.qe5"});

    // A fresh job list from the template.
    ASSERT_EQ(jobfixture::makeDatabase(state.programDir() + "/kojilist.def", {"kojilist.sql"}),
              QString());
    EXPECT_EQ(VrkKojiBackup::resetKojiList(other), QString());
    EXPECT_TRUE(QFileInfo(other + "/VrkKoji.lst").isFile());
    EXPECT_EQ(VrkKojiBackup::backupKoji(jobs, "NONE", other), "ファイルがありません");
}

} // namespace
