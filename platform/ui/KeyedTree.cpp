#include "platform/ui/KeyedTree.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>

#include <algorithm>
#include <memory>

namespace ui {
namespace {

constexpr int KeyRole = Qt::UserRole;
constexpr int TagRole = Qt::UserRole + 1;
constexpr int ImageRole = Qt::UserRole + 2;
constexpr int ExpandedImageRole = Qt::UserRole + 3;

// Restores drawing when a bulk change ends, whichever way it ends.
class UpdatesSuspended
{
public:
    explicit UpdatesSuspended(QWidget* widget)
        : widget_(widget), wasEnabled_(widget->updatesEnabled())
    {
        widget_->setUpdatesEnabled(false);
    }
    ~UpdatesSuspended() { widget_->setUpdatesEnabled(wasEnabled_); }
    UpdatesSuspended(const UpdatesSuspended&) = delete;
    UpdatesSuspended& operator=(const UpdatesSuspended&) = delete;

private:
    QWidget* widget_;
    bool wasEnabled_;
};

// Folds an unfolded parent, quietly, for the length of an addition under it,
// and unfolds it and scrolls the view back to where it was afterwards.
class FoldedForInsert
{
public:
    FoldedForInsert(QTreeWidget* tree, QTreeWidgetItem* parent)
    {
        if (!parent || !parent->isExpanded() || parent->isHidden())
            return;
        tree_ = tree;
        parent_ = parent;
        scroll_ = tree->verticalScrollBar()->value();
        const QSignalBlocker quiet(tree);
        parent->setExpanded(false);
    }
    ~FoldedForInsert()
    {
        if (!tree_)
            return;
        {
            const QSignalBlocker quiet(tree_);
            parent_->setExpanded(true);
        }
        tree_->verticalScrollBar()->setValue(scroll_);
    }
    FoldedForInsert(const FoldedForInsert&) = delete;
    FoldedForInsert& operator=(const FoldedForInsert&) = delete;

private:
    QTreeWidget* tree_ = nullptr;
    QTreeWidgetItem* parent_ = nullptr;
    int scroll_ = 0;
};

} // namespace

KeyedTree::KeyedTree(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (parent.isValid() || first != 0 || topLevelItemCount() != last + 1)
                    return;
                // The nodes under the top ones and their unfolding come after
                // the top ones: the pane is fitted from the event loop.
                queuePaneFit();
            });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* n) {
        refreshIcon(n);
        // Nodes filled as their parent unfolds (the letters of a price
        // list) are as much the tree's names as those it opened with.
        queuePaneFit();
    });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* n) { refreshIcon(n); });
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* n) { emit nodeDoubleClicked(n); });
}

void KeyedTree::setImages(const QHash<QString, QIcon>& images)
{
    images_ = images;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        refreshIcon(*it);
}

QTreeWidgetItem* KeyedTree::addNode(QTreeWidgetItem* relative, Relation relation,
                                    const QString& key, const QString& text, const QString& image,
                                    const QString& expandedImage)
{
    if (key.isEmpty() || contains(key))
        return nullptr;
    if (relative && relative->treeWidget() != this)
        return nullptr;

    auto item = std::make_unique<QTreeWidgetItem>(QStringList{text});
    item->setData(0, KeyRole, key);
    item->setData(0, ImageRole, image);
    item->setData(0, ExpandedImageRole, expandedImage);
    QTreeWidgetItem* added = item.get();

    if (!relative) {
        if (relation == Relation::First)
            insertTopLevelItem(0, item.release());
        else
            addTopLevelItem(item.release());
    } else if (relation == Relation::Child) {
        relative->addChild(item.release());
    } else {
        QTreeWidgetItem* parent = relative->parent();
        const int at = parent ? parent->indexOfChild(relative) : indexOfTopLevelItem(relative);
        const int count = parent ? parent->childCount() : topLevelItemCount();
        int row = count;
        switch (relation) {
        case Relation::First:
            row = 0;
            break;
        case Relation::Last:
            row = count;
            break;
        case Relation::Next:
            row = at + 1;
            break;
        case Relation::Previous:
            row = at;
            break;
        case Relation::Child:
            break;
        }
        if (parent)
            parent->insertChild(row, item.release());
        else
            insertTopLevelItem(row, item.release());
    }
    nodes_.insert(key, QPersistentModelIndex(indexFromItem(added)));
    refreshIcon(added);
    return added;
}

