#include "design/ui/window/TreeSizeDelegate.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace {

// Names renamed over and over would otherwise keep every old size.
constexpr qsizetype kMaxKept = 20000;

} // namespace

QSize TreeSizeDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    if (index.data(Qt::SizeHintRole).isValid())
        return QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem opt = option;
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
    if (sizes_.size() >= kMaxKept)
        sizes_.clear();
    sizes_.insert(std::move(key), size);
    return size;
}
