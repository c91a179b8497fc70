#include "platform/ui/GridWidth.h"

#include "platform/ui/Grid.h"
#include "platform/ui/GridModel.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <limits>

namespace ui {
namespace {

// The widest line of the text; a cell may hold several. Whole pixels round
// the text's advance, which the cell's text layout may exceed by a fraction
// and then elide: one pixel more keeps the last character.
int textPixels(const QFontMetrics& metrics, const QString& text)
{
    if (!text.contains(u'\n'))
        return metrics.horizontalAdvance(text) + 1;
    int widest = 0;
    for (const QStringView line : QStringView(text).split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line.toString()) + 1);
    return widest;
}

// What a cell's content takes, drawn as the grid's delegate draws it.
class CellMeasure
{
public:
    explicit CellMeasure(const Grid& grid)
        : m_grid(grid), m_model(*grid.gridModel()), m_font(grid.font()), m_metrics(m_font),
          m_widestChar(widestChar(m_metrics))
    {}

    // The cell's pixels, or no more than atLeast when it cannot need more.
    int pixels(int col, int row, int atLeast)
    {
        const GridCellType& type = m_model.cellType(col, row);
        switch (type.kind) {
        case GridCellType::Picture: {
            const QPixmap picture = m_model.image(m_model.text(col, row));
            if (picture.isNull())
                return 0;
            const int height = std::max(1, m_grid.rowHeight(row - 1));
            return picture.size()
                .scaled(picture.width(), height, Qt::KeepAspectRatio)
                .boundedTo(picture.size())
                .width();
        }
        case GridCellType::CheckBox:
            return m_grid.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &m_grid) + 4;
        case GridCellType::Button:
            return textPixels(metrics(m_model.font(col, row)), type.caption) +
                   2 * m_grid.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &m_grid);
        default: {
            const QString text = m_model.text(col, row);
            const QFontMetrics& inFont = metrics(m_model.font(col, row));
            if (text.size() * m_widestChar <= atLeast)
                return 0;
            return textPixels(inFont, text);
        }
        }
    }

private:
    // No character is wider than this in the font (a full-width character
    // from a fallback font is about as wide as a line is high): a text too
    // short to pass a width already found is not measured.
    static int widestChar(const QFontMetrics& metrics)
    {
        return std::max({1, metrics.maxWidth(), metrics.height()});
    }

    // The metrics of the font a cell is drawn in, with its widest character.
    const QFontMetrics& metrics(const QFont& font)
    {
        if (font != m_font) {
            m_font = font;
            m_metrics = QFontMetrics(font);
            m_widestChar = widestChar(m_metrics);
        }
        return m_metrics;
    }

    const Grid& m_grid;
    const GridModel& m_model;
    QFont m_font;
    QFontMetrics m_metrics;
    int m_widestChar;
};

// What the measured rows ask of each column, in pixels without the cell's
// padding: its header, its single cells and the texts that span it with
// others. Measured beyond its own width only, where what a column leaves
// empty does not count: a text no wider than that is not measured.
struct Needs
{
    struct Span
    {
        int first;
        int last;
        int pixels;
    };
    std::vector<int> headers;
    std::vector<int> cells;
    std::vector<Span> spans;
};

Needs measure(const Grid& grid, const std::vector<GridRows>& rows, bool beyondOwnWidth)
{
    const int cols = grid.maxCols();
    Needs needs;
    needs.headers.assign(size_t(cols), 0);
    if (!grid.horizontalHeader()->isHidden()) {
        const QFontMetrics header(grid.horizontalHeader()->font());
        for (int col = 1; col <= cols; ++col)
            needs.headers[size_t(col - 1)] = textPixels(header, grid.colHeaderText(col));
    }
    needs.cells = needs.headers;
    for (int col = 1; beyondOwnWidth && col <= cols; ++col) {
        int& widest = needs.cells[size_t(col - 1)];
        // A width the user set is kept whatever its cells hold.
        widest = grid.isUserColWidth(col)
                     ? std::numeric_limits<int>::max() / 2
                     : std::max(widest, grid.columnWidth(col - 1) - grid.cellPadding());
    }
    CellMeasure cell(grid);
    for (const GridRows& span : rows) {
        for (int row = std::max(span.first, 1); row <= std::min(span.last, grid.maxRows()); ++row) {
            for (int col = 1; col <= cols;) {
                const int across = grid.columnSpan(row - 1, col - 1);
                if (across <= 1) {
                    if (!grid.isColumnHidden(col - 1)) {
                        int& widest = needs.cells[size_t(col - 1)];
                        widest = std::max(widest, cell.pixels(col, row, widest));
                    }
                    ++col;
                    continue;
                }
                // Columns left of a span's first one are measured before it,
                // so this is its first column, where its text stands.
                const int last = std::min(cols, col + across - 1);
                auto known =
                    std::find_if(needs.spans.begin(), needs.spans.end(), [&](const Needs::Span& s) {
                        return s.first == col && s.last == last;
                    });
                if (known == needs.spans.end())
                    known = needs.spans.insert(needs.spans.end(), {col, last, 0});
                known->pixels = std::max(known->pixels, cell.pixels(col, row, known->pixels));
                col = last + 1;
            }
        }
    }
    return needs;
}

