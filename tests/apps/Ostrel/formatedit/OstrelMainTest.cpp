/*
 * Tests the start of the format editor, from the command line to the menu, and the reading and
 * writing of its Fmt.ini. The start tests call Main with arguments built over temporary folders;
 * ScriptedMessages collects the message boxes, and a callback set up beforehand closes the menu,
 * so that Main can return its exit code. The settings tests write an ini in CP932 and read it into
 * a fresh EditorSettings, or write settings and check both the raw text and what is read back. The
 * last test derives the client, settings and format folders from a command line.
 */
#include "apps/Ostrel/formatedit/OstrelMain.h"

#include "EditorFixture.h"
#include "FormTesting.h"
#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "apps/Ostrel/formatedit/frmGyoumuSel.h"
#include "platform/text/Cp932.h"
#include "report/ui/frmVrkFmtSel.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <gtest/gtest.h>

using OstrelMain::CommandLine;
using OstrelMain::ParseCommandLine;

namespace {

// Creates the missing folders of the path, replaces an old file and stores the text as CP932 with
// CRLF line ends. Pass bare \n only: a \r\n would come out as \r\r\n. If the file cannot be
// opened, ASSERT_TRUE leaves just this helper with the test marked as failed, and the caller goes
// on.
void writeText(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QString crlf = text;
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    file.write(text::toCp932(crlf));
}

bool anyWindowShown()
{
    // Top-level widgets include hidden ones, so the mere existence of a widget would not prove
    // that a window came up.
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            return true;
    }
    return false;
}

// The switch must equal a whole argument, apart from case, while /cli= and /fmt= are prefixes
// whose values keep their own case: "/CLI=/Win" gives "/Win". A closing slash is cut from a value.
TEST(OstrelCommandLine, TakesWholeArgumentsWhateverTheirCase)
{
    struct Case
    {
        const char* what;
        QStringList arguments;
        // Complete means the switch and two non-empty folder values. The values are read even when
        // the switch is wrong: "/dozoruzx" is refused, yet "/w" and "/p" still arrive.
        bool complete;
        bool variant;
        QString cli;
        QString fmt;
    };
    const QString sw = QStringLiteral("/dozoruz");
    const Case cases[] = {
        {"as the launcher passes it", {sw, "/cli=/home/u/.local/share/vrk5", "/fmt=/opt/vrk"}, true,
         false, "/home/u/.local/share/vrk5", "/opt/vrk"},
        {"switch in capitals", {"/DOZORUZ", "/CLI=/Win", "/FMT=/Prog"}, true, false, "/Win", "/Prog"},
        {"variant", {sw, "/EXT", "/cli=/w", "/fmt=/p"}, true, true, "/w", "/p"},
        {"blanks, slashes and a closing slash", {sw, "/cli=/a b/c d/", "/fmt=/x/y z/"}, true, false,
         "/a b/c d", "/x/y z"},
        {"switch as part of an argument", {"/dozoruzx", "/cli=/w", "/fmt=/p"}, false, false, "/w", "/p"},
        {"no switch", {"/cli=/w", "/fmt=/p"}, false, false, "/w", "/p"},
        {"empty client value", {sw, "/cli=", "/fmt=/p"}, false, false, "", "/p"},
        {"no program folder", {sw, "/cli=/w"}, false, false, "/w", ""},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(c.arguments, sw);
        EXPECT_EQ(line.isComplete(), c.complete) << c.what;
        EXPECT_EQ(line.variant, c.variant) << c.what;
        EXPECT_EQ(line.clientBase, c.cli) << c.what;
        EXPECT_EQ(line.programFolder, c.fmt) << c.what;
    }
}

class OstrelStart : public ::testing::Test
{
protected:
    // Makes an empty Fmt folder below the program folder and a client folder below the system
    // root. A test that adds nothing therefore has valid folder arguments but no format data.
    void SetUp() override
    {
        fmtFolder = folders.programDir() + QStringLiteral("/Fmt");
        ASSERT_TRUE(QDir().mkpath(fmtFolder));
        ASSERT_TRUE(QDir().mkpath(folders.systemRoot() + QStringLiteral("/Vrk5cli")));
    }
    QStringList arguments(const QString& access = QStringLiteral("/dozoruz")) const
    {
        return {access, QStringLiteral("/cli=") + folders.systemRoot(),
                QStringLiteral("/fmt=") + folders.programDir()};
    }

