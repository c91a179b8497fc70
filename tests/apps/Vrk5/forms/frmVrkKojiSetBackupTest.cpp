#include "FileChooser.h"
#include "FormTesting.h"
#include "JobWindowFixture.h"
#include "apps/Vrk5/forms/frmVrkKojiSet.h"
#include "job/core/VrkIniFileIO.h"
#include "job/core/VrkSubFol.h"
#include "platform/ui/Grid.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

using namespace formtesting;

namespace {

class KojiSetBackupTest : public JobWindowTest
{
protected:
    void SetUp() override
    {
        JobWindowTest::SetUp();
        other = state.folders().workDir() + "/backup";
        makeJob("JOB1", "1");
        makeJob("JOB2", "2");
        ASSERT_EQ(jobfixture::makeList(jobFol), QString());
        ASSERT_TRUE(VrkSubFol::RebuildKojiList(jobFol));
    }

    // Shows the window on the job folder with `act`.
    void show(const std::function<void(QDialog*)>& act)
    {
        QString folder = jobFol;
        QString job;
        whenModal(act);
        frmVrkKojiSet::FormShow(nullptr, folder, job);
    }

    static void select(QDialog* d, const QString& name)
    {
        auto* grid = child<Grid>(d, "ssK");
        for (int r = 1; r <= grid->maxRows(); ++r) {
            if (grid->text(1, r) == name)
                grid->setActiveCell(1, r);
        }
    }
    static QStringList names(QDialog* d)
    {
        auto* grid = child<Grid>(d, "ssK");
        QStringList list;
        for (int r = 1; r <= grid->maxRows(); ++r)
            list.append(grid->text(1, r));
        return list;
    }
    static void trigger(QDialog* d, const char* name) { child<QAction>(d, name)->trigger(); }

    // Answers the folder dialog with the folder.
    static void chooseFolder(const QString& folder)
    {
        whenModal([folder](QDialog* set) {
            child<QLineEdit>(set, "txtSetFol")->setText(folder);
            child<QAbstractButton>(set, "cmdOk")->click();
        });
    }

    static QString backUpDir()
    {
        QString value;
        EXPECT_TRUE(VrkIniFileIO::BackUpDir(3, value));
        return value;
    }

    QStringList namesIn(const QString& folder)
    {
        CVrkKojiListRead list;
        list.KojiFol = folder;
        EXPECT_EQ(list.ReadList(), 0) << list.msg.toStdString();
        QStringList result;
        for (const CVrkKojiListRec& r : list.gyo)
            result.append(r.Hozonmei);
        return result;
    }

