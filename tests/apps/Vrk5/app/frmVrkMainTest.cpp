/*
 * Tests the main window: the job summary, the checks in front of each task, the menus, and the
 * current job kept in the client ini. The window opens other windows through a frmVrkMainWindows
 * table, which the fixture fills with fakes that record the call and may edit it as a user would.
 * frmVrkMain reads the VrkDec globals and the job's title while it is being built, so a test sets
 * those first and makes the window afterwards. Tests about real windows build frmVrkMain without
 * arguments or ask available() for the table.
 */
#include "apps/Vrk5/app/frmVrkMain.h"

#include "DesktopOpenRecorder.h"
#include "FormTesting.h"
#include "OwnerRights.h"
#include "base/core/CFolTbl.h"
#include "conditional/core/JKTEditCom.h"
#include "design/ui/SekkeiWindows.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"
#include "tests/apps/Vrk5/forms/JobWindowFixture.h"

#include <QAction>
#include <QDesktopServices>
#include <QHash>
#include <QLabel>
#include <QPushButton>

#include <map>
#include <vector>

namespace {

using Id = frmVrkMainWindows::Id;
using Call = frmVrkMainWindows::Call;

// The tooltip of a button or menu entry whose window is not in the table.
const QString kUnavailable = QStringLiteral("この機能はまだ使用できません。");

class MainWindowTest : public JobWindowTest
{
protected:
    // Leaves job1 as the current job, with unit-price databases that open, no login and master
    // rights. From here a task opens without a message, so a test needs to change just the
    // condition it is about.
    void SetUp() override
    {
        JobWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(makeTanka(state.folders().workDir() + QStringLiteral("/tanka")));
        ASSERT_NO_FATAL_FAILURE(makeJob(QStringLiteral("job1"), QStringLiteral("M-1")));
        setFolders(QStringLiteral("job1"), state.folders().workDir() + QStringLiteral("/tanka"));
        // With a login in force, flag 1 would count as a job in use elsewhere and block the tasks,
        // so the start value is set to 0 here.
        editTitle(QStringLiteral("job1"),
                  [](CVrkKojiTitle& t) { t.UsedFlag = QStringLiteral("0"); });
        VrkDec::gKojiFol = jobFol;
        VrkDec::gKojiHozonmei = QStringLiteral("job1");
        VrkDec::gPasswordUse = 0;
        VrkDec::gMasterFlag = 1;
    }

    // Empty Tan.jkd, Tan.std and Tan.ktd in root/c, root/s and root/k.
    static void makeTanka(const QString& root)
    {
        // The folder letters stand for the kinds of unit price: c for conditional, s for
        // construction and k for basic. The test that empties one folder at a time relies on this.
        for (const QString& name : {QStringLiteral("c/Tan.jkd"), QStringLiteral("s/Tan.std"),
                                    QStringLiteral("k/Tan.ktd")}) {
            const QString path = root + u'/' + name;
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
            ASSERT_TRUE(db::Database::create(path, QStringLiteral("dozoruz")).ok());
        }
    }

    // Enters the three folders under root in the job's title. It does not create them; makeTanka
    // does, so a title can also point at folders that hold nothing.
    void setFolders(const QString& job, const QString& root)
    {
        editTitle(job, [&](CVrkKojiTitle& t) {
            t.corvanfol = root + QStringLiteral("/c");
            t.sekotanfol = root + QStringLiteral("/s");
            t.kisotanfol = root + QStringLiteral("/k");
        });
    }

    // Reads the whole title, lets edit change it and writes it back, so fields that edit leaves
    // alone keep their values. The ASSERT ends this function and not the calling test.
    template <typename Edit> void editTitle(const QString& job, Edit edit)
    {
        CVrkKojiTitle t = readTitle(job);
        edit(t);
        ASSERT_EQ(t.WriteTitle(), 0) << t.msg.toStdString();
    }

    // The windows of the tasks, faked: each records how it was opened and the
    // job's in-use flag at that moment, then returns results[id] (7 unless
    // set) after running during, when set.
    frmVrkMainWindows fakes()
    {
        // An id missing from the list below has no window, and the main window then disables its
        // button or menu entry. A test about a further task has to add its id here first.
        frmVrkMainWindows windows;
        for (Id id : {Id::frmVrkKojiSet, Id::frmVrkSekkeisyoKosei, Id::frmVrkSekkeiMain,
                      Id::frmVrkSekkeiHyoInp, Id::ShowKeihiKeisan, Id::frmVrkPrtSekkei,
                      Id::frmVrkSyosai, Id::ExploreTanka, Id::Quillet, Id::frmVrkFolderSet,
                      Id::ShowBunruiDlg, Id::frmVrkDBHosyu, Id::Ostrel}) {
            // The lambda keeps a pointer to the fixture, so a window made from this table must not
            // outlive the test.
            windows.add(id, [this, id](QWidget*, Call& call) {
                QString flag;
                // No flag is read without a save name, nor for the job selection, which chooses a
                // job instead of working on one. flagDuring stays empty in both cases.
                if (!call.hozonmei.isEmpty() && id != Id::frmVrkKojiSet)
                    flag = readTitle(call.hozonmei).UsedFlag;
                // The call is copied before during runs. opened therefore shows what the main
                // window passed in, while the changes made by during go back to the main window
                // through the reference.
                opened.push_back({id, call, flag});
                if (during)
                    during(call);
                // Looked up with find, so asking for an id without an entry does not add one to
                // results. The 7 used then differs from 6, the result after which some tasks
                // refresh the summary.
                const auto found = results.find(id);
                return found == results.end() ? 7 : found->second;
            });
        }
        return windows;
    }

    // Building the window can already raise messages, for instance when the job's title cannot be
    // read. Several tests therefore clear the messages right after this call.
    std::unique_ptr<frmVrkMain> makeWindow()
    {
        auto window = std::make_unique<frmVrkMain>(fakes());
        window->show();
        return window;
    }

    static QString label(const frmVrkMain& window, const char* name)
    {
        return formtesting::child<QLabel>(&window, name)->text();
    }
    static QPushButton* button(const frmVrkMain& window, int task)
    {
        return window.findChild<QPushButton*>(QStringLiteral("cmdTask_%1").arg(task));
    }
    // Ends the whole run with the name of the missing action, where a null pointer would crash
    // without telling which one it was.
    static QAction* action(const frmVrkMain& window, const char* name)
    {
        QAction* found = window.findChild<QAction*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no action %s", name);
        return found;
    }
    // Reads the current job from the client ini and not from the globals, so a test sees what the
    // next start would find.
    static std::pair<QString, QString> iniJob()
    {
        QString folder;
        QString hozonmei;
        EXPECT_TRUE(VrkIniFileIO::CurrentKoji(VrkIniFileIO::ModeRead, folder, hozonmei));
        return {folder, hozonmei};
    }

