/*
 * Runs the program's start, VrkMain::Main, with the keyring, the main window and the message boxes
 * replaced, and checks the exit code, the VrkDec globals and the files left behind. StartTest
 * holds the replacements; SampleJobsTest and FirstRunTest derive from it and lay out sample jobs
 * or a client seed in SetUp. A test writes its files first, arms whenModal for the login dialog
 * next and starts the program last, since the dialog is worked from inside that call. Where a
 * later start has to find its data on disk, ProgramState::reset() comes before it.
 */
#include "apps/Vrk5/app/VrkMainStart.h"

#include "FormTesting.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "SourceTree.h"
#include "apps/Vrk5/app/LoginPasswordStore.h"
#include "base/core/CFolTbl.h"
#include "job/core/CVrkKojiTitle.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/ini/ProfileUty.h"
#include "tests/job/core/JobFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using formtesting::child;
using formtesting::click;

// A keyring in memory. Tests look at kept directly, so they see what is stored without going
// through read(), which returns an empty string while the store is unavailable.
class FakeStore final : public LoginPasswordStore
{
public:
    bool available = true;
    QString kept;
    // Counts accepted writes; a call refused for want of a keyring leaves both this and kept as
    // they were.
    int writes = 0;

    bool isAvailable() override { return available; }
    QString read() override { return available ? kept : QString(); }
    bool write(const QString& password) override
    {
        if (!available)
            return false;
        ++writes;
        kept = password;
        return true;
    }
};

// Googletest builds a new fixture for each test, so the store starts empty and mainWindows at 0
// every time.
class StartTest : public ::testing::Test
{
protected:
    // Runs the start sequence; the main window is only counted.
    int start()
    {
        VrkMain::StartOptions options;
        options.passwordStore = &store;
        options.showMainWindow = [this] {
            ++mainWindows;
            return 0;
        };
        return VrkMain::Main(options);
    }

    // Switches the login on in the client ini and saves the given password table; an empty list
    // leads to the dialog for the first master password. Call it before start(), which reads both.
    void useLogin(const QList<TblPassRec>& passwords)
    {
        ProgramState::writeText(state.clientIni(),
                                QStringLiteral("[クライアント]\nパスワードの有無=1\n"));
        TblPassword table;
        table.Rec = passwords;
        QString description;
        // A fatal assertion ends only this helper. The calling test runs on with the failure
        // recorded.
        ASSERT_EQ(VrkTblFileIO::TblPasswordIO(4, 1, table, description), 0);
    }

    // Clears the box first, because it may hold a remembered password or the text of a refused
    // attempt, and typing would add to that.
    static void enter(QDialog* dialog, const char* box, const QString& text)
    {
        auto* edit = child<QLineEdit>(dialog, box);
        edit->clear();
        formtesting::typeText(edit, text);
    }

    // Members are built in this order and destroyed in reverse, so the program folders outlast the
    // messages and the store.
    ProgramState state;
    ScriptedMessages messages;
    FakeStore store;
    int mainWindows = 0;
};

// Neither useLogin nor whenModal is called here: the start has to reach the main window without a
// password dialog, and master rights are then the default.
TEST_F(StartTest, WithoutLoginTheUserHasMasterRights)
{
    EXPECT_EQ(start(), 0);
    EXPECT_EQ(mainWindows, 1);
    EXPECT_EQ(VrkDec::gPasswordUse, 0);
    EXPECT_EQ(VrkDec::gMasterFlag, 1);
    EXPECT_EQ(VrkDec::gLoginPassword, QString());
    EXPECT_EQ(messages.count(), 0) << qPrintable(messages.lastPrompt());
}

