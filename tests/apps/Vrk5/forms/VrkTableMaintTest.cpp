/*
 * Drives the table maintenance entry points end to end: editing an item list, backing up the table
 * files and restoring them. The entry points block in a modal dialog, so a test first registers a
 * handler with whenModal and queues the message answers, then makes the call. The table files are
 * filled with a version word such as "v1", so a later read tells which generation survived a step.
 * Files under the client and system paths and the tables held in VrkDec are both checked, because
 * a restore has to change the two together.
 */
#include "apps/Vrk5/forms/VrkTableMaint.h"

#include "FormTesting.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "base/ui/frmItemEdit.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkTables.h"
#include "job/core/VrkTblBackup.h"
#include "platform/text/TextFile.h"
#include "tests/job/core/MaintenanceFixture.h"

#include <QDir>
#include <QLineEdit>

#include <utility>

using namespace formtesting;

namespace {

class TableMaintTest : public ::testing::Test
{
protected:
    QString client(const QString& name) const { return VrkDec::gCliPath + u'/' + name; }
    // The system path holds Password.tb and Bunrui.tb, the two tables that a restore leaves alone
    // unless the master flag is set.
    QString system(const QString& name) const { return VrkDec::gSysPath + u'/' + name; }

    // Every table file of the set, "<version>" in each text file.
    void writeTables(const QString& version)
    {
        // Seven text tables here, the company file, the password file and two databases make 11
        // files, the number the backup test expects to find.
        for (const char* name : {"Tanto.tb", "TaniMei.tb", "Tekiyo.tb", "Siki.tb", "Kjkbn.tb",
                                 "Gyosya.tb", "Footer.tb"})
            ProgramState::writeText(client(QString::fromUtf8(name)), version);
        // One company record: seven lines.
        ProgramState::writeText(client("Kaisha.inf"), QStringList(7, version).join(u'\n'));
        // The password is quoted and followed by a number, so "v1" gives the line "v1",1. After a
        // read the quotes are gone from the record.
        ProgramState::writeText(system("Password.tb"), "\"" + version + "\",1");
        // The two databases with their own tables, the version beside them.
        const std::pair<QString, QString> databases[] = {
            {client("KosyuYogo.tb"), "kosyuyogo/schema.sql"},
            {system("Bunrui.tb"), "bunrui/schema.sql"}};
        for (const auto& [path, schema] : databases) {
            // The database is made on the first call and kept on later ones. Emptying t before the
            // insert leaves exactly one row, so a second call with "v2" replaces "v1" instead of
            // adding to it.
            if (!QFileInfo::exists(path)) {
                ASSERT_EQ(maintfixture::make(path, {schema}, "CREATE TABLE t (v TEXT)"), QString());
            }
            maintfixture::exec(path, "DELETE FROM t; INSERT INTO t VALUES ('" + version + "')");
        }
    }
    static QStringList lines(const QString& path)
    {
        // A failed read is recorded as a test failure but does not stop the test, and the caller
        // then compares whatever lines came back.
        text::LinesResult read = text::readLines(path);
        EXPECT_TRUE(read.ok()) << read.error.toStdString();
        return read.lines;
    }

    ProgramState state;
    ScriptedMessages messages;
};

TEST_F(TableMaintTest, AnItemTableIsSizedByItsKindAndSavedOnlyWhenAsked)
{
    // The index chooses the table to edit, and the title and item limit follow from it: 1 allows
    // 200 items, 6 allows 10.
    const struct
    {
        int index;
        const char* title;
        int most;
    } tables[] = {{1, "単位名登録", 200}, {6, "帳票フッタ登録", 10}};
    for (const auto& t : tables) {
        whenModal([&](QDialog* d) {
            auto* editor = qobject_cast<frmItemEdit*>(d);
            ASSERT_TRUE(editor);
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8(t.title));
            EXPECT_EQ(editor->MaxItems(), t.most);
            child<QLineEdit>(d, "txtItemInp")->setText("m");
            click(d, "cmdAdd");
            // The answer must be queued before cmdEnd is clicked, because the question is asked
            // and answered inside that click.
            messages.answer(vbNo);
            click(d, "cmdEnd");
        });
        EXPECT_FALSE(VrkTableMaint::EditItemTable(nullptr, t.index));
    }
    // After No the added item "m" must be gone from memory, and the table's file must not even
    // have been created.
    EXPECT_EQ(VrkDec::gTaniMeiTbl.Cnt(), 0);
    EXPECT_FALSE(QFileInfo::exists(client("TaniMei.tb")));