    // What a fake saw at the moment it was opened. flagDuring comes from the job file, so it shows
    // whether the main window had marked the job before it opened the task.
    struct Opened
    {
        Id id;
        Call call;
        QString flagDuring;
    };
    // Filled in the order in which windows open. Tests clear it between cases so that opened[0]
    // belongs to the case at hand.
    std::vector<Opened> opened;
    // results and during are read when a fake is opened, not when the window is made, so a test
    // may change them between two clicks on the same window.
    std::map<Id, int> results;
    std::function<void(Call&)> during;
};

TEST_F(MainWindowTest, SummaryShowsTheCurrentJob)
{
    struct Case
    {
        const char* nen;
        const char* tuki;
        const char* hi;
        qint64 kakaku;
        const char* date;
        const char* price;
    };
    // An empty year takes its slash with it: "", 5, 3 gives 5/3. With a year, an empty month or
    // day keeps its slash: 17, "", 3 gives 17//3, and R6 alone gives R6//. A price of 0 is shown
    // as an empty text, while -5 stays -5 and 1234567 gets its commas.
    const Case cases[] = {
        {"17", "", "3", 0, "17//3", ""},      {"", "5", "3", 1234567, "5/3", "1,234,567"},
        {"R6", "4", "1", -5, "R6/4/1", "-5"}, {"", "", "", 0, "", ""},
        {"R6", "", "", 0, "R6//", ""},
    };
    // An entry of the folder table gives a name to a set of three folders. Its folders equal those
    // that SetUp entered in job1, so the window can show 標準単価 for them.
    CFolTblRec set;
    set.Title = QStringLiteral("標準単価");
    const QString tanka = state.folders().workDir() + QStringLiteral("/tanka");
    set.corvanfol = tanka + QStringLiteral("/c");
    set.sekotanfol = tanka + QStringLiteral("/s");
    set.kisotanfol = tanka + QStringLiteral("/k");
    VrkDec::gFolTbl.gyo = {set};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        editTitle(QStringLiteral("job1"), [&](CVrkKojiTitle& t) {
            t.Nen = QString::fromUtf8(c.nen);
            t.Tuki = QString::fromUtf8(c.tuki);
            t.hi = QString::fromUtf8(c.hi);
            t.nendo = QStringLiteral("R6");
            t.haccyusya = QStringLiteral("県土木事務所");
            t.Kakaku = vb::Currency::fromInteger(c.kakaku).value();
        });
        const auto window = makeWindow();
        EXPECT_EQ(label(*window, "lblDate"), QString::fromUtf8(c.date));
        EXPECT_EQ(label(*window, "lblKakaku"), QString::fromUtf8(c.price));
        EXPECT_EQ(label(*window, "lblMituNo"), QStringLiteral("M-1"));
        EXPECT_EQ(label(*window, "lblNendo"), QStringLiteral("R6"));
        EXPECT_EQ(label(*window, "lblHaccyusya"), QStringLiteral("県土木事務所"));
        EXPECT_EQ(label(*window, "lblKojimei"), QStringLiteral("job1工事"));
        EXPECT_EQ(label(*window, "lblTanFol"), QStringLiteral("標準単価"));
        EXPECT_EQ(label(*window, "lblSekotanFol"), u' ' + set.sekotanfol);
        EXPECT_TRUE(formtesting::child<QPushButton>(window.get(), "cmdSyosai")->isEnabled());
    }
    // Building the window also copies the job's unit-price folders into the globals.
    EXPECT_EQ(VrkDec::gSekotanFol, set.sekotanfol);
    EXPECT_EQ(VrkDec::gKisotanFol, set.kisotanfol);

    // With the table emptied the same folders have no name. The window says so in the label and
    // raises no message.
    VrkDec::gFolTbl.gyo.clear();
    EXPECT_EQ(label(*makeWindow(), "lblTanFol"), QStringLiteral("名称非設定"));
    EXPECT_EQ(messages.count(), 0);
}

// Just the save name is dropped; the folder stays, so another job can be chosen from it. The
// amounts in gKekkaTyoku go with the job: the 5 entered here must be zero afterwards, or the next
// job would start with it.
TEST_F(MainWindowTest, AJobWhoseTitleCannotBeReadIsDropped)
{
    VrkDec::gKojiHozonmei = QStringLiteral("gone");
    VrkDec::gKekkaTyoku = {vb::Currency::fromInteger(5).value(), {}};
    const auto window = makeWindow();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(
        messages.lastPrompt().startsWith(QStringLiteral("工事タイトルが読み込めません\n\n")));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("土木工事積算システム"));
    EXPECT_EQ(VrkDec::gKojiHozonmei, QString());
    EXPECT_EQ(VrkDec::gKojiFol, jobFol);
    EXPECT_TRUE(VrkDec::gKekkaTyoku[0].isZero());
    EXPECT_EQ(label(*window, "lblKojimei"), QString());
    EXPECT_FALSE(formtesting::child<QPushButton>(window.get(), "cmdSyosai")->isEnabled());
}

