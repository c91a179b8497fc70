/*
 * Tests the job window, which lists the jobs of a folder and opens, creates, copies, deletes and
 * prints them. Job files are made on disk first, then the list file is made and rebuilt from them,
 * and show() runs the window modally with a callback that operates it. Answers and callbacks for
 * inner dialogs must be queued before the click that needs them. Results are checked in the grid
 * while the window is open, and afterwards in the job files, the list and the folder and job name
 * the window returns.
 */
#include "apps/Vrk5/forms/frmVrkKojiSet.h"

#include "CutTexts.h"
#include "FaultVfs.h"
#include "FieldLimits.h"
#include "FormTesting.h"
#include "JobWindowFixture.h"
#include "ProgramFont.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkSubFol.h"
#include "platform/db/Database.h"
#include "platform/ui/Grid.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <optional>

using namespace formtesting;

namespace {

// Clicks without the mouse: the clicks of a test follow each other faster
// than a double-click, and the mouse would make some of them one.
void press(QDialog* d, const char* name)
{
    child<QAbstractButton>(d, name)->click();
}

// Adds to the job window fixture a standard folder, access to the list grid and a modal run that
// keeps what FormShow returns through its references.
class KojiSetTest : public JobWindowTest
{
protected:
    // Jobs JOB1 (見積書No 2) and JOB2 (No 1) with their list.
    void makeFolder()
    {
        makeJob("JOB1", "2", QString(), QString(), 1500000);
        makeJob("JOB2", "1");
        // The list file has to exist before the rebuild fills it. The rebuild puts the jobs in
        // order of their number, so JOB2 (1) stands before JOB1 (2).
        ASSERT_EQ(jobfixture::makeList(jobFol), QString());
        ASSERT_TRUE(VrkSubFol::RebuildKojiList(jobFol));
    }

    static Grid* grid(QDialog* d) { return child<Grid>(d, "ssK"); }
    // Rows count from 1 and column 1 holds the save name, so the result is the list's order as the
    // user sees it.
    static QStringList names(QDialog* d)
    {
        QStringList list;
        for (int r = 1; r <= grid(d)->maxRows(); ++r)
            list.append(grid(d)->text(1, r));
        return list;
    }
    // Without a row of that name the active cell stays where it was.
    static void selectRow(QDialog* d, const QString& name)
    {
        for (int r = 1; r <= grid(d)->maxRows(); ++r) {
            if (grid(d)->text(1, r) == name)
                grid(d)->setActiveCell(1, r);
        }
    }
    static void trigger(QDialog* d, const char* name) { child<QAction>(d, name)->trigger(); }

    // Shows the window on the job folder with `act` and returns its result.
    int show(const std::function<void(QDialog*)>& act, QString current = QString())
    {
        // FormShow takes both values by reference and may change them, so they are kept in members
        // that a test can check once the window has closed.
        folderOut = jobFol;
        hozonmeiOut = current;
        whenModal(act);
        return frmVrkKojiSet::FormShow(nullptr, folderOut, hozonmeiOut);
    }

    QString folderOut;
    QString hozonmeiOut;
};

// Fills the detail form with a save name and saves it.
void saveDetail(ScriptedMessages& messages, const QString& name)
{
    // Only arms the callback; the form opens at the button press that follows the call. The name
    // is captured by value because the callback runs after this function has returned.
    whenModal([&messages, name](QDialog* d) {
        auto* box = child<QLineEdit>(d, "txtDataMei");
        box->setText(name);
        child<QLineEdit>(d, "txtMituNo")->setText("9");
        // Answers the save question that closing the changed form brings up.
        messages.answer(vbYes);
        press(d, "cmdClose");
    });
}

} // namespace

