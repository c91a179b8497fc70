#include "pricelib/ui/CGdi.h"
#include "pricelib/ui/ExploreController.h"

#include "ExplorerFixture.h"
#include "ScriptedMessages.h"
#include "pricelib/core/CVrkKitei.h"

#include <gtest/gtest.h>

namespace {

using C = ExploreController;

class ExploreControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db0 = ExplorerFixture::open(fixture.ktd());
        db1 = ExplorerFixture::open(fixture.std_());
        db3 = ExplorerFixture::open(fixture.jkd(), true);
        controller.db0 = &db0;
        controller.db1 = &db1;
        controller.db3 = &db3;
        controller.cdhdr.FileName = fixture.sini();
        ASSERT_TRUE(controller.cdhdr.Read());
        kit.SetFormat();
        controller.kit = &kit;
    }

    void start(qint32 mode, qint32 flags)
    {
        controller.TanMode = mode;
        controller.flags = flags;
        controller.computeFlags();
        controller.Initialise();
    }

    QStringList codes() const
    {
        QStringList result;
        for (int row = 1; row <= controller.ListCnt(); ++row)
            result.append(controller.cell(row, 2));
        return result;
    }

    ScriptedMessages messages;
    ExplorerFixture fixture;
    db::Database db0;
    db::Database db1;
    db::Database db3;
    CVrkKitei kit;
    ExploreController controller;
};

TEST_F(ExploreControllerTest, FlagSumsDecideSwitchesAndCommands)
{
    struct Case
    {
        qint32 mode;
        qint32 flags;
        const char* switches; // FlagSw 0..7
        bool sel, edit, newEnabled, sflag, recalcVisible, importVisible, mergeSEnabled;
    };
    const Case cases[] = {
        // Basic prices with editing: no choosing, merges and import shown.
        {0, 149, "10101001", false, true, true, true, true, true, false},
        // Basic and construction with editing.
        {1, 181, "10101101", false, true, true, true, true, true, true},
        // Construction to pick and edit: new and copy are off while choosing.
        {3, 167, "11100101", true, true, false, true, true, false, true},
        // Basic to pick only: no edit menu, no usage flags, no recalculation.
        {0, 18, "01001000", true, false, false, false, false, false, false},
        // The row editor's nested explorers: choosing without editing.
        {1, 54, "01001100", true, false, false, false, false, false, true},
        {3, 55, "11101100", true, true, false, true, false, false, true},
        // Browse only.
        {0, 0, "00000000", false, false, true, false, false, true, false},
    };
    for (const Case& c : cases) {
        start(c.mode, c.flags);
        QString switches;
        for (bool on : controller.FlagSw)
            switches += on ? u'1' : u'0';
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(switches, QString::fromLatin1(c.switches));
        EXPECT_EQ(controller.commands[C::CmdSel].visible, c.sel);
        EXPECT_EQ(controller.commands[C::CmdEditMenu].visible, c.edit);
        EXPECT_EQ(controller.commands[C::CmdNew].visible, c.edit);
        EXPECT_EQ(controller.commands[C::CmdNew].enabled, c.newEnabled);
        EXPECT_EQ(controller.commands[C::CmdSFlag].enabled, c.sflag);
        EXPECT_EQ(controller.commands[C::CmdRecalc].visible, c.recalcVisible);
        EXPECT_EQ(controller.commands[C::CmdImportKB].visible, c.importVisible);
        EXPECT_EQ(controller.commands[C::CmdMergeS].enabled, c.mergeSEnabled);
        EXPECT_FALSE(controller.commands[C::CmdBulkEntry].visible);
    }
    // Market prices: nothing to merge, import or recalculate.
    start(5, 149);
    for (C::Command c : {C::CmdImportKB, C::CmdMergeS, C::CmdMergeT, C::CmdRecalc})
        EXPECT_FALSE(controller.commands[c].enabled) << c;
}

