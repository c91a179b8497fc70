/*
 * Runs the job folder functions of VrkSubFol on real files: listing the .qe5 jobs, rebuilding the
 * list database from them, checking folders, and creating, copying and deleting jobs. Creation
 * copies a template or another job to a hidden temporary file beside the target, writes the title
 * into it and then gives it its name, so a failure leaves no job behind; the reason comes back in
 * the title's msg. Results are read back through CVrkKojiTitle, CVrkKojiListRead or plain SQL
 * rather than taken from the call's status alone.
 */
#include "job/core/VrkSubFol.h"

#include "JobFixture.h"
#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "job/core/CVrkKojiListRead.h"
#include "job/core/CVrkKojiTitle.h"
#include "platform/io/TemporaryBeside.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class VrkSubFolTest : public ::testing::Test
{
protected:
    QString folder() const { return folders.workDir(); }
    QString pathOf(const QString& name) const { return QDir(folder()).filePath(name); }

    // A job of the folder with its title written.
    void makeJob(const QString& name, const QString& mituNo, const char* kakaku = "0")
    {
        ASSERT_EQ(jobfixture::makeJob(folder(), name), QString());
        CVrkKojiTitle t;
        t.KojiFol = folder();
        t.KojiHozonmei = name;
        t.MituNo = mituNo;
        t.Kojimei = name + QStringLiteral("工事");
        t.Kakaku = vb::Currency::fromString(QString::fromLatin1(kakaku)).value();
        ASSERT_EQ(t.WriteTitle(), 0) << t.msg.toStdString();
    }

    // Names from the list database, not from the folder, so a test sees what a rebuild really
    // stored.
    QStringList listedNames()
    {
        CVrkKojiListRead list;
        list.KojiFol = folder();
        const int status = list.ReadList();
        // A list without jobs is read here too, so -1 is accepted beside 0.
        EXPECT_TRUE(status == 0 || status == -1) << list.msg.toStdString();
        QStringList names;
        for (const CVrkKojiListRec& r : list.gyo)
            names.append(r.Hozonmei);
        return names;
    }

    // A database with the tables of a job, put in the program folder, where kojiTemplatePath
    // looks.
    QString makeTemplate(const QString& name)
    {
        const QString path = QDir(folders.programDir()).filePath(name);
        EXPECT_EQ(jobfixture::makeDatabase(path, {QStringLiteral("title.sql"),
                                                  QStringLiteral("sekkei.sql"),
                                                  QStringLiteral("keihi.sql")}),
                  QString());
        return path;
    }

    CVrkKojiTitle newTitle(const QString& name)
    {
        CVrkKojiTitle t;
        t.KojiFol = folder();
        t.KojiHozonmei = name;
        t.MituNo = QStringLiteral("R6-") + name;
        return t;
    }

    TestFolders folders;
    ScriptedMessages messages;
};

TEST_F(VrkSubFolTest, MakeFolderCreatesMissingParentsOnly)
{
    const QString nested = pathOf(QStringLiteral("新規/下/工事"));
    EXPECT_TRUE(VrkSubFol::MakeFolder(nested));
    EXPECT_TRUE(QFileInfo(nested).isDir());
    // False here means the folder was there already, not that it is missing.
    EXPECT_FALSE(VrkSubFol::MakeFolder(nested));
}

TEST_F(VrkSubFolTest, ListKojiFilesNamesJobDatabasesOnly)
{
    // Only A.QE5 and b.qe5 count, whatever the case of the suffix. A bare .qe5 has no name before
    // it, the journal and the memo end differently, and dir.qe5 is a folder.
    folders.writeFile(QStringLiteral("b.qe5"), "x");
    folders.writeFile(QStringLiteral("A.QE5"), "x");
    folders.writeFile(QStringLiteral(".qe5"), "x");
    folders.writeFile(QStringLiteral("b.qe5-journal"), "x");
    folders.writeFile(QStringLiteral("memo.txt"), "x");
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("dir.qe5")));

    // The list is emptied first: the stale entry must not survive.
    QStringList names{QStringLiteral("stale")};
    EXPECT_EQ(VrkSubFol::ListKojiFiles(names, folder()), 2);
    EXPECT_EQ(names, (QStringList{"A", "b"}));
    EXPECT_EQ(VrkSubFol::ListKojiFiles(names, pathOf(QStringLiteral("none"))), 0);
    EXPECT_FALSE(QFileInfo::exists(pathOf(QStringLiteral("none"))));
}

