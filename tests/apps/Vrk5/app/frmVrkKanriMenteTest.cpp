/*
 * Drives the job administration dialog against job files and a job list made for the test.
 * makeJobs writes the files and the list, show opens the dialog modally and hands it with its grid
 * to a lambda, and the lambda has to close it, since FormShow blocks until then. setFlag and
 * setPassword change job files while the dialog is open, which is how a second machine is
 * imitated. The closing checks read the titles back from the files, so they see what was saved and
 * not what the grid shows.
 */
#include "apps/Vrk5/app/frmVrkKanriMente.h"

#include "CutTexts.h"
#include "FieldLimits.h"
#include "FormTesting.h"
#include "job/core/CVrkKojiListRead.h"
#include "job/core/VrkDec.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridModel.h"
#include "tests/apps/Vrk5/forms/JobWindowFixture.h"

#include <QListWidget>
#include <QPushButton>

#include <functional>

namespace {

// Columns count from 1 here, as the grid's own calls such as text and isChecked take them.
enum Col { ColMituNo = 1, ColKojimei, ColPassword, ColUsedFlag };

class KanriMenteTest : public JobWindowTest
{
protected:
    // The base set-up runs first, so these values are laid over its state. The result is a login
    // as abc with master rights; a test that needs less lowers the globals before it calls show.
    void SetUp() override
    {
        JobWindowTest::SetUp();
        VrkDec::gPasswordUse = 1;
        VrkDec::gLoginPassword = QStringLiteral("abc");
        VrkDec::gMasterFlag = 1;
        // One test picks "new" from the password picker and takes the first match, so an entry of
        // that name has to stay here.
        VrkDec::gPasswordTbl.Rec = {{QStringLiteral("abc"), 1}, {QStringLiteral("new"), 0}};
    }

    // Jobs a1, a2, ... with these passwords and in-use flags, and the list.
    void makeJobs(const QList<std::pair<const char*, const char*>>& jobs)
    {
        // Filled in step with the job files, so grid row n is job n: the second pair becomes a2
        // with number M-2 and name a2工事.
        CVrkKojiListRead list;
        list.KojiFol = jobFol;
        int n = 0;
        for (const auto& [password, flag] : jobs) {
            const QString name = QStringLiteral("a%1").arg(++n);
            // A failed ASSERT inside makeJob leaves makeJob alone; this wrapper makes the failure
            // end the loop here too. Callers wrap makeJobs for the same reason.
            ASSERT_NO_FATAL_FAILURE(makeJob(name, QStringLiteral("M-%1").arg(n),
                                            QString::fromUtf8(password), QString::fromUtf8(flag)));
            CVrkKojiListRec rec;
            rec.Hozonmei = name;
            rec.MituNo = QStringLiteral("M-%1").arg(n);
            rec.Kojimei = name + QStringLiteral("工事");
            list.gyo.append(rec);
        }
        // The list file is made once. A test that has made it already keeps its file, and
        // WriteList puts the rows into it.
        if (!QFileInfo::exists(jobFol + QStringLiteral("/VrkKoji.lst"))) {
            ASSERT_EQ(jobfixture::makeList(jobFol), QString());
        }
        ASSERT_EQ(list.WriteList(), 0) << list.msg.toStdString();
    }

    // Opens the dialog on the job folder and runs act on it; act closes it.
    int show(const std::function<void(QDialog*, Grid*)>& act)
    {
        // Registered before FormShow is entered. Capturing act by reference works because the
        // dialog is closed before show returns.
        formtesting::whenModal([&](QDialog* dialog) {
            Grid* grid = formtesting::child<Grid>(dialog, "ss");
            act(dialog, grid);
        });
        return frmVrkKanriMente::FormShow(nullptr, jobFol);
    }

    // Sends a real mouse click, so a locked cell can refuse it as it would refuse a user. Row and
    // column count from 1 and the model from 0: column 4, row 2 becomes index(1, 3). The cell must
    // be scrolled into view, because its centre is taken in viewport coordinates.
    static void clickCell(Grid* grid, int col, int row)
    {
        const QPoint center = grid->visualRect(grid->gridModel()->index(row - 1, col - 1)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, center);
    }

