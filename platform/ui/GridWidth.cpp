#include "platform/ui/GridWidth.h"

#include "platform/ui/Grid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <vector>

namespace ui {
namespace {

// The widest line of the text; a cell may hold several. Whole pixels round
// the text's advance, which the cell's text layout may exceed by a fraction
// and then elide: one pixel more keeps the last character.
int textPixels(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QStringView line : QStringView(text).split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line.toString()) + 1);
    return widest;
}

// The rows whose texts a fit measures: those in view, from the top row down
// through the bottom of the grid, or, while the grid is not laid out yet,
// as many from the top as its screen could show. Measuring every row of a
// long list would cost more than filling it.
struct RowSpan
{
    int first = 1;
    int last = 0;
};

RowSpan rowsInView(const Grid& grid)
{
    const int rows = grid.maxRows();
    if (rows == 0)
        return {};
    const int top = grid.rowAt(0);
    RowSpan span{top < 0 ? 1 : top + 1, rows};
    int height = grid.viewport()->height();
    if (!grid.isVisible() || height <= 0) {
        const QScreen* screen = grid.screen();
        height = screen ? screen->availableGeometry().height() : 1024;
        int bottom = 0;
        for (int row = span.first; row <= rows && bottom < height; ++row) {
            bottom += grid.rowHeight(row - 1);
            span.last = row;
        }
        return span;
    }
    const int bottom = grid.rowAt(height - 1);
    if (bottom >= 0)
        span.last = bottom + 1;
    return span;
}

int contentPixels(const Grid& grid, int col, const RowSpan& rows)
{
    const QFontMetrics cells(grid.font());
    const QFontMetrics header(grid.horizontalHeader()->font());
    int widest = textPixels(header, grid.colHeaderText(col));
    // No character is wider than this (a full-width character from a
    // fallback font is about as wide as a line is high): a text too short to
    // pass the widest found so far is not measured.
    const int widestChar = std::max({1, cells.maxWidth(), cells.height()});
    for (int row = rows.first; row <= rows.last; ++row) {
        const QString text = grid.text(col, row);
        if (text.size() * widestChar <= widest)
            continue;
        widest = std::max(widest, textPixels(cells, text));
    }
    return widest;
}

// What the grid's outer width holds besides its columns: the frame, the row
// headers and the vertical scroll bar. Once the grid shows, the scroll bar
// counts only when its rows are higher than the grid; before, room is kept
// for the one a longer list brings.
int widthBesideColumns(const Grid& grid)
{
    if (!grid.isVisible() || grid.viewport()->height() <= 0)
        return widthShowingAllColumns(grid) - grid.horizontalHeader()->length();
    const QHeaderView* rows = grid.verticalHeader();
    const bool scrolls = rows->length() > grid.viewport()->height();
    return 2 * grid.frameWidth() + (rows->isHidden() ? 0 : rows->width()) +
           (scrolls ? grid.verticalScrollBar()->sizeHint().width() : 0);
}

// The one width that the widest columns share when the columns' wishes add
// up to more than room: every column keeps at least its own width.
int sharedLimit(const std::vector<int>& own, const std::vector<int>& wish, int room)
{
    int low = 0;
    int high = *std::max_element(wish.begin(), wish.end());
    while (low < high) {
        const int limit = (low + high + 1) / 2;
        int total = 0;
        for (size_t i = 0; i < wish.size(); ++i)
            total += std::max(own[i], std::min(wish[i], limit));
        if (total <= room)
            low = limit;
        else
            high = limit - 1;
    }
    return low;
}

} // namespace

int widthShowingAllColumns(const Grid& grid)
{
    int width = grid.horizontalHeader()->length();
    // The row headers of a grid not yet shown have no width of their own yet.
    const QHeaderView* rows = grid.verticalHeader();
    if (!rows->isHidden())
        width += std::max(rows->width(), rows->sizeHint().width());
    return width + 2 * grid.frameWidth() + grid.verticalScrollBar()->sizeHint().width();
}

double contentColWidth(const Grid& grid, int col)
{
    if (col < 1 || col > grid.maxCols())
        return 0;
    return grid.pixelsToColWidth(contentPixels(grid, col, rowsInView(grid)) + grid.cellPadding());
}

void fitColumnsToContent(Grid& grid, int maxWidth)
{
    std::vector<int> cols;
    std::vector<int> own;
    std::vector<int> wish;
    const RowSpan rows = rowsInView(grid);
    for (int col = 1; col <= grid.maxCols(); ++col) {
        if (grid.isColHidden(col) || grid.colWidth(col) <= 0)
            continue;
        const int current = grid.colWidthToPixels(grid.colWidth(col));
        cols.push_back(col);
        own.push_back(current);
        // A width the user set is kept, though it still takes its room.
        wish.push_back(grid.isUserColWidth(col) ? current
                                                : std::max(current, contentPixels(grid, col, rows) +
                                                                        grid.cellPadding()));
    }
    if (cols.empty())
        return;
    int wishTotal = 0;
    for (const int pixels : wish)
        wishTotal += pixels;
    const int room = maxWidth - widthBesideColumns(grid);
    // A grid already wider than the room still gets its short columns
    // widened: a code or a 区分 cut short is never worth the pixels saved.
    const int limit = wishTotal <= room ? *std::max_element(wish.begin(), wish.end())
                                        : std::max(sharedLimit(own, wish, room), maxWidth / 4);
    std::vector<int> pixels(cols.size());
    int total = 0;
    for (size_t i = 0; i < cols.size(); ++i) {
        pixels[i] = std::max(own[i], std::min(wish[i], limit));
        total += pixels[i];
    }
    // The columns that share are given what one width for all leaves over,
    // a pixel each, so that no room stays empty beside a text cut short.
    for (size_t i = 0; i < cols.size() && total < room; ++i) {
        if (pixels[i] < wish[i]) {
            ++pixels[i];
            ++total;
        }
    }
    for (size_t i = 0; i < cols.size(); ++i) {
        if (pixels[i] != own[i])
            grid.setColWidth(cols[i], grid.pixelsToColWidth(pixels[i]));
    }
}

int widestGridOnScreen(const QWidget* window, const Grid& grid)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return widthShowingAllColumns(grid);
    const int frame = window->frameGeometry().width() - window->width();
    // Until the window shows, its layout has not placed the grid yet.
    const int around =
        window->isVisible() && grid.width() < window->width() ? window->width() - grid.width() : 0;
    return screen->availableGeometry().width() - frame - around;
}

void fitColumnsOnScreen(Grid& grid)
{
    fitColumnsToContent(grid, widestGridOnScreen(grid.window(), grid));
}

} // namespace ui