TEST_F(VrkSubFolTest, RebuildWritesTheFolderJobsIntoItsList)
{
    ASSERT_EQ(jobfixture::makeList(folder()), QString());
    // A folder without jobs is no failure: the rebuild succeeds and the list is empty.
    EXPECT_TRUE(VrkSubFol::RebuildKojiList(folder()));
    EXPECT_EQ(listedNames(), QStringList());

    makeJob(QStringLiteral("JOB2"), QStringLiteral("9"), "250000");
    makeJob(QStringLiteral("JOB1"), QStringLiteral("10"));
    ASSERT_TRUE(VrkSubFol::RebuildKojiList(folder()));
    EXPECT_EQ(messages.count(), 0);

    CVrkKojiListRead list;
    list.KojiFol = folder();
    ASSERT_EQ(list.ReadList(), 0);
    ASSERT_EQ(list.gyo.size(), 2);
    EXPECT_EQ(list.gyo[0].Hozonmei, QStringLiteral("JOB1"));
    EXPECT_EQ(list.gyo[1].Hozonmei, QStringLiteral("JOB2"));
    EXPECT_EQ(list.gyo[1].Kojimei, QStringLiteral("JOB2工事"));
    EXPECT_EQ(list.gyo[1].Kakaku.raw(), 2'500'000'000);
}

TEST_F(VrkSubFolTest, FailedRebuildKeepsTheOldList)
{
    ASSERT_EQ(jobfixture::makeList(folder()), QString());
    makeJob(QStringLiteral("JOB1"), QStringLiteral("1"));
    ASSERT_TRUE(VrkSubFol::RebuildKojiList(folder()));

    // A damaged job stops the rebuild before anything is written.
    makeJob(QStringLiteral("JOB2"), QStringLiteral("2"));
    // JOB2 is sound, yet it is not listed either: one unreadable job stops the whole rebuild.
    folders.writeFile(QStringLiteral("BROKEN.qe5"), "not a database");
    EXPECT_FALSE(VrkSubFol::RebuildKojiList(folder()));
    EXPECT_TRUE(messages.anyContains(QStringLiteral("ﾃﾞｰﾀが正常に取得できません")));
    EXPECT_EQ(listedNames(), QStringList{"JOB1"});

    // So does a list that refuses the write.
    ASSERT_TRUE(QFile::remove(pathOf(QStringLiteral("BROKEN.qe5"))));
    // The trigger aborts the insert of JOB2 alone, so this failure comes from the list database
    // while each job reads well.
    jobfixture::exec(pathOf(QStringLiteral("VrkKoji.lst")),
                     "CREATE TRIGGER refuse BEFORE INSERT ON 工事一覧 "
                     "WHEN NEW.保存名 = 'JOB2' BEGIN SELECT RAISE(ABORT, 'full'); END;");
    messages.clear();
    EXPECT_FALSE(VrkSubFol::RebuildKojiList(folder()));
    EXPECT_TRUE(messages.anyContains(QStringLiteral("工事一覧書き込みでエラーが発生しました")));
    EXPECT_EQ(listedNames(), QStringList{"JOB1"});
}

TEST_F(VrkSubFolTest, FolderChecksFollowTheLinuxRules)
{
    // Trailing blanks and then the slash are taken off; the root alone has nothing left and gives
    // an empty text.
    EXPECT_EQ(VrkSubFol::folderFromText(QStringLiteral("/home/u/工事/  ")),
              QStringLiteral("/home/u/工事"));
    EXPECT_EQ(VrkSubFol::folderFromText(QStringLiteral("/")), QString());
    // A folder must be absolute and not the root, also when the root is spelled // or /./. On
    // Linux C:\jobs does not start with a slash, so it is relative.
    const struct
    {
        const char* folder;
        bool settable;
    } cases[] = {{"/home/u/jobs", true}, {"/a", true},    {"/", false}, {"//", false},
                 {"/./", false},         {"jobs", false}, {"", false},  {"C:\\jobs", false}};
    for (const auto& c : cases)
        EXPECT_EQ(VrkSubFol::isSettableFolder(QString::fromUtf8(c.folder)), c.settable) << c.folder;
}

TEST_F(VrkSubFolTest, TankaDatabasesAreFoundWhateverTheirLetterCase)
{
    // One database for each argument, in the order .jkd, .std, .ktd, each spelled in another
    // letter case.
    const QString jkd = folders.writeFile(QStringLiteral("c/TAN.JKD"), "x");
    folders.writeFile(QStringLiteral("s/tan.std"), "x");
    const QString ktd = folders.writeFile(QStringLiteral("k/Tan.ktd"), "x");
    const QString c = pathOf(QStringLiteral("c"));
    const QString s = pathOf(QStringLiteral("s"));
    const QString k = pathOf(QStringLiteral("k"));
    EXPECT_TRUE(VrkSubFol::hasTankaDatabases(c + QStringLiteral("  "), s, k));
    // Each folder has to hold its own kind: with the first two exchanged, the files are there but
    // in the wrong places.
    EXPECT_FALSE(VrkSubFol::hasTankaDatabases(s, c, k));
    ASSERT_TRUE(QFile::remove(ktd));
    EXPECT_FALSE(VrkSubFol::hasTankaDatabases(c, s, k));
    EXPECT_FALSE(VrkSubFol::hasTankaDatabases(QString(), s, k));
    Q_UNUSED(jkd);
}

TEST_F(VrkSubFolTest, NewJobIsTheTemplateWithItsTitle)
{
    makeTemplate(QStringLiteral("qe5.def"));
    const QString variant = makeTemplate(QStringLiteral("qe5E.def"));
    EXPECT_EQ(VrkSubFol::kojiTemplatePath(1), variant);

    CVrkKojiTitle t = newTitle(QStringLiteral("新規工事"));
    ASSERT_EQ(VrkSubFol::createKojiFile(VrkSubFol::kojiTemplatePath(0), t),
              VrkSubFol::CreateResult::Created)
        << t.msg.toStdString();

    CVrkKojiTitle r = newTitle(QStringLiteral("新規工事"));
    ASSERT_EQ(r.ReadTitle(), 0) << r.msg.toStdString();
    EXPECT_EQ(r.MituNo, QStringLiteral("R6-新規工事"));
    const QString path = pathOf(QStringLiteral("新規工事.qe5"));
    // The two rows are the template's own and come over with the copy; the other table is empty in
    // the template.
    EXPECT_EQ(jobfixture::scalar(path, "SELECT count(*) FROM 経費計算"), 2);
    EXPECT_EQ(jobfixture::scalar(path, "SELECT count(*) FROM 設計書ヘッダ"), 0);
}

TEST_F(VrkSubFolTest, SaveNamesThatCannotBeAJobAreRefusedWithTheirReason)
{
    const QString source = makeTemplate(QStringLiteral("qe5.def"));
    // A job named in capitals, so that job1 below clashes with it though Linux would keep both
    // files apart.
    makeJob(QStringLiteral("JOB1"), QStringLiteral("1"));
    const struct
    {
        QString name;
        QString reason;
    } cases[] = {
        {QString(), QStringLiteral("データ名を入力してください")},
        {QStringLiteral("job1"), QStringLiteral("同名のデータが存在します")},
        {QStringLiteral("../JOB9"), QStringLiteral("使用できない文字")},
        {QStringLiteral(".."), QStringLiteral("ファイル名に使用できません")},
        {QStringLiteral("a\\b"), QStringLiteral("使用できない文字")},
        {QString(300, QChar(u'x')), QStringLiteral("長すぎます")},
    };
    for (const auto& c : cases) {
        CVrkKojiTitle t = newTitle(c.name);
        EXPECT_EQ(VrkSubFol::createKojiFile(source, t), VrkSubFol::CreateResult::NameRefused);
        EXPECT_TRUE(t.msg.contains(c.reason)) << t.msg.toStdString();
    }
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"JOB1.qe5"});
    // The folder above is looked at too, as ../JOB9 would have landed there.
    EXPECT_FALSE(QFileInfo::exists(QDir(folder()).filePath(QStringLiteral("../JOB9.qe5"))));
}