TEST_F(KojiSetTest, OpeningShowsTheListAndAFolderWithoutOneGetsItFromItsJobs)
{
    // The width check further down depends on the font the grid is drawn in, so this object is
    // made before the window and lives until the test ends.
    const ProgramFont font;
    // The two jobs are made without a list, unlike in makeFolder, so opening the window has to
    // offer to create it; the OK accepts.
    makeJob("JOB1", "2", QString(), QString(), 1500000);
    makeJob("JOB2", "1");
    messages.answer(vbOK);
    EXPECT_EQ(show(
                  [&](QDialog* d) {
                      EXPECT_EQ(d->windowTitle(), "工事設定");
                      EXPECT_EQ(names(d), QStringList({"JOB2", "JOB1"}));
                      EXPECT_EQ(grid(d)->colHeaderText(2), "見積書№");
                      EXPECT_EQ(grid(d)->text(6, 2), "1,500,000");
                      EXPECT_EQ(grid(d)->text(6, 1), "") << "no price is shown empty";
                      EXPECT_EQ(grid(d)->activeRow(), 2) << "the current job is active";
                      EXPECT_LE(grid(d)->horizontalHeader()->length(), grid(d)->viewport()->width())
                          << "every column, 工事名 and 工事価格 included, shows without scrolling";
                      EXPECT_EQ(child<QLabel>(d, "lblCurKojiFol")->text(), jobFol);
                      EXPECT_TRUE(child<QWidget>(d, "cmdTanto")->isHidden());
                      EXPECT_TRUE(child<QAction>(d, "mnuPrtSet")->isEnabled());
                      // No job list printer is installed here, and the command for it is disabled;
                      // it is enabled once one is, as the printing test shows.
                      EXPECT_FALSE(child<QAction>(d, "mnuMituKojiPrt")->isEnabled());
                      for (const char* option : {"mnuBackUp", "mnuRestore"})
                          EXPECT_TRUE(child<QAction>(d, option)->isEnabled()) << option;
                      press(d, "cmdCancel");
                  },
                  "JOB1"),
              0);
    EXPECT_TRUE(
        messages.shown().front().prompt.contains("工事ﾘｽﾄﾃﾞｰﾀがありません\n作成しますか？"));
    EXPECT_EQ(listedNames(), QStringList({"JOB2", "JOB1"}));
    // Cancel hands back the job that was current at the call, provided it still exists.
    EXPECT_EQ(hozonmeiOut, "JOB1");

    // A folder that is gone is reported and the caller keeps its job.
    QString folder = jobFol + "/gone";
    QString job = "JOB1";
    // No callback is armed, because the call must return with the message alone and never show the
    // window.
    EXPECT_EQ(frmVrkKojiSet::FormShow(nullptr, folder, job), 0);
    EXPECT_EQ(messages.lastPrompt(), folder + "\nﾌｫﾙﾀﾞが存在しません\n工事ﾌｫﾙﾀﾞを変更して下さい");
    EXPECT_EQ(job, "JOB1");
}

TEST_F(KojiSetTest, NewCopyAndDeleteChangeTheJobFilesAndTheList)
{
    makeFolder();
    show(
        [&](QDialog* d) {
            saveDetail(messages, "NEW");
            press(d, "cmdM_0");
            EXPECT_EQ(names(d), QStringList({"JOB2", "JOB1", "NEW"}));
            // A new job goes to the end of the list and becomes the active row, and the copy below
            // does the same.
            EXPECT_EQ(grid(d)->activeRow(), 3);

            selectRow(d, "JOB1");
            saveDetail(messages, "JOB1C");
            press(d, "cmdM_2");
            EXPECT_EQ(names(d), QStringList({"JOB2", "JOB1", "NEW", "JOB1C"}));
            EXPECT_EQ(grid(d)->activeRow(), 4);

            selectRow(d, "JOB1");
            // Accepts the question asked before a job is deleted.
            messages.answer(vbOK);
            press(d, "cmdM_3");
            EXPECT_EQ(names(d), QStringList({"JOB2", "NEW", "JOB1C"}));
            press(d, "cmdCancel");
        },
        "JOB1");
    EXPECT_TRUE(jobExists("NEW"));
    EXPECT_TRUE(jobExists("JOB1C"));
    EXPECT_FALSE(jobExists("JOB1"));
    EXPECT_EQ(listedNames(), QStringList({"JOB2", "NEW", "JOB1C"}));
    EXPECT_EQ(hozonmeiOut, "") << "the deleted current job is no longer chosen";
    // The detail form was given only a name and a number, so the price must have come over from
    // JOB1.
    EXPECT_EQ(readTitle("JOB1C").Kakaku, vb::Currency::fromInteger(1500000).value());
}

