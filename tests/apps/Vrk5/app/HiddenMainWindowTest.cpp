/*
 * Drives the complete program through scripted user steps and checks the exit code, the messages
 * shown, the grid contents and, for the password cases, the stored file. A Session owns the steps
 * and a poll timer; VrkMain::Main blocks in its own event loops, and the timer firing inside those
 * loops finds the front window and acts on it. Tests build their step list from the fixture's
 * shared pieces with join, run it, then compare pending() and prompts. The fixture writes the
 * client settings and the password table before the program starts, since the scripted login
 * depends on both.
 */
#include "FormTesting.h"
#include "ProgramState.h"
#include "apps/Vrk5/app/LoginPasswordStore.h"
#include "apps/Vrk5/app/VrkMainStart.h"
#include "apps/Vrk5/app/frmVrkMain.h"
#include "job/core/CVrkKojiListRead.h"
#include "job/core/CVrkKojiTitle.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/QtMessageService.h"
#include "tests/job/core/JobFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// The main window is hidden while 環境設定 is open and while a companion
// program runs, and start-up shows its dialogs before there is a main window:
// no window of the program may be left then. A message closed there, or a
// save refused there, must neither end the program nor lose what the user
// typed. These tests run the whole program, start to end, in the test's
// QApplication, with real message boxes answered by their buttons.
namespace {

using formtesting::child;

// Offers no remembered password, so the login dialog has to be answered by typing, as the logIn
// steps do.
class NoStore final : public LoginPasswordStore
{
public:
    bool isAvailable() override { return false; }
    QString read() override { return {}; }
    bool write(const QString&) override { return false; }
};

// Every message as the program shows it, in a real message box, noted.
class RealMessages final : public msg::MessageService
{
public:
    int show(const msg::Message& message) override
    {
        // Noted before the box opens, because show returns only once the box is answered; prompts
        // therefore holds the order in which messages appeared.
        prompts.append(message.prompt);
        return real_.show(message);
    }
    QStringList prompts;

private:
    ui::QtMessageService real_;
};

// What the user does next, once the window it needs is the one in front.
struct Step
{
    QString what;
    // Returns null while the awaited window is not in front; Session then asks again on its next
    // tick.
    std::function<QWidget*()> find;
    std::function<void(QWidget*)> act;
};

QWidget* frontModal()
{
    // A modal widget that is already hidden counts as no modal at all, so a dialog on its way out
    // is not taken for the one in front.
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() ? modal : nullptr;
}

// The dialog of this caption in front, with no message over it.
std::function<QWidget*()> dialog(const QString& caption)
{
    return [caption]() -> QWidget* {
        QWidget* modal = frontModal();
        // Message boxes are excluded by type, so one carrying the same caption as the dialog is
        // not mistaken for it.
        if (!modal || qobject_cast<QMessageBox*>(modal) || modal->windowTitle() != caption)
            return nullptr;
        return modal;
    };
}

// The message box of this text in front.
std::function<QWidget*()> box(const QString& text)
{
    return [text]() -> QWidget* {
        // qobject_cast passes a null through, so having no modal in front needs no check of its
        // own. The text must match in full, including line breaks and trailing spaces.
        auto* shown = qobject_cast<QMessageBox*>(frontModal());
        return shown && shown->text() == text ? shown : nullptr;
    };
}

// The main window, shown, with nothing modal over it.
QWidget* mainWindow()
{
    // With a modal in front the user could not reach the main window, so it counts as not
    // available even if it is visible.
    if (frontModal())
        return nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<frmVrkMain*>(top) && top->isVisible())
            return top;
    }
    return nullptr;
}

// Clicks the first visible button whose text equals the caption exactly. If there is none the test
// is marked failed but goes on, and the step still counts as taken.
void press(QWidget* shown, const QString& caption)
{
    for (QAbstractButton* button : shown->findChildren<QAbstractButton*>()) {
        if (button->text() == caption && button->isVisible()) {
            button->click();
            // Leaves at once: the click may close the window, and the remaining pointers in the
            // list must not be used after that.
            return;
        }
    }
    ADD_FAILURE() << "no button " << caption.toStdString();
}

std::function<void(QWidget*)> answer(const QString& caption)
{
    return [caption](QWidget* shown) {
        press(shown, caption);
    };
}

// Keeps only the pointer, so name has to outlive the step; the callers pass string literals.
std::function<void(QWidget*)> clickOn(const char* name)
{
    return [name](QWidget* window) {
        formtesting::click(window, name);
    };
}

