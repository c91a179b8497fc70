/*
 * Builds trees whose nodes are found by string key and checks that positions, key lookups, click
 * signals and pictures stay in step as nodes are added, rekeyed and removed. A node is placed by
 * naming a relative and a relation to it; the order is then read back as a list of keys, so a
 * wrong position and a wrong key fail alike. Signals are counted with spies made after the tree is
 * filled, which keeps the filling out of the counts. The tests that click or scroll show the
 * widget first, so that rows are measured in a laid-out viewport.
 */
#include "platform/ui/KeyedTree.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using ui::KeyedTree;
using Rel = KeyedTree::Relation;

namespace {

// A null parent stands for the top level, whose items QTreeWidget reaches through calls of its
// own.
QStringList childKeys(const KeyedTree& tree, const QTreeWidgetItem* parent)
{
    QStringList keys;
    const int n = parent ? parent->childCount() : tree.topLevelItemCount();
    for (int i = 0; i < n; ++i)
        keys << KeyedTree::key(parent ? parent->child(i) : tree.topLevelItem(i));
    return keys;
}

} // namespace

TEST(KeyedTree, RelationsPlaceNodesAsTheTreeViewDid)
{
    KeyedTree tree;
    QTreeWidgetItem* folder = tree.addNode(nullptr, Rel::Last, "1/", "工事区分１");
    ASSERT_TRUE(folder);
    tree.addNode("1/", Rel::Child, "1/1_", "sheet 1");
    tree.addNode("1/", Rel::Child, "1/2_", "sheet 2");
    // A sub-folder before the first sheet, another right after it.
    tree.addNode("1/1_", Rel::Previous, "1/1/", "工種１");
    tree.addNode("1/1/", Rel::Next, "1/2/", "工種２");
    // First and Last place the node among the siblings of the relative, not below it: "first"
    // lands at the head of the folder that holds 1/2_, and "last" at that folder's end.
    tree.addNode("1/2_", Rel::First, "first", "first");
    tree.addNode("1/1/", Rel::Last, "last", "last");
    EXPECT_EQ(childKeys(tree, folder),
              (QStringList{"first", "1/1/", "1/2/", "1/1_", "1/2_", "last"}));

    // Without a relative the node goes to the top level, whether the relative is given as a null
    // pointer or as a null string.
    tree.addNode(nullptr, Rel::First, "0/", "top first");
    tree.addNode(QString(), Rel::Last, "2/", "top last");
    EXPECT_EQ(childKeys(tree, nullptr), (QStringList{"0/", "1/", "2/"}));

    // Taken keys and unknown relatives add nothing.
    EXPECT_EQ(tree.addNode("1/", Rel::Child, "1/1_", "again"), nullptr);
    EXPECT_EQ(tree.addNode("9/", Rel::Child, "9/1_", "orphan"), nullptr);
    // Still the two sheets, two sub-folders, "first" and "last": the refused duplicate was not
    // left in the folder as a node without a key.
    EXPECT_EQ(folder->childCount(), 6);
}