TEST_F(KojiSetTest, PasswordRulesOfSelectModifyCopyAndDelete)
{
    // Refusal needs four things at once: passwords in use, no master, a job password that is not
    // empty, and one that differs from the login's "mine". The first case meets them all. Each of
    // the others lacks one: the second has the master flag, the third no password, the fourth the
    // same password and the fifth has passwords switched off.
    const struct
    {
        int passwordUse;
        int master;
        const char* jobPassword;
        bool refused; // select, modify and delete; copy is never refused
    } cases[] = {
        {1, 0, "other", true}, {1, 1, "other", false}, {1, 0, "", false},
        {1, 0, "mine", false}, {0, 0, "other", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jobPassword);
        // The folder is made afresh for each case, since the delete at the end of an accepted
        // round removes JOB1.
        QDir(jobFol).removeRecursively();
        QDir().mkpath(jobFol);
        makeJob("JOB1", "1", c.jobPassword);
        ASSERT_EQ(jobfixture::makeList(jobFol), QString());
        ASSERT_TRUE(VrkSubFol::RebuildKojiList(jobFol));
        VrkDec::gPasswordUse = c.passwordUse;
        VrkDec::gMasterFlag = c.master;
        VrkDec::gLoginPassword = "mine";
        messages.clear();

        bool detailShown = false;
        show([&](QDialog* d) {
            selectRow(d, "JOB1");
            // A refused modify opens no detail form, so no callback is armed that would be left
            // waiting for one.
            if (!c.refused) {
                whenModal([&](QDialog* detail) {
                    detailShown = true;
                    click(detail, "cmdClose");
                });
            }
            press(d, "cmdM_1");
            EXPECT_EQ(detailShown, !c.refused);
            if (c.refused) {
                EXPECT_EQ(messages.lastPrompt(), "パスワードが一致しません");
                EXPECT_EQ(messages.lastTitle(), "工事修正");
            }

            detailShown = false;
            whenModal([&](QDialog* detail) {
                detailShown = true;
                click(detail, "cmdClose");
            });
            press(d, "cmdM_2");
            EXPECT_TRUE(detailShown) << "a job may be copied whatever its password";

            messages.answer(vbOK);
            press(d, "cmdM_3");
            // The file must be there after a refusal and gone otherwise, so the flag itself is the
            // expected value.
            EXPECT_EQ(jobExists("JOB1"), c.refused);
            if (c.refused) {
                EXPECT_EQ(messages.lastTitle(), "工事削除");
                // Selecting is tried only after a refusal, because an accepted round has just
                // deleted the job. The window must stay open, where an accepted OK would close it.
                press(d, "cmdOk");
                EXPECT_TRUE(d->isVisible());
                EXPECT_EQ(messages.lastTitle(), "見積工事選択");
            }
            press(d, "cmdCancel");
        });
    }
}

