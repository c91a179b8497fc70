/*
 * Backs up, restores and checks the folder of eleven table files, nine of them text and two
 * databases. The fixture stamps a version such as "v1" into the files, so after a backup, a
 * rewrite as "v2" and a restore, the stamp tells whether a file came from the backup or was left
 * alone. The backup has to be taken before the rewrite, or both sides would hold the same stamp
 * and the restore would prove nothing. The failure tests then damage one side and expect a list of
 * failures while the remaining files are still restored.
 */
#include "job/core/VrkTblBackup.h"

#include "CraftedDatabase.h"
#include "Deadline.h"
#include "MaintenanceFixture.h"
#include "ProgramState.h"
#include "job/core/VrkDec.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

using VrkFileCopy::Failure;

// These eight lie in the client folder. Password.tb, KosyuYogo.tb and Bunrui.tb are written
// separately in writeAll and bring the number to eleven.
const QStringList kClientTexts = {"Kaisha.inf", "Tanto.tb",  "TaniMei.tb", "Tekiyo.tb",
                                  "Siki.tb",    "Kjkbn.tb",  "Gyosya.tb",  "Footer.tb"};

// Starts each test with all tables at "v1" and a backup path that SetUp names but does not create,
// so the first backupTables call has to make the folder.
class TblBackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        backup = state.folders().workDir() + "/save/VrkTblBackup";
        writeAll("v1");
    }

    QString client(const QString& name) const { return VrkDec::gCliPath + u'/' + name; }
    QString system(const QString& name) const { return VrkDec::gSysPath + u'/' + name; }

    // Every table file with the version in its contents: text files hold
    // "<name> <version>", the two databases a row (v) = version.
    void writeAll(const QString& version)
    {
        for (const QString& name : kClientTexts)
            ProgramState::writeText(client(name), name + u' ' + version);
        // The version stands after the last space here too, so textOf reads this file like the
        // others although the line starts with a password record.
        ProgramState::writeText(system("Password.tb"), "\"pw\",1 " + version);
        writeDatabase(client("KosyuYogo.tb"), version);
        writeDatabase(system("Bunrui.tb"), version);
    }
    // The two databases as the program makes them, the version in the name
    // of a work term or of a top classification.
    static bool isBunrui(const QString& path)
    {
        // Letter case is ignored because the backup holds this database as "bunrui.tb" and the
        // system folder as "Bunrui.tb".
        return QFileInfo(path).fileName().compare("Bunrui.tb", Qt::CaseInsensitive) == 0;
    }
    static void writeDatabase(const QString& path, const QString& version)
    {
        // The schema is applied just once per file; later calls exchange the row. A failing ASSERT
        // here leaves this helper, not the calling test.
        if (!QFileInfo::exists(path)) {
            ASSERT_EQ(maintfixture::make(
                          path, {isBunrui(path) ? "bunrui/schema.sql" : "kosyuyogo/schema.sql"}),
                      QString());
        }
        // Deleting first leaves exactly one row, so databaseOf returns the bare version.
        maintfixture::exec(path, isBunrui(path)
                                     ? "DELETE FROM 基礎単価大分類; INSERT INTO 基礎単価大分類 "
                                       "(区分1, 名称) VALUES (1, '" +
                                           version + "')"
                                     : "DELETE FROM 工種用語; INSERT INTO 工種用語 (かな, 名称) "
                                       "VALUES ('', '" +
                                           version + "')");
    }
    static QString textOf(const QString& path)
    {
        // Takes what follows the last space: "Tanto.tb v1" gives "v1".
        return QString::fromLatin1(TestFolders::readFile(path)).section(u' ', -1);
    }
    static QString databaseOf(const QString& path)
    {
        // Rows are joined with commas, so a database with a leftover row would read "v1,v2" and
        // fail the comparison with a single version.
        return maintfixture::rows(path, isBunrui(path) ? "SELECT 名称 FROM 基礎単価大分類"
                                                       : "SELECT 名称 FROM 工種用語")
            .join(u',');
    }

    // The version each of the eleven files holds, in the order of the backup
    // question.
    QStringList versions() const
    {
        // Walks the program's own list of tables, so the positions in the result follow
        // tableFiles() and not kClientTexts.
        QStringList result;
        for (const VrkTblBackup::TableFile& file : VrkTblBackup::tableFiles()) {
            const QString path = VrkTblBackup::currentPath(file);
            result.append(file.database ? databaseOf(path) : textOf(path));
        }
        return result;
    }

    ProgramState state;
    QString backup;
};