TEST_F(MainWindowTest, TasksWithoutTheirWindowAreShownUnavailable)
{
    // The outer braces matter: with parentheses in their place the line would declare a function
    // and not a window.
    frmVrkMain window{frmVrkMainWindows()};
    // Relies on the task numbers running without a gap from TaskKojiSet to TaskKisotan.
    for (int task = frmVrkMain::TaskKojiSet; task <= frmVrkMain::TaskKisotan; ++task) {
        SCOPED_TRACE(task);
        EXPECT_FALSE(button(window, task)->isEnabled());
        EXPECT_EQ(button(window, task)->toolTip(), kUnavailable);
    }
    // The environment menu and the end button need no entry in the table, and neither do closing
    // the job and the version entry below.
    EXPECT_TRUE(button(window, frmVrkMain::TaskKankyo)->isEnabled());
    EXPECT_TRUE(button(window, frmVrkMain::TaskEnd)->isEnabled());
    EXPECT_FALSE(formtesting::child<QPushButton>(&window, "cmdSyosai")->isEnabled());
    for (const char* name : {"mnuKaisya", "mnuItemTable_0", "mnuTblBackup", "mnuDBMerge",
                             "mnuPrtSet", "mnuCorvan", "mnuFmtEdit", "mnuNetInfo"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(action(window, name)->isEnabled());
        EXPECT_EQ(action(window, name)->toolTip(), kUnavailable);
    }
    EXPECT_TRUE(action(window, "mnuKojiClose")->isEnabled());
    EXPECT_TRUE(action(window, "mnuVersion")->isEnabled());

    // The windows that exist today are offered.
    frmVrkMain real;
    for (int task : {frmVrkMain::TaskKojiSet, frmVrkMain::TaskSekotan, frmVrkMain::TaskKisotan})
        EXPECT_TRUE(button(real, task)->isEnabled());
    for (const char* name : {"mnuFolChange", "mnuKaisya", "mnuFolTable", "mnuKiteiInp", "mnuPrtSet",
                             "mnuHyomeiFoot", "mnuPageOpt", "mnuFmtSel", "mnuNetInfo",
                             "mnuKisotanUpd", "mnuParamDownload_1", "mnuParamDownload_2"})
        EXPECT_TRUE(action(real, name)->isEnabled()) << name;
    for (const char* name : {"mnuItemTable_0", "mnuItemTable_6", "mnuTblBackup", "mnuTblRestore",
                             "mnuTankaConvert_11", "mnuTankaConvert_13", "mnuDBMerge",
                             "mnuDBHosyu"})
        EXPECT_TRUE(action(real, name)->isEnabled()) << name;
    // Neither companion program is installed in the test's program folder.
    EXPECT_FALSE(action(real, "mnuCorvan")->isEnabled());
    EXPECT_FALSE(action(real, "mnuFmtEdit")->isEnabled());
}

// gSekkeiType 1 stands for table input, where TaskSekkeiSakusei opens frmVrkSekkeiHyoInp and not
// frmVrkSekkeiMain. The three refused tasks have fakes in the table, so it is the mode that
// disables them and not a missing window.
TEST_F(MainWindowTest, TableInputModeOpensItsEditorAndHasNoStructureOverheadOrPrint)
{
    VrkDec::gSekkeiType = 1;
    const auto window = makeWindow();
    for (int task : {frmVrkMain::TaskSekkeiKosei, frmVrkMain::TaskKeihi, frmVrkMain::TaskPrint})
        EXPECT_FALSE(button(*window, task)->isEnabled()) << task;
    // The menu offers no printing the button refuses.
    EXPECT_FALSE(action(*window, "mnuPrint")->isEnabled());
    window->cmdTask_Click(frmVrkMain::TaskSekkeiSakusei);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].id, Id::frmVrkSekkeiHyoInp);
}

// The check for a job comes before the task's window is opened. The message carries the task's
// caption as its title, which tells the user what asked for the job.
TEST_F(MainWindowTest, EveryJobTaskWantsAJob)
{
    VrkDec::gKojiHozonmei.clear();
    const auto window = makeWindow();
    struct Case
    {
        int task;
        const char* caption;
    };
    const Case cases[] = {{1, "設計書構成"}, {2, "設計書作成"}, {3, "経費計算"}, {4, "設計書印刷"},
                          {5, "条件単価"},   {6, "施工単価"},   {7, "基礎単価"}};
    for (const Case& c : cases) {
        messages.clear();
        // The handler is called directly, so its own check is reached whether or not the button
        // can be clicked at that moment.
        window->cmdTask_Click(c.task);
        ASSERT_EQ(messages.count(), 1) << c.task;
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("工事を選択してください"));
        EXPECT_EQ(messages.lastTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(messages.shown().last().icon, msg::Icon::Critical);
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(MainWindowTest, EditCheckRefusesAnotherUsersJobAndAJobInUseWhileLoggedIn)
{
    struct Case
    {
        const char* name;
        int passwordUse;
        const char* login;
        int master;
        const char* jobPassword;
        const char* flag;
        const char* refusal; // empty: the task opens
    };
    // Without master rights the job's password must equal the login password, and an empty one is
    // refused with a text of its own. Master rights pass over that: the fourth case has xyz
    // against abc and is refused for the flag alone. The flag in turn counts just with a login, so
    // the last case opens although it is 1.
    const Case cases[] = {
        {"other password", 1, "abc", 0, "xyz", "0", "パスワードが一致しません"},
        {"no password", 1, "abc", 0, "", "0", "パスワードが指定されていません"},
        {"own password", 1, "abc", 0, "abc", "0", ""},
        {"in use, logged in", 1, "abc", 1, "xyz", "1", "指定工事は他で使用中です"},
        {"in use, no login", 0, "", 1, "", "1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VrkDec::gPasswordUse = c.passwordUse;
        VrkDec::gLoginPassword = QString::fromUtf8(c.login);
        VrkDec::gMasterFlag = c.master;
        editTitle(QStringLiteral("job1"), [&](CVrkKojiTitle& t) {
            t.password = QString::fromUtf8(c.jobPassword);
            t.UsedFlag = QString::fromUtf8(c.flag);
        });
        const auto window = makeWindow();
        // From here on the count covers the click alone, and opened no longer holds the window of
        // the case before.
        messages.clear();
        opened.clear();
        window->cmdTask_Click(frmVrkMain::TaskSekkeiKosei);
        const QString refusal = QString::fromUtf8(c.refusal);
        if (refusal.isEmpty()) {
            EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].flagDuring, QStringLiteral("1"));
            // The flag ends at 0 even in the last case, which began with 1. A refused task must
            // leave it as it was, because it then belongs to whoever has the job open.
            EXPECT_EQ(readTitle(QStringLiteral("job1")).UsedFlag, QStringLiteral("0"));
        } else {
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.lastPrompt(), refusal);
            EXPECT_EQ(messages.lastTitle(), QStringLiteral("設計書構成"));
            EXPECT_TRUE(opened.empty());
            EXPECT_EQ(readTitle(QStringLiteral("job1")).UsedFlag, QString::fromUtf8(c.flag));
        }
    }
}