TEST_F(KojiSetTest, JobsInUseAreRefusedAndModifyHoldsTheFlagWhileLoggedIn)
{
    // The fourth argument is the used flag, so BUSY looks as if it were open elsewhere.
    makeJob("BUSY", "1", QString(), "1");
    makeJob("FREE", "2");
    ASSERT_EQ(jobfixture::makeList(jobFol), QString());
    ASSERT_TRUE(VrkSubFol::RebuildKojiList(jobFol));
    VrkDec::gPasswordUse = 1;
    // The master flag rules out a password refusal, so the message can only be about the job being
    // in use.
    VrkDec::gMasterFlag = 1;
    VrkDec::gLoginPassword = "mine";

    show([&](QDialog* d) {
        selectRow(d, "BUSY");
        for (const char* command : {"cmdOk", "cmdM_1", "cmdM_2", "cmdM_3", "cmdTanto"}) {
            messages.clear();
            messages.answer(vbOK);
            click(d, command);
            EXPECT_EQ(messages.lastPrompt(), "指定工事は他で使用中です") << command;
        }
        EXPECT_TRUE(jobExists("BUSY"));

        selectRow(d, "FREE");
        // Read from the job file while the detail form is open; after closing, the flag has been
        // given back and could no longer be seen.
        QString flagWhileOpen;
        whenModal([&](QDialog* detail) {
            flagWhileOpen = readTitle("FREE").UsedFlag;
            click(detail, "cmdClose");
        });
        press(d, "cmdM_1");
        EXPECT_EQ(flagWhileOpen, "1");
        EXPECT_NE(readTitle("FREE").UsedFlag, "1") << "given back when the form closed";
        press(d, "cmdCancel");
    });
}

TEST_F(KojiSetTest, PasswordIsSetOnceToTheLoginPassword)
{
    makeFolder();
    VrkDec::gPasswordUse = 1;
    VrkDec::gLoginPassword = "mine";
    show([&](QDialog* d) {
        EXPECT_FALSE(child<QWidget>(d, "cmdTanto")->isHidden());
        selectRow(d, "JOB2");
        // Accepts the question, whose text is checked next: it names the job by its number 1 and
        // its save name, and must not show the password.
        messages.answer(vbOK);
        press(d, "cmdTanto");
        EXPECT_EQ(
            messages.lastPrompt(),
            "見積書No.1（ﾃﾞｰﾀ名 JOB2）\nの工事にあなたのﾊﾟｽﾜｰﾄﾞを設定します\n\nよろしいですか？");
        EXPECT_FALSE(messages.lastPrompt().contains("mine"));
        // No answer is queued this time, because a job that has a password is reported at once
        // without a question.
        press(d, "cmdTanto");
        EXPECT_EQ(messages.lastPrompt(), "ﾊﾟｽﾜｰﾄﾞは既に設定されています");
        press(d, "cmdCancel");
    });
    const CVrkKojiTitle t = readTitle("JOB2");
    EXPECT_EQ(t.password, "mine");
    // Writing the password must not leave the job marked as in use.
    EXPECT_NE(t.UsedFlag, "1");
}

TEST_F(KojiSetTest, FolderChangeMakesANewFolderWithAnEmptyListAndReturnsIt)
{
    makeFolder();
    // Neither "new" nor "jobs2" exists, so the change has to create both levels.
    const QString target = state.folders().workDir() + "/new/jobs2";
    show(
        [&](QDialog* d) {
            // Runs inside the folder form, which the menu command below opens on top of the job
            // window.
            whenModal([&](QDialog* set) {
                EXPECT_EQ(set->windowTitle(), "工事ﾌｫﾙﾀﾞ変更");
                EXPECT_EQ(child<QLabel>(set, "lblCaption")->text(), "変更先ﾌｫﾙﾀﾞ :");
                EXPECT_EQ(child<QLineEdit>(set, "txtSetFol")->text(), jobFol);
                child<QLineEdit>(set, "txtSetFol")->setText(target + "/");
                messages.answer(vbOK); // create the folder
                messages.answer(vbOK); // create its list
                click(set, "cmdOk");
            });
            trigger(d, "mnuFolChange");
            EXPECT_EQ(names(d), QStringList());
            EXPECT_EQ(child<QLabel>(d, "lblCurKojiFol")->text(), target);
            // With no row to act on, modify must open nothing; no callback is armed for a form.
            press(d, "cmdM_1"); // nothing to modify
            press(d, "cmdCancel");
        },
        "JOB1");
    // The new folder is returned even though the window was cancelled. The job name comes back
    // empty, since JOB1 does not belong to that folder.
    EXPECT_EQ(folderOut, target);
    EXPECT_EQ(hozonmeiOut, "");
    EXPECT_TRUE(QFileInfo::exists(target + "/VrkKoji.lst"));
}

