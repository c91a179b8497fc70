#pragma once

class Grid;

namespace ui {

// The outer width, in pixels, that shows every column of the grid side by
// side with no horizontal scrolling: the columns, the row headers, the frame
// and room for the vertical scroll bar that a longer list brings. For the
// opening size of a window whose list should show whole.
[[nodiscard]] int widthShowingAllColumns(const Grid& grid);

} // namespace ui