TEST_F(VrkSubFolTest, HalfMadeJobIsRemovedSoItsNameStaysFree)
{
    const QString source = makeTemplate(QStringLiteral("qe5.def"));
    CVrkKojiTitle t = newTitle(QStringLiteral("JOB1"));
    // Too long for the title, so the copy succeeds and the step after it fails.
    t.Kojimei = QString(26, QChar(u'工'));
    EXPECT_EQ(VrkSubFol::createKojiFile(source, t), VrkSubFol::CreateResult::TitleFailed);
    EXPECT_FALSE(t.msg.isEmpty());
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList());

    t.Kojimei = QStringLiteral("道路改良");
    // The same name works once the title fits, which a leftover of the failed attempt would have
    // prevented.
    EXPECT_EQ(VrkSubFol::createKojiFile(source, t), VrkSubFol::CreateResult::Created);

    CVrkKojiTitle missing = newTitle(QStringLiteral("JOB2"));
    EXPECT_EQ(VrkSubFol::createKojiFile(pathOf(QStringLiteral("none.def")), missing),
              VrkSubFol::CreateResult::CopyFailed);
    EXPECT_FALSE(missing.msg.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pathOf(QStringLiteral("JOB2.qe5"))));
}

TEST_F(VrkSubFolTest, LongestNameTheDatabaseCanWriteUnderIsTheLimit)
{
    // The job is made as ".<name>.qe5.xxxxxxxx.tmp" with a journal beside
    // it, so a name the file system takes for the job alone may still fail.
    const QString source = makeTemplate(QStringLiteral("qe5.def"));
    // 229 is what the longest name leaves: the temporary file adds a dot, .qe5, a dot, eight
    // characters and .tmp, which makes 247, and its -journal 255, the most bytes Linux file
    // systems usually take in one name. An a is one byte; 230 of them would need 256.
    CVrkKojiTitle longest = newTitle(QString(229, u'a'));
    longest.MituNo = QStringLiteral("R6-001");
    ASSERT_EQ(VrkSubFol::createKojiFile(source, longest), VrkSubFol::CreateResult::Created)
        << longest.msg.toStdString();
    CVrkKojiTitle read = newTitle(QString(229, u'a'));
    ASSERT_EQ(read.ReadTitle(), 0) << read.msg.toStdString();
    EXPECT_EQ(read.WriteTitle(), 0) << read.msg.toStdString();

    CVrkKojiTitle tooLong = newTitle(QString(230, u'a'));
    EXPECT_EQ(VrkSubFol::createKojiFile(source, tooLong), VrkSubFol::CreateResult::NameRefused);
    EXPECT_EQ(tooLong.msg, QStringLiteral("ファイル名が長すぎます"));
}