// Each row is one complete start. The first enters "  boss ", which is trimmed to "boss", found in
// the table with master 1, and ends with exit code 0 and one main window.
TEST_F(StartTest, LoginOutcomes)
{
    struct Case
    {
        const char* entry; // null: cancel
        int exitCode;
        int mainWindows;
        const char* loginPassword;
        int master;
        const char* message;
    };
    const Case cases[] = {
        // Blanks around a password are no part of it.
        {"  boss ", 0, 1, "boss", 1, nullptr},
        {"clerk", 0, 1, "clerk", 0, nullptr},
        // Passwords are compared exactly, letter case included.
        {"Boss", VrkMain::ExitCancelled, 0, "", 0, "パスワードが登録されていません。"},
        {"", VrkMain::ExitCancelled, 0, "", 0, "ﾊﾟｽﾜｰﾄﾞを入力して下さい"},
        {nullptr, VrkMain::ExitCancelled, 0, "", 0, nullptr},
    };
    for (const Case& c : cases) {
        // Every case begins from the same table, cleared globals, no messages and a zero count.
        // Without the last of these "clerk" would find two main windows, one of them left by
        // "boss".
        useLogin({{QStringLiteral("clerk"), 0}, {QStringLiteral("boss"), 1}});
        ProgramState::reset();
        messages.clear();
        mainWindows = 0;
        // The callback runs while start() is waiting in the dialog, so it has to be armed before
        // that call.
        formtesting::whenModal([&](QDialog* dialog) {
            // A null entry types nothing and goes straight to Cancel, unlike the empty string,
            // which is submitted with OK and answered with a message.
            if (c.entry) {
                enter(dialog, "txtPassWord", QString::fromUtf8(c.entry));
                click(dialog, "cmdOK");
            }
            // A refused entry keeps the dialog open; the user gives up.
            if (dialog->isVisible())
                click(dialog, "cmdCancel");
        });
        EXPECT_EQ(start(), c.exitCode) << c.entry;
        EXPECT_EQ(mainWindows, c.mainWindows) << c.entry;
        // An empty QString equals a null one, so "" in the table matches a login password that was
        // never set.
        EXPECT_EQ(VrkDec::gLoginPassword, QString::fromUtf8(c.loginPassword)) << c.entry;
        EXPECT_EQ(VrkDec::gMasterFlag, c.master) << c.entry;
        if (c.message) {
            ASSERT_EQ(messages.count(), 1) << c.entry;
            EXPECT_EQ(messages.lastPrompt(), QString::fromUtf8(c.message));
            EXPECT_EQ(messages.lastTitle(), QStringLiteral("パスワード入力"));
        } else {
            EXPECT_EQ(messages.count(), 0) << qPrintable(messages.lastPrompt());
        }
    }
    // No case ticks chkSave, so even the successful logins must leave the keyring alone.
    EXPECT_EQ(store.writes, 0);
}

// Two starts share one store: the first saves the password, the second finds it and erases it.
TEST_F(StartTest, RememberedPasswordLivesInTheKeyringOnly)
{
    useLogin({{QStringLiteral("boss"), 1}});
    // An older version's password in plain text is removed at the login.
    ProgramState::writeText(
        state.clientIni(), QStringLiteral("[クライアント]\nパスワードの有無=1\nパスワード=boss\n"));
    formtesting::whenModal([&](QDialog* dialog) {
        // The blanks are there on purpose: the keyring must receive the trimmed "boss", not the
        // text as typed.
        enter(dialog, "txtPassWord", QStringLiteral(" boss "));
        child<QCheckBox>(dialog, "chkSave")->setChecked(true);
        click(dialog, "cmdOK");
    });
    ASSERT_EQ(start(), 0);
    EXPECT_EQ(store.kept, QStringLiteral("boss"));
    // Searches the whole ini for the password, so it may not survive under another key either.
    EXPECT_FALSE(TestFolders::readFile(state.clientIni()).contains("boss"));

    // The next login finds it in the box; clearing it asks first.
    ProgramState::reset();
    // Filled inside the callback and compared after the start, when the dialog is gone.
    QString shown;
    formtesting::whenModal([&](QDialog* dialog) {
        shown = child<QLineEdit>(dialog, "txtPassWord")->text();
        // The answer is set before the click, because the question is asked while the click is
        // being handled. Cancel must leave the stored password, and OK must erase it.
        messages.answer(vbCancel);
        click(dialog, "cmdClear");
        EXPECT_EQ(store.kept, QStringLiteral("boss"));
        messages.answer(vbOK);
        click(dialog, "cmdClear");
        EXPECT_EQ(store.kept, QString());
        // Clearing empties the keyring but not the box, so OK still logs in with the "boss" that
        // was filled in when the dialog opened.
        click(dialog, "cmdOK");
    });
    ASSERT_EQ(start(), 0);
    EXPECT_EQ(shown, QStringLiteral("boss"));
    EXPECT_EQ(VrkDec::gLoginPassword, QStringLiteral("boss"));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("保存されているパスワードを消去します"));
}