    VrkDec::gTantoTbl.Item = {"佐藤"};
    whenModal([&](QDialog* d) {
        auto* editor = qobject_cast<frmItemEdit*>(d);
        EXPECT_EQ(editor->EndAlartMsg(),
                  "担当者登録を終了します                 \n入力データを保存しますか");
        EXPECT_EQ(editor->GetItems(), QStringList{"佐藤"});
        child<QLineEdit>(d, "txtItemInp")->setText("鈴木");
        click(d, "cmdAdd");
        messages.answer(vbYes);
        click(d, "cmdEnd");
    });
    EXPECT_TRUE(VrkTableMaint::EditItemTable(nullptr, 0));
    // The added name stands before the one already there, and the file has the same order as the
    // table in memory.
    EXPECT_EQ(VrkDec::gTantoTbl.Item, QStringList({"鈴木", "佐藤"}));
    EXPECT_EQ(lines(client("Tanto.tb")), QStringList({"鈴木", "佐藤"}));

    // A file that cannot be written keeps the table in memory as it was.
    ASSERT_TRUE(QDir().mkpath(client("Tekiyo.tb")));
    VrkDec::gTekiyoTbl.Item = {"old"};
    whenModal([&](QDialog* d) {
        child<QLineEdit>(d, "txtItemInp")->setText("new");
        click(d, "cmdAdd");
        messages.answer(vbYes);
        click(d, "cmdEnd");
    });
    // The result is true although the write failed: it reports that saving was asked for, not that
    // it succeeded. The failure shows in the message and in the unchanged table.
    EXPECT_TRUE(VrkTableMaint::EditItemTable(nullptr, 2));
    EXPECT_EQ(VrkDec::gTekiyoTbl.Item, QStringList{"old"});
    EXPECT_EQ(messages.lastTitle(), "ﾃｰﾌﾞﾙﾌｧｲﾙ読み書き");
}

TEST_F(TableMaintTest, BackupAndRestoreAsAUserWithoutMasterRights)
{
    writeTables("v1");
    // The folder "save" does not exist yet, so the dialog has to ask before making it. The tables
    // then go into a subfolder named VrkTblBackup.
    const QString parent = state.folders().workDir() + "/save";
    const QString backup = parent + "/VrkTblBackup";

    // Cancel at the first question: nothing is asked further.
    messages.answer(vbCancel);
    VrkTableMaint::TableBackup(nullptr);
    EXPECT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.lastPrompt().endsWith("      工種用語\n      ﾊﾟｽﾜｰﾄﾞ"));

    messages.answer(vbOK);
    whenModal([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "ﾃｰﾌﾞﾙﾊﾞｯｸｱｯﾌﾟ");
        EXPECT_EQ(child<QLineEdit>(d, "txtSetFol")->text(), VrkDec::gProgPath);
        child<QLineEdit>(d, "txtSetFol")->setText(parent);
        messages.answer(vbOK); // make the folder
        click(d, "cmdOk");
    });
    VrkTableMaint::TableBackup(nullptr);
    EXPECT_EQ(messages.lastPrompt(), "ﾃｰﾌﾞﾙﾃﾞｰﾀのﾊﾞｯｸｱｯﾌﾟが終了しました");
    EXPECT_EQ(QDir(backup).entryList(QDir::Files).size(), 11);

    writeTables("v2");
    // With the list emptied in memory, finding "v1" there at the end can only come from the tables
    // being read again after the restore.
    VrkDec::gTantoTbl.Item.clear();
    // One file missing from the backup must be reported by name without stopping the restore of
    // the others.
    QFile::remove(backup + "/siki.tb");
    messages.clear();
    messages.answer(vbOK);
    whenModal([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "ﾃｰﾌﾞﾙﾘｽﾄｱ");
        EXPECT_EQ(child<QLineEdit>(d, "txtSetFol")->text(), VrkDec::gProgPath + "/VrkTblBackup");
        child<QLineEdit>(d, "txtSetFol")->setText(backup);
        messages.answer(vbOK); // replace the current tables
        click(d, "cmdOk");
    });
    VrkTableMaint::TableRestore(nullptr);
    EXPECT_TRUE(messages.shown().front().prompt.endsWith(
        "      工種用語\n（注）マスター以外は分類、ﾊﾟｽﾜｰﾄﾞのリストアはできません"));
    EXPECT_EQ(messages.lastPrompt(),
              "以下のﾃｰﾌﾞﾙﾃﾞｰﾀがリストアできませんでした\n\n      式（ファイル '" + backup +
                  "/siki.tb' がありません）");
    // Three outcomes stand side by side: Tanto.tb goes back to "v1", Siki.tb stays "v2" because
    // its backup was removed, and the password and classification tables stay "v2" because the
    // user is not master.
    EXPECT_EQ(lines(client("Tanto.tb")), QStringList{"v1"});
    EXPECT_EQ(lines(client("Siki.tb")), QStringList{"v2"});
    EXPECT_EQ(lines(system("Password.tb")), QStringList{"\"v2\",1"});
    EXPECT_EQ(maintfixture::rows(system("Bunrui.tb"), "SELECT v FROM t"), QStringList{"v2"});
    // The tables are read again.
    EXPECT_EQ(VrkDec::gTantoTbl.Item, QStringList{"v1"});
}