TEST_F(KojiSetTest, RedisplayRebuildsTheListFromTheJobFiles)
{
    makeFolder();
    // Made after the list was rebuilt, so it stays out of the grid until the redisplay reads the
    // job files again. Its number 0 then puts it first.
    makeJob("JOB0", "0");
    show([&](QDialog* d) {
        EXPECT_EQ(names(d), QStringList({"JOB2", "JOB1"}));
        messages.answer(vbOK);
        trigger(d, "mnuSaiDisp");
        EXPECT_EQ(names(d), QStringList({"JOB0", "JOB2", "JOB1"}));
        EXPECT_EQ(grid(d)->activeRow(), 1);

        selectRow(d, "JOB2");
        // OK returns the active row's job to the caller, together with the folder.
        press(d, "cmdOk");
    });
    EXPECT_EQ(hozonmeiOut, "JOB2");
    EXPECT_EQ(folderOut, jobFol);
}

// A job that cannot be read (an empty file, a folder in its place, a file
// another program keeps locked) is named with the reason wherever the window
// reads it, after the advice to rebuild the list.
TEST_F(KojiSetTest, AJobThatCannotBeReadIsNamedWithItsReasonEverywhere)
{
    makeFolder();
    // Passwords in use make cmdTanto available, and the master flag keeps a password refusal from
    // hiding the read error.
    VrkDec::gPasswordUse = 1;
    VrkDec::gMasterFlag = 1;
    VrkDec::gLoginPassword = "mine";
    const QString path = jobPath("JOB1");
    FaultVfs vfs;
    // Waits for the locked database are skipped, so that round does not take real time.
    vfs.skipSleeps();
    // Holds the second connection that keeps the job locked. It is declared outside the faults, so
    // the lock lasts from make to undo.
    std::optional<db::Database> holder;
    struct Fault
    {
        const char* name;
        std::function<void()> make;
        QString why;
        std::function<void()> undo;
    };
    // The order matters, as each undo leaves the path free for the next fault: the empty file is
    // removed before a folder takes its place, and the folder is removed before the job is made
    // again to be locked.
    const Fault faults[] = {
        {"empty", [&] { ASSERT_TRUE(QFile::resize(path, 0)); },
         QStringLiteral("ファイル '%1' はデータベースではないか、壊れています。").arg(path),
         [&] {
             ASSERT_TRUE(QFile::remove(path));
         }},
        {"folder", [&] { ASSERT_TRUE(QDir().mkpath(path)); },
         QStringLiteral("'%1' はファイルではありません。").arg(path),
         [&] {
             ASSERT_TRUE(QDir().rmdir(path));
         }},
        {"locked",
         [&] {
             makeJob("JOB1", "2");
             auto opened = db::Database::open(path, QStringLiteral(";pwd=dozoruz"));
             ASSERT_TRUE(opened.ok());
             holder = std::move(*opened);
             // The exclusive transaction is left open on purpose; it shuts out the window's own
             // connection until the holder is closed.
             ASSERT_TRUE(holder->executeScript(QStringLiteral("BEGIN EXCLUSIVE")).ok());
         },
         QStringLiteral("データベース '%1' は他で使用中です。").arg(path),
         [&] {
             holder.reset();
         }},
    };
    // Installing a printer enables the print command. This one fails the test when called, because
    // an unreadable job must stop the printing first.
    frmVrkKojiSet::installJobListPrinter(
        [](QWidget*, const QString&, const QList<CVrkKojiTitle>&) { ADD_FAILURE(); });
    const QString advice =
        QStringLiteral("ﾃﾞｰﾀが正常に取得できません\nｵﾌﾟｼｮﾝの工事一覧再表示を実行してみて下さい");
    const QString opening = QStringLiteral("\n\n工事データファイルが開けません\n");
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        // An ASSERT inside the lambda leaves only the lambda; this wrapper carries the failure
        // over and ends the test.
        ASSERT_NO_FATAL_FAILURE(fault.make());
        show([&](QDialog* d) {
            // The row is still there although the file is unusable, because the window shows what
            // the list file recorded earlier.
            selectRow(d, "JOB1");
            const struct
            {
                const char* command;
                const char* title;
            } places[] = {{"cmdOk", "見積工事選択"},
                          {"cmdM_1", "工事修正"},
                          {"cmdM_2", "工事複写後修正"},
                          {"cmdM_3", "工事削除"},
                          {"cmdTanto", "ﾊﾟｽﾜｰﾄﾞ設定"}};
            for (const auto& place : places) {
                messages.clear();
                // Only the delete asks before it reads the job. An answer queued for another
                // command would be left over.
                if (QByteArray(place.command) == "cmdM_3")
                    messages.answer(vbOK);
                click(d, place.command);
                EXPECT_EQ(messages.lastPrompt(), advice + opening + fault.why) << place.command;
                EXPECT_EQ(messages.lastTitle(), QString::fromUtf8(place.title));
            }
            EXPECT_TRUE(d->isVisible());
            // Printing reads the job as well, but puts its own advice in front of the same reason.
            trigger(d, "mnuMituKojiPrt");
            EXPECT_EQ(messages.lastPrompt(),
                      QStringLiteral("印刷ﾃﾞｰﾀが正常に取得できません\nｵﾌﾟｼｮﾝの工事一覧再表示を実行"
                                     "してみて下さい") +
                          opening + fault.why);
            press(d, "cmdCancel");
        });
        ASSERT_NO_FATAL_FAILURE(fault.undo());
    }
    // The printer is static and would otherwise stay installed for later tests.
    frmVrkKojiSet::installJobListPrinter({});
}