TEST_F(StartTest, WithoutKeyringNothingIsRememberedAndTheDialogSaysSo)
{
    useLogin({{QStringLiteral("boss"), 1}});
    store.available = false;
    // Both flags start at the opposite of what is expected below, so the test also fails if the
    // dialog never opens.
    bool saveOffered = true;
    bool toldWhy = false;
    formtesting::whenModal([&](QDialog* dialog) {
        // Either control being enabled counts as an offer; both have to be disabled.
        saveOffered = child<QCheckBox>(dialog, "chkSave")->isEnabled() ||
                      child<QWidget>(dialog, "cmdClear")->isEnabled();
        toldWhy =
            child<QLabel>(dialog, "lblKeyring")->isVisible() &&
            child<QLabel>(dialog, "lblKeyring")->text().contains(QStringLiteral("キーリング"));
        enter(dialog, "txtPassWord", QStringLiteral("boss"));
        click(dialog, "cmdOK");
    });
    ASSERT_EQ(start(), 0);
    EXPECT_FALSE(saveOffered);
    EXPECT_TRUE(toldWhy);
    EXPECT_EQ(store.writes, 0);
}

// Three attempts in one dialog, which stays open after a refusal: two entries that differ, two
// equal ones with a double quote, then an accepted pair. The first two give one message each, in
// that order.
TEST_F(StartTest, EmptyPasswordTableAsksForTheFirstMasterPasswordTwice)
{
    useLogin({});
    QStringList prompts;
    formtesting::whenModal([&](QDialog* dialog) {
        // The two entries differ in their last character only.
        enter(dialog, "txtPassWord", QStringLiteral("新しい鍵"));
        enter(dialog, "txtConfirm", QStringLiteral("新しい鑑"));
        click(dialog, "cmdOK");
        enter(dialog, "txtPassWord", QStringLiteral("a\"b"));
        enter(dialog, "txtConfirm", QStringLiteral("a\"b"));
        click(dialog, "cmdOK");
        enter(dialog, "txtPassWord", QStringLiteral("新しい鍵"));
        // The blank at the end of the confirmation is trimmed before the comparison, so this pair
        // matches.
        enter(dialog, "txtConfirm", QStringLiteral("新しい鍵 "));
        click(dialog, "cmdOK");
    });
    ASSERT_EQ(start(), 0);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.shown()[0].prompt,
              QStringLiteral("確認のために入力したﾊﾟｽﾜｰﾄﾞが一致しません"));
    EXPECT_TRUE(messages.shown()[1].prompt.contains(u'"'));
    EXPECT_EQ(mainWindows, 1);
    EXPECT_EQ(VrkDec::gLoginPassword, QStringLiteral("新しい鍵"));
    EXPECT_EQ(VrkDec::gMasterFlag, 1);

    // The password is in the file for the next start.
    TblPassword table;
    // Reads the table back from disk into a fresh record, independently of the globals the start
    // has set. The first password is stored with master rights, since no other user could grant
    // them.
    QString description;
    ASSERT_EQ(VrkTblFileIO::TblPasswordIO(3, 1, table, description), 0);
    ASSERT_EQ(table.Cnt(), 1);
    EXPECT_EQ(table.Rec[0].PassWord, QStringLiteral("新しい鍵"));
    EXPECT_EQ(table.Rec[0].Master, 1);
}

// Giving up on the first password ends the program before the main window and leaves the table in
// memory without a record.
TEST_F(StartTest, EmptyPasswordTableCancelledWritesNothing)
{
    useLogin({});
    formtesting::whenModal([&](QDialog* dialog) { click(dialog, "cmdCancel"); });
    EXPECT_EQ(start(), VrkMain::ExitCancelled);
    EXPECT_EQ(mainWindows, 0);
    EXPECT_EQ(VrkDec::gPasswordTbl.Cnt(), 0);
}

