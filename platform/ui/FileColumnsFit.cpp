#include "platform/ui/FileColumnsFit.h"

#include "platform/ui/ToolTips.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>

namespace ui {
namespace {

// The columns of Qt's file system model, in its fixed order.
enum Column { Name = 0, Size = 1, Type = 2 };

} // namespace

FileColumnsFit::FileColumnsFit(QTreeView* list) : QObject(list), list_(list), listObject_(list)
{
    due_.setSingleShot(true);
    due_.setInterval(0);
    connect(&due_, &QTimer::timeout, this, &FileColumnsFit::fit);
    QAbstractItemModel* model = list->model();
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &FileColumnsFit::contentChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &FileColumnsFit::contentChanged);
    connect(model, &QAbstractItemModel::layoutChanged, this, &FileColumnsFit::contentChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &FileColumnsFit::contentChanged);
    if (auto* files = qobject_cast<QFileSystemModel*>(model)) {
        connect(files, &QFileSystemModel::directoryLoaded, this, &FileColumnsFit::contentChanged);
        connect(files, &QFileSystemModel::rootPathChanged, this, &FileColumnsFit::folderShown);
    }
    QHeaderView* header = list->header();
    connect(header, &QHeaderView::sectionResized, this, &FileColumnsFit::sectionResized);
    header->viewport()->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    // Rows scrolled into view, by the wheel, the scroll bar or the keys, may
    // hold a wider size, type or date than those the columns were fitted to.
    connect(list->verticalScrollBar(), &QScrollBar::valueChanged, &due_,
            qOverload<>(&QTimer::start));
    // Qt keeps a column at least as wide as its style's header section,
    // more than a name and a type get beside the figures of a chooser
    // narrowed to its least; a character's width keeps the "…" of a cut
    // text in view.
    header->setMinimumSectionSize(fullWidth());
    due_.start();
}

bool FileColumnsFit::eventFilter(QObject* watched, QEvent* event)
{
    // Once the list's own destruction has begun it is no longer a tree
    // view, and nothing of it is to be measured.
    if (qobject_cast<const QTreeView*>(listObject_) == nullptr)
        return false;
    if (watched == list_->viewport()) {
        // Only a change of the list's width shares its columns out again: a
        // column the user widens past the list brings a scroll bar under it,
        // which takes the list's height, and fitting then took the width
        // back from under the user's pointer.
        if (event->type() == QEvent::Resize &&
            static_cast<QResizeEvent*>(event)->size().width() != sharedFor_) {
            (void)measureInView();
            share();
            return false;
        }
        if (event->type() == QEvent::ToolTip)
            return showCutText(static_cast<QHelpEvent*>(event));
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        pressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        break;
    case QEvent::MouseButtonRelease:
        pressed_ = false;
        break;
    default:
        break;
    }
    return false;
}

void FileColumnsFit::folderShown()
{
    draggedHere_ = false;
    wanted_.clear();
    due_.start();
}

void FileColumnsFit::contentChanged()
{
    // The rows of a folder come in turns, and each turn may bring a wider
    // figure into view.
    due_.start();
}

void FileColumnsFit::sectionResized(int col)
{
    const QHeaderView* header = list_->header();
    // While the user drags one column, Qt stretches the last one to the
    // list's edge: that one is Qt's doing, not the user's.
    if (resizing_ || !pressed_ || col < 0 || col >= int(dragged_.size()) ||
        (header->stretchLastSection() && header->visualIndex(col) == header->count() - 1))
        return;
    dragged_[col] = header->sectionSize(col);
    draggedHere_ = true;
}

void FileColumnsFit::fit()
{
    // Once the user has set a width, the columns move only for a wider text
    // that came into view: a file changing in the folder, or a scroll through
    // texts no wider, leaves them as the user left them.
    if (measureInView() || !draggedHere_)
        share();
}