// A refusal has to come before the in-use flag is set; otherwise the job would stay marked
// although no window had opened. The flag is therefore still 0 after the cases that fail.
TEST_F(MainWindowTest, UnitPriceDatabasesMustOpenBeforeTheTaskTakesTheJob)
{
    struct Case
    {
        int task;
        const char* missing; // the folder emptied: c, s or k
        const char* refusal; // empty: the task opens
    };
    // Which databases are tried depends on the task. Without c, making the design is refused,
    // while printing, the construction prices and the structure still open; printing in turn is
    // refused without s.
    const Case cases[] = {
        {frmVrkMain::TaskSekkeiSakusei, "c", "条件単価"},
        {frmVrkMain::TaskSekkeiSakusei, "k", "基礎単価"},
        {frmVrkMain::TaskPrint, "c", ""},
        {frmVrkMain::TaskPrint, "s", "施工単価"},
        {frmVrkMain::TaskSekotan, "c", ""},
        {frmVrkMain::TaskKisotan, "k", "基礎単価"},
        {frmVrkMain::TaskCorvan, "c", "条件単価"},
        {frmVrkMain::TaskSekkeiKosei, "c", ""},
    };
    const QString tanka = state.folders().workDir() + QStringLiteral("/tanka");
    const QString empty = state.folders().workDir() + QStringLiteral("/empty");
    // The folder exists but holds no file, so the reason given must be the missing file and not a
    // missing folder.
    ASSERT_TRUE(QDir().mkpath(empty));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.task) + c.missing);
        // The three folders are set anew for each case, which also restores the one that the case
        // before had pointed at the empty folder.
        editTitle(QStringLiteral("job1"), [&](CVrkKojiTitle& t) {
            t.corvanfol =
                QString::fromUtf8(c.missing) == u"c" ? empty : tanka + QStringLiteral("/c");
            t.sekotanfol =
                QString::fromUtf8(c.missing) == u"s" ? empty : tanka + QStringLiteral("/s");
            t.kisotanfol =
                QString::fromUtf8(c.missing) == u"k" ? empty : tanka + QStringLiteral("/k");
        });
        const auto window = makeWindow();
        messages.clear();
        opened.clear();
        window->cmdTask_Click(c.task);
        const QString refusal = QString::fromUtf8(c.refusal);
        if (refusal.isEmpty()) {
            EXPECT_EQ(opened.size(), 1u);
            continue;
        }
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(
            messages.lastPrompt().startsWith(QStringLiteral("工事タイトルに指定されている") +
                                             refusal + QStringLiteral("が使用できません\n\n")))
            << messages.lastPrompt().toStdString();
        // The reason names the file, in words.
        const QHash<QString, QString> files{{"c", "Tan.jkd"}, {"s", "Tan.std"}, {"k", "Tan.ktd"}};
        EXPECT_TRUE(messages.lastPrompt().endsWith("\n\nファイル '" + empty + u'/' +
                                                   files.value(QString::fromUtf8(c.missing)) +
                                                   "' が見つかりません。"))
            << messages.lastPrompt().toStdString();
        // The refusal is titled with the text of the button that was pressed.
        EXPECT_EQ(messages.lastTitle(), button(*window, c.task)->text());
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(readTitle(QStringLiteral("job1")).UsedFlag, QStringLiteral("0"));
    }
}

TEST_F(MainWindowTest, ProgramFolderUnitPricesNeedMasterRights)
{
    // Unit prices inside the program folder, and beside it in a folder whose
    // name only begins like it.
    const QString inside = VrkDec::gProgPath + QStringLiteral("/tanka");
    // With X appended the path still begins with the program folder's path but lies outside it. A
    // comparison of the leading characters alone would demand master rights here too, and the last
    // case would fail.
    const QString beside = VrkDec::gProgPath + QStringLiteral("X/tanka");
    ASSERT_NO_FATAL_FAILURE(makeTanka(inside));
    ASSERT_NO_FATAL_FAILURE(makeTanka(beside));
    struct Case
    {
        const char* name;
        int master;
        int task;
        const char* root;
        const char* refusal; // empty: the task opens
    };
    const Case cases[] = {
        {"construction, no rights", 0, frmVrkMain::TaskSekotan, "inside",
         "システムの施工単価を編集するには、マスターパスワードで起動してください"},
        {"basic, no rights", 0, frmVrkMain::TaskKisotan, "inside",
         "システムの基礎単価を編集するには、マスターパスワードで起動してください"},
        {"conditional, no rights", 0, frmVrkMain::TaskCorvan, "inside",
         "システムの条件単価を編集するには、マスターパスワードで起動してください"},
        {"construction, master", 1, frmVrkMain::TaskSekotan, "inside", ""},
        {"beside the program folder", 0, frmVrkMain::TaskSekotan, "beside", ""},
    };
    VrkDec::gPasswordUse = 1;
    VrkDec::gLoginPassword = QStringLiteral("abc");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VrkDec::gMasterFlag = c.master;
        // The job's title decides where the prices lie, so moving its folders is enough to switch
        // between the two places.
        setFolders(QStringLiteral("job1"),
                   QString::fromUtf8(c.root) == u"inside" ? inside : beside);
        const auto window = makeWindow();
        messages.clear();
        opened.clear();
        window->cmdTask_Click(c.task);
        const QString refusal = QString::fromUtf8(c.refusal);
        if (!refusal.isEmpty()) {
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.lastPrompt(), refusal);
            EXPECT_TRUE(opened.empty());
            continue;
        }
        // The two cases that get this far are both construction prices, which is why the expected
        // kind is a fixed 1.
        EXPECT_EQ(messages.count(), 0);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].id, Id::ExploreTanka);
        EXPECT_EQ(opened[0].call.kind, 1);
        EXPECT_EQ(opened[0].call.sekotanfol, readTitle(QStringLiteral("job1")).sekotanfol);
    }
}

// The folders are handed over in the client ini and not in the call, so the test reads them back
// from there and compares them with the job's title.
TEST_F(MainWindowTest, ConditionalEditorGetsTheJobsFoldersThroughTheClientIni)
{
    const auto window = makeWindow();
    action(*window, "mnuCorvan")->trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].id, Id::Quillet);
    const CVrkKojiTitle t = readTitle(QStringLiteral("job1"));
    QString corvan;
    QString sekotan;
    QString kiso;
    // These functions read or write according to the mode. With ModeRead they fill the string
    // passed in.
    ASSERT_TRUE(VrkIniFileIO::CorvanFolder(VrkIniFileIO::ModeRead, corvan));
    ASSERT_TRUE(VrkIniFileIO::SekotanFolder(VrkIniFileIO::ModeRead, sekotan));
    ASSERT_TRUE(VrkIniFileIO::KisotanFolder(VrkIniFileIO::ModeRead, kiso));
    EXPECT_EQ(corvan, t.corvanfol);
    EXPECT_EQ(sekotan, t.sekotanfol);
    EXPECT_EQ(kiso, t.kisotanfol);
    // Unit-price tasks leave the in-use flag alone.
    EXPECT_EQ(opened[0].flagDuring, QString());
    // The empty flagDuring above comes from the fake, which reads no flag for a call without a
    // save name. The job file is checked here as well and still says 0.
    EXPECT_EQ(t.UsedFlag, QStringLiteral("0"));
}