TEST_F(StartTest, StartEndsWhenTheClientFolderOrPasswordTableIsUnusable)
{
    // A file where the client folder belongs cannot become one.
    const QString client = state.clientDir();
    // The folder has to go first, as a file cannot be created under the name of an existing
    // folder.
    ASSERT_TRUE(QDir(client).removeRecursively());
    ProgramState::writeBytes(client, "not a folder");
    EXPECT_EQ(start(), VrkMain::ExitUnavailable);
    EXPECT_TRUE(
        messages.lastPrompt().startsWith(QStringLiteral("クライアントフォルダを作成できません")));
    // Takes the obstacle away so that the second start gets past the client folder and reaches the
    // password table.
    ASSERT_TRUE(QFile::remove(client));

    // A password table that cannot be read is reported by its reader.
    messages.clear();
    ProgramState::reset();
    // Creates a folder named Password.tb, which cannot be opened as a file. The table is read even
    // though this test switches no login on.
    QDir().mkpath(state.programDir() + QStringLiteral("/Dst/Password.tb"));
    EXPECT_EQ(start(), VrkMain::ExitUnavailable);
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("ﾃｰﾌﾞﾙﾌｧｲﾙ読み書き"));
    // The count was never set back, so this covers both starts.
    EXPECT_EQ(mainWindows, 0);
}

// Calls the check directly with a table set in memory. It returns -1 for a registered password and
// 0 for a refused one, and only a refusal shows a message.
TEST_F(StartTest, CheckLoginPasswordComparesExactly)
{
    VrkDec::gPasswordTbl.Rec = {{QStringLiteral("abc"), 0}, {QStringLiteral("ABC"), 1}};
    struct Case
    {
        const char* password;
        int result;
        int master;
        const char* message;
    };
    const Case cases[] = {
        {"abc", -1, 0, nullptr},
        {"ABC", -1, 1, nullptr},
        {"Abc", 0, 0, "パスワードが登録されていません"},
        {"", 0, 0, "パスワードが入力されていません"},
    };
    for (const Case& c : cases) {
        messages.clear();
        // 7 is neither of the possible results, so a call that left master untouched would be
        // noticed. A refused password must set it to 0.
        qint32 master = 7;
        EXPECT_EQ(VrkMain::CheckLoginPassword(QString::fromUtf8(c.password), master), c.result);
        EXPECT_EQ(master, c.master) << c.password;
        EXPECT_EQ(messages.lastPrompt(), QString::fromUtf8(c.message ? c.message : ""));
        if (c.message) {
            EXPECT_EQ(messages.lastTitle(), QStringLiteral("ﾊﾟｽﾜｰﾄﾞﾁｪｯｸ"));
        }
    }
}

// The second start is nested in the main window callback of the first, the one moment when the
// first is certain to be running. It needs its own options, because start() only counts the
// window.
TEST_F(StartTest, SecondInstanceIsRefusedWhileTheFirstRuns)
{
    int inner = -1;
    int innerWindows = 0;
    VrkMain::StartOptions options;
    options.passwordStore = &store;
    options.showMainWindow = [&] {
        VrkMain::StartOptions second;
        second.passwordStore = &store;
        second.showMainWindow = [&] {
            ++innerWindows;
            return 0;
        };
        inner = VrkMain::Main(second);
        return 0;
    };
    EXPECT_EQ(VrkMain::Main(options), 0);
    EXPECT_EQ(inner, VrkMain::ExitRefused);
    EXPECT_EQ(innerWindows, 0);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("翠嶺 は既に起動されています"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("翠嶺"));
    EXPECT_EQ(messages.shown().last().icon, msg::Icon::Critical);

    // Once the first has ended, the program starts again.
    EXPECT_EQ(start(), 0);
    // Only this last start uses the fixture's counter; the two before it had callbacks of their
    // own.
    EXPECT_EQ(mainWindows, 1);
}