TEST(KeyedTree, KeyMapFollowsRekeyAndRemoval)
{
    KeyedTree tree;
    QTreeWidgetItem* folder = tree.addNode(nullptr, Rel::Last, "1/", "f");
    for (int i = 1; i <= 4; ++i)
        tree.addNode(folder, Rel::Child, QString("1/%1_").arg(i), QString("s%1").arg(i));
    tree.addNode("1/3_", Rel::Child, "1/3_1-1|", "price under sheet 3");

    // Removing the second sheet; the following siblings take the keys of the
    // ones before them, so the keys stay in step with the positions.
    tree.removeNode(tree.node("1/2_"));
    EXPECT_FALSE(tree.contains("1/2_"));
    // The order must be ascending, as each step frees the key the next one needs. With s1, s3 and
    // s4 left, s3 takes 1/2_, free since the removal, and gives up 1/3_, which s4 then takes.
    // Going backwards, s4 would be refused 1/3_ while s3 still held it.
    for (int i = 1; i < folder->childCount(); ++i) {
        QTreeWidgetItem* n = folder->child(i);
        ASSERT_TRUE(tree.setKey(n, QString("1/%1_").arg(i + 1)));
    }
    EXPECT_EQ(childKeys(tree, folder), (QStringList{"1/1_", "1/2_", "1/3_"}));
    EXPECT_EQ(tree.node("1/2_")->text(0), "s3");
    EXPECT_EQ(tree.node("1/3_")->text(0), "s4");
    // s4 gave this key up when it became 1/3_, and no later sibling took it over.
    EXPECT_FALSE(tree.contains("1/4_"));

    // A key in use is refused.
    EXPECT_FALSE(tree.setKey(tree.node("1/1_"), "1/2_"));
    EXPECT_EQ(tree.node("1/2_")->text(0), "s3");

    // Removing a node forgets the keys below it.
    EXPECT_TRUE(tree.contains("1/3_1-1|"));
    // The price node kept its key when its parent went from 1/3_ to 1/2_, since setKey changes one
    // node and not those below it. It lies two levels under the folder, so the removal has to
    // forget the whole subtree and not just the direct children.
    tree.removeNode(folder);
    EXPECT_FALSE(tree.contains("1/3_1-1|"));
    EXPECT_FALSE(tree.contains("1/1_"));
    // A key that was forgotten can be taken again, here at another level than before.
    EXPECT_TRUE(tree.addNode(nullptr, Rel::Last, "1/1_", "reused") != nullptr);

    // Nodes dropped behind the tree's back read as absent.
    tree.clear();
    EXPECT_EQ(tree.node("1/1_"), nullptr);
}

TEST(KeyedTree, ProgrammaticSelectionReportsAClick)
{
    KeyedTree tree;
    tree.addNode(nullptr, Rel::Last, "$ROOT", "ルート");
    QTreeWidgetItem* group = tree.addNode("$ROOT", Rel::Child, "$KISOTAN", "基礎単価");
    QSignalSpy clicked(&tree, &KeyedTree::nodeClicked);

    tree.selectNode(group);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).value<QTreeWidgetItem*>(), group);
    EXPECT_EQ(tree.selectedNode(), group);

    // Selecting null is ignored: it neither clears the selection nor reports a click.
    tree.selectNode(nullptr);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(tree.selectedNode(), group);
}

TEST(KeyedTree, MouseClicksAndRightButtonPopUp)
{
    KeyedTree tree;
    tree.resize(300, 200);
    QTreeWidgetItem* a = tree.addNode(nullptr, Rel::Last, "a", "a");
    QTreeWidgetItem* b = tree.addNode(nullptr, Rel::Last, "b", "b");
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    QSignalSpy clicked(&tree, &KeyedTree::nodeClicked);
    QSignalSpy popup(&tree, &KeyedTree::popupRequested);

    // The click goes to the viewport, as visualItemRect gives its rectangle in viewport
    // coordinates.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(b).center());
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).value<QTreeWidgetItem*>(), b);
    EXPECT_EQ(popup.count(), 0);

    QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, tree.visualItemRect(a).center());
    EXPECT_EQ(tree.lastMouseButton(), Qt::RightButton);
    // The right button reports an ordinary click as well as the pop-up, both for the node under
    // the pointer. It also makes "a" the current node, from which the Down key below moves to "b".
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked.at(1).at(0).value<QTreeWidgetItem*>(), a);
    ASSERT_EQ(popup.count(), 1);
    EXPECT_EQ(popup.at(0).at(0).value<QTreeWidgetItem*>(), a);

    // Keyboard moves report a click too.
    QTest::keyClick(&tree, Qt::Key_Down);
    ASSERT_EQ(clicked.count(), 3);
    EXPECT_EQ(clicked.at(2).at(0).value<QTreeWidgetItem*>(), b);
}