TEST_F(TableMaintTest, RestoreWantsABackupFolderAndKeepsTheLogin)
{
    const QString work = state.folders().workDir();
    ASSERT_TRUE(QDir().mkpath(work + "/MyTblBackup"));
    writeTables("v0");
    // The backup is taken while the tables hold "v0", before "v1" is written, so the two
    // generations can be told apart. Its lower-case folder name must still be accepted as a backup
    // folder.
    ASSERT_TRUE(VrkTblBackup::backupTables(work + "/old/vrktblbackup").isEmpty());
    writeTables("v1");
    VrkDec::gMasterFlag = 1;
    VrkDec::gPasswordUse = 1;
    // The login matches the current tables but not the backup, whose password is "v0", so a
    // restore that touched it would be noticed.
    VrkDec::gLoginPassword = "v1";
    const struct
    {
        QString folder;
        int lastAnswer; // to the last question, when it is asked
        QString message;
    } cases[] = {
        {work + "/MyTblBackup", 0, "ﾃｰﾌﾞﾙﾊﾞｯｸｱｯﾌﾟﾌｫﾙﾀﾞではありません"},
        {work + "/old/vrktblbackup", vbCancel,
         "現在のﾃｰﾌﾞﾙﾃﾞｰﾀが書き換えられます\nリストアを実行してもよろしいですか？"},
        {work + "/old/vrktblbackup", vbOK, "ﾃｰﾌﾞﾙﾃﾞｰﾀのリストアが終了しました"},
    };
    // The cases run in order on the same files. The cancelled restore has to come before the
    // confirmed one, since it checks that Tanto.tb still holds "v1".
    for (const auto& c : cases) {
        messages.answer(vbOK);
        whenModal([&](QDialog* d) {
            child<QLineEdit>(d, "txtSetFol")->setText(c.folder);
            // Zero means the last question is never reached. Queuing an answer there would leave
            // it over for the next case.
            if (c.lastAnswer != 0)
                messages.answer(c.lastAnswer);
            click(d, "cmdOk");
        });
        // Clearing drops the messages of the previous case, so front() is the first question of
        // this restore. The OK queued above still answers it.
        messages.clear();
        VrkTableMaint::TableRestore(nullptr);
        EXPECT_TRUE(messages.shown().front().prompt.endsWith("      分類\n      ﾊﾟｽﾜｰﾄﾞ"));
        EXPECT_EQ(messages.lastPrompt(), c.message);
        if (c.lastAnswer == vbCancel) {
            EXPECT_EQ(lines(client("Tanto.tb")), QStringList{"v1"});
        }
    }
    // With master rights every table is restored and read again; the login
    // stays as it was.
    EXPECT_EQ(lines(client("Tanto.tb")), QStringList{"v0"});
    EXPECT_EQ(maintfixture::rows(system("Bunrui.tb"), "SELECT v FROM t"), QStringList{"v0"});
    ASSERT_EQ(VrkDec::gPasswordTbl.Rec.size(), 1);
    EXPECT_EQ(VrkDec::gPasswordTbl.Rec[0].PassWord, "v0");
    EXPECT_EQ(VrkDec::gLoginPassword, "v1");
    EXPECT_EQ(VrkDec::gMasterFlag, 1);
}

} // namespace