    // Writes straight to the job file, past the dialog, which learns of the change when it next
    // reads that file.
    static void setFlag(const QString& path, const QString& flag)
    {
        jobfixture::exec(path, QStringLiteral("UPDATE タイトル SET 使用フラグ = '%1'").arg(flag));
    }
    static void setPassword(const QString& path, const QString& password)
    {
        jobfixture::exec(path,
                         QStringLiteral("UPDATE タイトル SET パスワード = '%1'").arg(password));
    }
};

// The flags start as 1, 1, 0, and the one click sets row 2 to 0. Jobs 1 and 3 change in their
// files meanwhile, so a save that wrote back whole rows would undo that. The files must end as 1,
// 0, 1 with password p1 in job 1: the click plus the two outside changes.
TEST_F(KanriMenteTest, OnlyTheRowsTheUserChangedAreWritten)
{
    ASSERT_NO_FATAL_FAILURE(makeJobs({{"", "1"}, {"", "1"}, {"", "0"}}));
    show([&](QDialog* dialog, Grid* grid) {
        EXPECT_TRUE(grid->isChecked(ColUsedFlag, 1));
        EXPECT_FALSE(grid->isChecked(ColUsedFlag, 3));
        clickCell(grid, ColUsedFlag, 2);
        EXPECT_FALSE(grid->isChecked(ColUsedFlag, 2));
        // Meanwhile another machine opens job 3 and changes job 1's password.
        setFlag(jobPath(QStringLiteral("a3")), QStringLiteral("1"));
        setPassword(jobPath(QStringLiteral("a1")), QStringLiteral("p1"));
        // Given before the click, because the question comes up inside it.
        messages.answer(vbYes);
        formtesting::click(dialog, "cmdClose");
        EXPECT_FALSE(dialog->isVisible());
    });
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("管理者保守を終了します\n入力データを保存しますか"));
    EXPECT_EQ(readTitle(QStringLiteral("a1")).UsedFlag, QStringLiteral("1"));
    EXPECT_EQ(readTitle(QStringLiteral("a1")).password, QStringLiteral("p1"));
    EXPECT_EQ(readTitle(QStringLiteral("a2")).UsedFlag, QStringLiteral("0"));
    EXPECT_EQ(readTitle(QStringLiteral("a3")).UsedFlag, QStringLiteral("1"));
}