    TestFolders folders;
    ScriptedMessages messages;
    QString fmtFolder;
};

TEST_F(OstrelStart, RefusesWithoutTheSwitchOrAFolderBeforeAnyWindow)
{
    // The switch is the password setting of the program folder's Vrk.ini.
    writeText(folders.programDir() + QStringLiteral("/Vrk.ini"),
              QStringLiteral("[System]\nDBPassword=Geheim\n"));
    // The first list carries the default switch, which the ini setting has replaced. The other two
    // carry the right switch, differing from the setting in case alone, but lack the program or
    // the client folder argument.
    const QStringList refused[] = {
        arguments(),
        {QStringLiteral("/geheim"), QStringLiteral("/fmt=") + folders.programDir()},
        {QStringLiteral("/geheim"), QStringLiteral("/cli=") + folders.systemRoot()},
    };
    for (const QStringList& args : refused) {
        // Emptied on each pass, so that the count of 1 below belongs to this argument list alone.
        messages.clear();
        EXPECT_EQ(OstrelMain::Main(args), 1) << args.join(u' ').toStdString();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("メニューから起動して下さい"));
        EXPECT_EQ(messages.lastTitle(), QStringLiteral("帳表様式編集"));
        EXPECT_EQ(messages.shown().last().icon, msg::Icon::Critical);
        EXPECT_FALSE(anyWindowShown());
    }
}

TEST_F(OstrelStart, AnEmptyFormatFolderEndsWithTheDataMessage)
{
    // The switch in mixed case is accepted, which takes the start as far as the format data. The
    // folder exists from SetUp but holds no format, so one message comes and Main returns 1.
    EXPECT_EQ(OstrelMain::Main(arguments(QStringLiteral("/DoZoRuZ"))), 1);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("書式データがありません\nシステムが異常です"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("書式データ"));
    EXPECT_FALSE(anyWindowShown());
}

TEST_F(OstrelStart, ShowsTheMenuWithTheCurrentFormat)
{
    // The file name without .Fmt is the format's name, which 書式名 in the ini below has to match.
    // The bare schema without records is enough for the menu to open.
    auto db = db::Database::create(fmtFolder + QStringLiteral("/標準.Fmt"), QStringLiteral("dozoruz"));
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->executeScript(OstrelSub::SchemaSql()).ok());
    // The client folder is found whatever its letter case.
    ASSERT_TRUE(QDir(folders.systemRoot()).rename(QStringLiteral("Vrk5cli"), QStringLiteral("VRK5CLI")));
    // Written after the rename on purpose: writeText creates missing folders, so on a
    // case-sensitive disk it would otherwise make a second VRK5CLI and the rename would fail.
    writeText(folders.systemRoot() + QStringLiteral("/VRK5CLI/Fmt.ini"),
              QStringLiteral("[書式]\n書式名=標準\n"));

    // Filled by the callback, which has to be registered before Main is called. If the menu never
    // appeared, this would stay empty and the comparison with 標準 would fail.
    QString shown;
    whenShown<frmGyoumuSel>([&shown](frmGyoumuSel* menu) {
        shown = formtesting::child<QLineEdit>(menu, "txtCurrent")->text();
        EXPECT_EQ(menu->windowTitle(), QStringLiteral("帳表様式設定"));
        EXPECT_FALSE(formtesting::child<QWidget>(menu, "cmdSyosikiSel")->isVisible());
        formtesting::click(menu, "cmdClose");
    });
    EXPECT_EQ(OstrelMain::Main(arguments()), 0);
    EXPECT_EQ(shown, QStringLiteral("標準"));
    EXPECT_EQ(messages.count(), 0);
}

class OstrelSettings : public ::testing::Test
{
protected:
    // Each call replaces the whole file and starts from a default EditorSettings, so no value of
    // an earlier read can leak into the next result.
    EditorSettings read(const QString& ini)
    {
        writeText(file, ini);
        EditorSettings s;
        s.settingsFile = file;
        OstrelMain::ReadSettings(s);
        return s;
    }
    // Must stay declared before file, whose initializer asks it for the path.
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("Fmt.ini"));
};

