#include "platform/ui/StoredColWidths.h"

#include "platform/ui/Grid.h"

#include <cmath>

namespace ui {

QList<double> storedColWidths(const Grid& grid, int first, int count, WidthUnits units)
{
    QList<double> widths;
    widths.reserve(count);
    for (int col = first; col < first + count; ++col) {
        if (!grid.isUserColWidth(col)) {
            widths.append(0);
            continue;
        }
        const double width = grid.colWidth(col);
        if (units == WidthUnits::Fractional) {
            widths.append(width);
            continue;
        }
        // The fewest whole characters that give the column the pixels it
        // has: rounded down, it would open a pixel short of the text it was
        // sized to.
        const int pixels = grid.colWidthToPixels(width);
        double whole = std::floor(width);
        while (grid.colWidthToPixels(whole) < pixels)
            ++whole;
        widths.append(whole);
    }
    return widths;
}

void restoreColWidths(Grid& grid, int first, const QList<double>& stored,
                      const QList<double>& defaults)
{
    for (qsizetype i = 0; i < defaults.size(); ++i) {
        const int col = first + int(i);
        const Grid::ColKind kind = grid.colKind(col);
        const double width = stored.value(i);
        if (width > 0 && (kind == Grid::ColKind::Text || kind == Grid::ColKind::Path))
            grid.setUserColWidth(col, width);
        else
            grid.resetColWidth(col, defaults[i]);
    }
}

void resetColWidths(Grid& grid, int first, const QList<double>& defaults)
{
    for (qsizetype i = 0; i < defaults.size(); ++i)
        grid.resetColWidth(first + int(i), defaults[i]);
    grid.fitAgain();
}

} // namespace ui