// The pending file holds one title twice, with an empty line between. The empty line is skipped,
// the blanks are trimmed, and the repeated title gets a 1 appended, which makes two rows. The file
// is deleted once they are registered.
TEST_F(StartTest, PendingSetFoldersAreRegistered)
{
    ProgramState::writeText(state.clientDir() + QStringLiteral("/TanFol.add"),
                            QStringLiteral("R7単価\n\n  R7単価  \n"));
    ASSERT_EQ(start(), 0);
    EXPECT_EQ(messages.count(), 0) << qPrintable(messages.lastPrompt());
    ASSERT_EQ(VrkDec::gFolTbl.gyo.size(), 2);
    EXPECT_EQ(VrkDec::gFolTbl.gyo[0].Title, QStringLiteral("R7単価"));
    EXPECT_EQ(VrkDec::gFolTbl.gyo[1].Title, QStringLiteral("R7単価1"));
    EXPECT_EQ(VrkDec::gFolTbl.gyo[0].sekotanfol, state.programDir() + QStringLiteral("/R7単価"));
    EXPECT_FALSE(QFile::exists(state.clientDir() + QStringLiteral("/TanFol.add")));
}

// Failing to register is no reason to end the start: the user is warned, the main window opens,
// and the pending file stays so that its entries are not lost.
TEST_F(StartTest, PendingSetFoldersThatCannotBeRegisteredWarnAndStay)
{
    const QString pending = state.clientDir() + QStringLiteral("/TanFol.add");
    ProgramState::writeText(pending, QStringLiteral("R7単価\n"));
    // A folder where the table file should be cannot be read or written.
    QDir().mkpath(state.clientDir() + QStringLiteral("/TanFol.inf"));
    ASSERT_EQ(start(), 0);
    EXPECT_EQ(mainWindows, 1);
    EXPECT_TRUE(messages.anyContains(QStringLiteral("新単価を設定単価に登録することができません")));
    EXPECT_TRUE(QFile::exists(pending));
}

// Adds two sample jobs whose titles point at folders of another installation, so that a start has
// something to correct.
class SampleJobsTest : public StartTest
{
protected:
    void SetUp() override
    {
        // The folders as an installation spells them, which is not how the
        // sample jobs were made.
        for (const char* folder : {"Sample", "corvan", "Sekotan", "KISOTAN"})
            QDir().mkpath(state.programDir() + u'/' + QString::fromLatin1(folder));
        for (const char* name : {"sample1", "sample2"})
            makeSample(QString::fromLatin1(name));
    }

    // Creates the job, then overwrites its title. Also used by a test to put back a sample it has
    // deleted.
    void makeSample(const QString& name) const
    {
        const QString folder = state.programDir() + QStringLiteral("/Sample");
        ASSERT_EQ(jobfixture::makeJob(folder, name), QString());
        CVrkKojiTitle title;
        title.KojiFol = folder;
        title.KojiHozonmei = name;
        title.Kojimei = QStringLiteral("見本工事 ") + name;
        // These paths differ from the program folder and, for sekotan and kisotan, also in letter
        // case from the folders made in SetUp. The corrected title must carry the spelling found
        // on disk.
        title.corvanfol = QStringLiteral("C:/Vrk5/corvan");
        title.sekotanfol = QStringLiteral("C:/Vrk5/sekotan");
        title.kisotanfol = QStringLiteral("C:/Vrk5/kisotan");
        ASSERT_EQ(title.WriteTitle(), 0) << qPrintable(title.msg);
    }

    // Reads the title from the file each time, so a test sees what was saved. It uses EXPECT
    // because a fatal assertion cannot stand in a function that returns a value.
    [[nodiscard]] CVrkKojiTitle sample(const QString& name) const
    {
        CVrkKojiTitle title;
        title.KojiFol = state.programDir() + QStringLiteral("/Sample");
        title.KojiHozonmei = name;
        EXPECT_EQ(title.ReadTitle(), 0);
        return title;
    }

    // The mark that the sample jobs have been corrected: empty before, "1" afterwards.
    [[nodiscard]] QString flag() const
    {
        QString value;
        VrkIniFileIO::SampleKojiIniDirSet(3, value);
        return value;
    }
};