TEST_F(TblBackupTest, EveryUserBacksUpElevenFilesAndRestoresByRights)
{
    ASSERT_EQ(VrkTblBackup::backupTables(backup), QList<Failure>());
    // Hidden files are listed as well, so a temporary file left behind would break the match. The
    // sort puts capitals first, which is why Footer.tb and Gyosya.tb precede the lower-case names.
    EXPECT_EQ(QDir(backup).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"Footer.tb", "Gyosya.tb", "bunrui.tb", "kaisha.inf", "kjkbn.tb",
                           "kosyuyogo.tb", "password.tb", "siki.tb", "tanimei.tb", "tanto.tb",
                           "tekiyo.tb"}));

    writeAll("v2");
    // Without master rights the classification and password tables stay.
    ASSERT_EQ(VrkTblBackup::restoreTables(backup, false), QList<Failure>());
    // Positions 8 and 10, counted from zero, keep "v2"; the other nine return to "v1".
    EXPECT_EQ(versions(), QStringList({"v1", "v1", "v1", "v1", "v1", "v1", "v1", "v1", "v2",
                                       "v1", "v2"}));
    ASSERT_EQ(VrkTblBackup::restoreTables(backup, true), QList<Failure>());
    EXPECT_EQ(versions(), QStringList(11, "v1"));

    // A second backup replaces the first, the databases included.
    writeAll("v3");
    ASSERT_EQ(VrkTblBackup::backupTables(backup), QList<Failure>());
    // The folder already held "v1" copies, so "v3" here shows that an existing database was
    // overwritten.
    EXPECT_EQ(databaseOf(backup + "/bunrui.tb"), "v3");
    EXPECT_EQ(textOf(backup + "/tanto.tb"), "v3");
    EXPECT_EQ(QDir(backup).entryList(QDir::Files | QDir::Hidden).size(), 11);
}

