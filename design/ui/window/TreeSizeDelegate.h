#pragma once

#include <QFont>
#include <QHash>
#include <QSize>
#include <QStyledItemDelegate>

// The item delegate of the document trees. A tree is fitted to its widest
// name (its column, or its pane), so it measures up to a thousand of its rows
// after every change to it, and laying out a name's text is most of that
// work. A name of the same text, font, picture and style always measures the
// same: its size is kept and given again instead of being laid out anew.
//
// A name the tree cuts short at its edge shows whole in a tool tip.
class TreeSizeDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    struct Key
    {
        QString text;
        QFont font;
        QSize decoration;
        int features = 0;
        int position = 0;
        const void* style = nullptr;
        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, qHash(key.font), key.decoration.width(),
                              key.decoration.height(), key.features, key.position,
                              quintptr(key.style));
        }
    };
    mutable QHash<Key, QSize> sizes_;
};
