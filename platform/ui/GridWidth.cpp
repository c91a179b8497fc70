#include "platform/ui/GridWidth.h"

#include "platform/ui/Grid.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridTextValidator.h"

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

// The figure with every digit the font's widest, for a value not known.
QString asWidestDigits(QString text, const QFontMetrics& metrics)
{
    QChar widest = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
            widest = QChar(digit);
    }
    for (QChar& c : text) {
        if (c.isDigit())
            c = widest;
    }
    return text;
}

// The pixels that show whole the largest value a cell of this type takes:
// a numeric cell's range as it is shown, or as many digits as an edit
// cell's limit holds, with the thousands separators a window may show them
// with once typed; 0 for a cell without a limit. Every digit counts as the
// font's widest, for the value is not known.
int fieldPixels(const GridCellType& type, const QFontMetrics& metrics)
{
    const auto asWidest = [&metrics](const QString& text) {
        return asWidestDigits(text, metrics);
    };
    if (type.kind == GridCellType::Numeric) {
        return std::max(
            textPixels(metrics, asWidest(GridTextValidator::formatNumber(type, type.maximum))),
            textPixels(metrics, asWidest(GridTextValidator::formatNumber(type, type.minimum))));
    }
    if (type.kind != GridCellType::Edit)
        return 0;
    int digits = type.maxBytes;
    if (type.maxChars > 0)
        digits = digits > 0 ? std::min(digits, type.maxChars) : type.maxChars;
    if (digits <= 0)
        return 0;
    QString grouped;
    for (int i = digits; i > 0; --i) {
        grouped += u'0';
        if (i > 1 && (i - 1) % 3 == 0)
            grouped += u',';
    }
    return textPixels(metrics, asWidest(grouped));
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
            const QString text = m_grid.shownText(col, row);
            const QFontMetrics& inFont = metrics(m_model.font(col, row));
            if (text.size() * m_widestChar <= atLeast)
                return 0;
            return textPixels(inFont, text);
        }
        }
    }

    // What the largest value the cell's type takes needs, for a column of
    // figures the user types, or, where the type sets no limit, the widest
    // figure the column is said to show.
    int field(int col, int row)
    {
        const GridCellType& type = m_model.cellType(col, row);
        if (&type != m_fieldType || col != m_fieldCol) {
            m_fieldType = &type;
            m_fieldCol = col;
            const QFontMetrics& inFont = metrics(m_model.font(col, row));
            m_fieldPixels = fieldPixels(type, inFont);
            const QString figure = m_grid.colWidestFigure(col);
            if (m_fieldPixels == 0 && !figure.isEmpty())
                m_fieldPixels = textPixels(inFont, asWidestDigits(figure, inFont));
        }
        return m_fieldPixels;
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
    const GridCellType* m_fieldType = nullptr;
    int m_fieldCol = 0;
    int m_fieldPixels = 0;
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

// The width of the row headers, shown or about to be, within the most they
// may take.
int rowHeaderWidth(const QHeaderView& rows)
{
    if (rows.isHidden())
        return 0;
    return std::min(std::max(rows.width(), rows.sizeHint().width()), rows.maximumWidth());
}

Needs measure(const Grid& grid, const std::vector<GridRows>& rows, bool beyondOwnWidth)
{
    const int cols = grid.maxCols();
    Needs needs;
    needs.headers.assign(size_t(cols), 0);
    if (!grid.horizontalHeader()->isHidden()) {
        const QFontMetrics header(grid.horizontalHeader()->font());
        for (int col = 1; col <= cols; ++col) {
            int& pixels = needs.headers[size_t(col - 1)];
            pixels = textPixels(header, grid.colHeaderText(col));
            if (grid.headersGiveWay())
                pixels = std::min(pixels, grid.givingHeaderPixels());
        }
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
                        if (grid.colKind(col) == Grid::ColKind::Figure)
                            widest = std::max(widest, cell.field(col, row));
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
    // Row headers take their width when the view lays itself out, which may
    // come after the fit.
    const int headers = rowHeaderWidth(*rows);
    return 2 * grid.frameWidth() + headers + (scrolls ? bar : 0);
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

// The least a text or path column is narrowed to: its header, or two
// characters where the header is shorter.
int textFloor(const Grid& grid, int col, const Needs& needs)
{
    return std::max(needs.headers[size_t(col - 1)] + grid.cellPadding(), grid.colWidthToPixels(2));
}

bool namesTexts(const Grid& grid)
{
    for (int col = 1; col <= grid.maxCols(); ++col) {
        if (grid.colKind(col) == Grid::ColKind::Text && !grid.isColHidden(col) &&
            !grid.isUserColWidth(col))
            return true;
    }
    return false;
}

int sum(const std::vector<int>& pixels)
{
    int total = 0;
    for (const int p : pixels)
        total += p;
    return total;
}

// Why the columns are fitted: a list's first fit, rows scrolled into view
// and measured alone, or the grid made wider or narrower, which measures
// nothing and moves only texts and paths.
enum class Pass { Opening, Rows, Resize };

// Sizes the shown columns to the needs measured, within maxWidth.
bool fit(Grid& grid, int maxWidth, const Needs& needs, Pass pass)
{
    // Columns a width is given to first (codes and figures, widths the user
    // set), those that give way in a grid that names no text, texts, and
    // paths.
    enum Group { Whole, Longest, Text, Path };
    struct Column
    {
        int col;
        int own;
        int wish;
        int floor;
        Group group;
    };
    const int padding = grid.cellPadding();
    const bool grows = gridMayGrow(grid);
    const bool named = namesTexts(grid);
    const bool opening = pass == Pass::Opening;
    const auto spanned = [&needs](int col) {
        return std::any_of(needs.spans.begin(), needs.spans.end(),
                           [col](const Needs::Span& s) { return s.first <= col && col <= s.last; });
    };
    std::vector<Column> shown;
    for (int col = 1; col <= grid.maxCols(); ++col) {
        if (grid.isColHidden(col) || grid.colWidth(col) <= 0)
            continue;
        const int own = grid.colWidthToPixels(grid.colWidth(col));
        const int content = needs.cells[size_t(col - 1)] + padding;
        // A width the user set is kept, though it still takes its room.
        if (grid.isUserColWidth(col)) {
            shown.push_back({col, own, own, own, Whole});
            continue;
        }
        const Grid::ColKind kind = grid.colKind(col);
        if (kind == Grid::ColKind::Text || kind == Grid::ColKind::Path) {
            // What a text asks for is kept from fit to fit: one narrowed to
            // share its room widens back to it as the grid grows.
            const int known = grid.colWish(col) > 0 ? grid.colWish(col) : own;
            const int wish =
                pass == Pass::Resize ? known : std::max(opening ? own : known, content);
            grid.setColWish(col, wish);
            const int floor = std::min(own, textFloor(grid, col, needs));
            shown.push_back({col, own, wish, floor, kind == Grid::ColKind::Text ? Text : Path});
            continue;
        }
        const int wish = std::max(own, content);
        Group group = named || kind == Grid::ColKind::Figure ? Whole : Longest;
        // At the first fit a code or figure column may give the room its
        // cells leave empty to a text cut short (in a grid that names none,
        // only where the grid cannot grow). Rows scrolled to later were not
        // all measured: they take nothing back.
        int floor = group == Whole ? wish : own;
        if (opening && !spanned(col) && (group == Whole || !grows))
            floor = std::min(group == Whole ? wish : own, content);
        shown.push_back({col, own, wish, floor, group});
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
        if (widens && need > have) {
            widens->wish += need - have;
            if (widens->group == Whole)
                widens->floor = widens->wish;
        }
    }

    const int room = maxWidth - widthBesideColumns(grid);
    std::vector<int> owns[4];
    std::vector<int> floors[4];
    std::vector<int> wishes[4];
    for (const Column& c : shown) {
        owns[c.group].push_back(c.own);
        floors[c.group].push_back(c.floor);
        wishes[c.group].push_back(c.wish);
    }
    std::vector<int> widths[4];
    widths[Whole] = wishes[Whole];
    const int left = room - sum(wishes[Whole]) - sum(floors[Path]);
    if (named) {
        widths[Text] = share(floors[Text], wishes[Text], left, 0);
        // Texts still cut take what the codes and figures leave empty, and
        // give back what they do not need.
        if (opening && sum(widths[Text]) < sum(wishes[Text])) {
            const int spare = sum(wishes[Whole]) - sum(floors[Whole]);
            widths[Text] = share(floors[Text], wishes[Text], left + spare, 0);
            int back = std::max(0, left + spare - sum(widths[Text]));
            for (size_t i = 0; i < widths[Whole].size(); ++i) {
                const int given = std::clamp(back, 0, wishes[Whole][i] - floors[Whole][i]);
                widths[Whole][i] = floors[Whole][i] + given;
                back -= given;
            }
        }
    } else {
        // A grid already wider than the room it has still gets its short
        // columns widened: a code or a 区分 cut short is never worth the
        // pixels saved. One that cannot grow widens only into the room it
        // has.
        widths[Longest] =
            opening && !grows
                ? giveBack(owns[Longest], floors[Longest], wishes[Longest], left)
                : share(floors[Longest], wishes[Longest], left, grows ? maxWidth / 4 : 0);
    }
    const int othersTotal = sum(widths[Whole]) + sum(widths[Longest]) + sum(widths[Text]);
    // Paths take what the grid's own width leaves beside the other columns:
    // their folders and files stay readable at both ends, elided in the
    // middle, while the columns after them stay in view.
    const int ownRoom = grows && grid.isVisible() ? grid.width() - widthBesideColumns(grid) : room;
    widths[Path] = share(floors[Path], wishes[Path], ownRoom - othersTotal, 0);

    bool changed = false;
    size_t next[4] = {0, 0, 0, 0};
    for (const Column& c : shown) {
        const int pixels = widths[c.group][next[c.group]++];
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
    width += rowHeaderWidth(*rows);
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
    // Where a column may give back what its cells leave empty, that is
    // measured too.
    const bool givesBack = namesTexts(grid) || !gridMayGrow(grid);
    (void)fit(grid, maxWidth, measure(grid, {rowsInView(grid)}, !givesBack), Pass::Opening);
}

bool widenColumnsForRows(Grid& grid, int maxWidth, const std::vector<GridRows>& rows)
{
    return fit(grid, maxWidth, measure(grid, rows, true), Pass::Rows);
}

bool shareRoomAmongTexts(Grid& grid)
{
    bool gives = false;
    for (int col = 1; col <= grid.maxCols() && !gives; ++col) {
        const Grid::ColKind kind = grid.colKind(col);
        gives = (kind == Grid::ColKind::Text || kind == Grid::ColKind::Path) &&
                !grid.isColHidden(col) && !grid.isUserColWidth(col);
    }
    return gives && fit(grid, grid.width(), measure(grid, {}, false), Pass::Resize);
}

bool narrowTextsToShow(Grid& grid, int col)
{
    if (col < 1 || col > grid.maxCols() || grid.isColumnHidden(col - 1) ||
        grid.horizontalScrollBar()->value() != 0)
        return false;
    const int left = grid.columnViewportPosition(col - 1);
    const int excess = left + grid.columnWidth(col - 1) - grid.viewport()->width();
    if (left < 0 || excess <= 0)
        return false;
    const Needs needs = measure(grid, {}, false);
    std::vector<int> texts;
    std::vector<int> floors;
    std::vector<int> widths;
    for (int c = 1; c < col; ++c) {
        const Grid::ColKind kind = grid.colKind(c);
        if ((kind != Grid::ColKind::Text && kind != Grid::ColKind::Path) || grid.isColHidden(c) ||
            grid.colWidth(c) <= 0 || grid.isUserColWidth(c))
            continue;
        texts.push_back(c);
        widths.push_back(grid.columnWidth(c - 1));
        floors.push_back(std::min(widths.back(), textFloor(grid, c, needs)));
    }
    if (sum(widths) - sum(floors) < excess)
        return false;
    const std::vector<int> narrowed = share(floors, widths, sum(widths) - excess, 0);
    for (size_t i = 0; i < texts.size(); ++i) {
        if (narrowed[i] != widths[i])
            grid.setColWidth(texts[i], grid.pixelsToColWidth(narrowed[i]));
    }
    return true;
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

void fitColumnsInView(Grid& grid)
{
    fitColumnsToContent(grid, grid.width());
}

} // namespace ui