TEST_F(OstrelSettings, ReadEachFieldOnItsOwn)
{
    // No [編集] at all: the text default, one-pixel figures.
    EditorSettings s = read(QStringLiteral("[書式]\n書式名=標準,余り\n"));
    EXPECT_EQ(s.currentFormat, QStringLiteral("標準"));
    EXPECT_EQ(s.textName, QStringLiteral("ＭＳ Ｐ明朝"));
    EXPECT_EQ(s.textSize, 11);
    EXPECT_FALSE(s.textBold);
    EXPECT_EQ(s.textColor, 0);
    EXPECT_EQ(s.drawWidth, 1);
    EXPECT_FALSE(s.gridShown);
    EXPECT_EQ(s.gridPitch, 0);
    EXPECT_EQ(s.windowRect, QRect());

    // A name alone: the rest of the text fields stay at 0, not the default.
    s = read(QStringLiteral("[編集]\nText=ＭＳ ゴシック\nGr=255,65280,2,0,1\nGrid=True,5\n"
                            "[Form]\nSetLTWH=120,240,9000,8000\n"));
    EXPECT_EQ(s.textName, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(s.textSize, 0);
    EXPECT_FALSE(s.textBold);
    EXPECT_EQ(s.textAlign, 0);
    // Gr holds, in this order, line colour, fill colour, fill style, line width and line style.
    EXPECT_EQ(s.drawColor, 255);
    EXPECT_EQ(s.fillColor, 65280);
    EXPECT_EQ(s.fillStyle, 2);
    // The file says 0 here; a width below one pixel is raised to 1.
    EXPECT_EQ(s.drawWidth, 1);
    EXPECT_EQ(s.drawStyle, 1);
    EXPECT_TRUE(s.gridShown);
    EXPECT_EQ(s.gridPitch, 5);
    EXPECT_EQ(s.windowRect, QRect(120, 240, 9000, 8000));

    // Numbers for truth values; a field that is no number keeps its value.
    s = read(QStringLiteral("[編集]\nText=ＭＳ 明朝,10.5,-1,0,abc,2\nGrid=1,x\nGr=,,,4,\n"
                            "[Form]\nSetLTWH=10,zz,9000\n"));
    // A bad field does not shift its neighbours: in "10.5,-1,0,abc,2" the -1 is bold, the 0
    // italic, abc leaves the colour at 0 and the 2 is still the alignment.
    EXPECT_EQ(s.textSize, 10.5f);
    EXPECT_TRUE(s.textBold);
    EXPECT_FALSE(s.textItalic);
    EXPECT_EQ(s.textColor, 0);
    EXPECT_EQ(s.textAlign, 2);
    EXPECT_TRUE(s.gridShown);
    EXPECT_EQ(s.gridPitch, 0);
    // Empty fields count as places, so the 4 in "Gr=,,,4," is the fourth field, the line width.
    EXPECT_EQ(s.drawWidth, 4);
    EXPECT_EQ(s.windowRect, QRect(10, 0, 9000, 0));
}

TEST_F(OstrelSettings, WrittenSettingsReadBackAndKeepTheRest)
{
    // The old format name has to give way, while the section after it must survive the rewrite.
    writeText(file, QStringLiteral("[書式]\n書式名=旧\n[頁付与オプション]\nスタイル=P.\n"));
    EditorSettings s;
    s.settingsFile = file;
    s.currentFormat = QStringLiteral("標準横");
    s.windowRect = QRect(-30, 45, 9600, 10800);
    s.gridShown = true;
    s.gridPitch = 5;
    s.textName = QStringLiteral("ＭＳ 明朝");
    s.textSize = 10.5f;
    s.textBold = true;
    s.textColor = 0xFF;
    s.textAlign = 1;
    s.drawColor = 0x123456;
    s.fillColor = 7;
    s.fillStyle = 4;
    s.drawWidth = 3;
    s.drawStyle = 2;
    ASSERT_TRUE(OstrelMain::WriteSettings(s));

    // The raw text is checked first, since a writer and a reader that shared the same mistake
    // would still agree with each other. Colours are written in decimal: 0x123456 becomes 1193046.
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QString text = text::fromCp932(raw.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Text=ＭＳ 明朝,10.5,True,False,255,1\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Grid=True,5\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("SetLTWH=-30,45,9600,10800\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Gr=1193046,7,4,3,2\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("スタイル=P.")));

    EditorSettings back;
    back.settingsFile = file;
    OstrelMain::ReadSettings(back);
    EXPECT_EQ(back.currentFormat, s.currentFormat);
    EXPECT_EQ(back.windowRect, s.windowRect);
    EXPECT_EQ(back.gridShown, s.gridShown);
    EXPECT_EQ(back.gridPitch, s.gridPitch);
    EXPECT_EQ(back.textName, s.textName);
    EXPECT_EQ(back.textSize, s.textSize);
    EXPECT_EQ(back.textBold, s.textBold);
    EXPECT_EQ(back.textColor, s.textColor);
    EXPECT_EQ(back.textAlign, s.textAlign);
    EXPECT_EQ(back.drawColor, s.drawColor);
    EXPECT_EQ(back.fillStyle, s.fillStyle);
    EXPECT_EQ(back.drawWidth, s.drawWidth);
    EXPECT_EQ(back.drawStyle, s.drawStyle);

    // A folder that is not there cannot be written to, and says so.
    s.settingsFile = dir.filePath(QStringLiteral("無い/Fmt.ini"));
    EXPECT_FALSE(OstrelMain::WriteSettings(s));
}

// The main program reads 書式名 as its first comma field: a format or font
// name with a comma, a quote or blanks at its ends is written so that both
// programs read it back whole.
TEST_F(OstrelSettings, NamesWithCommasQuotesAndBlanksReadBackWhole)
{
    for (const QString& name :
         {QStringLiteral("標準,2"), QStringLiteral("\"標準\""), QStringLiteral(" 標準 ")}) {
        EditorSettings s;
        s.settingsFile = file;
        s.currentFormat = name;
        // Puts the special characters into the Text line as well, where a comma left bare would
        // push the size and the following fields one place on.
        s.textName = QStringLiteral("明朝") + name;
        s.textSize = 12;
        ASSERT_TRUE(OstrelMain::WriteSettings(s));
        EditorSettings back;
        back.settingsFile = file;
        OstrelMain::ReadSettings(back);
        EXPECT_EQ(back.currentFormat, name);
        EXPECT_EQ(back.textName, s.textName);
        EXPECT_EQ(back.textSize, 12);
        // The second reader is the one of the format selection form; it must get the same name
        // from the same file.
        EXPECT_EQ(frmVrkFmtSel::CurrentFormat(file), name);

        // The prefix makes the name differ from the one just stored, so a write that did nothing
        // would be noticed.
        s.currentFormat = QStringLiteral("別") + name;
        ASSERT_TRUE(OstrelMain::WriteCurrentFormat(s));
        EXPECT_EQ(frmVrkFmtSel::CurrentFormat(file), s.currentFormat);
    }
}

TEST(OstrelFolders, TheVariantUsesItsOwnClientFolder)
{
    QTemporaryDir root;
    // Only the variant's folder exists, in small letters. The result takes the spelling found on
    // disk; for the plain folder, which is absent, the name Vrk5cli is used as it stands.
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("vrk5ecli")));
    EditorSettings s;
    CommandLine line{true, true, root.path(), QStringLiteral("/opt/prog")};
    OstrelMain::SetFolders(s, line);
    EXPECT_EQ(s.clientFolder, root.path() + QStringLiteral("/vrk5ecli"));
    EXPECT_EQ(s.settingsFile, root.path() + QStringLiteral("/vrk5ecli/Fmt.ini"));
    EXPECT_EQ(s.formatFolder, QStringLiteral("/opt/prog/Fmt"));
    line.variant = false;
    OstrelMain::SetFolders(s, line);
    EXPECT_EQ(s.clientFolder, root.path() + QStringLiteral("/Vrk5cli"));
}

} // namespace
