/*
 * Checks how the program starts its companion programs, waits for them and opens documents. The
 * fixture points the global folders into a temporary directory, and install copies a small child
 * program to the path where a companion is expected. That child is steered by environment
 * variables and reports its arguments through a file. mdlExec::RunAndWait holds the test until the
 * child ends but keeps the event loop running, so timers started before the call can watch or
 * disturb the main window meanwhile. Error boxes are caught by ScriptedMessages and opened
 * documents by a recorder.
 */
#include "apps/Vrk5/app/mdlExec.h"

#include "DesktopOpenRecorder.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "apps/Vrk5/app/mdlExeUrl.h"
#include "base/core/VrkDBIO.h"
#include "job/core/VrkDec.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// The program and system folders hold blanks and Japanese text, as users'
// folders do, so that an argument split at a blank shows.
class LauncherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VrkDec::gProgPath = state.folders().workDir() + QStringLiteral("/積算 プログラム");
        VrkDec::gWinPath = state.folders().workDir() + QStringLiteral("/my data");
        QDir().mkpath(VrkDec::gProgPath);
        QDir().mkpath(VrkDec::gWinPath);
        outPath = state.folders().workDir() + QStringLiteral("/arguments.txt");
        // Set in the test's own environment, from which the started child inherits it.
        qputenv("VRK_CHILD_OUT", outPath.toLocal8Bit());
    }
    void TearDown() override
    {
        // The environment outlasts the fixture: a pause or exit code left behind would act on the
        // children of later tests in the same process.
        for (const char* name : {"VRK_CHILD_OUT", "VRK_CHILD_EXIT", "VRK_CHILD_SLEEP_MS"})
            qunsetenv(name);
    }

    // Puts the stand-in child where the program looks for the companion.
    void install(const QString& path) const
    {
        // QFile::copy does not overwrite, so a child installed by an earlier round has to be
        // removed first.
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(QStringLiteral(VRK_LAUNCHER_CHILD), path));
    }

    [[nodiscard]] QStringList argumentsReceived() const
    {
        QFile file(outPath);
        // A marker instead of an empty list tells a child that never wrote from one that was
        // started without arguments.
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("<child wrote nothing>")};
        // The child's file is split by lines only, so a blank inside an argument survives, while
        // an argument broken at a blank would appear as two entries.
        return QString::fromLocal8Bit(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    ProgramState state;
    ScriptedMessages messages;
    QString outPath;
};

TEST_F(LauncherTest, CompanionProgramsGetWholeArguments)
{
    const QString& prog = VrkDec::gProgPath;
    const QString& win = VrkDec::gWinPath;
    struct Case
    {
        bool ostrel;
        int variant;
        QStringList expected;
    };
    // The order is fixed: access switch, the variant's switch if there is one, data folder,
    // program folder. Variant 0 gives three arguments, variant 1 four.
    const Case cases[] = {
        {false, 0, {QStringLiteral("/dozoruz"), "/cli=" + win, "/fmt=" + prog}},
        {true, 0, {QStringLiteral("/dozoruz"), "/cli=" + win, "/fmt=" + prog}},
        // The variant's switch comes straight after the access switch.
        {true,
         1,
         {QStringLiteral("/dozoruz"), QStringLiteral("/ext"), "/cli=" + win, "/fmt=" + prog}},
    };
    for (const Case& c : cases) {
        // Has to be set before the command is built, since the arguments depend on it.
        VrkDec::gVariantMode = c.variant;
        const mdlExec::Command command =
            c.ostrel ? mdlExec::OstrelCommand() : mdlExec::QuilletCommand();
        EXPECT_EQ(command.program,
                  prog + (c.ostrel ? QStringLiteral("/Ostrel") : QStringLiteral("/Quillet")));
        install(command.program);
        // Removes the output of the case before, which could otherwise pass for that of a child
        // that wrote nothing.
        QFile::remove(outPath);
        EXPECT_EQ(mdlExec::RunAndWait(command), 0);
        EXPECT_EQ(argumentsReceived(), c.expected) << c.ostrel << " variant " << c.variant;
    }
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(LauncherTest, AccessSwitchFollowsTheDatabasePasswordSetting)
{
    // The shared password outlives this test, so it is put back at the end; the check between is
    // an EXPECT, which lets the test reach that line even when it fails.
    const QString before = VrkDBIO::SharedPassword();
    VrkDBIO::SetSharedPassword(QStringLiteral("other word"));
    // The switch is a slash followed by the password, and stays one argument despite the blank in
    // it.
    EXPECT_EQ(mdlExec::QuilletCommand().arguments.value(0), QStringLiteral("/other word"));
    VrkDBIO::SetSharedPassword(before);
}

TEST_F(LauncherTest, MainWindowStaysHiddenUntilTheChildHasEnded)
{
    const QString program = VrkDec::gProgPath + QStringLiteral("/Quillet");
    install(program);
    // The child writes its arguments only after its pause, so the file is
    // there only when the wait lasted until the child's end; its exit code
    // is no concern of the caller.
    qputenv("VRK_CHILD_SLEEP_MS", "400");
    // The child ends with 7, yet RunAndWait is expected to return 0.
    qputenv("VRK_CHILD_EXIT", "7");
    QWidget window;
    window.show();
    bool hiddenMeanwhile = false;
    bool disabledMeanwhile = false;
    int ticks = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        ++ticks;
        // Each tick overwrites both flags, so they hold the state at the last tick. A pause of 400
        // ms leaves room for several ticks at 50 ms.
        hiddenMeanwhile = !window.isVisible();
        disabledMeanwhile = !window.isEnabled();
    });
    probe.start(50);

    EXPECT_EQ(mdlExec::RunAndWait(program, {QStringLiteral("/dozoruz")}, &window), 0);
    // Stopped before the checks: a later tick would see the window back and overwrite the flags.
    probe.stop();
    EXPECT_TRUE(QFile::exists(outPath));
    EXPECT_GT(ticks, 0) << "the event loop did not run during the wait";
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isEnabled());
    EXPECT_FALSE(window.isMinimized());
}