QTreeWidgetItem* KeyedTree::addSingleNode(const QString& relativeKey, Relation relation,
                                          const QString& key, const QString& text,
                                          const QString& image, const QString& expandedImage)
{
    QTreeWidgetItem* relative = relativeKey.isEmpty() ? nullptr : node(relativeKey);
    QTreeWidgetItem* parent =
        !relative ? nullptr : relation == Relation::Child ? relative : relative->parent();
    const FoldedForInsert folded(this, parent);
    return addNode(relativeKey, relation, key, text, image, expandedImage);
}

QTreeWidgetItem* KeyedTree::addNode(const QString& relativeKey, Relation relation,
                                    const QString& key, const QString& text, const QString& image,
                                    const QString& expandedImage)
{
    QTreeWidgetItem* relative = nullptr;
    if (!relativeKey.isEmpty()) {
        relative = node(relativeKey);
        if (!relative)
            return nullptr;
    }
    return addNode(relative, relation, key, text, image, expandedImage);
}

QTreeWidgetItem* KeyedTree::node(const QString& key) const
{
    const auto it = nodes_.constFind(key);
    if (it == nodes_.constEnd() || !it->isValid())
        return nullptr;
    return itemFromIndex(*it);
}

QString KeyedTree::key(const QTreeWidgetItem* node)
{
    return node ? node->data(0, KeyRole).toString() : QString();
}

bool KeyedTree::setKey(QTreeWidgetItem* node, const QString& key)
{
    if (!node || node->treeWidget() != this || key.isEmpty())
        return false;
    const QString old = KeyedTree::key(node);
    if (key == old)
        return true;
    if (contains(key))
        return false;
    nodes_.remove(old);
    node->setData(0, KeyRole, key);
    nodes_.insert(key, QPersistentModelIndex(indexFromItem(node)));
    return true;
}

void KeyedTree::forgetKeys(QTreeWidgetItem* node)
{
    nodes_.remove(key(node));
    for (int i = 0; i < node->childCount(); ++i)
        forgetKeys(node->child(i));
}

void KeyedTree::removeNode(QTreeWidgetItem* node)
{
    if (!node || node->treeWidget() != this)
        return;
    forgetKeys(node);
    delete node;
}

void KeyedTree::clearNodes()
{
    nodes_.clear();
    clear();
}

QString KeyedTree::tag(const QTreeWidgetItem* node)
{
    return node ? node->data(0, TagRole).toString() : QString();
}

void KeyedTree::setTag(QTreeWidgetItem* node, const QString& tag)
{
    if (node)
        node->setData(0, TagRole, tag);
}

void KeyedTree::setNodeImages(QTreeWidgetItem* node, const QString& image,
                              const QString& expandedImage)
{
    if (!node)
        return;
    node->setData(0, ImageRole, image);
    node->setData(0, ExpandedImageRole, expandedImage);
    refreshIcon(node);
}

void KeyedTree::refreshIcon(QTreeWidgetItem* node) const
{
    QString name = node->data(0, ImageRole).toString();
    const QString expanded = node->data(0, ExpandedImageRole).toString();
    if (node->isExpanded() && !expanded.isEmpty())
        name = expanded;
    node->setIcon(0, images_.value(name));
}

