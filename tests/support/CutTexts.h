#pragma once

#include "PlainTexts.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridModel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QTreeWidget>

// What a user would find cut short at the window's opening: cells of the
// rows in view that their column shows with "…", and tree nodes in view that
// run past the tree's edge. Each is named with where it stands.
namespace cuttexts {

// The cells of the given columns, in the rows the grid shows, whose text is
// wider than the column leaves for it (its width less the cell's margins and
// grid line; the columns' widths where the cell spans several). A hidden
// column is left out.
inline QStringList inGrid(const Grid& grid, const QList<int>& cols)
{
    QStringList cut;
    const int top = std::max(grid.rowAt(0), 0) + 1;
    const int lastShown = grid.rowAt(grid.viewport()->height() - 1);
    const int bottom = lastShown < 0 ? grid.maxRows() : lastShown + 1;
    for (const int col : cols) {
        if (grid.isColHidden(col) || grid.isColumnHidden(col - 1))
            continue;
        for (int row = top; row <= bottom; ++row) {
            int room = -grid.cellPadding();
            for (int spanned = 0; spanned < grid.columnSpan(row - 1, col - 1); ++spanned)
                room += grid.columnWidth(col - 1 + spanned);
            const QString text = grid.shownText(col, row);
            if (QFontMetrics(grid.cellFont(col, row)).horizontalAdvance(text) > room)
                cut << QStringLiteral("%1 (column %2, row %3)").arg(text).arg(col).arg(row);
        }
    }
    return cut;
}

// Every shown column of the grid that lies wholly or partly outside what
// the grid shows, left or right, so that the user scrolls to see it or never
// can: the names of their headers, or their numbers where the headers are
// hidden.
inline QStringList outOfView(const Grid& grid)
{
    QStringList off;
    for (int col = 1; col <= grid.maxCols(); ++col) {
        if (grid.isColumnHidden(col - 1) || grid.columnWidth(col - 1) <= 0)
            continue;
        const int left = grid.columnViewportPosition(col - 1);
        if (left < 0 || left + grid.columnWidth(col - 1) > grid.viewport()->width())
            off << (grid.horizontalHeader()->isHidden() ? QStringLiteral("column %1").arg(col)
                                                        : grid.colHeaderText(col));
    }
    return off;
}

// The label a tooltip is drawn by while one shows, or null.
inline QLabel* shownTooltipLabel()
{
    if (!QToolTip::isVisible())
        return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return qobject_cast<QLabel*>(widget);
    }
    return nullptr;
}

// The text a tooltip's label draws, line by line as the user reads it: its
// text as it stands when it shows plain text, what the markup renders to
// when it reads its text as markup.
inline QString drawnText(const QLabel& label)
{
    if (!plaintexts::drawnAsMarkup(label))
        return label.text();
    QTextDocument shown;
    shown.setHtml(label.text());
    return shown.toPlainText();
}

// The tooltip a user finds resting the pointer on the cell, as the text its
// label draws; empty when none shows.
inline QString tooltipOf(Grid& grid, int col, int row)
{
    // A tooltip hides after a short delay: the last one must be gone.
    QToolTip::hideText();
    (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000);
    const QRect cell = grid.visualRect(grid.gridModel()->index(row - 1, col - 1));
    QHelpEvent help(QEvent::ToolTip, cell.center(), grid.viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(grid.viewport(), &help);
    const QLabel* label = shownTooltipLabel();
    return label ? drawnText(*label) : QString();
}

// What a column of pictures needs to show them and its header whole: its
// widest picture at its row's height, or its header, and the cell's margins.
inline int pictureColumnPixels(const Grid& grid, int col)
{
    int widest =
        QFontMetrics(grid.horizontalHeader()->font()).horizontalAdvance(grid.colHeaderText(col)) +
        1;
    for (int row = 1; row <= grid.maxRows(); ++row) {
        const QPixmap picture = grid.gridModel()->image(grid.text(col, row));
        if (!picture.isNull() && picture.height() > 0)
            widest = std::max(widest,
                              std::min(picture.width(), picture.width() * grid.rowHeight(row - 1) /
                                                            picture.height()));
    }
    return widest + grid.cellPadding();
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