TEST_F(KojiSetTest, JobListPrintReadsEveryTitleFirstInListOrder)
{
    makeFolder();
    QStringList printed;
    int calls = 0;
    frmVrkKojiSet::installJobListPrinter(
        [&](QWidget*, const QString& kojiFol, const QList<CVrkKojiTitle>& titles) {
            ++calls;
            EXPECT_EQ(kojiFol, jobFol);
            // The number is taken from the title objects handed to the printer, so the check
            // covers their content as well as their order.
            for (const CVrkKojiTitle& t : titles)
                printed << t.KojiHozonmei + u':' + t.MituNo;
        });
    show([&](QDialog* d) {
        EXPECT_TRUE(child<QAction>(d, "mnuMituKojiPrt")->isEnabled());
        trigger(d, "mnuMituKojiPrt");
        // A job that cannot be read stops the list before anything prints.
        QFile::remove(jobFol + "/JOB1.qe5");
        // JOB2 comes first and can still be read, yet the printer is not called again: the titles
        // are read completely before the first one is printed.
        trigger(d, "mnuMituKojiPrt");
        press(d, "cmdCancel");
    });
    // The installed printer refers to this test's local variables and must be removed before they
    // go out of scope.
    frmVrkKojiSet::installJobListPrinter({});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(printed, QStringList({"JOB2:1", "JOB1:2"}));
    EXPECT_EQ(messages.lastPrompt(),
              "印刷ﾃﾞｰﾀが正常に取得できません\nｵﾌﾟｼｮﾝの工事一覧再表示を実行してみて下さい\n\n"
              "工事データファイルが開けません\nファイル '" +
                  jobPath("JOB1") + "' が見つかりません。");
    EXPECT_EQ(messages.lastTitle(), "見積工事一覧表");
}

