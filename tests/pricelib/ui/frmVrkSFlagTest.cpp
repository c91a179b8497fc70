/*
 * Runs the usage-flag marking against real databases opened from a fixture, first through SFlagRun
 * itself and last through the frmVrkSFlag dialog wrapped around it. In each test LoadSets reads
 * the condition sets before ApplyFlags marks the unit prices they use, down to the depth in
 * sTandep. The results are read back from the two price databases, and the messages from a
 * scripted recorder that also supplies the answers.
 */
#include "pricelib/ui/frmVrkSFlag.h"

#include "ExplorerFixture.h"
#include "ScriptedMessages.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class UsageFlagsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db0 = ExplorerFixture::open(fixture.ktd());
        db1 = ExplorerFixture::open(fixture.std_());
        db3 = ExplorerFixture::open(fixture.jkd(), true);
        run.db0 = &db0;
        run.db1 = &db1;
        run.db3 = &db3;
        run.pass = ExplorerFixture::Password;
        run.Tinf = fixture.tinf();
        // An earlier run's flag, which every run clears.
        ASSERT_TRUE(db0.execute("UPDATE D_基礎単価 SET 使用フラグ = 1 WHERE コード = 'Z1'").ok());
    }

    QStringList sekou() { return ExplorerFixture::flagged(db1, "D_施工単価H"); }
    // Z1 stays in this list until a run succeeds, so a list without it also proves that the old
    // flags were cleared.
    QStringList kiso() { return ExplorerFixture::flagged(db0, "D_基礎単価"); }

    ScriptedMessages messages;
    // Members are destroyed in reverse order: run goes first, then the databases it points to,
    // then the fixture that gave their paths. Keep this order when adding members.
    ExplorerFixture fixture;
    db::Database db0;
    db::Database db1;
    db::Database db3;
    SFlagRun run;
};

TEST_F(UsageFlagsTest, SetsSharingTheFoldersAreOffered)
{
    ASSERT_TRUE(run.LoadSets());
    EXPECT_EQ(run.currentTitle, "標準");
    ASSERT_EQ(run.others.size(), 1);
    EXPECT_EQ(run.others[0].title, "別条件");

    // Folders are compared as folders, not as text.
    fixture.writeText("Cli/TanFol.inf",
                      QStringLiteral("1,1,\"別名\",\"%1/./Corvan/\",\"%1/Sekotan/\",\"%1/Cli/../Kisotan\"\r\n")
                          .arg(fixture.path("")));
    // The same run is loaded a second time, so the new title must replace 標準 and the 別条件 found
    // before must be gone.
    ASSERT_TRUE(run.LoadSets());
    EXPECT_EQ(run.currentTitle, "別名");
    EXPECT_TRUE(run.others.isEmpty());

    fixture.writeText("Cli/TanFol.inf", u"1,1,\"他\",\"/a\",\"/b\",\"/c\"\r\n");
    EXPECT_FALSE(run.LoadSets());
    EXPECT_EQ(messages.lastPrompt(), "設定単価が有りません");
}