// However the window manager treats the minimise asked for before the hide
// (carried out while the window is hidden, or only once it is mapped again),
// the window ends up shown, not minimised and active.
TEST_F(LauncherTest, MainWindowComesBackActiveThoughMinimisedAsWellAsHidden)
{
    const QString program = VrkDec::gProgPath + QStringLiteral("/Ostrel");
    install(program);
    qputenv("VRK_CHILD_SLEEP_MS", "200");
    enum class Late { WhileHidden, AfterShown, Both };
    for (const Late late : {Late::WhileHidden, Late::AfterShown, Late::Both}) {
        QWidget window;
        window.show();
        // The window must be active beforehand, otherwise the test could not tell that it became
        // active again.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The companion's window takes the focus while the main window is
        // hidden; the window manager's minimise reaches the main window
        // while it is hidden, or only just after it has been mapped again.
        QWidget companion;
        companion.resize(200, 100);
        QTimer whileHidden;
        QObject::connect(&whileHidden, &QTimer::timeout, [&] {
            if (window.isVisible())
                return;
            if (!companion.isVisible())
                companion.show();
            // The state is set on the window handle, below the widget, as a change coming from the
            // window manager would be. QWidget::showMinimized would also show the widget.
            if (late != Late::AfterShown && !window.isMinimized())
                window.windowHandle()->setWindowStates(Qt::WindowMinimized);
        });
        whileHidden.start(20);
        bool hiddenOnce = false;
        bool minimisedAfterShow = false;
        QTimer afterShown;
        // With an interval of 0 this runs whenever the event loop is idle, so it meets the window
        // right after it is shown again.
        QObject::connect(&afterShown, &QTimer::timeout, [&] {
            // The window is still visible before RunAndWait hides it; without this flag the
            // minimise could strike too early.
            hiddenOnce = hiddenOnce || !window.isVisible();
            // Minimises once only. Repeated minimising would fight the restore, and the wait below
            // could not succeed.
            if (hiddenOnce && window.isVisible() && !minimisedAfterShow) {
                minimisedAfterShow = true;
                window.windowHandle()->setWindowStates(Qt::WindowMinimized);
            }
        });
        if (late != Late::WhileHidden)
            afterShown.start(0);

        EXPECT_EQ(mdlExec::RunAndWait(program, {QStringLiteral("/dozoruz")}, &window), 0);
        whileHidden.stop();
        // Waits, because the window may settle only after RunAndWait has returned. afterShown
        // keeps running during this wait so that its late minimise can still arrive.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return window.isVisible() && !window.isMinimized() && window.isActiveWindow();
        })) << int(late)
            << " visible " << window.isVisible() << " minimised " << window.isMinimized()
            << " active " << window.isActiveWindow();
        afterShown.stop();
        // Confirms that the late minimise took place; without it the round would prove nothing.
        if (late != Late::WhileHidden) {
            EXPECT_TRUE(minimisedAfterShow) << int(late);
        }
        EXPECT_TRUE(window.isEnabled());
    }
}

