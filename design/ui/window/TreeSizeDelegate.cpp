/*
 * Measures tree rows through a table of sizes already worked out, and uses the same measurement to
 * decide whether a hovered row needs its full text in a tool tip. Sizes that depend on more than
 * the table's key go straight to the base class.
 */
#include "design/ui/window/TreeSizeDelegate.h"

#include "platform/ui/ToolTips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QStyle>
#include <QWidget>

namespace {

// Names renamed over and over would otherwise keep every old size.
constexpr qsizetype kMaxKept = 20000;

} // namespace

QSize TreeSizeDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    // The base class returns a size the model supplies as it is, so it must not be kept under a
    // key that lacks it.
    if (index.data(Qt::SizeHintRole).isValid())
        return QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem opt = option;
    // Fills in the index's text, font and decoration, which the key needs; the caller's option may
    // not carry them yet.
    initStyleOption(&opt, index);
    // A wrapped text depends on the width it is given: measured every time.
    if (opt.features & QStyleOptionViewItem::WrapText)
        return QStyledItemDelegate::sizeHint(option, index);
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    Key key{opt.text,         opt.font,        opt.decorationSize, int(opt.features),
            int(opt.decorationPosition), style};
    if (const auto known = sizes_.constFind(key); known != sizes_.cend())
        return *known;
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Clearing before the insert keeps the table at 20000 entries or fewer.
    if (sizes_.size() >= kMaxKept)
        sizes_.clear();
    sizes_.insert(std::move(key), size);
    return size;
}

bool TreeSizeDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // A name needing 180 pixels in a 120-pixel rectangle counts as cut; one needing exactly 120
    // does not.
    const bool cut = event && event->type() == QEvent::ToolTip && view && index.isValid() &&
                     !index.data(Qt::ToolTipRole).isValid() &&
                     sizeHint(option, index).width() > option.rect.width();
    if (!cut)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    ui::showToolTip(event->globalPos(), index.data(Qt::DisplayRole).toString(), view->viewport(),
                    option.rect);
    return true;
}
