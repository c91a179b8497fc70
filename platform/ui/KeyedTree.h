#pragma once

#include <QHash>
#include <QIcon>
#include <QPersistentModelIndex>
#include <QTreeWidget>

namespace ui {

// A tree whose nodes are found by a unique text key, as the windows address
// their folders, sheets and unit-price groups. Every node carries its key, a
// tag and the names of its pictures in the tree's image list; the picture
// switches to the expanded one while the node is open.
//
// A click, a keyboard move and selectNode() all report nodeClicked, so a
// window handles a programmatic selection exactly as a user's click.
class KeyedTree : public QTreeWidget
{
    Q_OBJECT

public:
    // Where a new node goes relative to an existing one.
    enum class Relation {
        First,    // first among the relative's siblings
        Last,     // last among the relative's siblings
        Next,     // right after the relative
        Previous, // right before the relative
        Child,    // last child of the relative
    };

    explicit KeyedTree(QWidget* parent = nullptr);

    // The image list: pictures by name. Nodes pick theirs by name, also those
    // added before the list was given.
    void setImages(const QHash<QString, QIcon>& images);
    [[nodiscard]] const QHash<QString, QIcon>& images() const { return images_; }

    // Adds a node. Without a relative the node goes to the top level, first
    // for Relation::First and last otherwise. Returns nullptr, adding
    // nothing, when the key is empty or taken or the relative is unknown.
    QTreeWidgetItem* addNode(QTreeWidgetItem* relative, Relation relation, const QString& key,
                             const QString& text, const QString& image = QString(),
                             const QString& expandedImage = QString());
    QTreeWidgetItem* addNode(const QString& relativeKey, Relation relation, const QString& key,
                             const QString& text, const QString& image = QString(),
                             const QString& expandedImage = QString());
    // As addNode, for one node a command adds to a tree of many shown rows.
    // A node added under an unfolded parent makes the view lay out every
    // shown row again; under a folded one the view takes in only the
    // parent's rows when it unfolds. So the parent is folded, quietly, for
    // the length of the addition. Not for building a tree node by node,
    // where the view lays out once after all the additions.
    QTreeWidgetItem* addSingleNode(const QString& relativeKey, Relation relation,
                                   const QString& key, const QString& text,
                                   const QString& image = QString(),
                                   const QString& expandedImage = QString());

    [[nodiscard]] QTreeWidgetItem* node(const QString& key) const;
    [[nodiscard]] bool contains(const QString& key) const { return node(key) != nullptr; }
    [[nodiscard]] static QString key(const QTreeWidgetItem* node);
    // Gives the node another key; false, changing nothing, when another node
    // has that key already.
    [[nodiscard]] bool setKey(QTreeWidgetItem* node, const QString& key);

    // Removes the node with everything below it.
    void removeNode(QTreeWidgetItem* node);
    void clearNodes();

    [[nodiscard]] static QString tag(const QTreeWidgetItem* node);
    static void setTag(QTreeWidgetItem* node, const QString& tag);
    void setNodeImages(QTreeWidgetItem* node, const QString& image,
                       const QString& expandedImage = QString());

    // Opens (or closes) every node that has children, with drawing suspended.
    void setAllExpanded(bool expanded);

    // Selects the node and reports it as a click. Nothing for nullptr.
    void selectNode(QTreeWidgetItem* node);
    [[nodiscard]] QTreeWidgetItem* selectedNode() const { return currentItem(); }

    // The button of the last mouse press on the tree.
    [[nodiscard]] Qt::MouseButton lastMouseButton() const { return lastButton_; }

    // A tree that stands as a pane of a splitter widens its pane, once it
    // shows the nodes of a tree filled from none or of a node unfolded, to
    // show the widest of the nodes in view whole: at most to half the splitter, never taking from
    // another pane what that pane needs, and never narrowing. A pane width
    // the user set (by dragging the splitter, or restored by a window that
    // remembers it) is kept, and a window remembers it only while it is the
    // user's.
    void setUserPaneWidth(bool user);
    [[nodiscard]] bool hasUserPaneWidth() const { return userPane_; }

signals:
    void nodeClicked(QTreeWidgetItem* node);
    void nodeDoubleClicked(QTreeWidgetItem* node);
    // A right-button release over the tree; node is the one under the
    // pointer, or nullptr.
    void popupRequested(QTreeWidgetItem* node, const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitPaneIfDue();
    void queuePaneFit();
    void userMovedPane();
    void refreshIcon(QTreeWidgetItem* node) const;
    void forgetKeys(QTreeWidgetItem* node);

    QHash<QString, QIcon> images_;
    // Persistent indexes, not item pointers: a node deleted behind the tree's
    // back (QTreeWidget::clear, delete item) then reads as absent instead of
    // leaving a dangling entry.
    QHash<QString, QPersistentModelIndex> nodes_;
    QPersistentModelIndex pressed_;
    Qt::MouseButton lastButton_ = Qt::NoButton;
    bool userPane_ = false;
    bool paneFitDue_ = false;
    bool paneFitQueued_ = false;
};

} // namespace ui
