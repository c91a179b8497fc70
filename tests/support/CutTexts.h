#pragma once

#include "platform/ui/Grid.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QStringList>
#include <QTreeWidget>

// What a user would find cut short at the window's opening: cells of the
// rows in view that their column shows with "…", and tree nodes in view that
// run past the tree's edge. Each is named with where it stands.
namespace cuttexts {

// The cells of the given columns, in the rows the grid shows, whose text is
// wider than the column leaves for it (its width less the cell's margins and
// grid line). A hidden column is left out.
inline QStringList inGrid(const Grid& grid, const QList<int>& cols)
{
    QStringList cut;
    const int top = std::max(grid.rowAt(0), 0) + 1;
    const int lastShown = grid.rowAt(grid.viewport()->height() - 1);
    const int bottom = lastShown < 0 ? grid.maxRows() : lastShown + 1;
    for (const int col : cols) {
        if (grid.isColHidden(col) || grid.isColumnHidden(col - 1))
            continue;
        const int room = grid.columnWidth(col - 1) - grid.cellPadding();
        for (int row = top; row <= bottom; ++row) {
            const QString text = grid.text(col, row);
            if (QFontMetrics(grid.cellFont(col, row)).horizontalAdvance(text) > room)
                cut << QStringLiteral("%1 (column %2, row %3)").arg(text).arg(col).arg(row);
        }
    }
    return cut;
}

// Every column of the grid that lies right of what the grid shows, so that
// the user scrolls to see it: the names of their headers.
inline QStringList offToTheRight(const Grid& grid)
{
    QStringList off;
    for (int col = 1; col <= grid.maxCols(); ++col) {
        if (grid.isColumnHidden(col - 1))
            continue;
        const int right = grid.columnViewportPosition(col - 1) + grid.columnWidth(col - 1);
        if (right > grid.viewport()->width())
            off << grid.colHeaderText(col);
    }
    return off;
}

// The nodes in view whose text runs past the tree's right edge.
inline QStringList inTree(const QTreeWidget& tree)
{
    QStringList cut;
    const int width = tree.viewport()->width();
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it) {
        const QModelIndex index = tree.indexFromItem(*it);
        const QRect rect = tree.visualRect(index);
        if (!rect.isValid() || rect.bottom() < 0 || rect.top() > tree.viewport()->height())
            continue;
        // The picture, the text and the margins the view gives the node.
        if (rect.left() + tree.sizeHintForIndex(index).width() > width)
            cut << (*it)->text(0);
    }
    return cut;
}

} // namespace cuttexts