TEST_F(VrkSubFolTest, LeftoversOfAnInterruptedCreationAreNoJobsAndGoWithTheNext)
{
    const QString source = makeTemplate(QStringLiteral("qe5.def"));
    makeJob(QStringLiteral("JOB1"), QStringLiteral("1"));
    ASSERT_EQ(jobfixture::makeList(folder()), QString());
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    // Leaves a half-written file, set back an hour when old is true. The file is opened because
    // setFileTime works on an open file only.
    const auto leave = [&](const QString& name, bool old) {
        const QString path = folders.writeFile(name, "half");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        if (old) {
            ASSERT_TRUE(file.setFileTime(hourAgo, QFileDevice::FileModificationTime));
        }
    };
    leave(QStringLiteral(".JOB2.qe5.0123abcd.tmp"), true);
    leave(QStringLiteral(".JOB2.qe5.0123abcd.tmp-journal"), true);
    // Its writer was killed a moment ago: nothing holds it any more.
    leave(QStringLiteral(".JOB5.qe5.89abcdef.tmp"), false);
    // Another program is making this one right now.
    io::TemporaryBeside making(pathOf(QStringLiteral("JOB3.qe5")));
    ASSERT_TRUE(making.create()) << making.errorString().toStdString();
    const QString live = QFileInfo(making.path()).fileName();
    // Not of this kind.
    leave(QStringLiteral(".notes.tmp"), true);

    QStringList names;
    EXPECT_EQ(VrkSubFol::ListKojiFiles(names, folder()), 1);
    EXPECT_EQ(names, QStringList{QStringLiteral("JOB1")});
    EXPECT_TRUE(VrkSubFol::RebuildKojiList(folder()));
    EXPECT_EQ(listedNames(), QStringList{QStringLiteral("JOB1")});
    EXPECT_EQ(messages.count(), 0);

    CVrkKojiTitle t = newTitle(QStringLiteral("JOB4"));
    ASSERT_EQ(VrkSubFol::createKojiFile(source, t), VrkSubFol::CreateResult::Created);
    // The leftovers of JOB2 and JOB5 are gone, the second though only moments old: what keeps a
    // file is being held, not its age. .notes.tmp is old and unheld but lacks the .qe5 and eight
    // characters, so it stays. Hidden is needed to see names with a leading dot.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({live, ".notes.tmp", "JOB1.qe5", "JOB4.qe5", "VrkKoji.lst"}));
}