TEST_F(SampleJobsTest, SampleJobsArePointedAtTheInstallationOnce)
{
    ASSERT_EQ(start(), 0);
    for (const char* name : {"sample1", "sample2"}) {
        const CVrkKojiTitle title = sample(QString::fromLatin1(name));
        EXPECT_EQ(title.corvanfol, state.programDir() + QStringLiteral("/corvan"));
        EXPECT_EQ(title.sekotanfol, state.programDir() + QStringLiteral("/Sekotan"));
        EXPECT_EQ(title.kisotanfol, state.programDir() + QStringLiteral("/KISOTAN"));
        EXPECT_EQ(title.Kojimei, QStringLiteral("見本工事 ") + QString::fromLatin1(name));
    }
    EXPECT_EQ(flag(), QStringLiteral("1"));

    // The user's own change to a sample job survives the next start.
    CVrkKojiTitle changed = sample(QStringLiteral("sample1"));
    changed.corvanfol = QStringLiteral("/srv/corvan");
    ASSERT_EQ(changed.WriteTitle(), 0);
    // With the flag set the call returns 0 and leaves the titles alone. A call that does the
    // correction returns -1, as the test with the missing sample shows.
    EXPECT_EQ(VrkMain::FixSampleJobs(), 0);
    EXPECT_EQ(sample(QStringLiteral("sample1")).corvanfol, QStringLiteral("/srv/corvan"));
}

// The value is written as " 1 ". The unchanged C:/Vrk5 path proves that the correction was
// skipped.
TEST_F(SampleJobsTest, FlagWithBlanksCountsAsDone)
{
    ProgramState::writeText(state.systemIni(),
                            QStringLiteral("[system]\nSampleKojiIniDirSet= 1 \n"));
    EXPECT_EQ(VrkMain::FixSampleJobs(), 0);
    EXPECT_EQ(sample(QStringLiteral("sample1")).corvanfol, QStringLiteral("C:/Vrk5/corvan"));
}

// The flag may be set only when both samples could be corrected. With sample2 gone the call
// returns 0 without a message and leaves the flag empty; once it is back, the next call does the
// work.
TEST_F(SampleJobsTest, MissingSampleLeavesTheFixForTheNextStart)
{
    ASSERT_TRUE(QFile::remove(state.programDir() + QStringLiteral("/Sample/sample2.qe5")));
    EXPECT_EQ(VrkMain::FixSampleJobs(), 0);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(flag(), QString());

    makeSample(QStringLiteral("sample2"));
    EXPECT_EQ(VrkMain::FixSampleJobs(), -1);
    EXPECT_EQ(flag(), QStringLiteral("1"));
}

// Starts from an installation that has a client seed but no client folder yet.
class FirstRunTest : public StartTest
{
protected:
    void SetUp() override
    {
        // The client seed as the build ships it.
        const QDir data(shippedData(QStringLiteral("client")));
        const QString seed = state.programDir() + QStringLiteral("/Vrk5cli-seed");
        QDir().mkpath(seed);
        // The build script lies beside the seed files in the source tree and is no part of the
        // seed.
        for (const QString& name : data.entryList(QDir::Files)) {
            if (name != QStringLiteral("CMakeLists.txt")) {
                ASSERT_TRUE(QFile::copy(data.filePath(name), seed + u'/' + name));
            }
        }
        QDir().mkpath(state.programDir() + QStringLiteral("/Sample"));
        // A first run finds no client folder at all.
        ASSERT_TRUE(QDir(state.clientDir()).removeRecursively());
    }
};

// The values checked come from the seed by way of the client folder: the tables are loaded, and
// the job and unit-price folders name this program folder in place of the <PROGRAM> mark.
TEST_F(FirstRunTest, FirstRunSeedsTheClientFolderWithThisInstallationsFolders)
{
    ASSERT_EQ(start(), 0);
    EXPECT_EQ(messages.count(), 0) << qPrintable(messages.lastPrompt());
    EXPECT_TRUE(QFile::exists(state.clientIni()));
    EXPECT_TRUE(VrkDec::gTaniMeiTbl.Item.contains(QStringLiteral("m3")));
    EXPECT_GT(VrkDec::gTekiyoTbl.Cnt(), 0);
    EXPECT_EQ(VrkDec::gKojiFol, state.programDir() + QStringLiteral("/Sample"));
    EXPECT_EQ(VrkDec::gKojiHozonmei, QStringLiteral("sample1"));
    ASSERT_EQ(VrkDec::gFolTbl.gyo.size(), 1);
    EXPECT_EQ(VrkDec::gFolTbl.gyo[0].corvanfol, state.programDir() + QStringLiteral("/Corvan"));
    EXPECT_EQ(VrkDec::gFolTbl.gyo[0].kisotanfol, state.programDir() + QStringLiteral("/Kisotan"));
    EXPECT_FALSE(TestFolders::readFile(state.clientDir() + QStringLiteral("/TanFol.inf"))
                     .contains("<PROGRAM>"));
}

