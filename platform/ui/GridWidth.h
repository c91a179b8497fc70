#pragma once

#include <vector>

class Grid;
class QWidget;

namespace ui {

// The outer width, in pixels, that shows every column of the grid side by
// side with no horizontal scrolling: the columns, the row headers, the frame
// and room for the vertical scroll bar that a longer list brings. For the
// opening size of a window whose list should show whole.
[[nodiscard]] int widthShowingAllColumns(const Grid& grid);

// Rows of a grid, 1-based, first through last; empty when last < first.
struct GridRows
{
    int first = 1;
    int last = 0;
    [[nodiscard]] bool isEmpty() const { return last < first; }
};

// The rows a fit measures: those the grid shows, or, before it is laid out,
// as many from its top row as its screen could show. Measuring every row of
// a long list would cost more than filling it.
[[nodiscard]] GridRows rowsInView(const Grid& grid);

// The width, in the grid's character units, that shows the column's header
// and the texts of the rows in view whole: those the grid shows, or, before
// it is laid out, as many from its top row as its screen could show.
[[nodiscard]] double contentColWidth(const Grid& grid, int col);

// Sizes the shown columns to what they hold in the rows in view, for a
// window that opens on its list: a column narrower than its header or its
// cells is widened, a width the user set is kept, and the grid's outer width
// showing all columns stays within maxWidth pixels. No column is narrowed,
// but in a grid that cannot grow, where the first fit takes from a column
// the room its cells leave empty, down to its cells, for columns whose texts
// are cut.
//
// A cell is measured as it is drawn: a picture by its picture, a check box
// by its box, a button by its caption, a text in the cell's own font. A text
// that spans several columns counts against their sum, and against none of
// them alone. When everything cannot fit, the columns holding the longest
// texts give way, sharing what is left at one width, so that the short
// codes and names beside them still show whole; in a grid that may grow
// beyond its own width (see gridMayGrow) they keep at least a quarter of
// maxWidth. Path columns (Grid::setColHoldsPaths) give way before any
// other: they share what the grid's own width leaves beside the others, down
// to their headers, and show the rest elided in the middle.
void fitColumnsToContent(Grid& grid, int maxWidth);

// The same fit for rows that came into view after the list was fitted,
// measuring those rows alone: a column is widened where one of them needs
// it, and none is narrowed, path columns included. True when a column
// changed.
bool widenColumnsForRows(Grid& grid, int maxWidth, const std::vector<GridRows>& rows);

// Whether the grid's columns may take more than the grid's own width, for a
// window the user can widen to see them. Not so for a grid whose width is
// fixed, one that has no horizontal scroll bar, or one in a window whose
// width is fixed: what lies beyond its edge would never be seen.
[[nodiscard]] bool gridMayGrow(const Grid& grid);

// The widest a grid of the window may be when the window grows to show it
// on its screen: the available width of the screen less the window's frame
// and, once the window shows, the part of the window that is not the grid.
[[nodiscard]] int widestGridOnScreen(const QWidget* window, const Grid& grid);

// The widest the grid's columns may make it: its own width, or where it may
// grow, widestGridOnScreen if that is wider.
[[nodiscard]] int widestGridAllowed(const Grid& grid);

// fitColumnsToContent within widestGridAllowed.
void fitColumnsOnScreen(Grid& grid);

} // namespace ui