TEST_F(UsageFlagsTest, FlagsFollowTheRowsDownToTheDepth)
{
    ASSERT_TRUE(run.LoadSets());
    struct Case
    {
        int depth;
        bool current;
        QStringList others;
        QStringList sekou;
        QStringList kiso;
    };
    // The cases share one set of databases, so each also checks that the previous marks are
    // cleared: V1 from the third must be missing in the fourth, which goes only to depth 2.
    const Case cases[] = {
        // Only what the tables name; Q100 and 5 flag nothing, U2 has no price.
        {1, true, {}, {"A1"}, {}},
        {2, true, {}, {"A1", "A2"}, {"T1", "U1"}},
        // A basic price in a row of a construction price in a row of a used one.
        {3, true, {}, {"A1", "A2"}, {"T1", "U1", "V1"}},
        // A1 is named by both databases and flagged once.
        {2, true, {"別条件"}, {"A1", "A2", "B1"}, {"T1", "T2", "U1"}},
        {1, false, {"別条件"}, {"A1", "B1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        run.sTandep = c.depth;
        ASSERT_TRUE(run.ApplyFlags(c.current, c.others)) << messages.lastPrompt().toStdString();
        EXPECT_EQ(sekou(), c.sekou);
        EXPECT_EQ(kiso(), c.kiso);
    }
    EXPECT_EQ(messages.count(), 0);
    // Nothing is left behind in the client folder or the connection.
    EXPECT_FALSE(QFileInfo::exists(fixture.path("Cli/tmpJk.mdb")));
    EXPECT_FALSE(db1.prepare("SELECT * FROM temp.使用単価").ok());
}

TEST_F(UsageFlagsTest, AFailureMidRunLeavesEveryFlagAsItWas)
{
    ASSERT_TRUE(run.LoadSets());
    ASSERT_TRUE(db1.execute("DROP TABLE D_施工単価G").ok());
    run.sTandep = 3;
    EXPECT_FALSE(run.ApplyFlags(true, {}));
    EXPECT_EQ(messages.lastPrompt(), "使用ﾌﾗｸﾞ付与に失敗しました");
    // Z1 alone means that both the clearing of old flags and any new marks were undone.
    EXPECT_EQ(kiso(), QStringList{"Z1"});
    EXPECT_TRUE(sekou().isEmpty());
    // The basic database is free again.
    EXPECT_TRUE(db0.execute("UPDATE D_基礎単価 SET 使用フラグ = 0").ok());
}

TEST_F(UsageFlagsTest, AnotherSetThatCannotBeOpenedIsReportedAndSkipped)
{
    ASSERT_TRUE(run.LoadSets());
    // Removed only after LoadSets, so the set is still on offer and the failure comes up inside
    // ApplyFlags.
    QFile::remove(fixture.path("Corvan2/Tan.jkd"));
    run.sTandep = 1;
    ASSERT_TRUE(run.ApplyFlags(true, {"別条件"}));
    EXPECT_EQ(messages.lastPrompt(), "別条件が見つかりません");
    EXPECT_EQ(messages.lastTitle(), "条件単価検索");
    EXPECT_EQ(sekou(), QStringList{"A1"});
    // With nothing else taken the run fails.
    messages.clear();
    EXPECT_FALSE(run.ApplyFlags(false, {"別条件"}));
    EXPECT_EQ(messages.lastPrompt(), "使用ﾌﾗｸﾞ付与に失敗しました");
    // A1 is left from the successful run above; the failed one did not clear it.
    EXPECT_EQ(sekou(), QStringList{"A1"});
}

TEST_F(UsageFlagsTest, TheDialogAsksFirstAndCancelChangesNothing)
{
    frmVrkSFlag dialog;
    // The dialog's run points to the same databases, so kiso() sees what the dialog writes.
    dialog.run = run;
    dialog.run.sTandep = 3;
    ASSERT_TRUE(dialog.LoadSets());
    EXPECT_EQ(dialog.chkCurrent()->text(), "現在使用している条件単価(標準)");
    ASSERT_EQ(dialog.lstSetMei()->count(), 1);

    dialog.chkCurrent()->setChecked(false);
    dialog.ApplyFlags();
    EXPECT_EQ(messages.lastPrompt(), "対象となる条件単価が選択されていません");
    // RtStatus is 2 after a refusal as after a cancel, and 1 once the flags are set.
    EXPECT_EQ(dialog.RtStatus, 2);

    dialog.chkCurrent()->setChecked(true);
    // The answer is queued beforehand because ApplyFlags asks its question before it returns.
    messages.answer(vbCancel);
    dialog.ApplyFlags();
    EXPECT_EQ(kiso(), QStringList{"Z1"});
    EXPECT_EQ(dialog.RtStatus, 2);

    messages.answer(vbOK);
    dialog.ApplyFlags();
    EXPECT_EQ(dialog.RtStatus, 1);
    // The outer parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(kiso(), (QStringList{"T1", "U1", "V1"}));
}

} // namespace
