#pragma once

#include <QList>

class Grid;

// The column widths a window remembers of its grid between openings. Only a
// width the user set is remembered, and only a column of texts or paths
// (Grid::ColKind) takes it back: a code or figure column opens at its
// default and is widened to what its rows hold, so that it is never
// narrower than its content, whatever width was stored for it.
namespace ui {

// How the window writes the widths: in the grid's character units as they
// are, or as whole characters.
enum class WidthUnits { Fractional, Whole };

// The widths to store for columns first to first + count - 1: the width the
// user set, rounded up to whole characters where the window stores whole
// numbers (so that the column shows no less than the user left it), or 0
// for a column whose width the program gave.
[[nodiscard]] QList<double> storedColWidths(const Grid& grid, int first, int count,
                                            WidthUnits units = WidthUnits::Fractional);

// Gives columns first onwards, as many as defaults holds, their widths as
// the window opens: a column of texts or paths whose stored width is not 0
// takes it as the user's; every other column takes its default as the
// program's, which the grid widens to what its rows hold. A stored width
// missing from the list counts as 0.
void restoreColWidths(Grid& grid, int first, const QList<double>& stored,
                      const QList<double>& defaults);

// 項目幅初期値: columns first onwards take their defaults as the program's,
// the widths the user set forgotten, and the grid fits them anew to the rows
// in view.
void resetColWidths(Grid& grid, int first, const QList<double>& defaults);

} // namespace ui