// Runs the program with the steps as its user: each step waits until its
// window is the one in front, then acts on it from the event loop, so that
// a dialog it opens runs as it does for the user. Returns the program's exit
// code; the steps not taken are left in pending.
class Session
{
public:
    explicit Session(std::vector<Step> steps) : steps_(std::move(steps)) {}

    int run()
    {
        // Locals are destroyed in reverse order, so the scoped service goes before the message
        // service it points to.
        RealMessages shown;
        const msg::ScopedMessageService service(&shown);
        NoStore store;
        QTimer poll;
        poll.setInterval(10);
        // The timer also fires in the nested loop of an open dialog, which is how later steps are
        // reached while an earlier call is still waiting for its dialog to close.
        QObject::connect(&poll, &QTimer::timeout, [this] { next(); });
        poll.start();
        // A program that no longer reacts as the steps expect fails the test
        // rather than hanging it: what is open is given up, step by step.
        QTimer deadline;
        deadline.setSingleShot(true);
        // Only sets a flag; the closing is done by the following poll ticks, one window per tick,
        // so each nested loop can unwind before the next window is handled.
        QObject::connect(&deadline, &QTimer::timeout, [this] { givingUp_ = true; });
        deadline.start(60000);
        VrkMain::StartOptions options;
        options.passwordStore = &store;
        const int code = VrkMain::Main(options);
        // Copied out because the message service ends with this function while the test reads the
        // prompts afterwards.
        prompts = shown.prompts;
        return code;
    }

    // Names the first step whose window never came to the front, or gives an empty string when all
    // were taken.
    [[nodiscard]] QString pending() const
    {
        return taken_ < steps_.size() ? steps_[taken_].what : QString();
    }

    QStringList prompts;

private:
    void next()
    {
        // An action is already queued but has not started. Taking another step now could act on a
        // window that the queued action is about to change.
        if (acting_)
            return;
        if (givingUp_) {
            giveUp();
            return;
        }
        if (taken_ >= steps_.size())
            return;
        QWidget* window = steps_[taken_].find();
        if (!window)
            return;
        // Counted as taken when queued, not when finished, because an action that opens a dialog
        // may return only after several later steps have run.
        const Step& step = steps_[taken_++];
        acting_ = true;
        // The queued call holds its own copy of the action and a QPointer, which becomes null if
        // the window is deleted before the call runs; the action is then skipped.
        QTimer::singleShot(0, [this, act = step.act, target = QPointer<QWidget>(window)] {
            // Cleared before the action, not after it. Clicking cmdTask_8, for example, may stay
            // inside 環境設定 until that closes; with the flag still set, next() would return early on
            // every tick and neither the following steps nor giveUp could run.
            acting_ = false;
            if (target)
                act(target);
        });
    }

    void giveUp()
    {
        // A QMessageBox is also a QDialog, so it has to be tested first.
        if (auto* shown = qobject_cast<QMessageBox*>(frontModal())) {
            shown->reject();
        } else if (auto* open = qobject_cast<QDialog*>(frontModal())) {
            // Hidden first, so that the dialog leaves the screen even if its own reject does not
            // close it.
            open->hide();
            open->reject();
        } else if (QWidget* main = mainWindow()) {
            main->close();
        }
    }

    std::vector<Step> steps_;
    size_t taken_ = 0;
    bool acting_ = false;
    bool givingUp_ = false;
};

class HiddenMainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The setting makes the program ask for a password at start, which the logIn steps rely
        // on.
        ProgramState::writeText(state.clientIni(),
                                QStringLiteral("[クライアント]\nパスワードの有無=1\n"));
        // The number is the master right: 1 shows as ○ in the password grid, 0 as an empty cell.
        // Only boss has it, so taking it from boss leaves no master.
        usePasswords({{QStringLiteral("boss"), 1}, {QStringLiteral("clerk"), 0}});
    }

    static void usePasswords(const QList<TblPassRec>& passwords)
    {
        TblPassword table;
        table.Rec = passwords;
        QString description;
        // A failed assertion leaves only this helper; the calling code goes on with the test
        // already marked failed.
        ASSERT_EQ(VrkTblFileIO::TblPasswordIO(4, 1, table, description), 0);
    }

    // The raw bytes, so that any rewriting of the table shows up in a comparison. A file that
    // cannot be opened gives an empty array.
    [[nodiscard]] static QByteArray passwordFile()
    {
        QFile file(VrkDec::gSysPath + QStringLiteral("/Password.tb"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Logs in after one refused password, as a user who mistyped it.
    static std::vector<Step> logIn()
    {
        const auto type = [](const QString& text) {
            return [text](QWidget* login) {
                auto* box = child<QLineEdit>(login, "txtPassWord");
                // Removes what the refused attempt may have left; otherwise the second entry could
                // become "bosboss".
                box->clear();
                formtesting::typeText(box, text);
                formtesting::click(login, "cmdOK");
            };
        };
        const QString caption = QStringLiteral("パスワード入力");
        return {
            {QStringLiteral("login, mistyped"), dialog(caption), type(QStringLiteral("bos"))},
            {QStringLiteral("refused login"),
             box(QStringLiteral("パスワードが登録されていません。")), answer(QStringLiteral("OK"))},
            {QStringLiteral("login"), dialog(caption), type(QStringLiteral("boss"))},
        };
    }

    static std::vector<Step> openMenu()
    {
        return {{QStringLiteral("main window"), mainWindow, clickOn("cmdTask_8")},
                {QStringLiteral("環境設定"), dialog(QStringLiteral("環境設定")), clickOn("cmd_0")}};
    }

    // Back in the main window, the user ends the program.
    std::vector<Step> endProgram()
    {
        return {{QStringLiteral("main window again"), mainWindow, [this](QWidget* main) {
                     // Set before the click, since the click ends the program. If the program
                     // stops for another reason this step is never reached and ended stays false.
                     ended = true;
                     formtesting::click(main, "cmdTask_9");
                 }}};
    }

    // Puts the parts one after the other in the order given, which is the order in which the user
    // acts.
    static std::vector<Step> join(std::initializer_list<std::vector<Step>> parts)
    {
        std::vector<Step> all;
        for (const std::vector<Step>& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }

    ProgramState state;
    bool ended = false;
};

const QString kPwKanri = QStringLiteral("ﾊﾟｽﾜｰﾄﾞ管理");
// The run of spaces belongs to the message; box() compares the whole text.
const QString kPwQuestion =
    QStringLiteral("パスワード管理を終了します              \n入力データを保存しますか");

Grid* passwordGrid(QWidget* editor)
{
    return child<Grid>(editor, "ssP");
}

// One "password:mark" entry per row, for example "boss:○" or "clerk:". The Grid's text takes
// column then row, both counted from 1 here.
QStringList gridPasswords(QWidget* editor)
{
    Grid* grid = passwordGrid(editor);
    QStringList texts;
    for (int row = 1; row <= grid->maxRows(); ++row)
        texts << grid->text(1, row) + u':' + grid->text(2, row);
    return texts;
}

// Each case makes an edit that saving refuses, then closes the editor three times: answered はい
// (refused), キャンセル, and いいえ. The typed rows must survive the first two and the file must never
// change.
TEST_F(HiddenMainWindowTest, ARefusedPasswordTableKeepsTheEditorOpenWithTheEdits)
{
    struct Case
    {
        const char* name;
        std::function<void(QWidget*)> edit;
        QString refusal;
        QStringList rows;
    };
    const auto addRow = [](const QString& text) {
        return [text](QWidget* editor) {
            formtesting::click(editor, "cmdAdd");
            Grid* grid = passwordGrid(editor);
            // The new row has to open its cell editor by itself; without it there would be nothing
            // to type into.
            ASSERT_TRUE(grid->isEditing());
            formtesting::typeText(grid->activeEditor(), text);
            // Return commits the text to the cell before cmdClose is clicked.
            QTest::keyClick(grid->activeEditor(), Qt::Key_Return);
        };
    };
    const Case cases[] = {
        {"duplicate",
         addRow(QStringLiteral("boss")),
         QStringLiteral("ﾊﾟｽﾜｰﾄﾞが重複しています"),
         {QStringLiteral("boss:○"), QStringLiteral("clerk:"), QStringLiteral("boss:")}},
        {"comma",
         addRow(QStringLiteral("a,b")),
         QStringLiteral("ﾊﾟｽﾜｰﾄﾞにｶﾝﾏは使用できません"),
         {QStringLiteral("boss:○"), QStringLiteral("clerk:"), QStringLiteral("a,b:")}},
        {"no master",
         [](QWidget* editor) {
             Grid* grid = passwordGrid(editor);
             // The model counts row then column from 0, so index(0, 1) is column 2 of row 1 in the
             // Grid's own count: the master mark of boss.
             const QPoint at = grid->visualRect(grid->gridModel()->index(0, 1)).center();
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
         },
         QStringLiteral("マスター権限をもつﾊﾟｽﾜｰﾄﾞがありません"),
         {QStringLiteral("boss:"), QStringLiteral("clerk:")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by all cases of the loop, so a true left by the previous run would
        // hide a program that ended by itself.
        ended = false;
        const QByteArray before = passwordFile();
        QStringList afterRefusal;
        QStringList afterCancel;
        Session session(
            join({logIn(),
                  openMenu(),
                  {{QStringLiteral("editor"), dialog(kPwKanri),
                    [&](QWidget* editor) {
                        c.edit(editor);
                        formtesting::click(editor, "cmdClose");
                    }},
                   {QStringLiteral("closing question"), box(kPwQuestion),
                    answer(QStringLiteral("はい"))},
                   {QStringLiteral("refusal"), box(c.refusal), answer(QStringLiteral("OK"))},
                   // The editor is back in front with what was typed, and asks
                   // again only when the user closes it again.
                   {QStringLiteral("editor after the refusal"), dialog(kPwKanri),
                    [&](QWidget* editor) {
                        afterRefusal = gridPasswords(editor);
                        formtesting::click(editor, "cmdClose");
                    }},
                   {QStringLiteral("question, cancelled"), box(kPwQuestion),
                    answer(QStringLiteral("キャンセル"))},
                   {QStringLiteral("editor after キャンセル"), dialog(kPwKanri),
                    [&](QWidget* editor) {
                        afterCancel = gridPasswords(editor);
                        formtesting::click(editor, "cmdClose");
                    }},
                   {QStringLiteral("question, not saved"), box(kPwQuestion),
                    answer(QStringLiteral("いいえ"))},
                   {QStringLiteral("環境設定 again"), dialog(QStringLiteral("環境設定")),
                    clickOn("cmdClose")}},
                  endProgram()}));
        EXPECT_EQ(session.run(), 0);
        EXPECT_EQ(session.pending(), QString());
        EXPECT_TRUE(ended) << "the program ended by itself";
        // Five messages: the mistyped login, the question, the refusal, then one question for each
        // of the two further closings. An extra question straight after the refusal would break
        // the list.
        EXPECT_EQ(session.prompts, (QStringList{QStringLiteral("パスワードが登録されていません。"),
                                                kPwQuestion, c.refusal, kPwQuestion, kPwQuestion}));
        EXPECT_EQ(afterRefusal, c.rows);
        EXPECT_EQ(afterCancel, c.rows);
        // Besides being the check itself, this means the next case starts from the same two
        // passwords without writing them again.
        EXPECT_EQ(passwordFile(), before);
        // The next case starts the program again in the same process, so the program state and the
        // paths are set up anew first.
        ProgramState::reset();
        VrkDec::InitPaths();
    }
}

TEST_F(HiddenMainWindowTest, AJobChangedElsewhereKeepsTheAdministrationOpen)
{
    const QString jobs = state.folders().workDir() + QStringLiteral("/jobs");
    ASSERT_TRUE(QDir().mkpath(jobs));
    // The fixture helpers return an error text; an empty string means success.
    ASSERT_EQ(jobfixture::makeJob(jobs, QStringLiteral("a1")), QString());
    ASSERT_EQ(jobfixture::makeList(jobs), QString());
    {
        CVrkKojiTitle title;
        title.KojiFol = jobs;
        // The title and the list record must describe the same job: a1 under the estimate number
        // M-1, which the refusal message quotes.
        title.KojiHozonmei = QStringLiteral("a1");
        title.MituNo = QStringLiteral("M-1");
        // The job starts out marked as in use, so the later update to '0' is a real change to the
        // stored flag.
        title.UsedFlag = QStringLiteral("1");
        ASSERT_EQ(title.WriteTitle(), 0) << title.msg.toStdString();
        CVrkKojiListRead list;
        list.KojiFol = jobs;
        CVrkKojiListRec rec;
        rec.Hozonmei = QStringLiteral("a1");
        rec.MituNo = QStringLiteral("M-1");
        list.gyo.append(rec);
        ASSERT_EQ(list.WriteList(), 0) << list.msg.toStdString();
    }
    // Names the folder and the job to work on. The password line is repeated because the steps
    // again begin with the login.
    ProgramState::writeText(state.clientIni(),
                            QStringLiteral("[クライアント]\nパスワードの有無=1\n処理対象工事=") +
                                jobs + QStringLiteral(",a1\n"));
    const QString job = jobs + QStringLiteral("/a1.qe5");
    const QString caption = QStringLiteral("管理者保守");
    const QString changed = QStringLiteral("パスワード、使用フラグを保存できませんでした\n"
                                           "見積書Ｎｏ「M-1」の工事は他で変更されています\n"
                                           "現在の状態を表示しますので、確認してください");
    const QString question = QStringLiteral("管理者保守を終了します\n入力データを保存しますか");
    // Starts as true, so the final check fails if the step that reads the grid is never reached.
    bool flagShown = true;
    Session session(join(
        {logIn(),
         {{QStringLiteral("main window"), mainWindow, clickOn("cmdTask_8")},
          {QStringLiteral("環境設定"), dialog(QStringLiteral("環境設定")), clickOn("cmd_2")},
          {caption, dialog(caption),
           [&](QWidget* maintenance) {
               Grid* grid = child<Grid>(maintenance, "ss");
               // Model index (0, 3) is column 4 of row 1 in the Grid's own count, the same cell
               // that isChecked(4, 1) reads later. The click gives the dialog an edit to save; the
               // job file is changed only after that and before closing, so the dialog has already
               // read the old flag.
               const QPoint at = grid->visualRect(grid->gridModel()->index(0, 3)).center();
               QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
               // Meanwhile the machine that had the job open closes it.
               jobfixture::exec(job, QStringLiteral("UPDATE タイトル SET 使用フラグ = '0'"));
               formtesting::click(maintenance, "cmdClose");
           }},
          {QStringLiteral("closing question"), box(question), answer(QStringLiteral("はい"))},
          {QStringLiteral("changed elsewhere"), box(changed), answer(QStringLiteral("OK"))},
          {QStringLiteral("administration after the refusal"), dialog(caption),
           [&](QWidget* maintenance) {
               flagShown = child<Grid>(maintenance, "ss")->isChecked(4, 1);
               formtesting::click(maintenance, "cmdClose");
           }},
          {QStringLiteral("question, not saved"), box(question), answer(QStringLiteral("いいえ"))},
          {QStringLiteral("環境設定 again"), dialog(QStringLiteral("環境設定")),
           clickOn("cmdClose")}},
         endProgram()}));
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(session.pending(), QString());
    EXPECT_TRUE(ended) << "the program ended by itself";
    // The closing question comes twice, once for each cmdClose; the refusal in between must not
    // ask anything further.
    EXPECT_EQ(session.prompts, (QStringList{QStringLiteral("パスワードが登録されていません。"),
                                            question, changed, question}));
    // Shown again as the job now stands.
    EXPECT_FALSE(flagShown);
}

// A companion program that cannot be started is reported while the main
// window is hidden; the main window comes back.
TEST_F(HiddenMainWindowTest, ACompanionThatCannotStartBringsTheMainWindowBack)
{
    const QString program = state.programDir() + QStringLiteral("/Ostrel");
    // The file exists and may be executed, but its interpreter does not exist, so the failure
    // comes from the start itself and not from a missing program.
    ProgramState::writeText(program, QStringLiteral("#!/no/such/interpreter\n"));
    ASSERT_TRUE(
        QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner));
    const QString failed =
        QStringLiteral("プログラム( ") + program + QStringLiteral(" )が起動できませんでした");
    Session session(
        join({logIn(),
              {{QStringLiteral("main window"), mainWindow,
                [](QWidget* main) {
                    // Triggers the menu action directly, without opening the menu. The failure box
                    // is then answered from the poll timer, and the endProgram step can proceed
                    // only once the main window is visible again.
                    main->findChild<QAction*>(QStringLiteral("mnuFmtEdit"))->trigger();
                }},
               {QStringLiteral("start failure"), box(failed), answer(QStringLiteral("OK"))}},
              endProgram()}));
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(session.pending(), QString());
    EXPECT_TRUE(ended) << "the program ended by itself";
    EXPECT_EQ(session.prompts,
              (QStringList{QStringLiteral("パスワードが登録されていません。"), failed}));
}

} // namespace