// What the grid's outer width holds besides its columns: the frame, the row
// headers and the vertical scroll bar. Once the grid shows, the scroll bar
// counts only when its rows are higher than the grid; before, room is kept
// for the one a longer list brings.
int widthBesideColumns(const Grid& grid)
{
    const bool barOff = grid.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
    const int bar = barOff ? 0 : grid.verticalScrollBar()->sizeHint().width();
    const QHeaderView* rows = grid.verticalHeader();
    if (!grid.isVisible() || grid.viewport()->height() <= 0)
        return widthShowingAllColumns(grid) - grid.horizontalHeader()->length() -
               grid.verticalScrollBar()->sizeHint().width() + bar;
    const bool scrolls = grid.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
                         rows->length() > grid.viewport()->height();
    return 2 * grid.frameWidth() + (rows->isHidden() ? 0 : rows->width()) + (scrolls ? bar : 0);
}

// The one width that the widest columns share when the columns' wishes add
// up to more than room: every column keeps at least its floor.
int sharedLimit(const std::vector<int>& floor, const std::vector<int>& wish, int room)
{
    int low = 0;
    int high = *std::max_element(wish.begin(), wish.end());
    while (low < high) {
        const int limit = (low + high + 1) / 2;
        int total = 0;
        for (size_t i = 0; i < wish.size(); ++i)
            total += std::max(floor[i], std::min(wish[i], limit));
        if (total <= room)
            low = limit;
        else
            high = limit - 1;
    }
    return low;
}

// Widths for columns that share room: each its wish where all fit, else
// the widest share one width (not below leastLimit), none goes below its
// floor, and what one width for all leaves over is given a pixel each, so
// that no room stays empty beside a text cut short.
std::vector<int> share(const std::vector<int>& floor, const std::vector<int>& wish, int room,
                       int leastLimit)
{
    std::vector<int> pixels(wish.size());
    if (wish.empty())
        return pixels;
    int wishTotal = 0;
    for (const int w : wish)
        wishTotal += w;
    const int limit = wishTotal <= room ? *std::max_element(wish.begin(), wish.end())
                                        : std::max(sharedLimit(floor, wish, room), leastLimit);
    int total = 0;
    for (size_t i = 0; i < wish.size(); ++i) {
        pixels[i] = std::max(floor[i], std::min(wish[i], limit));
        total += pixels[i];
    }
    for (size_t i = 0; i < wish.size() && total < room; ++i) {
        if (pixels[i] < wish[i]) {
            ++pixels[i];
            ++total;
        }
    }
    return pixels;
}

// Widths for the columns of a grid that cannot grow, when their wishes
// exceed its room: the columns whose cells leave room empty give it up, down
// to their cells, to the columns whose texts are cut, which share it as in
// share; what these do not need goes back to those that gave it.
std::vector<int> giveBack(const std::vector<int>& own, const std::vector<int>& floor,
                          const std::vector<int>& wish, int room)
{
    int wishTotal = 0;
    for (const int w : wish)
        wishTotal += w;
    if (wishTotal <= room)
        return wish;
    std::vector<int> takerOwn;
    std::vector<int> takerWish;
    int given = 0;
    for (size_t i = 0; i < wish.size(); ++i) {
        if (wish[i] > own[i]) {
            takerOwn.push_back(own[i]);
            takerWish.push_back(wish[i]);
        } else {
            given += floor[i];
        }
    }
    const std::vector<int> taken = share(takerOwn, takerWish, room - given, 0);
    int left = room - given;
    for (const int pixels : taken)
        left -= pixels;
    std::vector<int> pixels(wish.size());
    size_t next = 0;
    for (size_t i = 0; i < wish.size(); ++i) {
        if (wish[i] > own[i]) {
            pixels[i] = taken[next++];
            continue;
        }
        const int back = std::clamp(left, 0, own[i] - floor[i]);
        pixels[i] = floor[i] + back;
        left -= back;
    }
    return pixels;
}