// Both rows are edited, and job 2's file also changes from outside. The save works job by job: a1
// is written, a2 is refused and the dialog stays open. The files end as abc with flag 0 for a1 and
// zzz with flag 1 for a2.
TEST_F(KanriMenteTest, AJobChangedElsewhereSinceOpeningIsShownAgainNotOverwritten)
{
    ASSERT_NO_FATAL_FAILURE(makeJobs({{"abc", "1"}, {"abc", "1"}}));
    show([&](QDialog* dialog, Grid* grid) {
        formtesting::whenModal([&](QDialog* picker) {
            auto* list = formtesting::child<QListWidget>(picker, "lstPassWord");
            QListWidgetItem* item = list->findItems(QStringLiteral("new"), Qt::MatchExactly).at(0);
            list->setCurrentItem(item);
            // setCurrentItem does not send itemClicked, so the signal is emitted by hand to let
            // the picker react as it would to the mouse.
            emit list->itemClicked(item);
            formtesting::click(picker, "cmdOK");
        });
        // The password button works on the active row, here job 2.
        grid->setActiveCell(ColPassword, 2);
        formtesting::click(dialog, "cmdPasswordUpd");
        EXPECT_EQ(grid->text(ColPassword, 2), QStringLiteral("new"));

        // Releasing all jobs asks first; without OK the flags would stay set.
        messages.answer(vbOK);
        formtesting::click(dialog, "cmdAllClr");
        EXPECT_FALSE(grid->isChecked(ColUsedFlag, 1));
        EXPECT_FALSE(grid->isChecked(ColUsedFlag, 2));

        // The machine that had job 2 open closes it and opens it again after
        // its password was changed there.
        setPassword(jobPath(QStringLiteral("a2")), QStringLiteral("zzz"));
        messages.answer(vbYes);
        formtesting::click(dialog, "cmdClose");
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(messages.lastPrompt().startsWith(
            QStringLiteral("パスワード、使用フラグを保存できませんでした\n")));
        // The refused row gives up the user's edit for what the file holds: zzz in place of new,
        // and the flag back at 1. The second close therefore has no stale value to send.
        EXPECT_EQ(grid->text(ColPassword, 2), QStringLiteral("zzz"));
        EXPECT_TRUE(grid->isChecked(ColUsedFlag, 2));
        // Job 1 went before and is written.
        EXPECT_EQ(readTitle(QStringLiteral("a1")).UsedFlag, QStringLiteral("0"));

        // Closing again writes what is left to write: nothing more.
        messages.answer(vbYes);
        formtesting::click(dialog, "cmdClose");
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_EQ(readTitle(QStringLiteral("a2")).password, QStringLiteral("zzz"));
    EXPECT_EQ(readTitle(QStringLiteral("a2")).UsedFlag, QStringLiteral("1"));
    EXPECT_EQ(readTitle(QStringLiteral("a1")).password, QStringLiteral("abc"));
}

// Seeing passwords takes a login and master rights together, while releasing all jobs takes master
// rights alone. So in the "no login" case cmdAllClr is enabled although the passwords are hidden.
TEST_F(KanriMenteTest, PasswordsAreShownOnlyWithMasterRights)
{
    ASSERT_NO_FATAL_FAILURE(makeJobs({{"abc", "1"}, {"", "1"}, {"xyz", "1"}}));
    struct Case
    {
        const char* name;
        int passwordUse;
        int master;
        bool shown;
        bool canChange; // the password button is visible and enabled
    };
    const Case cases[] = {
        {"master", 1, 1, true, true},
        {"no master rights", 1, 0, false, false},
        {"no login", 0, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VrkDec::gPasswordUse = c.passwordUse;
        VrkDec::gMasterFlag = c.master;
        VrkDec::gLoginPassword = c.passwordUse == 1 ? QStringLiteral("abc") : QString();
        show([&](QDialog* dialog, Grid* grid) {
            EXPECT_EQ(grid->colWidth(ColPassword) > 0, c.shown);
            // Width 0 would only hide the column; the text must be empty as well, so that the
            // password is not in the grid at all.
            EXPECT_EQ(grid->text(ColPassword, 3), c.shown ? QStringLiteral("xyz") : QString());
            auto* change = formtesting::child<QPushButton>(dialog, "cmdPasswordUpd");
            // isVisibleTo asks for the button's own state within the dialog. A hidden button and a
            // disabled one both count as unable to change the password.
            EXPECT_EQ(change->isVisibleTo(dialog) && change->isEnabled(), c.canChange);
            EXPECT_EQ(formtesting::child<QPushButton>(dialog, "cmdAllClr")->isEnabled(),
                      c.master == 1);
            EXPECT_EQ(grid->text(ColMituNo, 2), QStringLiteral("M-2"));
            EXPECT_EQ(grid->text(ColKojimei, 2), QStringLiteral("a2工事"));
            formtesting::click(dialog, "cmdClose");
        });
    }
}

// Logged in as abc, the user may release a1, whose password is abc, and a2, which has none, but
// not a3 with xyz. Row 3 is clicked all the same: its mark must stay, and the grey cell shows that
// it is locked.
TEST_F(KanriMenteTest, WithoutMasterRightsOnlyOwnAndOpenJobsCanBeReleased)
{
    ASSERT_NO_FATAL_FAILURE(makeJobs({{"abc", "1"}, {"", "1"}, {"xyz", "1"}}));
    VrkDec::gMasterFlag = 0;
    show([&](QDialog* dialog, Grid* grid) {
        for (int row : {1, 2, 3})
            clickCell(grid, ColUsedFlag, row);
        EXPECT_FALSE(grid->isChecked(ColUsedFlag, 1));
        EXPECT_FALSE(grid->isChecked(ColUsedFlag, 2));
        EXPECT_TRUE(grid->isChecked(ColUsedFlag, 3));
        EXPECT_EQ(grid->backColor(ColUsedFlag, 3), QColor(0xC0, 0xC0, 0xC0));
        messages.answer(vbYes);
        formtesting::click(dialog, "cmdClose");
    });
    EXPECT_EQ(readTitle(QStringLiteral("a1")).UsedFlag, QStringLiteral("0"));
    EXPECT_EQ(readTitle(QStringLiteral("a2")).UsedFlag, QStringLiteral("0"));
    EXPECT_EQ(readTitle(QStringLiteral("a3")).UsedFlag, QStringLiteral("1"));
}

// An untouched dialog closes without a question. After a change, Cancel keeps it open and No
// closes it without saving, which makes two messages in total and leaves flag 1 in the file.
TEST_F(KanriMenteTest, ClosingAsksOnlyAfterAChangeAndCancelKeepsTheDialog)
{
    ASSERT_NO_FATAL_FAILURE(makeJobs({{"", "1"}}));
    show([&](QDialog* dialog, Grid*) {
        formtesting::click(dialog, "cmdClose");
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_EQ(messages.count(), 0);

    show([&](QDialog* dialog, Grid* grid) {
        clickCell(grid, ColUsedFlag, 1);
        messages.answer(vbCancel);
        formtesting::click(dialog, "cmdClose");
        EXPECT_TRUE(dialog->isVisible());
        messages.answer(vbNo);
        formtesting::click(dialog, "cmdClose");
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_EQ(messages.count(), 2);
    EXPECT_EQ(readTitle(QStringLiteral("a1")).UsedFlag, QStringLiteral("1"));
}

// The steps build on each other: the list made for the empty folder is the one makeJobs then
// fills, and the last step overwrites it, so their order has to stay.
TEST_F(KanriMenteTest, ListAndTitleFailures)
{
    // An empty folder shows an empty grid; releasing all asks nothing.
    ASSERT_EQ(jobfixture::makeList(jobFol), QString());
    EXPECT_EQ(show([&](QDialog* dialog, Grid* grid) {
                  EXPECT_EQ(grid->maxRows(), 0);
                  formtesting::click(dialog, "cmdAllClr");
                  formtesting::click(dialog, "cmdClose");
              }),
              0);
    EXPECT_EQ(messages.count(), 0);

    // A job of the list whose file is gone stops the filling and editing.
    ASSERT_NO_FATAL_FAILURE(makeJobs({{"", "1"}, {"", "1"}}));
    ASSERT_TRUE(QFile::remove(jobPath(QStringLiteral("a1"))));
    show([&](QDialog* dialog, Grid* grid) {
        EXPECT_FALSE(grid->isEnabled());
        EXPECT_FALSE(formtesting::child<QPushButton>(dialog, "cmdAllClr")->isEnabled());
        formtesting::click(dialog, "cmdClose");
    });
    // One message for two jobs: filling stops at a1. Closing adds no question, since nothing could
    // be edited.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.lastPrompt().startsWith(
        QStringLiteral("パスワード、使用中フラグが読み込めませんでした\n")));
    EXPECT_TRUE(messages.lastPrompt().endsWith(QStringLiteral("\n\n処理を終了してください")));

    // A list that cannot be read keeps the dialog from opening.
    messages.clear();
    ProgramState::writeBytes(jobFol + QStringLiteral("/VrkKoji.lst"), "not a database");
    // Called directly and not through show, because no dialog opens that a handler could close.
    const int status = frmVrkKanriMente::FormShow(nullptr, jobFol);
    EXPECT_NE(status, 0);
    EXPECT_NE(status, -1);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.lastPrompt().startsWith(
        QStringLiteral("工事一覧読み込みでエラーが発生しました\n")));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("管理者保守"));
}

} // namespace

namespace {

// Jobs named at the 50 bytes their field holds, numbered at 15 characters:
// the numbers, passwords and flags stay whole and in view, the names giving
// way.
TEST_F(KanriMenteTest, AtTheFieldsLimitsTheNumbersPasswordsAndFlagsStayWholeInView)
{
    // Built by hand because makeJobs fixes the numbers at M-n and the names at a short text, and
    // this test needs both at their limits.
    CVrkKojiListRead list;
    list.KojiFol = jobFol;
    for (int n = 1; n <= 3; ++n) {
        const QString name = QStringLiteral("a%1").arg(n);
        // Zeros are put in front up to 15 characters: M-1 becomes twelve zeros followed by M-1.
        const QString number = QStringLiteral("M-%1").arg(n).rightJustified(15, u'0');
        ASSERT_NO_FATAL_FAILURE(
            makeJob(name, number, QStringLiteral("password%1").arg(n), QStringLiteral("1")));
        CVrkKojiListRec rec;
        rec.Hozonmei = name;
        rec.MituNo = number;
        rec.Kojimei = fieldlimits::name();
        list.gyo.append(rec);
    }
    ASSERT_EQ(jobfixture::makeList(jobFol), QString());
    ASSERT_EQ(list.WriteList(), 0) << list.msg.toStdString();
    show([&](QDialog* dialog, Grid* grid) {
        // The fit the grid queued as the dialog filled it.
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        // The cell must still hold the full name; what gives way is the width it is shown in.
        ASSERT_EQ(grid->text(ColKojimei, 1), fieldlimits::name());
        EXPECT_EQ(cuttexts::outOfView(*grid), QStringList());
        // The name column is left out of this check, as it is the one that may be cut.
        EXPECT_EQ(cuttexts::inGrid(*grid, {ColMituNo, ColPassword}), QStringList());
        formtesting::click(dialog, "cmdClose");
    });
}

} // namespace