TEST_F(VrkSubFolTest, CopiedJobKeepsTheSourceDataUnderItsNewTitle)
{
    makeJob(QStringLiteral("JOB1"), QStringLiteral("1"), "777");
    CVrkKojiTitle source = newTitle(QStringLiteral("JOB1"));
    ASSERT_EQ(source.SetPasswordUsedFlagTitle(QStringLiteral("pw"), 0), 0);
    // A job from the template has no row in this table, so the one counted at the end must come
    // from the source.
    jobfixture::exec(pathOf(QStringLiteral("JOB1.qe5")), "INSERT INTO 設計書ヘッダ VALUES (1, 0)");
    ASSERT_EQ(source.ReadTitle(), 0);

    // Takes over the price and password read from the source; just the save name and Kojimei
    // change.
    CVrkKojiTitle copy = source;
    copy.KojiHozonmei = QStringLiteral("JOB1のコピー");
    copy.Kojimei = QStringLiteral("複写");
    // The source is asked for as job1 and found as JOB1.qe5.
    ASSERT_EQ(
        VrkSubFol::createKojiFile(VrkSubFol::kojiFilePath(folder(), QStringLiteral("job1")), copy),
        VrkSubFol::CreateResult::Created)
        << copy.msg.toStdString();

    CVrkKojiTitle r = newTitle(QStringLiteral("JOB1のコピー"));
    ASSERT_EQ(r.ReadTitle(), 0);
    EXPECT_EQ(r.Kojimei, QStringLiteral("複写"));
    EXPECT_EQ(r.password, QStringLiteral("pw"));
    EXPECT_EQ(r.Kakaku.raw(), 7'770'000);
    EXPECT_EQ(jobfixture::scalar(pathOf(QStringLiteral("JOB1のコピー.qe5")),
                                 "SELECT count(*) FROM 設計書ヘッダ"),
              1);
}

TEST_F(VrkSubFolTest, DeleteRemovesOnlyAJobOfTheFolder)
{
    makeJob(QStringLiteral("JOB1"), QStringLiteral("1"));
    folders.writeFile(QStringLiteral("JOB1.qe5-journal"), "x");
    // A file that does exist outside the folder, so the refusal below is due to the path in the
    // name, not to a missing file.
    const QString outside = QDir(folders.programDir()).filePath(QStringLiteral("keep.qe5"));
    QFile file(outside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString relative = QDir(folder()).relativeFilePath(folders.programDir()) + "/keep";

    EXPECT_FALSE(VrkSubFol::deleteKojiFile(folder(), relative));
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_FALSE(VrkSubFol::deleteKojiFile(folder(), QStringLiteral("JOB2")));
    // Deleting ignores letter case and takes the journal along, which would otherwise wait beside
    // a later job of the same name.
    EXPECT_TRUE(VrkSubFol::deleteKojiFile(folder(), QStringLiteral("job1")));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList());
}

} // namespace