void KeyedTree::setAllExpanded(bool expanded)
{
    const UpdatesSuspended suspended(this);
    QList<QTreeWidgetItem*> withChildren;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if ((*it)->childCount() > 0)
            withChildren.append(*it);
    }
    // Opening goes from the last node to the first so that each parent opens
    // after its children and the view scrolls only once.
    if (expanded) {
        for (auto it = withChildren.crbegin(); it != withChildren.crend(); ++it)
            (*it)->setExpanded(true);
    } else {
        for (QTreeWidgetItem* n : withChildren)
            n->setExpanded(false);
    }
}

void KeyedTree::selectNode(QTreeWidgetItem* node)
{
    if (!node || node->treeWidget() != this)
        return;
    setCurrentItem(node);
    scrollToItem(node);
    emit nodeClicked(node);
}

void KeyedTree::mousePressEvent(QMouseEvent* event)
{
    lastButton_ = event->button();
    // A press on the expander opens or closes the node without clicking it.
    QTreeWidgetItem* under = itemAt(event->position().toPoint());
    const bool onRow = under && visualItemRect(under).contains(event->position().toPoint());
    pressed_ = onRow ? QPersistentModelIndex(indexFromItem(under)) : QPersistentModelIndex();
    QTreeWidget::mousePressEvent(event);
}

void KeyedTree::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QPersistentModelIndex pressed = pressed_;
    pressed_ = QPersistentModelIndex();
    QTreeWidget::mouseReleaseEvent(event);
    QTreeWidgetItem* under = itemAt(pos);
    if (pressed.isValid() && under && itemFromIndex(pressed) == under)
        emit nodeClicked(under);
    // The click handler may have rebuilt the tree, so look again.
    if (event->button() == Qt::RightButton)
        emit popupRequested(itemAt(pos), event->globalPosition().toPoint());
}

void KeyedTree::keyPressEvent(QKeyEvent* event)
{
    QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(event);
    if (currentItem() && currentItem() != before)
        emit nodeClicked(currentItem());
}

void KeyedTree::setUserPaneWidth(bool user)
{
    userPane_ = user;
}

void KeyedTree::showEvent(QShowEvent* event)
{
    QTreeWidget::showEvent(event);
    if (auto* splitter = qobject_cast<QSplitter*>(parentWidget())) {
        // Only a drag of the user's moves the splitter's handle.
        connect(splitter, &QSplitter::splitterMoved, this, &KeyedTree::userMovedPane,
                Qt::UniqueConnection);
    }
    fitPaneIfDue();
}

void KeyedTree::queuePaneFit()
{
    paneFitDue_ = true;
    if (paneFitQueued_)
        return;
    paneFitQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            paneFitQueued_ = false;
            fitPaneIfDue();
        },
        Qt::QueuedConnection);
}

void KeyedTree::userMovedPane()
{
    userPane_ = true;
}

void KeyedTree::fitPaneIfDue()
{
    auto* splitter = qobject_cast<QSplitter*>(parentWidget());
    if (!paneFitDue_ || !isVisible())
        return;
    paneFitDue_ = false;
    if (!splitter || userPane_ || topLevelItemCount() == 0)
        return;
    const int index = splitter->indexOf(this);
    QList<int> sizes = splitter->sizes();
    if (index < 0 || index >= sizes.size())
        return;
    // The nodes in view and those around them, as the view measures for
    // its own fitting; a name cut at the pane's edge is what this prevents.
    const int content = sizeHintForColumn(0);
    const int wanted = content + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    // What the pane may take: half the splitter at most, and from the widest
    // other pane only what that pane does not need.
    int widest = -1;
    for (int i = 0; i < sizes.size(); ++i) {
        if (i != index && (widest < 0 || sizes[i] > sizes[widest]))
            widest = i;
    }
    if (widest < 0)
        return;
    const QWidget* other = splitter->widget(widest);
    const int needs = std::max(other->minimumWidth(), other->minimumSizeHint().width());
    const int grow = std::min(wanted, splitter->width() / 2) - sizes[index];
    const int take = std::min(grow, sizes[widest] - needs);
    if (take <= 0)
        return;
    sizes[index] += take;
    sizes[widest] -= take;
    splitter->setSizes(sizes);
}

} // namespace ui