bool FileColumnsFit::measureInView()
{
    const QHeaderView* header = list_->header();
    const int count = header->count();
    wanted_.resize(count, 0);
    dragged_.resize(count, 0);
    const std::vector<int> before = wanted_;
    for (int col = Size; col < count; ++col)
        wanted_[col] = std::max(wanted_[col], header->sectionSizeHint(col));
    // The rows in view, as Qt's own fit of a column to its contents reads
    // them: a folder of thousands of files would keep the chooser from
    // showing them while every row was measured. What a column needed for
    // rows seen before stays, so that a column never narrows as the user
    // scrolls through the folder. The rows are found from the scroll bar and
    // the row height, never by asking the view where its rows stand, which
    // would make it lay out every row of the folder each time its rows come
    // in.
    const QAbstractItemModel* model = list_->model();
    const QModelIndex folder = list_->rootIndex();
    const int rows = model->rowCount(folder);
    if (rows > 0) {
        const int rowHeight =
            std::max(1, list_->sizeHintForIndex(model->index(0, Name, folder)).height());
        const int scrolled = list_->verticalScrollBar()->value();
        const int first = std::clamp(list_->verticalScrollMode() == QAbstractItemView::ScrollPerItem
                                         ? scrolled
                                         : scrolled / rowHeight,
                                     0, rows - 1);
        const int end = std::min(rows, first + list_->viewport()->height() / rowHeight + 2);
        for (int row = first; row < end; ++row) {
            for (int col = Size; col < count; ++col)
                wanted_[col] = std::max(
                    wanted_[col], list_->sizeHintForIndex(model->index(row, col, folder)).width());
        }
    }
    return wanted_ != before;
}

void FileColumnsFit::share()
{
    QHeaderView* header = list_->header();
    const int count = header->count();
    if (count <= Type || header->isSectionHidden(Name) || int(wanted_.size()) != count)
        return;
    sharedFor_ = list_->viewport()->width();
    const auto shown = [header](int col) {
        return !header->isSectionHidden(col);
    };
    const auto widthOf = [this](int col) {
        return dragged_[col] > 0 ? dragged_[col] : wanted_[col];
    };
    int others = 0;
    for (int col = Size; col < count; ++col) {
        if (col != Type && shown(col))
            others += widthOf(col);
    }
    const int room = std::max(0, sharedFor_ - others);
    // Full-width characters, as a Japanese name is written: with ten a name
    // elided in its middle still shows its first few and its extension; with
    // five a type shows what kind of file it is.
    const int nameLeast = dragged_[Name] > 0 ? dragged_[Name] : fullWidth() * 10;
    int type = shown(Type) ? widthOf(Type) : 0;
    if (type > 0 && dragged_[Type] == 0 && room - type < nameLeast) {
        const int typeLeast = std::min(type, fullWidth() * 5);
        type = room - nameLeast >= typeLeast ? room - nameLeast
                                             : std::max(header->minimumSectionSize(),
                                                        room * typeLeast / (nameLeast + typeLeast));
    }
    const int name =
        dragged_[Name] > 0 ? dragged_[Name] : std::max(header->minimumSectionSize(), room - type);

    resizing_ = true;
    for (int col = Size; col < count; ++col) {
        if (shown(col))
            resize(col, col == Type ? type : widthOf(col));
    }
    resize(Name, name);
    resizing_ = false;
}

int FileColumnsFit::fullWidth() const
{
    return list_->fontMetrics().horizontalAdvance(u'漢');
}

void FileColumnsFit::resize(int col, int width)
{
    QHeaderView* header = list_->header();
    if (header->sectionSize(col) != width)
        header->resizeSection(col, width);
}

// A text its column shows cut short is shown whole in the cell's tooltip;
// Qt's model gives its cells none.
bool FileColumnsFit::showCutText(const QHelpEvent* help)
{
    const QModelIndex index = list_->indexAt(help->pos());
    if (!index.isValid())
        return false;
    const QRect cell = list_->visualRect(index);
    if (list_->sizeHintForIndex(index).width() <= cell.width())
        return false;
    showToolTip(help->globalPos(), index.data().toString(), list_->viewport(), cell);
    return true;
}

} // namespace ui
