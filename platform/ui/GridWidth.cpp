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

int contentPixels(const Grid& grid, int col)
{
    const QFontMetrics cells(grid.font());
    const QFontMetrics header(grid.horizontalHeader()->font());
    int widest = textPixels(header, grid.colHeaderText(col));
    // No character is wider than this (a full-width character from a
    // fallback font is about as wide as a line is high): a text too short to
    // pass the widest found so far is not measured, which keeps long lists
    // quick.
    const int widestChar = std::max({1, cells.maxWidth(), cells.height()});
    for (int row = 1; row <= grid.maxRows(); ++row) {
        const QString text = grid.text(col, row);
        if (text.size() * widestChar <= widest)
            continue;
        widest = std::max(widest, textPixels(cells, text));
    }
    return widest;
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
    return grid.pixelsToColWidth(contentPixels(grid, col) + grid.cellPadding());
}

void fitColumnsToContent(Grid& grid, int maxWidth)
{
    std::vector<int> cols;
    std::vector<int> own;
    std::vector<int> wish;
    for (int col = 1; col <= grid.maxCols(); ++col) {
        if (grid.isColHidden(col) || grid.colWidth(col) <= 0)
            continue;
        const int current = grid.colWidthToPixels(grid.colWidth(col));
        cols.push_back(col);
        own.push_back(current);
        wish.push_back(std::max(current, contentPixels(grid, col) + grid.cellPadding()));
    }
    if (cols.empty())
        return;
    int wishTotal = 0;
    for (const int pixels : wish)
        wishTotal += pixels;
    const int room = maxWidth - (widthShowingAllColumns(grid) - grid.horizontalHeader()->length());
    // A grid already wider than the room still gets its short columns
    // widened: a code or a 区分 cut short is never worth the pixels saved.
    const int limit = wishTotal <= room ? *std::max_element(wish.begin(), wish.end())
                                        : std::max(sharedLimit(own, wish, room), maxWidth / 4);
    for (size_t i = 0; i < cols.size(); ++i) {
        const int pixels = std::max(own[i], std::min(wish[i], limit));
        if (pixels != own[i])
            grid.setColWidth(cols[i], grid.pixelsToColWidth(pixels));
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