// The flag has to be 1 while the window is open and 0 afterwards, whether the task returns 6, 7 or
// -1. A job left at 1 would be refused to the next user who is logged in.
TEST_F(MainWindowTest, InUseFlagIsHeldWhileTheTaskRunsWhateverItReturns)
{
    struct Case
    {
        int task;
        Id id;
        int result;
        bool summaryRefreshed;
    };
    // The result 6 alone does not decide about the summary: it is read again after the structure
    // and the detail window, but not after printing. After 7 or -1 the old name stays in view
    // until a new window is built.
    const Case cases[] = {
        {frmVrkMain::TaskSekkeiKosei, Id::frmVrkSekkeisyoKosei, 6, true},
        {frmVrkMain::TaskSekkeiSakusei, Id::frmVrkSekkeiMain, 7, false},
        {frmVrkMain::TaskKeihi, Id::ShowKeihiKeisan, -1, false},
        {frmVrkMain::TaskPrint, Id::frmVrkPrtSekkei, 6, false},
        {-1, Id::frmVrkSyosai, 6, true},
    };
    VrkDec::gPasswordUse = 1;
    VrkDec::gLoginPassword = QStringLiteral("abc");
    editTitle(QStringLiteral("job1"), [](CVrkKojiTitle& t) { t.password = QStringLiteral("abc"); });
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        const auto window = makeWindow();
        opened.clear();
        results = {{c.id, c.result}};
        // A new name for each case, 改名1 and so on, because every new window already shows the name
        // saved by the case before. With one fixed name a summary that was not refreshed would
        // look as if it had been.
        const QString renamed = QStringLiteral("改名%1").arg(++n);
        // The task saves a new job name, as an editor would.
        during = [&](Call& call) {
            // Reading the title first keeps the flag of 1 that the main window has just set. The
            // main window must therefore clear the flag after this write, not before.
            CVrkKojiTitle t = readTitle(call.hozonmei);
            t.Kojimei = renamed;
            ASSERT_EQ(t.WriteTitle(), 0);
        };
        // A task of -1 stands for the detail button, which has no task number and is clicked by
        // its name.
        if (c.task < 0)
            formtesting::click(window.get(), "cmdSyosai");
        else
            window->cmdTask_Click(c.task);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].id, c.id);
        EXPECT_EQ(opened[0].call.kojiFol, jobFol);
        EXPECT_EQ(opened[0].call.hozonmei, QStringLiteral("job1"));
        EXPECT_EQ(opened[0].flagDuring, QStringLiteral("1"));
        EXPECT_EQ(readTitle(QStringLiteral("job1")).UsedFlag, QStringLiteral("0"));
        EXPECT_EQ(label(*window, "lblKojimei") == renamed, c.summaryRefreshed);
        EXPECT_EQ(messages.count(), 0);
    }
    // opened is cleared at the start of each case, so it now holds the last one, the detail
    // button.
    EXPECT_EQ(opened[0].call.kind, 3); // 詳細・修正 modifies the job
}

// The fake puts job2 into the call both times, so the result alone makes the difference: with -2
// job1 stays current, and with 0 job2 takes over in the globals, the summary and the client ini.
TEST_F(MainWindowTest, JobSelectionChangesTheCurrentJobAndTheClientIni)
{
    ASSERT_NO_FATAL_FAILURE(makeJob(QStringLiteral("job2"), QStringLiteral("M-2")));
    const auto window = makeWindow();
    // Two amounts other than zero, so that the test can tell whether they were kept after the
    // failure and cleared after the change of job.
    VrkDec::gKekkaTyoku = {vb::Currency::fromInteger(5).value(),
                           vb::Currency::fromInteger(6).value()};

    // A failed list read changes nothing.
    results = {{Id::frmVrkKojiSet, -2}};
    // Stays in place for both clicks; just the result is changed between them.
    during = [](Call& call) {
        call.hozonmei = QStringLiteral("job2");
    };
    window->cmdTask_Click(frmVrkMain::TaskKojiSet);
    EXPECT_EQ(VrkDec::gKojiHozonmei, QStringLiteral("job1"));
    EXPECT_FALSE(VrkDec::gKekkaTyoku[0].isZero());

    results = {{Id::frmVrkKojiSet, 0}};
    window->cmdTask_Click(frmVrkMain::TaskKojiSet);
    EXPECT_EQ(opened.back().call.kojiFol, jobFol);
    EXPECT_EQ(VrkDec::gKojiHozonmei, QStringLiteral("job2"));
    EXPECT_TRUE(VrkDec::gKekkaTyoku[0].isZero());
    EXPECT_TRUE(VrkDec::gKekkaTyoku[1].isZero());
    EXPECT_EQ(label(*window, "lblMituNo"), QStringLiteral("M-2"));
    EXPECT_EQ(iniJob(), std::make_pair(jobFol, QStringLiteral("job2")));

    // Closing the job empties the save name and keeps the folder, in the client ini too, so the
    // next start finds the folder without a job.
    action(*window, "mnuKojiClose")->trigger();
    EXPECT_EQ(VrkDec::gKojiHozonmei, QString());
    EXPECT_EQ(label(*window, "lblMituNo"), QString());
    EXPECT_EQ(iniJob(), std::make_pair(jobFol, QString()));

    // Closing the window writes the job it ends with.
    VrkDec::gKojiHozonmei = QStringLiteral("job1");
    // The global was set behind the window's back, so job1 can reach the client ini just through
    // the write made on closing.
    window->close();
    EXPECT_EQ(iniJob(), std::make_pair(jobFol, QStringLiteral("job1")));
}