TEST_F(ExploreControllerTest, TreeGroupsFollowTheMode)
{
    const auto keys = [&](qint32 mode) {
        start(mode, 0);
        QStringList result;
        for (const C::TreeNode& node : controller.initialTree())
            result.append(node.key);
        return result;
    };
    EXPECT_EQ(keys(3).mid(0, 4), (QStringList{"$ROOT", "$SEKOU", "$SEKOU_ALL", "$A"}));
    EXPECT_FALSE(keys(3).contains("$KISOTAN"));
    EXPECT_EQ(keys(4), (QStringList{"$ROOT", "$SEKKEI", "$SEKKEI_ALL", "$0", "$1"}));
    EXPECT_EQ(keys(0).size(), 1 + 2 + 8);
    EXPECT_EQ(keys(2).size(), 1 + 10 + 18 + 4);

    start(1, 0);
    const QList<C::TreeNode> nodes = controller.initialTree();
    const auto text = [&](const QString& key) {
        for (const C::TreeNode& node : nodes)
            if (node.key == key)
                return node.text + u'|' + node.tag;
        return QString();
    };
    EXPECT_EQ(text("$T"), "T(労務)|");
    EXPECT_EQ(text("$W"), "W(****)|"); // no caption
    EXPECT_EQ(text("$A"), "A(土工)|$0");
}

TEST_F(ExploreControllerTest, ANodeClickReadsOnceAndFillsTheListOfItsGroup)
{
    start(1, 181);
    EXPECT_TRUE(controller.NodeClick("$T", "T(労務)"));
    EXPECT_EQ(codes(), (QStringList{"T1", "T2"}));
    EXPECT_EQ(controller.cell(1, 4), "普通作業員"); // generation 1 is not listed
    EXPECT_EQ(controller.cell(1, 9), "False");
    EXPECT_FALSE(controller.NodeClick("$T", "T(労務)"));
    EXPECT_EQ(controller.listReads, 1);

    controller.NodeClick("$KISOTAN_ALL", "全て");
    EXPECT_EQ(codes(), (QStringList{"S1", "T1", "T2", "U1", "V1", "Z1"}));
    controller.NodeClick("$A", "A(土工)");
    EXPECT_EQ(controller.ListKind, 2);
    EXPECT_EQ(codes(), (QStringList{"A1", "A2"}));
    EXPECT_EQ(controller.cell(1, 7), "100");
    EXPECT_EQ(controller.unitNodeTexts(true), (QStringList{"A1 (掘削)", "A2 (運転)"}));

    // A unit-price node shows the rows of that price.
    controller.NodeClick("KEY0000002", "A1 (掘削)");
    EXPECT_EQ(controller.ListKind, 3);
    EXPECT_EQ(controller.ParentCode, "A1");
    EXPECT_EQ(codes(), (QStringList{"T1", "U1", "A2", ""}));
    EXPECT_EQ(controller.cell(3, 1), "Close");
    EXPECT_EQ(controller.cell(4, 1), "Space");
    EXPECT_EQ(controller.cell(1, 1), "Note");
    EXPECT_EQ(controller.unitNodeTexts(false), QStringList{"A2 (運転)"});

    // A group node empties the list; a basic unit-price node only sets the
    // code box.
    controller.NodeClick("$KISOTAN", "基礎単価");
    EXPECT_EQ(controller.ListCnt(), 0);
    const int reads = controller.listReads;
    EXPECT_FALSE(controller.NodeClick("KEY0000004", "T1 (普通作業員)"));
    EXPECT_EQ(controller.CodeBox, "T1");
    EXPECT_EQ(controller.listReads, reads);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ExploreControllerTest, PriceBookLetterWithoutPricesDisablesEditingAndSearching)
{
    ASSERT_TRUE(db0.execute("DELETE FROM D_基礎単価 WHERE コード = 'S1'").ok());
    start(0, 149);
    controller.NodeClick("$S", "S(建設物価)");
    EXPECT_EQ(controller.ListCnt(), 0);
    for (C::Command c : {C::CmdNew, C::CmdEditMenu, C::CmdSearchMenu, C::CmdCodeSearch,
                         C::CmdNext, C::CmdTreeProperty})
        EXPECT_FALSE(controller.commands[c].enabled) << c;
    controller.NodeClick("$T", "T(労務)");
    for (C::Command c : {C::CmdNew, C::CmdEditMenu, C::CmdSearchMenu, C::CmdNext})
        EXPECT_TRUE(controller.commands[c].enabled) << c;
}