TEST_F(TblBackupTest, FilesThatCannotBeCopiedAreListedAndLeftAsTheyWere)
{
    ASSERT_EQ(VrkTblBackup::backupTables(backup), QList<Failure>());
    writeAll("v2");
    // The backup lacks two files and holds one under another letter case; a
    // current file lies under another letter case too.
    ASSERT_TRUE(QFile::remove(backup + "/siki.tb"));
    ASSERT_TRUE(QFile::remove(backup + "/kosyuyogo.tb"));
    // From here "tanto.tb" exists in the backup solely as TANTO.TB, so the restore has to look it
    // up without regard to case.
    ASSERT_TRUE(QFile::rename(backup + "/tanto.tb", backup + "/TANTO.TB"));
    ASSERT_TRUE(QFile::rename(client("Tekiyo.tb"), client("tekiyo.tb")));
    // A folder stands where the unit names are written, and the
    // classification database is being read elsewhere.
    ASSERT_TRUE(QFile::remove(client("TaniMei.tb")));
    ASSERT_TRUE(QDir().mkpath(client("TaniMei.tb")));
    db::Database reader = maintfixture::open(system("Bunrui.tb"));
    auto reading = reader.prepare("SELECT 名称 FROM 基礎単価大分類");
    ASSERT_TRUE(reading.ok());
    // Stepping to a row and not finishing keeps the read open, so the database is in use while
    // restoreTables runs. Preparing the statement alone would not hold it.
    ASSERT_TRUE(reading->next());

    const QList<Failure> failures = VrkTblBackup::restoreTables(backup, true);
    // Failures come in table order, so they can be checked by index. Four of eleven tables fail:
    // the folder in the way, the two removed backups and the database in use.
    ASSERT_EQ(failures.size(), 4);
    EXPECT_EQ(failures[0], Failure({"単位名", "書き込みできません"}));
    EXPECT_EQ(failures[1], Failure({"式", "ファイル '" + backup + "/siki.tb' がありません"}));
    EXPECT_EQ(failures[2],
              Failure({"工種用語", "ファイル '" + backup + "/kosyuyogo.tb' がありません"}));
    // The name is compared exactly, the reason just for the part that says the database is in use.
    EXPECT_EQ(failures[3].name, "分類");
    EXPECT_TRUE(failures[3].reason.contains("使用中")) << failures[3].reason.toStdString();
    *reading = db::Statement();

    // Restored from TANTO.TB in spite of the different spelling.
    EXPECT_EQ(textOf(client("Tanto.tb")), "v1");
    EXPECT_EQ(textOf(client("tekiyo.tb")), "v1");
    // The restore wrote into the existing tekiyo.tb. A second file under the table's usual
    // spelling would leave two candidates for the same table.
    EXPECT_FALSE(QFileInfo::exists(client("Tekiyo.tb")));
    // A table whose backup is absent, or whose database is in use, keeps its current "v2"
    // contents; it is neither emptied nor removed.
    EXPECT_EQ(textOf(client("Siki.tb")), "v2");
    EXPECT_EQ(databaseOf(client("KosyuYogo.tb")), "v2");
    EXPECT_EQ(databaseOf(system("Bunrui.tb")), "v2");
    EXPECT_EQ(textOf(system("Password.tb")), "v1");
    // Lists hidden files too, so the refused database must not leave a partial copy or temporary
    // file beside the current one.
    EXPECT_EQ(QDir(VrkDec::gSysPath).entryList(QDir::Files | QDir::Hidden),
              QStringList({"Bunrui.tb", "Password.tb"}));

    // A backup folder that cannot be made is one failure.
    ProgramState::writeText(state.folders().workDir() + "/file", "x");
    // "/file" is a regular file, so no folder can be created below it. The result is a single
    // entry, not one for each of the eleven tables.
    const QList<Failure> none =
        VrkTblBackup::backupTables(state.folders().workDir() + "/file/VrkTblBackup");
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none[0].reason, "ﾌｫﾙﾀﾞが作成できません");
}