    QString other;
};

TEST_F(KojiSetBackupTest, BackupCopiesTheJobAndMakesTheTargetsList)
{
    show([&](QDialog* d) {
        select(d, "JOB1");
        messages.answer(vbOK); // back up
        chooseFolder(other);
        messages.answer(vbOK);  // make the folder
        messages.answer(vbYes); // make its list
        trigger(d, "mnuBackUp");
        EXPECT_EQ(messages.shown().front().prompt, "指定した工事ﾃﾞｰﾀを他ﾌｫﾙﾀﾞにバックアップします");
        EXPECT_EQ(messages.lastPrompt(), "工事ﾘｽﾄﾌｧｲﾙを作成または再作成しますか？");

        // Into the job folder itself, however it is written.
        select(d, "JOB2");
        messages.answer(vbOK);
        chooseFolder(jobFol + "/../jobs/");
        trigger(d, "mnuBackUp");
        EXPECT_EQ(messages.lastPrompt(), "同一ﾌｫﾙﾀﾞは指定できません");

        // The same name again: Cancel keeps the backup; OK and No keep the
        // target's list.
        CVrkKojiTitle title = readTitle("JOB1");
        title.Kojimei = "changed";
        ASSERT_EQ(title.WriteTitle(), 0);
        select(d, "JOB1");
        messages.answer(vbOK);
        chooseFolder(other);
        messages.answer(vbCancel);
        trigger(d, "mnuBackUp");
        EXPECT_EQ(messages.lastPrompt(), "同一名の工事ﾃﾞｰﾀがあります\n上書きしますか？");
        messages.answer(vbOK);
        chooseFolder(other);
        messages.answer(vbOK);
        messages.answer(vbNo);
        trigger(d, "mnuBackUp");
        // Every box of the backup bears its command's name, the same-name
        // question among them, where that one bore the program's name.
        for (const msg::Message& shown : messages.shown())
            EXPECT_EQ(shown.title, "工事ﾃﾞｰﾀバックアップ") << shown.prompt.toStdString();
        click(d, "cmdCancel");
    });
    CVrkKojiTitle copied;
    copied.KojiFol = other;
    copied.KojiHozonmei = "JOB1";
    ASSERT_EQ(copied.ReadTitle(), 0);
    EXPECT_EQ(copied.Kojimei, "changed");
    EXPECT_EQ(namesIn(other), QStringList{"JOB1"});
    EXPECT_EQ(backUpDir(), other);
}

TEST_F(KojiSetBackupTest, AJobListThatCannotBeMadeIsReported)
{
    ASSERT_TRUE(QFile::remove(program("kojilist.def")));
    show([&](QDialog* d) {
        select(d, "JOB2");
        messages.answer(vbOK);
        chooseFolder(other);
        messages.answer(vbOK);
        messages.answer(vbYes);
        trigger(d, "mnuBackUp");
        EXPECT_EQ(messages.lastPrompt(), "工事ﾘｽﾄﾌｧｲﾙを作成に失敗しました\n\nファイル '" +
                                             program("kojilist.def") + "' がありません");
        click(d, "cmdCancel");
    });
    EXPECT_TRUE(QFileInfo::exists(other + "/JOB2.qe5"));
}

TEST_F(KojiSetBackupTest, RestoreBringsAJobBackAndRefusesWhatItMustNotReplace)
{
    ASSERT_TRUE(QDir().mkpath(other));
    for (const QString& name : {QStringLiteral("JOB3"), QStringLiteral("JOB1")}) {
        ASSERT_EQ(jobfixture::makeJob(other, name), QString());
        CVrkKojiTitle title;
        title.KojiFol = other;
        title.KojiHozonmei = name;
        title.MituNo = "0";
        ASSERT_EQ(title.WriteTitle(), 0) << title.msg.toStdString();
    }
    ProgramState::writeText(other + "/notes.qe5", "not a job");
    CVrkKojiTitle used = readTitle("JOB1");
    used.UsedFlag = "1";
    ASSERT_EQ(used.WriteTitle(), 0);

    show([&](QDialog* d) {
        // Another extension asks again.
        messages.answer(vbOK);
        pickers.answer(other + "/notes.txt");
        pickers.answer(other + "/JOB3.qe5");
        trigger(d, "mnuRestore");
        EXPECT_EQ(pickers.count(), 2);
        EXPECT_EQ(pickers.lastRequest().title, "工事ﾃﾞｰﾀﾌｧｲﾙ");
        EXPECT_EQ(pickers.lastRequest().filter, "工事ﾃﾞｰﾀﾌｧｲﾙ(*.qe5)|*.qe5");
        EXPECT_EQ(names(d), QStringList({"JOB3", "JOB1", "JOB2"}));
        EXPECT_EQ(backUpDir(), other);

        const struct
        {
            QString file;
            QString message;
        } refusals[] = {
            {other + "/JOB1.qe5", "指定工事は他で使用中です"},
            {other + "/notes.qe5", "工事ﾃﾞｰﾀﾌｧｲﾙではありません"},
            {jobFol + "/JOB2.qe5", "同一ﾌｫﾙﾀﾞは指定できません"},
        };
        for (const auto& r : refusals) {
            messages.answer(vbOK);
            pickers.answer(r.file);
            trigger(d, "mnuRestore");
            EXPECT_TRUE(messages.lastPrompt().startsWith(r.message))
                << r.file.toStdString() << ": " << messages.lastPrompt().toStdString();
            EXPECT_EQ(messages.lastTitle(), "工事データリストア");
        }
        click(d, "cmdCancel");
    });
    EXPECT_EQ(readTitle("JOB1").UsedFlag, "1");
    EXPECT_EQ(listedNames(), QStringList({"JOB3", "JOB1", "JOB2"}));
}

// The restore's file chooser is Qt's own, in Japanese as the program shows
// it: its list shows each backup's size, type (「SQLite3 データベース」) and
// date whole and in view, the file names giving way, a size of four digits
// (「1,023.99 GiB」, wider than the sizes Qt makes room for) included.
TEST_F(KojiSetBackupTest, TheRestoreChooserShowsSizesTypesAndDatesWhole)
{
    ASSERT_TRUE(QDir().mkpath(other));
    for (const QString& name : {QStringLiteral("JOB3"), QStringLiteral("バックアップ工事")})
        ASSERT_EQ(jobfixture::makeJob(other, name), QString());
    // Sparse: it takes no room on the disk.
    QFile large(other + QStringLiteral("/大規模工事.qe5"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    ASSERT_TRUE(large.resize(qint64(1023.99 * 1024 * 1024 * 1024)));
    large.close();
    QString start = other;
    ASSERT_TRUE(VrkIniFileIO::BackUpDir(4, start));
    // Qt's chooser in Japanese, with settings of its own: what another
    // chooser left in the user's settings could hide a column it cuts.
    const filechooser::RealChooser real;
    bool looked = false;
    show([&](QDialog* d) {
        messages.answer(vbOK);
        whenModal([&](QDialog* chooser) {
            QTreeView* list = filechooser::list(*chooser);
            ASSERT_NE(list, nullptr);
            ASSERT_TRUE(filechooser::shows(*list, 3));
            EXPECT_EQ(filechooser::cutDetails(*list), QStringList());
            looked = true;
            chooser->reject();
        });
        trigger(d, "mnuRestore");
        click(d, "cmdCancel");
    });
    EXPECT_TRUE(looked);
}

} // namespace
