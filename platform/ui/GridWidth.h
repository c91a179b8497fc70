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
// window that opens on its list, within maxWidth pixels of the grid's outer
// width, as each column's Grid::ColKind says: a width the user set is kept;
// codes and figures are widened to their header and cells first (a figure
// the user types to the largest value its cells take); texts share what
// room they leave at one width, the widest giving way first, down to their
// headers, and take what a code or figure column leaves empty beside its
// cells; paths share what the grid's own width leaves beside all these,
// down to their headers. Codes and figures that need more than maxWidth
// still get it, and the grid scrolls.
//
// A cell is measured as it is drawn: a picture by its picture, a check box
// by its box, a button by its caption, a text in the cell's own font. A text
// that spans several columns counts against their sum, and against none of
// them alone.
//
// In a grid that names no column a text, the columns holding the longest
// texts give way, sharing what is left at one width, so that the short
// codes and names beside them still show whole; no column is narrowed then,
// but in a grid that cannot grow, where a column gives the room its cells
// leave empty to columns whose texts are cut.
void fitColumnsToContent(Grid& grid, int maxWidth);

// fitColumnsToContent within the grid's own width: the window's size, which
// is the screen's for a window that opens maximised.
void fitColumnsInView(Grid& grid);

// The same fit for rows that came into view after the list was fitted,
// measuring those rows alone: a code or figure column is widened where one
// of them needs it, texts take what room is left, and paths what the
// grid's own width leaves. True when a column changed.
bool widenColumnsForRows(Grid& grid, int maxWidth, const std::vector<GridRows>& rows);

// For a grid made wider or narrower after its fit: its texts and paths share
// the room its other columns leave again, each up to what it asked for at
// the fits. Nothing is measured. True when a column changed.
bool shareRoomAmongTexts(Grid& grid);

// Where the column lies beyond the grid's right edge, narrows the texts and
// paths before it, down to their headers, the widest first, so that it
// shows with the columns at the left still in view; true when that was
// enough and done, false (nothing changed) when it would not be.
bool narrowTextsToShow(Grid& grid, int col);

// Whether the grid's columns may take more than the grid's own width, for a
// window the user can widen to see them. Not so for a grid whose width is
// fixed, one that has no horizontal scroll bar, or one in a window whose
// width is fixed: what lies beyond its edge would never be seen.
[[nodiscard]] bool gridMayGrow(const Grid& grid);

// The widest a grid of the window may be when the window grows to show it
// on its screen: the available width of the screen less the window's frame
// and, once the window shows, the part of the window that is not the grid.
[[nodiscard]] int widestGridOnScreen(const QWidget* window, const Grid& grid);

} // namespace ui