// A job list that cannot be read is named with the reason, and 工事設定
// changes nothing.
TEST_F(MainWindowTest, AJobListThatCannotBeReadIsNamedWithTheReason)
{
    // The test depends on a file that its own user may not read. Where permissions do not bind the
    // user, as with root, the read would succeed and there would be no message to check.
    const OwnerRights rights;
    if (!rights.holds())
        GTEST_SKIP() << "this superuser keeps every right";
    ASSERT_EQ(jobfixture::makeList(jobFol), QString());
    const QString list = jobFol + QStringLiteral("/VrkKoji.lst");
    // The file stays in place and loses its read permission, so the error differs from that of a
    // list that does not exist.
    ASSERT_TRUE(QFile::setPermissions(list, QFileDevice::WriteOwner));
    // Built with the real window table, because the message expected here comes out of the real
    // job selection and not from a fake.
    frmVrkMain window;
    window.show();
    ASSERT_EQ(messages.count(), 0) << qPrintable(messages.lastPrompt());
    window.cmdTask_Click(frmVrkMain::TaskKojiSet);
    // The permission is given back before the outcome is checked, so a failed check does not leave
    // an unreadable list behind.
    ASSERT_TRUE(QFile::setPermissions(list, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(
        messages.lastPrompt(),
        QStringLiteral("工事一覧読み込みでエラーが発生しました\n工事一覧ファイルが開けません\n"
                       "ファイル '%1' を読み込む権限がありません。")
            .arg(list));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("工事設定"));
    EXPECT_EQ(VrkDec::gKojiHozonmei, QStringLiteral("job1"));
}

// A job folder that cannot be read is no folder without a job list and no
// job whose file is missing: each window names the folder and the reason,
// nothing offers to make a list over the one that is there, and the client
// ini keeps the current job for the next start. So whether the job folder
// itself is barred or a folder on the way to it (a share away).
TEST_F(MainWindowTest, AJobFolderThatCannotBeReadKeepsTheCurrentJob)
{
    const OwnerRights rights;
    if (!rights.holds())
        GTEST_SKIP() << "this superuser keeps every right";
    ASSERT_EQ(jobfixture::makeList(jobFol), QString());
    // The job folder one level further down, behind a folder of its own.
    const QString way = state.folders().workDir() + QStringLiteral("/share");
    ASSERT_TRUE(QDir().mkpath(way));
    ASSERT_TRUE(QDir().rename(jobFol, way + QStringLiteral("/jobs")));
    // jobFol follows the move, because the paths and expectations below are built from it.
    jobFol = way + QStringLiteral("/jobs");
    const QFileDevice::Permissions all =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // First the job folder itself is closed, then the folder above it. In the second round the
    // message must name the upper folder, the one that really stops the way, and not the job
    // folder.
    for (const QString& barredFolder : {jobFol, way}) {
        SCOPED_TRACE(barredFolder.toStdString());
        messages.clear();
        // CurrentKoji takes both texts by reference, for writing as well as reading, so they have
        // to be variables.
        QString folder = jobFol;
        QString job = QStringLiteral("job1");
        ASSERT_TRUE(VrkIniFileIO::CurrentKoji(VrkIniFileIO::ModeWrite, folder, job));
        // Without any permission a folder can be neither listed nor passed through, so closing the
        // upper one also cuts off the jobs below it.
        ASSERT_TRUE(QFile::setPermissions(barredFolder, {}));
        const QString barred =
            QStringLiteral("フォルダ '%1' を開く権限がありません。").arg(barredFolder);
        {
            // As at the next start.
            VrkDec::InitPaths();
            EXPECT_EQ(VrkDec::gKojiFol, jobFol);
            frmVrkMain window;
            window.show();
            window.cmdTask_Click(frmVrkMain::TaskKojiSet);
            window.close();
        }
        // The window above was closed and destroyed while the folder was still barred, so its
        // write on closing fell into that time too. The permissions come back before the checks
        // and before the second start.
        ASSERT_TRUE(QFile::setPermissions(barredFolder, all));
        // Two messages in this order: the title while the window is being built, then the list
        // when 工事設定 is chosen. Closing must add no third one, and neither may offer to make a new
        // list.
        const QStringList expected = {
            QStringLiteral("工事タイトルが読み込めません\n\n工事データファイルが開けません\n") +
                barred,
            QStringLiteral(
                "工事一覧読み込みでエラーが発生しました\n工事一覧ファイルが開けません\n") +
                barred};
        QStringList shown;
        for (const msg::Message& message : messages.shown())
            shown.append(message.prompt);
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(iniJob(), std::make_pair(jobFol, QStringLiteral("job1")));

        // Once it can be read, the next start opens it.
        VrkDec::InitPaths();
        frmVrkMain again;
        EXPECT_EQ(label(again, "lblMituNo"), QStringLiteral("M-1"));
    }
}

// A failed write is reported but does not hold up the program: the job is closed in the globals
// all the same, and the window can still be closed.
TEST_F(MainWindowTest, ACurrentJobTheClientIniCannotTakeIsReported)
{
    const auto window = makeWindow();
    ASSERT_EQ(messages.count(), 0);
    // A folder in the client ini's place: no write can replace it.
    QFile::remove(state.clientIni());
    // Makes a directory at the very path of the ini file. The file had to be removed first, as
    // mkpath fails where a file of that name is in the way.
    ASSERT_TRUE(QDir().mkpath(state.clientIni()));

    action(*window, "mnuKojiClose")->trigger();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("処理対象工事を設定ファイルに書き込めません\n\n") + state.clientIni());
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("土木工事積算システム"));
    EXPECT_EQ(VrkDec::gKojiHozonmei, QString());

    // Closing still closes, and says so again.
    window->close();
    EXPECT_FALSE(window->isVisible());
    // The count runs on from before: one message for closing the job and one for closing the
    // window.
    EXPECT_EQ(messages.count(), 2);
}

// The client ini reads a value through a buffer of 254 bytes: a folder it
// would cut is not written as another one, and the user is told why.
TEST_F(MainWindowTest, ACurrentJobTooLongForTheClientIniIsReported)
{
    const auto window = makeWindow();
    // A valid entry is written first. At the end it must still be there, which shows that the
    // refused value neither replaced nor shortened it.
    QString folder = jobFol;
    QString job = QStringLiteral("job1");
    ASSERT_TRUE(VrkIniFileIO::CurrentKoji(VrkIniFileIO::ModeWrite, folder, job));
    // Two folder names of 60 characters make 240 bytes even at two bytes a character, and the work
    // folder's path and the slashes come on top. The folder is not created, since its length alone
    // is enough for the refusal.
    VrkDec::gKojiFol = state.folders().workDir() + u'/' + QStringLiteral("工").repeated(60) + u'/' +
                       QStringLiteral("事").repeated(60);
    action(*window, "mnuKojiClose")->trigger();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("処理対象工事を設定ファイルに書き込めません\n\n"
                                                    "工事フォルダとデータ名が長すぎます"));
    EXPECT_EQ(iniJob(), std::make_pair(jobFol, QStringLiteral("job1")));
}

// The current job is remembered in the client ini as its folder and save name,
// two comma fields: a name with a comma, a quote or blanks at its ends comes
// back whole at the next start, never as another job of the folder.
TEST_F(MainWindowTest, TheCurrentJobComesBackWholeAtTheNextStart)
{
    const auto window = makeWindow();
    struct Case
    {
        QString folder;
        QString job;
    };
    const QString work = state.folders().workDir();
    // The first case has a comma in both fields, the second a name in quotes, and the third blanks
    // at the end of the folder and at the start of the name.
    const Case cases[] = {
        {work + QStringLiteral("/工事,2025"), QStringLiteral("A,B")},
        {work + QStringLiteral("/jobs"), QStringLiteral("\"引用\"")},
        {work + QStringLiteral("/空白 "), QStringLiteral(" 先頭")},
    };
    for (const Case& c : cases) {
        // The jobs made below have to lie in this case's folder, so jobFol is moved there first.
        jobFol = c.folder;
        ASSERT_TRUE(QDir().mkpath(jobFol));
        // The job a name cut at its comma or its blanks would have opened.
        if (!jobExists(QStringLiteral("A"))) {
            ASSERT_NO_FATAL_FAILURE(makeJob(QStringLiteral("A"), QStringLiteral("M-A")));
        }
        ASSERT_NO_FATAL_FAILURE(makeJob(c.job, QStringLiteral("M-") + c.job));
        results = {{Id::frmVrkKojiSet, 0}};
        // Hands folder and name back through the call, as choosing a job would. The result 0 makes
        // the main window take them over and write them to the client ini.
        during = [&c](Call& call) {
            call.kojiFol = c.folder;
            call.hozonmei = c.job;
        };
        window->cmdTask_Click(frmVrkMain::TaskKojiSet);
        ASSERT_EQ(VrkDec::gKojiHozonmei, c.job);

        // Both globals are emptied first, so that what they hold after InitPaths can come from the
        // client ini alone.
        VrkDec::gKojiFol.clear();
        VrkDec::gKojiHozonmei.clear();
        VrkDec::InitPaths();
        EXPECT_EQ(VrkDec::gKojiFol, c.folder);
        EXPECT_EQ(VrkDec::gKojiHozonmei, c.job);
    }
    EXPECT_EQ(messages.count(), 0) << qPrintable(messages.lastPrompt());
}