// The seed names the program folder in the client ini's comma fields: a
// program folder with a comma, a quote or a blank at its end is written so
// that the first start reads it whole.
TEST_F(FirstRunTest, TheSeedNamesAProgramFolderWithACommaQuoteOrBlankWhole)
{
    const QString seed = state.programDir() + QStringLiteral("/Vrk5cli-seed");
    for (const QString& name :
         {QStringLiteral("prog,2025"), QStringLiteral("\"prog\""), QStringLiteral("prog ")}) {
        const QString program = state.folders().workDir() + u'/' + name;
        const QString client = program + QStringLiteral("/client");
        // Each name gets a program folder of its own, with the ini as its only seed file.
        ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/Vrk5cli-seed")));
        ASSERT_TRUE(QFile::copy(seed + QStringLiteral("/vrk5cli.ini"),
                                program + QStringLiteral("/Vrk5cli-seed/vrk5cli.ini")));
        QString error;
        ASSERT_TRUE(VrkMain::seedClientFolder(program, client, error)) << qPrintable(error);
        QStringList fields;
        // The result is the number of fields. If the comma in "prog,2025" were written
        // unprotected, the path would break in two and the count would be 3.
        EXPECT_EQ(ProfileUty::GetIniValues({client + QStringLiteral("/vrk5cli.ini"),
                                            QStringLiteral("クライアント"),
                                            QStringLiteral("処理対象工事")},
                                           fields),
                  2);
        EXPECT_EQ(fields, QStringList({program + QStringLiteral("/Sample"), "sample1"}));
    }
}

// The client ini is present at the second start, so nothing is seeded again: the edited tables
// stay, and the deleted one is not brought back. In the next test the ini is missing and the
// absent files are filled in.
TEST_F(FirstRunTest, LaterRunsKeepTheUsersData)
{
    ASSERT_EQ(start(), 0);
    const QString units = state.clientDir() + QStringLiteral("/TaniMei.tb");
    ProgramState::writeText(units, QStringLiteral("本\n"));
    ProgramState::writeText(state.clientIni(), QStringLiteral("[クライアント]\n処理対象工事=") +
                                                   state.programDir() +
                                                   QStringLiteral("/Sample,mine\n"));
    ASSERT_TRUE(QFile::remove(state.clientDir() + QStringLiteral("/Tekiyo.tb")));

    ProgramState::reset();
    ASSERT_EQ(start(), 0);
    EXPECT_EQ(VrkDec::gTaniMeiTbl.Item, QStringList{QStringLiteral("本")});
    EXPECT_EQ(VrkDec::gKojiHozonmei, QStringLiteral("mine"));
    // A table the user emptied by deleting its file stays empty.
    EXPECT_EQ(VrkDec::gTekiyoTbl.Cnt(), 0);
}

TEST_F(FirstRunTest, SeedThatBrokeOffIsCompletedWithoutReplacingFiles)
{
    QDir().mkpath(state.clientDir());
    // Written under another letter case, as a copied folder may have it.
    ProgramState::writeText(state.clientDir() + QStringLiteral("/tanimei.TB"),
                            QStringLiteral("本\n"));
    ASSERT_EQ(start(), 0);
    EXPECT_EQ(VrkDec::gTaniMeiTbl.Item, QStringList{QStringLiteral("本")});
    // The seed must recognise tanimei.TB as the same table. On a case-sensitive file system a
    // second file would otherwise appear beside the user's own.
    EXPECT_FALSE(QFile::exists(state.clientDir() + QStringLiteral("/TaniMei.tb")));
    EXPECT_GT(VrkDec::gTekiyoTbl.Cnt(), 0);
    EXPECT_TRUE(QFile::exists(state.clientIni()));
}

} // namespace