// A database of the backup folder crafted against the program is refused,
// named with its file and the table (and field) at fault, before a byte of
// it is copied: the current one stays as it was, and the other files are
// restored all the same.
TEST_F(TblBackupTest, ACraftedDatabaseOfTheBackupIsRefusedAndTheCurrentOneKept)
{
    // Each entry damages one database of a good backup: craft makes the change and returns an
    // empty string on success, caption is the failure's name, and refusal is the end of the
    // expected reason.
    const struct
    {
        const char* name;
        const char* file;
        std::function<QString(db::Database&)> craft;
        QString caption;
        QString refusal; // after the backup's file name
    } cases[] = {
        {"endless view", "bunrui.tb",
         [](db::Database& d) { return replaceByEndlessView(d, "施工単価中分類"); }, "分類",
         "' にはビュー '施工単価中分類' があるため使用できません。"},
        {"trigger", "kosyuyogo.tb",
         [](db::Database& d) { return addEmptyingTrigger(d, "工種用語"); }, "工種用語",
         "' にはトリガー 'crafted_工種用語_INSERT' があるため使用できません。"},
        {"huge 名称", "kosyuyogo.tb",
         [](db::Database& d) { return fillColumn(d, "工種用語", "名称", 3'000'000); }, "工種用語",
         "' のテーブル '工種用語' のフィールド '名称' に長すぎる値があります（40バイトまで）。"},
        {"no 名称", "bunrui.tb",
         [](db::Database& d) { return dropColumn(d, "建設物価小分類", "名称"); }, "分類",
         "' のテーブル '建設物価小分類' にフィールド '名称' がありません。"},
        // A classification added under a middle entry writes its parent.
        {"no parent", "bunrui.tb",
         [](db::Database& d) { return dropColumn(d, "基礎単価中分類", "parent"); }, "分類",
         "' のテーブル '基礎単価中分類' にフィールド 'parent' がありません。"},
        {"without rowid", "bunrui.tb",
         [](db::Database& d) { return rebuildWithoutRowid(d, "施工単価大分類"); }, "分類",
         "' のテーブル '施工単価大分類' は行番号（rowid）を持たないため使用できません。"},
        {"unknown function", "kosyuyogo.tb",
         [](db::Database& d) { return addUnknownFunctionIndex(d, "工種用語", "かな"); }, "工種用語",
         "' のテーブル '工種用語' は関数 'zz_evil' を使っているため使用できません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll("v1");
        // Backing up again replaces the database crafted in the previous round, so each case
        // carries one defect.
        ASSERT_EQ(VrkTblBackup::backupTables(backup), QList<Failure>());
        const QString crafted = backup + u'/' + QString::fromUtf8(c.file);
        {
            // The inner block closes the database before the restore. Left open, it could be
            // refused for being in use and not for its crafted content.
            db::Database database = maintfixture::open(crafted);
            ASSERT_EQ(c.craft(database), QString());
        }
        writeAll("v2");
        const QString current = isBunrui(crafted) ? system("Bunrui.tb") : client("KosyuYogo.tb");
        // The whole file is kept, not just its version, so a change anywhere in the current
        // database would be noticed.
        const QByteArray before = TestFolders::readFile(current);
        // Limits the restore to 60 seconds, because reading the endless view would not come to an
        // end.
        const Deadline deadline(std::chrono::seconds(60), "restoring a crafted backup");
        EXPECT_EQ(VrkTblBackup::restoreTables(backup, true),
                  QList<Failure>({{c.caption, "データベース '" + crafted + c.refusal}}));
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole databases.
        EXPECT_TRUE(TestFolders::readFile(current) == before);
        EXPECT_EQ(textOf(client("Tanto.tb")), "v1");
    }
}

TEST_F(TblBackupTest, RestoreFolderMustExistAndEndWithTheBackupName)
{
    using VrkTblBackup::RestoreFolder;
    const QString work = state.folders().workDir();
    for (const char* folder : {"a/vrktblbackup", "b/VrkTblBackup", "c/MyTblBackup",
                               "d/OldVrkTblBackup", "e/VrkTblBackupOld"})
        ASSERT_TRUE(QDir().mkpath(work + u'/' + QString::fromUtf8(folder)));
    // The name fits but it is a file, not a folder, so the check below expects Missing, just as
    // for the path "x" that was never made.
    ProgramState::writeText(work + "/f/VrkTblBackup", "a file");
    const struct
    {
        const char* folder;
        RestoreFolder expected;
    } cases[] = {
        {"a/vrktblbackup", RestoreFolder::Ok},
        {"b/VrkTblBackup", RestoreFolder::Ok},
        {"d/OldVrkTblBackup", RestoreFolder::Ok},
        {"c/MyTblBackup", RestoreFolder::NotBackupFolder},
        {"e/VrkTblBackupOld", RestoreFolder::NotBackupFolder},
        {"x/VrkTblBackup", RestoreFolder::Missing},
        {"f/VrkTblBackup", RestoreFolder::Missing},
    };
    // The folder name has to end with the backup name, in any letter case: "OldVrkTblBackup"
    // passes, "VrkTblBackupOld" does not, and "MyTblBackup" lacks part of it.
    for (const auto& c : cases)
        EXPECT_EQ(VrkTblBackup::checkRestoreFolder(work + u'/' + QString::fromUtf8(c.folder)),
                  c.expected)
            << c.folder;
}

} // namespace