// The conditional unit-price editor finds the job's folders only in the client
// ini; a folder with a comma, a quote or a blank at its end reaches it whole.
TEST_F(MainWindowTest, ConditionalEditorGetsFoldersWithCommasQuotesAndBlanksWhole)
{
    const QString work = state.folders().workDir();
    // Each root is used for all three kinds of price, so the awkward characters lie inside the
    // path, followed by /c, /s or /k.
    for (const QString& root :
         {work + QStringLiteral("/単価,2025"), work + QStringLiteral("/\"単価\""),
          work + QStringLiteral("/単価 ")}) {
        ASSERT_NO_FATAL_FAILURE(makeTanka(root));
        setFolders(QStringLiteral("job1"), root);
        opened.clear();
        // Built after setFolders, because the window takes the job's folders from the title while
        // it is being built.
        const auto window = makeWindow();
        action(*window, "mnuCorvan")->trigger();
        ASSERT_EQ(opened.size(), 1u) << qPrintable(messages.lastPrompt());

        // What the editor program does first when it starts.
        JKTEditCom::InitJktCom();
        EXPECT_EQ(VrkDec::gCorvanFol, root + QStringLiteral("/c"));
        EXPECT_EQ(VrkDec::gSekotanFol, root + QStringLiteral("/s"));
        EXPECT_EQ(VrkDec::gKisotanFol, root + QStringLiteral("/k"));
    }
}

