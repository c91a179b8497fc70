#pragma once

class Grid;
class QWidget;

namespace ui {

// The outer width, in pixels, that shows every column of the grid side by
// side with no horizontal scrolling: the columns, the row headers, the frame
// and room for the vertical scroll bar that a longer list brings. For the
// opening size of a window whose list should show whole.
[[nodiscard]] int widthShowingAllColumns(const Grid& grid);

// The width, in the grid's character units, that shows the column's header
// and the texts of the rows in view whole: those the grid shows, or, before
// it is laid out, as many from its top row as its screen could show.
[[nodiscard]] double contentColWidth(const Grid& grid, int col);

// Sizes the shown columns to what they hold in the rows in view, for a
// window that opens on its list: a column narrower than its header or its
// texts is widened, none is narrowed, a width the user set is kept, and the
// grid's outer width showing all columns stays within
// maxWidth pixels. When everything cannot fit, the columns holding the
// longest texts give way, sharing what is left at one width (never less
// than a quarter of maxWidth), so that the short codes and names beside
// them still show whole.
void fitColumnsToContent(Grid& grid, int maxWidth);

// The widest a grid of the window may be when the window grows to show it
// on its screen: the available width of the screen less the window's frame
// and, once the window shows, the part of the window that is not the grid.
[[nodiscard]] int widestGridOnScreen(const QWidget* window, const Grid& grid);

// fitColumnsToContent within the widest the grid's window lets it be on its
// screen.
void fitColumnsOnScreen(Grid& grid);

} // namespace ui