// A companion started again at once keeps the window hidden for its whole
// run: bringing the window back after the first run stops once it is hidden
// again.
TEST_F(LauncherTest, TheWindowStaysHiddenForASecondRunStartedAtOnce)
{
    const QString program = VrkDec::gProgPath + QStringLiteral("/Ostrel");
    install(program);
    qputenv("VRK_CHILD_SLEEP_MS", "600");
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(mdlExec::RunAndWait(program, {QStringLiteral("/dozoruz")}, &window), 0);
    bool shownWhileRunning = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        // A disabled window marks a run in progress. Visibility alone is no failure, since the
        // window may be shown before the second run hides it and after that run ends. One bad tick
        // is enough to keep the flag set.
        shownWhileRunning = shownWhileRunning || (!window.isEnabled() && window.isVisible());
    });
    probe.start(20);
    // Follows the first run without a wait, so any restoring that is still under way falls into
    // this run.
    EXPECT_EQ(mdlExec::RunAndWait(program, {QStringLiteral("/dozoruz")}, &window), 0);
    probe.stop();
    EXPECT_FALSE(shownWhileRunning);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isVisible() && window.isEnabled(); }));
}

TEST_F(LauncherTest, ProgramThatCannotStartIsReportedAndTheWindowComesBack)
{
    const QString missing = VrkDec::gProgPath + QStringLiteral("/Quillet");
    const QString notExecutable = VrkDec::gProgPath + QStringLiteral("/Ostrel");
    // Two ways to fail: nothing at the path, and a file there that is no program and was not made
    // executable.
    QFile file(notExecutable);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a program");
    file.close();

    for (const QString& program : {missing, notExecutable}) {
        messages.clear();
        QWidget window;
        window.show();
        EXPECT_NE(mdlExec::RunAndWait(program, {}, &window), 0);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("プログラム( ") + program +
                                             QStringLiteral(" )が起動できませんでした"));
        EXPECT_EQ(messages.lastTitle(), QStringLiteral("プログラム起動"));
        EXPECT_EQ(messages.shown().last().icon, msg::Icon::Critical);
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.isEnabled());
    }
    // Here no window is passed, and the code for a missing program is pinned to 53; the loop above
    // only asks for something other than 0.
    EXPECT_EQ(mdlExec::RunAndWait(missing, {}), 53);
}

TEST_F(LauncherTest, DocumentsOpenFromTheProgramFolderAndAddressesAsTheyAre)
{
    DesktopOpenRecorder recorder;
    // Both schemes go to the recorder, so no viewer or browser starts during the test.
    for (const char* scheme : {"file", "https"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");

    const QString manual = VrkDec::gProgPath + QStringLiteral("/Vrk5.pdf");
    QFile file(manual);
    // An empty file will do, because the recorder never reads it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // Results above 32 mean success, as with ShellExecute; a missing document and an empty name
    // both give 2.
    EXPECT_GT(mdlExeUrl::OpenWithShell(QStringLiteral("Vrk5.pdf")), 32);
    EXPECT_GT(mdlExeUrl::OpenWithShell(QStringLiteral("https://example.com/vrk5")), 32);
    EXPECT_EQ(mdlExeUrl::OpenWithShell(QStringLiteral("Missing.pdf")), 2);
    EXPECT_EQ(mdlExeUrl::OpenWithShell(QString()), 2);

    // Unset before the ASSERT below, which would leave the test and skip this step.
    for (const char* scheme : {"file", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    // Four calls but two entries: the missing document and the empty name opened nothing. The bare
    // file name was resolved against the program folder.
    ASSERT_EQ(recorder.opened.size(), 2);
    EXPECT_EQ(recorder.opened[0], QUrl::fromLocalFile(manual));
    EXPECT_EQ(recorder.opened[1], QUrl(QStringLiteral("https://example.com/vrk5")));
    EXPECT_EQ(messages.count(), 0);
}

} // namespace