TEST_F(ExploreControllerTest, SelectionByCodeKindAndSwitches)
{
    struct Case
    {
        qint32 flags;
        const char* node;
        const char* nodeText;
        QList<int> rows;
        C::SelectResult result;
        const char* message; // "" for none
        int attrib;          // of the chosen price, -1 for none
    };
    const Case cases[] = {
        {18, "$T", "T(労務)", {2}, C::SelectResult::Chosen, "", 0},
        {32, "$T", "T(労務)", {2}, C::SelectResult::Nothing, "基礎単価は選択できません", -1},
        {18, "$T", "T(労務)", {}, C::SelectResult::Beep, "", -1},
        {18, "$T", "T(労務)", {1, 2}, C::SelectResult::Beep, "", -1},
        {18, "", "", {1}, C::SelectResult::Beep, "", -1},
        {18, "$KISOTAN", "基礎単価", {1}, C::SelectResult::Nothing, "", -1},
        {50, "$A", "A(土工)", {1}, C::SelectResult::Chosen, "", 1},
        {18, "$A", "A(土工)", {1}, C::SelectResult::Nothing, "施工単価は選択できません", -1},
        // A unit-price node of the tree with no single row: the node's price.
        {50, "KEY0000002", "A2 (運転)", {}, C::SelectResult::Chosen, "", 1},
        {18, "KEY0000002", "A2 (運転)", {}, C::SelectResult::Nothing,
         "施工単価は選択できません", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        SCOPED_TRACE(c.flags);
        messages.clear();
        start(1, c.flags);
        controller.tanka = {};
        const QString key = QString::fromUtf8(c.node);
        if (key.startsWith(u'$'))
            controller.NodeClick(key, QString::fromUtf8(c.nodeText));
        else
            controller.NodeClick("$A", "A(土工)");
        int current = 0;
        EXPECT_EQ(controller.Select(key, QString::fromUtf8(c.nodeText), c.rows, current),
                  c.result);
        EXPECT_EQ(messages.lastPrompt(), QString::fromUtf8(c.message));
        EXPECT_EQ(tankaAttrib(controller.tanka), c.attrib);
        EXPECT_EQ(controller.RtStatus, c.attrib >= 0 ? GCRTVAL_OK : GCRTVAL_CANCEL);
        controller.RtStatus = GCRTVAL_CANCEL;
    }
}

TEST_F(ExploreControllerTest, AChosenPriceStaysWholeAfterTheDatabasesClose)
{
    start(3, 50);
    controller.NodeClick("$A", "A(土工)");
    int current = 0;
    ASSERT_EQ(controller.Select("$A", "A(土工)", {1}, current), C::SelectResult::Chosen);
    EXPECT_EQ(current, 1);
    db0.close();
    db1.close();
    db3.close();
    const CSekou& chosen = std::get<CSekou>(controller.tanka);
    EXPECT_EQ(chosen.db(), nullptr);
    EXPECT_EQ(chosen.Attrib, GCTANATTR_SEKOU);
    EXPECT_EQ(chosen.CODE, "A1");
    ASSERT_EQ(chosen.gyo.size(), 4);
    EXPECT_EQ(chosen.gyo[2].CODE, "A2");
    for (const CGyo& row : chosen.gyo)
        EXPECT_EQ(row.db(), nullptr);
    // Still a value of its own.
    CSekou copy = chosen;
    EXPECT_EQ(copy.Name, "掘削");
}

TEST_F(ExploreControllerTest, TheCodeOfTheActiveRowIsRememberedForTheMode)
{
    struct Case
    {
        qint32 mode;
        const char* node;
        int row;
        const char* k;
        const char* s;
        const char* c;
    };
    const Case cases[] = {
        {0, "$T", 2, "T2", "", "Z"},
        {5, "$Z", 1, "", "", "Z1"},
        {5, "$S", 1, "", "", "Z"}, // S leaves the market-price code alone
        {1, "$T", 1, "", "", "Z"}, // a basic row in mode 1 changes nothing
        {1, "$A", 2, "", "A2", "Z"},
        {3, "$A", 0, "", "", "Z"}, // no active row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        start(c.mode, 0);
        controller.DefaultCodeK.clear();
        controller.DefaultCodeS.clear();
        controller.DefaultCodeC = "Z";
        controller.NodeClick(QString::fromUtf8(c.node), QString());
        controller.rememberCode(c.row);
        EXPECT_EQ(controller.DefaultCodeK, QString::fromUtf8(c.k));
        EXPECT_EQ(controller.DefaultCodeS, QString::fromUtf8(c.s));
        EXPECT_EQ(controller.DefaultCodeC, QString::fromUtf8(c.c));
    }
}

TEST_F(ExploreControllerTest, RowTestsOfTheSearches)
{
    start(1, 0);
    controller.NodeClick("$KISOTAN_ALL", "全て");
    // S1 T1 T2 U1 V1 Z1
    struct Case
    {
        qint32 items;
        const char* text;
        int from, to, row;
    };
    const Case cases[] = {
        {0, "t2", 1, 6, 3},                // codes: letter case folded
        {2, "ｺﾝｸﾘｰﾄ", 1, 6, 4},            // 名称, half-width katakana
        {3, "18-8", 1, 6, 4},              // 規格
        {4, "さんぷる", 1, 6, 5},           // 摘要: hiragana finds katakana
        {4, "サンプル", 1, 6, 5},
        {5, "0.8M3", 1, 6, 5},             // 名称 or 規格
        {9, "東京", 1, 6, 2},              // the last column
        {2, "作業員", 3, 6, 3},
        {2, "作業員", 4, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(controller.findRow(c.from, c.to, c.items, QString::fromUtf8(c.text)), c.row);
    }
    // Going up the list, and past either end.
    EXPECT_EQ(controller.findRow(6, 1, 2, "作業員", true), 3);
    EXPECT_EQ(controller.findRow(0, 1, 2, "作業員", true), 0);
    EXPECT_EQ(controller.findRow(7, 6, 2, "作業員"), 0);
    // Classification: from the start or whole, skipping the other family.
    controller.BunruiHead = true;
    controller.BunruiKind = 0;
    EXPECT_EQ(controller.findRow(1, 6, 1, "01"), 2); // S1 is skipped
    controller.BunruiKind = 3;
    EXPECT_EQ(controller.findRow(1, 6, 1, "01"), 1);
    EXPECT_EQ(controller.findRow(1, 6, 1, "03"), 6); // V1 is skipped
    controller.BunruiKind = 0;
    controller.BunruiHead = false;
    EXPECT_EQ(controller.findRow(1, 6, 1, "01"), 0);
    EXPECT_EQ(controller.findRow(1, 6, 1, "0101"), 2);

    // The positioning search is exact and case-sensitive.
    EXPECT_EQ(controller.findCode("T2"), 3);
    EXPECT_EQ(controller.findCode("t2"), 0);
}

TEST_F(ExploreControllerTest, CellsShowPricesInTheExplorersFormats)
{
    start(1, 0);
    controller.NodeClick("$KISOTAN_ALL", "全て");
    ASSERT_EQ(controller.columnCount(), 8);
    EXPECT_EQ(CGdi::displayText(controller, 7, "0"), "0");
    EXPECT_EQ(CGdi::displayText(controller, 7, "1234567"), "1,234,567");
    EXPECT_EQ(CGdi::displayText(controller, 7, "43500.5"), "43500.5");
    EXPECT_EQ(CGdi::displayText(controller, 4, "1234567"), "1234567");
    controller.NodeClick("$A", "A(土工)");
    ASSERT_EQ(controller.columnCount(), 10);
    EXPECT_EQ(CGdi::displayText(controller, 7, "1.23456"), "1.234");
    EXPECT_EQ(CGdi::displayText(controller, 8, "43,500"), "43,500");
    EXPECT_EQ(CGdi::displayText(controller, 9, "236190"), "236,190");

    // The used picture only while the flags are on show.
    ASSERT_TRUE(db0.execute("UPDATE D_基礎単価 SET 使用フラグ = 1 WHERE コード = 'T1'").ok());
    controller.CurKey.clear();
    controller.NodeClick("$T", "T(労務)");
    controller.SFlagDspMode = 0;
    EXPECT_FALSE(controller.showsUsed(1));
    controller.SFlagDspMode = 1;
    EXPECT_TRUE(controller.showsUsed(1));
    EXPECT_FALSE(controller.showsUsed(2));
}

} // namespace