// Sizes the shown columns to the needs measured. opening: the list's first
// fit, in which path columns may give back width for the others.
bool fit(Grid& grid, int maxWidth, const Needs& needs, bool opening)
{
    struct Column
    {
        int col;
        int own;
        int wish;
        int floor;
        bool path;
    };
    const int padding = grid.cellPadding();
    const bool grows = gridMayGrow(grid);
    const auto spanned = [&needs](int col) {
        return std::any_of(needs.spans.begin(), needs.spans.end(),
                           [col](const Needs::Span& s) { return s.first <= col && col <= s.last; });
    };
    std::vector<Column> shown;
    for (int col = 1; col <= grid.maxCols(); ++col) {
        if (grid.isColHidden(col) || grid.colWidth(col) <= 0)
            continue;
        const int own = grid.colWidthToPixels(grid.colWidth(col));
        // A width the user set is kept, though it still takes its room.
        const bool user = grid.isUserColWidth(col);
        const bool path = !user && grid.colHoldsPaths(col);
        const int content = needs.cells[size_t(col - 1)] + padding;
        const int wish = user ? own : std::max(own, content);
        // At the first fit a path column may give back all but its header,
        // and in a grid that cannot grow a column may give back what its
        // cells leave empty, to a column whose texts are cut. Rows scrolled
        // to later were not all measured: they take nothing back.
        int floor = own;
        if (opening && path)
            floor = std::min(own, needs.headers[size_t(col - 1)] + padding);
        else if (opening && !grows && !user && !spanned(col))
            floor = std::min(own, content);
        shown.push_back({col, own, wish, floor, path});
    }
    if (shown.empty())
        return false;
    // What a spanning text needs beyond its columns goes to the last of them
    // that is not the user's.
    for (const Needs::Span& span : needs.spans) {
        int have = 0;
        Column* widens = nullptr;
        for (Column& c : shown) {
            if (c.col < span.first || c.col > span.last)
                continue;
            have += c.wish;
            if (!grid.isUserColWidth(c.col))
                widens = &c;
        }
        const int need = span.pixels + padding;
        if (widens && need > have)
            widens->wish += need - have;
    }

    const int room = maxWidth - widthBesideColumns(grid);
    std::vector<int> owns[2];
    std::vector<int> floors[2];
    std::vector<int> wishes[2];
    int pathFloors = 0;
    for (const Column& c : shown) {
        owns[c.path].push_back(c.own);
        floors[c.path].push_back(c.floor);
        wishes[c.path].push_back(c.wish);
        if (c.path)
            pathFloors += c.floor;
    }
    // A grid already wider than the room it may grow to still gets its short
    // columns widened: a code or a 区分 cut short is never worth the pixels
    // saved. One that cannot grow widens only into the room it has.
    const std::vector<int> others =
        opening && !grows
            ? giveBack(owns[0], floors[0], wishes[0], room - pathFloors)
            : share(floors[0], wishes[0], room - pathFloors, grows ? maxWidth / 4 : 0);
    int othersTotal = 0;
    for (const int pixels : others)
        othersTotal += pixels;
    // Paths take what the grid's own width leaves beside the other columns:
    // their folders and files stay readable at both ends, elided in the
    // middle, while the columns after them stay in view.
    const int ownRoom = grows && grid.isVisible() ? grid.width() - widthBesideColumns(grid) : room;
    const std::vector<int> paths = share(floors[1], wishes[1], ownRoom - othersTotal, 0);

    bool changed = false;
    size_t next[2] = {0, 0};
    for (const Column& c : shown) {
        const int pixels = (c.path ? paths : others)[next[c.path]++];
        if (pixels != c.own) {
            grid.setColWidth(c.col, grid.pixelsToColWidth(pixels));
            changed = true;
        }
    }
    return changed;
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

GridRows rowsInView(const Grid& grid)
{
    const int rows = grid.maxRows();
    if (rows == 0)
        return {};
    const int top = grid.rowAt(0);
    GridRows span{top < 0 ? 1 : top + 1, rows};
    int height = grid.viewport()->height();
    if (!grid.isVisible() || height <= 0) {
        const QScreen* screen = grid.screen();
        height = screen ? screen->availableGeometry().height() : 1024;
        int bottom = 0;
        span.last = span.first - 1;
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

double contentColWidth(const Grid& grid, int col)
{
    if (col < 1 || col > grid.maxCols())
        return 0;
    const int pixels = measure(grid, {rowsInView(grid)}, false).cells[size_t(col - 1)];
    return grid.pixelsToColWidth(pixels + grid.cellPadding());
}

void fitColumnsToContent(Grid& grid, int maxWidth)
{
    // Where the grid cannot grow, a column may give back what its cells
    // leave empty: that is measured too.
    (void)fit(grid, maxWidth, measure(grid, {rowsInView(grid)}, gridMayGrow(grid)), true);
}

bool widenColumnsForRows(Grid& grid, int maxWidth, const std::vector<GridRows>& rows)
{
    return fit(grid, maxWidth, measure(grid, rows, true), false);
}

bool gridMayGrow(const Grid& grid)
{
    if (grid.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ||
        grid.minimumWidth() == grid.maximumWidth())
        return false;
    const QWidget* window = grid.window();
    return window == &grid || window->minimumWidth() != window->maximumWidth();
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

int widestGridAllowed(const Grid& grid)
{
    // A grid already wider than its screen leaves still has its own width.
    return gridMayGrow(grid) ? std::max(grid.width(), widestGridOnScreen(grid.window(), grid))
                             : grid.width();
}

void fitColumnsOnScreen(Grid& grid)
{
    fitColumnsToContent(grid, widestGridAllowed(grid));
}

} // namespace ui
