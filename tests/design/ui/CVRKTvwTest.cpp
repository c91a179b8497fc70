/*
 * Checks the text keys that name the nodes of the design document's tree, and the class that fills
 * and edits that tree. The key tests call the parse and build functions directly, with no widget.
 * The tree tests share a small document: each one hooks it to the tree at a level, has the tree
 * drawn, and then compares keys, whose order and endings show which nodes exist, where they stand
 * and of what kind they are. Editing calls are checked the same way, since a node's key must go on
 * matching its position in the document.
 */
#include "design/ui/window/CVRKTvw.h"

#include "design/core/CVrkSekkei.h"
#include "design/ui/window/TvwKey.h"
#include "job/core/VrkDec.h"
#include "platform/ui/KeyedTree.h"
#include "tests/design/core/DesignFixture.h"

#include <QTreeWidgetItem>

#include <gtest/gtest.h>

namespace {

// A kind of 0 with an empty path stands for text that must be rejected.
struct KeyCase
{
    QString key;
    int kind;
    QList<int> path;
};

CVrkTanka namedSheet(const QString& name)
{
    CVrkTanka t;
    t.meisyo = name;
    return t;
}

// Lists direct children only, in the order shown; the node must not be null.
QStringList childKeys(const QTreeWidgetItem* node)
{
    QStringList keys;
    for (int i = 0; i < node->childCount(); ++i)
        keys.append(ui::KeyedTree::key(node->child(i)));
    return keys;
}

// Walks each parent before its children, so a comparison with the list checks nesting and order as
// well as presence. The lambda is held in a std::function because it has to call itself.
QStringList allKeys(const ui::KeyedTree& tree)
{
    QStringList keys;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* node) {
        keys.append(ui::KeyedTree::key(node));
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        walk(tree.topLevelItem(i));
    return keys;
}

} // namespace

TEST(TvwKey, ParsesKindPathAndDepth)
{
    const QList<KeyCase> cases = {
        {QStringLiteral("2/"), TvwKey::Fol, {2}},
        {QStringLiteral("2/1/3/"), TvwKey::Fol, {2, 1, 3}},
        {QStringLiteral("3/2_"), TvwKey::Tanka, {3, 2}},
        {QStringLiteral("2/1/3/4_"), TvwKey::Tanka, {2, 1, 3, 4}},
        {QStringLiteral("1/1/2_5-3|"), TvwKey::Sekou, {1, 1, 2}},
        {QStringLiteral("2/1/3/4_5-2|1-7\\"), TvwKey::Kisotan, {2, 1, 3, 4}},
        {QStringLiteral("2/1/3/4_5-2|1-7|"), TvwKey::Sekou, {2, 1, 3, 4}},
        {QStringLiteral("12/10_"), TvwKey::Tanka, {12, 10}},
        // Not keys of any node.
        {QString(), 0, {}},
        {QStringLiteral("x/"), 0, {}},
        {QStringLiteral("1/_"), 0, {}},
        {QStringLiteral("1_2/"), 0, {}},
        {QStringLiteral("1/2"), 0, {}},
        {QStringLiteral("1/5-2|"), 0, {}},
    };
    for (const KeyCase& c : cases) {
        const TvwKey::Parsed parsed = TvwKey::parse(c.key);
        EXPECT_EQ(parsed.kind, c.kind) << c.key.toStdString();
        EXPECT_EQ(parsed.path, c.path) << c.key.toStdString();
        EXPECT_EQ(parsed.depth(), c.path.size());
    }
}

TEST(TvwKey, BuildsTheKeysItParses)
{
    EXPECT_EQ(TvwKey::sheetKey({1, 2, 4}, 3), "1/2/4_");
    EXPECT_EQ(TvwKey::folderKey({1, 2, 4}, 2), "1/2/");
    EXPECT_EQ(TvwKey::sheetKey({7}, 1), "7_");
    // Two numbers cannot make a key of depth 3, so the result is empty rather than a shorter key.
    EXPECT_EQ(TvwKey::sheetKey({1, 2}, 3), "");
    EXPECT_EQ(TvwKey::sekouKey(QStringLiteral("1/2_"), 5, 3), "1/2_5-3|");
    EXPECT_EQ(TvwKey::kisotanKey(QStringLiteral("1/2_5-3|"), 1, 7), "1/2_5-3|1-7\\");
    for (const QList<int>& path : {QList<int>{3}, QList<int>{1, 10, 2}}) {
        EXPECT_EQ(TvwKey::parse(TvwKey::folderKey(path, int(path.size()))).path, path);
        EXPECT_EQ(TvwKey::parse(TvwKey::sheetKey(path, int(path.size()))).kind, TvwKey::Tanka);
    }
}

class TvwTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CVrkFol top = designfixture::folder(1, QStringLiteral("工事区分１"), 1);
        CVrkFol kosyu = designfixture::folder(1, QStringLiteral("工種１"), 2);
        kosyu.tanka = {namedSheet(QStringLiteral("A")), namedSheet(QStringLiteral("B")),
                       namedSheet(QStringLiteral("C")), namedSheet(QStringLiteral("D"))};
        CVrkFol sheetsOnly = designfixture::folder(1, QStringLiteral("工種２"), 2);
        sheetsOnly.tanka = {namedSheet(QStringLiteral("E"))};
        CVrkFol empty = designfixture::folder(1, QStringLiteral("工種３"), 2);
        top.fol = {kosyu, sheetsOnly, empty};
        CVrkFol kyotu = designfixture::folder(2, QStringLiteral("共通仮設費"), 1);
        // With both flags at 0 the folder itself is still shown as 2/, but its sheet gets no node.
        kyotu.folflg = 0;
        kyotu.tanka = {namedSheet(QStringLiteral("hidden"))};
        kyotu.tankaflg = 0;
        doc.fol = {top, kyotu};
    }

    // Level 0 shows folders, 1 adds sheets, 2 the Sekou prices under them and 3 the basic prices.
    // Hook comes first because the drawing call takes no arguments and works on what was hooked.
    void show(int level)
    {
        tvw.Hook(&tree, {}, &doc, level);
        tvw.DispSekkeisyoTree();
    }

    CVrkSekkei doc;
    ui::KeyedTree tree;
    // Declared last, so it is destroyed before the document and the tree whose addresses it was
    // given.
    CVRKTvw tvw;
};

TEST_F(TvwTreeTest, ShowsFoldersThenSheetsAsTheFlagsAllow)
{
    show(1);
    EXPECT_EQ(allKeys(tree), (QStringList{"1/", "1/1/", "1/1/1_", "1/1/2_", "1/1/3_", "1/1/4_",
                                          "1/2/", "1/2/1_", "1/3/", "2/"}));
    EXPECT_EQ(tree.node(QStringLiteral("1/1/3_"))->text(0), "C");
    show(0);
    EXPECT_EQ(allKeys(tree), (QStringList{"1/", "1/1/", "1/2/", "1/3/", "2/"}));

    // Set before show, which hooks again: the setting has to outlast the new Hook for the figures
    // to appear after the name.
    tvw.DispGokei(true);
    show(0);
    EXPECT_EQ(tree.node(QStringLiteral("1/"))->text(0), "工事区分１/12345/-6");
}

TEST_F(TvwTreeTest, DeletingASheetNodeKeepsTheKeysInStepWithTheCollection)
{
    show(1);
    tvw.DeleteNodeTanka(tree.node(QStringLiteral("1/1/2_")));
    // Deleting the node leaves the document alone, so the caller removes the sheet itself. The
    // later siblings are renumbered: C moves from 1/1/3_ to 1/1/2_, matching its new index 1 in
    // the list, as keys count from 1.
    doc.fol[0].fol[0].tanka.removeAt(1);
    QTreeWidgetItem* folder = tree.node(QStringLiteral("1/1/"));
    EXPECT_EQ(childKeys(folder), (QStringList{"1/1/1_", "1/1/2_", "1/1/3_"}));
    for (int i = 0; i < 3; ++i) {
        QTreeWidgetItem* node = nullptr;
        ASSERT_TRUE(tvw.GetNode_byIndex(CVRKTvw::GC_TREE_TANKA, {1, 1, i + 1}, 3, node));
        EXPECT_EQ(node->text(0), doc.fol[0].fol[0].tanka[i].meisyo);
    }
    tvw.DeleteNodeTanka(tree.node(QStringLiteral("1/1/3_")));
    EXPECT_EQ(childKeys(folder), (QStringList{"1/1/1_", "1/1/2_"}));
    // A null node must be accepted without a crash.
    tvw.DeleteNodeTanka(nullptr);
}