namespace {

// Jobs named and ordered by clients at the 50 bytes their fields hold and
// priced at 12 digits: the list opens with its names, numbers, dates and
// prices whole and in view, the names and clients giving way.
TEST_F(KojiSetTest, AtTheFieldsLimitsTheNumbersDatesAndPricesStayWholeInView)
{
    for (const char* name : {"JOB1", "JOB2", "JOB3"}) {
        makeJob(QString::fromLatin1(name), QStringLiteral("123456789012345"));
        CVrkKojiTitle title = readTitle(QString::fromLatin1(name));
        title.Kojimei = fieldlimits::name();
        title.haccyusya = fieldlimits::kikaku();
        title.Nen = QStringLiteral("2026");
        title.Tuki = QStringLiteral("12");
        title.hi = QStringLiteral("31");
        // Twelve digits show as "123,456,789,012", fifteen characters with the commas, which the
        // price column has to hold.
        title.Kakaku = vb::Currency::fromInteger(123456789012).value();
        ASSERT_EQ(title.WriteTitle(), 0) << title.msg.toStdString();
    }
    ASSERT_EQ(jobfixture::makeList(jobFol), QString());
    ASSERT_TRUE(VrkSubFol::RebuildKojiList(jobFol));
    show([&](QDialog* d) {
        // The fit the grid queued as the dialog filled it.
        QCoreApplication::sendPostedEvents();
        // The columns must have their final widths before they are measured.
        QApplication::processEvents();
        Grid* ss = grid(d);
        ASSERT_EQ(ss->maxRows(), 3);
        ASSERT_EQ(ss->text(5, 1), fieldlimits::name());
        ASSERT_EQ(ss->text(6, 1), QStringLiteral("123,456,789,012"));
        EXPECT_EQ(cuttexts::outOfView(*ss), QStringList());
        // Column 5, the job name, is left out because it may be cut. The save name, number, date
        // and price columns may not.
        EXPECT_EQ(cuttexts::inGrid(*ss, {1, 2, 3, 6}), QStringList());
        press(d, "cmdCancel");
    });
}

// A save name at the length its box takes (240 bytes: 229 characters, a file
// name of 233 with its extension) gives way like the clients and job names
// beside it, in every opening: the list shows 見積書№, 年月日 and 工事価格
// whole and in view, and the name whole in its tooltip.
TEST_F(KojiSetTest, ASaveNameAtItsBoxsLimitLeavesTheNumbersDatesAndPricesInView)
{
    const QString longest = QStringLiteral("K") + QString(228, u'9');
    // A job with a short name stands beside the long one, so the list has an ordinary row too.
    for (const QString& name : {longest, QStringLiteral("JOB2")}) {
        ASSERT_EQ(jobfixture::makeJob(jobFol, name), QString());
        CVrkKojiTitle title;
        title.KojiFol = jobFol;
        title.KojiHozonmei = name;
        title.MituNo = QStringLiteral("123456789012345");
        title.Kojimei = QStringLiteral("河川護岸工事");
        title.Nen = QStringLiteral("2026");
        title.Tuki = QStringLiteral("12");
        title.hi = QStringLiteral("31");
        title.Kakaku = vb::Currency::fromInteger(123456789012).value();
        ASSERT_EQ(title.WriteTitle(), 0) << title.msg.toStdString();
    }
    ASSERT_EQ(jobfixture::makeList(jobFol), QString());
    ASSERT_TRUE(VrkSubFol::RebuildKojiList(jobFol));
    // The window is opened twice, so that the layout has to hold when it is shown again and not
    // just the first time.
    for (int opening = 1; opening <= 2; ++opening) {
        show([&](QDialog* d) {
            QCoreApplication::sendPostedEvents();
            QApplication::processEvents();
            Grid* ss = grid(d);
            ASSERT_EQ(ss->maxRows(), 2);
            // Both jobs have the same number, so their order is not taken for granted and the long
            // name's row is looked up.
            const int row = ss->text(1, 1) == longest ? 1 : 2;
            ASSERT_EQ(ss->text(1, row), longest);
            EXPECT_EQ(cuttexts::outOfView(*ss), QStringList()) << "opening " << opening;
            // Column 1 is not in this set, unlike in the test above: at this length the save name
            // may be cut, and the tooltip must then give it whole.
            EXPECT_EQ(cuttexts::inGrid(*ss, {2, 3, 6}), QStringList()) << "opening " << opening;
            EXPECT_EQ(cuttexts::tooltipOf(*ss, 1, row), longest);
            press(d, "cmdCancel");
        });
    }
}

} // namespace