TEST(KeyedTree, ExpandedPictureFollowsTheNodeState)
{
    QPixmap closed(8, 8), open(8, 8);
    closed.fill(Qt::red);
    open.fill(Qt::green);
    KeyedTree tree;
    QTreeWidgetItem* f = tree.addNode(nullptr, Rel::Last, "1/", "f", "FolClose", "FolOpen");
    QTreeWidgetItem* s = tree.addNode(f, Rel::Child, "1/1_", "s", "Tankahyo");
    // The nodes were added with picture names before any pictures existed, so setting the images
    // has to reach nodes already in the tree.
    tree.setImages(
        {{"FolClose", QIcon(closed)}, {"FolOpen", QIcon(open)}, {"Tankahyo", QIcon(closed)}});
    // The pictures are filled with one colour each, so a single pixel from the middle tells which
    // one the node shows.
    const auto colour = [](const QTreeWidgetItem* n) {
        return n->icon(0).pixmap(8, 8).toImage().pixelColor(4, 4);
    };
    EXPECT_EQ(colour(f), QColor(Qt::red));
    tree.setAllExpanded(true);
    EXPECT_TRUE(f->isExpanded());
    EXPECT_EQ(colour(f), QColor(Qt::green));
    // The sheet was given no second picture, so it keeps its red one although the call unfolds the
    // whole tree.
    EXPECT_EQ(colour(s), QColor(Qt::red));
    tree.setAllExpanded(false);
    EXPECT_FALSE(f->isExpanded());
    EXPECT_EQ(colour(f), QColor(Qt::red));

    KeyedTree::setTag(f, "$0");
    EXPECT_EQ(KeyedTree::tag(f), "$0");
}

TEST(KeyedTree, ASingleNodeAddedUnderAnUnfoldedParentLeavesTheViewAsItWas)
{
    QPixmap closed(8, 8), open(8, 8);
    closed.fill(Qt::red);
    open.fill(Qt::green);
    KeyedTree tree;
    tree.resize(200, 150);
    // Two hundred folders with a sheet each make 400 rows once unfolded, far more than a height of
    // 150 pixels holds, so there is something to scroll.
    for (int i = 0; i < 200; ++i) {
        QTreeWidgetItem* f = tree.addNode(nullptr, Rel::Last, QString::number(i) + "/", "f",
                                          "FolClose", "FolOpen");
        tree.addNode(f, Rel::Child, QString::number(i) + "/1_", "s", "Tankahyo");
    }
    tree.setImages(
        {{"FolClose", QIcon(closed)}, {"FolOpen", QIcon(open)}, {"Tankahyo", QIcon(closed)}});
    tree.setAllExpanded(true);
    tree.show();
    QApplication::processEvents();
    // At the very end, where a shorter tree would scroll back.
    tree.scrollToBottom();
    QApplication::processEvents();
    const int scroll = tree.verticalScrollBar()->value();
    ASSERT_GT(scroll, 0);
    // Made after setAllExpanded, so that a signal counted here can come from the single additions
    // alone.
    QSignalSpy expanded(&tree, &QTreeWidget::itemExpanded);
    QSignalSpy collapsed(&tree, &QTreeWidget::itemCollapsed);

    QTreeWidgetItem* parent = tree.node("199/");
    QTreeWidgetItem* last = tree.addSingleNode("199/", Rel::Child, "199/3_", "s3", "Tankahyo");
    // Added after 199/3_ but placed before it, so the new rows cover both an append and an
    // insertion between siblings.
    QTreeWidgetItem* between = tree.addSingleNode("199/1_", Rel::Next, "199/2_", "s2", "Tankahyo");
    ASSERT_TRUE(last && between);

    EXPECT_EQ(childKeys(tree, parent), QStringList({"199/1_", "199/2_", "199/3_"}));
    EXPECT_TRUE(parent->isExpanded());
    EXPECT_EQ(parent->icon(0).pixmap(8, 8).toImage().pixelColor(4, 4), QColor(Qt::green));
    EXPECT_EQ(expanded.count(), 0);
    EXPECT_EQ(collapsed.count(), 0);
    // The new rows lengthen the tree below the old end, yet the view neither follows them nor
    // jumps back.
    EXPECT_EQ(tree.verticalScrollBar()->value(), scroll);
    // The view shows the new rows in their places.
    EXPECT_EQ(tree.itemBelow(tree.node("199/1_")), between);
    EXPECT_EQ(tree.itemBelow(between), last);
    EXPECT_EQ(tree.itemBelow(last), nullptr);
}