TEST_F(TvwTreeTest, AddedFoldersGoAfterSubFoldersAndBeforeSheets)
{
    show(1);
    // The two numbers match what the folder holds before the addition: 1/ has 3 subfolders and no
    // sheets, 1/1/ has no subfolders and 4 sheets.
    struct Case
    {
        QString folder;
        int n;
        int m;
        QStringList children;
    };
    // Folders and sheets are numbered separately, so 1/1/1/ and 1/1/1_ stand side by side and
    // differ only in the last character.
    const QList<Case> cases = {
        {QStringLiteral("1/"), 3, 0, {"1/1/", "1/2/", "1/3/", "1/4/"}},
        {QStringLiteral("1/1/"), 0, 4, {"1/1/1/", "1/1/1_", "1/1/2_", "1/1/3_", "1/1/4_"}},
        {QStringLiteral("1/3/"), 0, 0, {"1/3/1/"}},
    };
    for (const Case& c : cases) {
        QTreeWidgetItem* added =
            tvw.AddNodeFol(tree.node(c.folder), c.n, c.m, QStringLiteral("新"));
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(childKeys(tree.node(c.folder)), c.children) << c.folder.toStdString();
    }
    EXPECT_EQ(tvw.AddNodeFol(nullptr, 0, 0, QStringLiteral("x")), nullptr);

    QTreeWidgetItem* node = nullptr;
    EXPECT_TRUE(tvw.GetNode_byIndex(CVRKTvw::GC_TREE_FOL, {1, 2}, 2, node));
    EXPECT_EQ(ui::KeyedTree::key(node), "1/2/");
    // Folder 1/2/ has a single sheet, so a fourth is reported as not found.
    EXPECT_FALSE(tvw.GetNode_byIndex(CVRKTvw::GC_TREE_TANKA, {1, 2, 4}, 3, node));
}

TEST_F(TvwTreeTest, SelectingANodeIsParsedLikeAClick)
{
    show(1);
    tvw.SelectNode(tree.node(QStringLiteral("1/1/4_")));
    int kind = 0;
    QList<int> path;
    int depth = 0;
    tvw.GetFolIndex(tvw.SelNode(), kind, path, depth);
    EXPECT_EQ(kind, CVRKTvw::GC_TREE_TANKA);
    EXPECT_EQ(path, (QList<int>{1, 1, 4}));
    EXPECT_EQ(depth, 3);
    tvw.DispSekkeisyoTree();
    EXPECT_EQ(tvw.SelNode(), nullptr) << "a rebuilt tree has no selection";
}

TEST_F(TvwTreeTest, PriceLevelsStopAtAPriceThatUsesItselfAndAtTheDepthSetting)
{
    // A0001 uses T0010 and A0002; A0002 uses A0001 again.
    CVrkSekouTan a1 = designfixture::sekou(QStringLiteral("A0001"), QString());
    a1.Sekou.gyo[1].CODE = QStringLiteral("A0002");
    CVrkSekouTan a2 = designfixture::sekou(QStringLiteral("A0002"), QString());
    a2.Sekou.gyo[1].CODE = QStringLiteral("A0001");
    doc.SekouTanGen = {a1, a2};
    doc.KisoTanGen = {designfixture::kiso(QStringLiteral("T0010"))};
    CVrkTankaGyo uses;
    uses.gyotype = 2;
    uses.Code = QStringLiteral("A0001");
    CVrkTankaGyo basic;
    basic.gyotype = 1;
    basic.Code = QStringLiteral("T0010");
    // Row type 2 is looked up among the Sekou prices and type 1 among the basic ones.
    doc.fol[0].fol[0].tanka[0].Gen.gyo = {uses, basic};

    VrkDec::gKit.dep = 8;
    show(3);
    // Each step is the row number and the price's place in its list, both from 1. A0002 stands in
    // row 2 of A0001 and second in SekouTanGen, giving 2-2|; T0010 in row 2 of the sheet is first
    // in KisoTanGen, giving 2-1\.
    const QString sheet = QStringLiteral("1/1/1_");
    const QString first = sheet + QStringLiteral("1-1|");
    const QString second = first + QStringLiteral("2-2|");
    EXPECT_EQ(childKeys(tree.node(sheet)), (QStringList{first, sheet + QStringLiteral("2-1\\")}));
    EXPECT_EQ(childKeys(tree.node(first)), (QStringList{first + QStringLiteral("1-1\\"), second}));
    EXPECT_EQ(childKeys(tree.node(second)), (QStringList{second + QStringLiteral("1-1\\")}))
        << "A0001 is already on the path";
    EXPECT_EQ(tree.node(first)->text(0), "A0001/掘削");
    EXPECT_EQ(TvwKey::parse(second).kind, TvwKey::Sekou);

    show(2);
    EXPECT_EQ(childKeys(tree.node(sheet)), (QStringList{first})) << "basic prices from level 3";

    // The setting is read while the tree is built, so it is changed before show. At 1 the sheet's
    // own price keeps its node, but A0002 below it is left out.
    VrkDec::gKit.dep = 1;
    show(2);
    EXPECT_TRUE(childKeys(tree.node(first)).isEmpty()) << "depth setting 1";
    // The setting is global and outlives the fixture, so it is put to 0 for the tests that run
    // afterwards.
    VrkDec::gKit.dep = 0;
}
