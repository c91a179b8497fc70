#include "job/core/VrkKojiBackup.h"

#include "CraftedDatabase.h"
#include "Deadline.h"
#include "JobFixture.h"
#include "ProgramState.h"
#include "job/core/CVrkKojiTitle.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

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

// A backup crafted against the program is refused, naming the file and
// what in it is at fault, before anything of it is read or copied: the job
// folder stays byte for byte as it was. An endless view would hang the
// restore or every later opening of the job, a trigger would delete the
// title at its first save, a view in the title's place would fail every
// save, a huge value would be taken whole at each opening, a table without
// its rowid, a definition calling an unknown function or a CHECK the
// program's writes may not pass would fail the job in the engine's English.
TEST_F(KojiBackupTest, RestoreRefusesACraftedBackupBeforeCopyingAnything)
{
    const struct
    {
        const char* name;
        std::function<QString(db::Database&)> craft;
        QString refusal; // after the backup's file name
    } cases[] = {
        {"endless view for the title",
         [](db::Database& d) { return replaceByEndlessView(d, "タイトル"); },
         "' にはビュー 'タイトル' があるため使用できません。"},
        {"endless view for the rows",
         [](db::Database& d) { return replaceByEndlessView(d, "施工単価Ｇ"); },
         "' にはビュー '施工単価Ｇ' があるため使用できません。"},
        {"trigger on the title",
         [](db::Database& d) {
             return d
                 .executeScript("CREATE TRIGGER t AFTER UPDATE ON タイトル BEGIN "
                                "DELETE FROM タイトル; END;")
                 .text;
         },
         "' にはトリガー 't' があるため使用できません。"},
        {"no overhead table",
         [](db::Database& d) { return d.executeScript("DROP TABLE 経費計算").text; },
         "' にテーブル '経費計算' がありません。"},
        {"no 工事名", [](db::Database& d) { return dropColumn(d, "タイトル", "工事名"); },
         "' のテーブル 'タイトル' にフィールド '工事名' がありません。"},
        {"huge 名称",
         [](db::Database& d) {
             const db::Error e = d.execute("INSERT INTO 施工単価Ｇ (名称) VALUES ('x')");
             return e.ok() ? fillColumn(d, "施工単価Ｇ", "名称", 3'000'000) : e.text;
         },
         "' のテーブル '施工単価Ｇ' のフィールド '名称' に長すぎる値があります（50バイトまで）。"},
        {"21 bytes of 担当者名",
         [](db::Database& d) { return fillColumn(d, "タイトル", "担当者名", 21); },
         "' のテーブル 'タイトル' のフィールド '担当者名' "
         "に長すぎる値があります（20バイトまで）。"},
        // The document is read in rowid order.
        {"rows without rowid", [](db::Database& d) { return rebuildWithoutRowid(d, "施工単価Ｇ"); },
         "' のテーブル '施工単価Ｇ' は行番号（rowid）を持たないため使用できません。"},
        {"index calling an unknown function",
         [](db::Database& d) { return addUnknownFunctionIndex(d, "タイトル", "工事名"); },
         "' のテーブル 'タイトル' は関数 'zz_evil' を使っているため使用できません。"},
        // Made of the engine's own functions: the next save of a longer
        // 工事名 would fail in the engine's English.
        {"CHECK on 工事名",
         [](db::Database& d) { return addCheck(d, "タイトル", "length(工事名) < 20"); },
         "' のテーブル 'タイトル' にはチェック制約（CHECK）があるため使用できません。"},
    };
    makeJob(jobs, "JOB", "here");
    const QByteArray before = TestFolders::readFile(jobs + "/JOB.qe5");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(other + "/JOB.qe5");
        makeJob(other, "JOB", "crafted");
        {
            db::Database crafted = jobfixture::open(other + "/JOB.qe5");
            ASSERT_EQ(c.craft(crafted), QString());
        }
        const Deadline deadline(std::chrono::seconds(60), "restoring a crafted backup");
        EXPECT_EQ(VrkKojiBackup::restoreKoji(other + "/JOB.qe5", jobs),
                  "工事ﾃﾞｰﾀﾌｧｲﾙではありません\n\nデータベース '" + other + "/JOB.qe5" + c.refusal);
        EXPECT_TRUE(TestFolders::readFile(jobs + "/JOB.qe5") == before);
        EXPECT_EQ(QDir(jobs).entryList(QDir::Files | QDir::Hidden), QStringList{"JOB.qe5"});
    }

    // A job made before the sheets' 市場単価コード existed is restored.
    QFile::remove(other + "/JOB.qe5");
    makeJob(other, "JOB", "older");
    {
        db::Database older = jobfixture::open(other + "/JOB.qe5");
        ASSERT_EQ(dropColumn(older, "1位の単価ヘッダ", "市場単価コード"), QString());
    }
    ASSERT_EQ(VrkKojiBackup::restoreKoji(other + "/JOB.qe5", jobs), QString());
    EXPECT_EQ(readTitle(jobs, "JOB").Kojimei, "older");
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
    EXPECT_EQ(VrkKojiBackup::backupKoji(jobs, "NONE", other),
              "ファイル '" + jobs + "/NONE.qe5' がありません");
}

} // namespace