// Without a viewer for the manual (none in the tests' offscreen session) the
// menu entry says why nothing opens.
TEST_F(MainWindowTest, AManualThatCannotBeOpenedIsReported)
{
    // available() looks for the manual at the time of the call: this table is made before the file
    // exists and lacks the entry, while the one made after the file has been written has it.
    frmVrkMainWindows none = frmVrkMainWindows::available();
    EXPECT_FALSE(none.has(Id::Manual));

    QFile pdf(state.programDir() + QStringLiteral("/Vrk5.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    // A header line is enough, as the file needs to be found and handed over, not displayed.
    pdf.write("%PDF-1.4\n");
    pdf.close();
    const frmVrkMainWindows windows = frmVrkMainWindows::available();
    ASSERT_TRUE(windows.has(Id::Manual));
    Call call;
    // The result is read as with ShellExecute on Windows: up to 32 means that nothing was opened,
    // and larger values mean success.
    EXPECT_LE(windows.open(Id::Manual, nullptr, call), 32);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("マニュアル( ") + state.programDir() +
                                         QStringLiteral("/Vrk5.pdf )が開けませんでした"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("オンラインマニュアル"));
}

// The home page is an address set for the installation: without one the
// entry says so, an address that is no web page is refused, and a web
// address goes to the desktop.
TEST_F(MainWindowTest, TheHomePageEntryOpensTheSetAddressOrSaysWhyNot)
{
    const frmVrkMainWindows windows = frmVrkMainWindows::available();
    ASSERT_TRUE(windows.has(Id::HomePage));
    // Takes over the addresses that would otherwise go to the desktop, so no browser starts. The
    // file scheme is caught as well, so that an address of that kind would show up in
    // recorder.opened if it were let through.
    DesktopOpenRecorder recorder;
    for (const char* scheme : {"file", "https"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    struct Case
    {
        QString address;
        QString message; // "" when it opens
    };
    // In turn: no address, a text without a scheme, a scheme that is no web page, and a web
    // address with blanks around it. The blanks are removed, so the recorder gets the address
    // without them.
    const Case cases[] = {
        {QString(), "ホームページのアドレスが設定されていません（Vrk.ini [System] ホームページ）"},
        {"Vrk.ini",
         "ホームページのアドレスが正しくありません（Vrk.ini [System] ホームページ）\nVrk.ini"},
        {"file:///etc/passwd",
         "ホームページのアドレスが正しくありません（Vrk.ini [System] ホームページ）\n"
         "file:///etc/passwd"},
        {" https://example.com/vrk5 ", ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ini::writeValue(state.systemIni(), QStringLiteral("System"),
                                    QStringLiteral("ホームページ"), c.address));
        messages.clear();
        Call call;
        const int code = windows.open(Id::HomePage, nullptr, call);
        if (c.message.isEmpty()) {
            EXPECT_GT(code, 32);
            EXPECT_EQ(messages.count(), 0);
        } else {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(messages.lastPrompt(), c.message);
            EXPECT_EQ(messages.lastTitle(), QStringLiteral("ホームページ"));
        }
    }
    // The recorder is a local object and Qt keeps a pointer to it, so the handlers have to be
    // taken off before the test ends.
    for (const char* scheme : {"file", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    // One entry for the four cases: the three refused ones did not reach the desktop.
    EXPECT_EQ(recorder.opened, QList<QUrl>({QUrl(QStringLiteral("https://example.com/vrk5"))}));
}

// The question is just about the list. After Cancel the window has still moved to the new folder,
// without a job and without a list file, and the client ini says the same.
TEST_F(MainWindowTest, FolderChangeOffersAJobListAndSwitchesEvenWithout)
{
    const QString other = state.folders().workDir() + QStringLiteral("/other");
    ASSERT_TRUE(QDir().mkpath(other));
    ASSERT_EQ(jobfixture::makeJob(other, QStringLiteral("x1")), QString());
    // Writes the title of x1, which must turn up as the single row of the list made later from the
    // jobs in this folder.
    CVrkKojiTitle x1;
    x1.KojiFol = other;
    x1.KojiHozonmei = QStringLiteral("x1");
    ASSERT_EQ(x1.WriteTitle(), 0) << x1.msg.toStdString();
    const auto window = makeWindow();
    // The folder dialog returns 1 when a folder was chosen and 0 when it was cancelled.
    results = {{Id::frmVrkFolderSet, 1}};
    during = [&](Call& call) {
        call.kojiFol = other;
    };

    messages.answer(vbCancel);
    action(*window, "mnuFolChange")->trigger();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("ﾌｫﾙﾀﾞ : ") + other +
                  QStringLiteral("\n工事ﾘｽﾄﾃﾞｰﾀがありません\n作成しますか？"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("工事ﾌｫﾙﾀﾞ変更"));
    EXPECT_EQ(VrkDec::gKojiFol, other);
    EXPECT_EQ(VrkDec::gKojiHozonmei, QString());
    EXPECT_FALSE(QFileInfo::exists(other + QStringLiteral("/VrkKoji.lst")));
    EXPECT_EQ(iniJob(), std::make_pair(other, QString()));

    // The list is still missing after the first answer, so choosing the same folder again brings
    // the question back. With OK the list is made and can be read at once.
    messages.answer(vbOK);
    action(*window, "mnuFolChange")->trigger();
    CVrkKojiListRead list;
    list.KojiFol = other;
    ASSERT_EQ(list.ReadList(), 0) << list.msg.toStdString();
    ASSERT_EQ(list.gyo.size(), 1);
    EXPECT_EQ(list.gyo[0].Hozonmei, QStringLiteral("x1"));

    // A cancelled folder dialog changes nothing.
    results = {{Id::frmVrkFolderSet, 0}};
    // The cancelled dialog also empties the folder in the call. The main window has to go by the
    // result, or it would lose its job folder here.
    during = [&](Call& call) {
        call.kojiFol.clear();
    };
    // The change of folder had emptied the save name. Setting one now makes it visible if the
    // cancelled dialog dropped the job.
    VrkDec::gKojiHozonmei = QStringLiteral("x1");
    action(*window, "mnuFolChange")->trigger();
    EXPECT_EQ(VrkDec::gKojiFol, other);
    EXPECT_EQ(VrkDec::gKojiHozonmei, QStringLiteral("x1"));
}

TEST_F(MainWindowTest, EnvironmentMenuWantsAJobFolderAndHidesTheMainWindow)
{
    const auto window = makeWindow();
    VrkDec::gKojiFol.clear();
    window->cmdTask_Click(frmVrkMain::TaskKankyo);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("工事フォルダが指定されていません"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("環境設定"));

    VrkDec::gKojiFol = jobFol;
    // Noted inside the handler and checked later, because the main window is hidden just while the
    // menu is open and is back when cmdTask_Click returns.
    bool mainHidden = false;
    QString caption;
    formtesting::whenModal([&](QDialog* menu) {
        caption = menu->windowTitle();
        mainHidden = !window->isVisible();
        formtesting::click(menu, "cmdClose");
    });
    window->cmdTask_Click(frmVrkMain::TaskKankyo);
    EXPECT_EQ(caption, QStringLiteral("環境設定"));
    EXPECT_TRUE(mainHidden);
    EXPECT_TRUE(window->isVisible());
}

// Each entry is triggered twice, first without and then with master rights. gPasswordUse stays 0
// as SetUp left it, so the master flag alone decides.
TEST_F(MainWindowTest, MasterOnlyMenus)
{
    struct Case
    {
        const char* action;
        Id id;
        const char* refusal;
        const char* title;
    };
    const Case cases[] = {
        {"mnuFmtEdit", Id::Ostrel, "この機能は使用するには、マスターパスワードで起動してください",
         "帳表様式編集"},
        {"mnuDBHosyu", Id::frmVrkDBHosyu,
         "この機能は使用するには、マスターパスワードで起動してください", "最適化・修復"},
        {"mnuBunrui", Id::ShowBunruiDlg, "マスター以外は分類テーブルの登録はできません",
         "テーブル登録"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        VrkDec::gMasterFlag = 0;
        const auto window = makeWindow();
        messages.clear();
        opened.clear();
        action(*window, c.action)->trigger();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.lastPrompt(), QString::fromUtf8(c.refusal));
        EXPECT_EQ(messages.lastTitle(), QString::fromUtf8(c.title));
        EXPECT_TRUE(opened.empty());

        // The window is not built anew: the same one that refused now opens the task, so the
        // rights have to be checked when the entry is chosen and not when the window is made.
        VrkDec::gMasterFlag = 1;
        messages.clear();
        // Of the three entries just database maintenance asks before it opens, so an answer is
        // prepared for that one alone.
        if (c.id == Id::frmVrkDBHosyu)
            messages.answer(vbOK);
        action(*window, c.action)->trigger();
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].id, c.id);
    }
    // Database maintenance asks first and works on the job folder.
    const auto window = makeWindow();
    opened.clear();
    messages.answer(vbCancel);
    action(*window, "mnuDBHosyu")->trigger();
    EXPECT_TRUE(messages.lastPrompt().endsWith(QStringLiteral("処理を継続しますか？")));
    // The second button is the default one, so pressing Enter by habit does not start the
    // maintenance.
    EXPECT_EQ(messages.shown().last().defaultButton, 2);
    EXPECT_TRUE(opened.empty());
    messages.answer(vbOK);
    action(*window, "mnuDBHosyu")->trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].call.kind, 1);
    EXPECT_EQ(opened[0].call.kojiFol, jobFol);
}

} // namespace

// 設計書印刷 is a window of this build, and the design windows reach the
// cover print and the CSV file dialog through their own table.
TEST_F(MainWindowTest, PrintingIsRegisteredForTheMainAndTheDesignWindows)
{
    // No fakes here: available() gives the table the program itself uses, so the test fails if one
    // of these windows loses its registration.
    const frmVrkMainWindows windows = frmVrkMainWindows::available();
    EXPECT_TRUE(windows.has(Id::frmVrkPrtSekkei));
    const SekkeiWindows design = SekkeiWindows::available();
    EXPECT_TRUE(design.has(SekkeiWindows::Id::PrintSekkeisyoCover));
    EXPECT_TRUE(design.has(SekkeiWindows::Id::frmVrkFileSet));
    EXPECT_TRUE(design.has(SekkeiWindows::Id::frmVrkGou));
    EXPECT_TRUE(design.has(SekkeiWindows::Id::frmVrkKisoIkkatuTankaRepl));
}

// 単価修正 of construction and basic unit prices and 外注設定 are windows of
// this build.
TEST_F(MainWindowTest, PriceMaintenanceIsRegisteredForTheDesignWindows)
{
    (void)frmVrkMainWindows::available();
    // The call above drops its result and is made for its effect alone, so the design table has to
    // be fetched after it.
    const SekkeiWindows design = SekkeiWindows::available();
    EXPECT_TRUE(design.has(SekkeiWindows::Id::frmVrkSekou));
    EXPECT_TRUE(design.has(SekkeiWindows::Id::frmVrkKisotanEdit));
    EXPECT_TRUE(design.has(SekkeiWindows::Id::frmVrkGaicyuSet));
}
