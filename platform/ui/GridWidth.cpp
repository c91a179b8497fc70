#include "platform/ui/GridWidth.h"

#include "platform/ui/Grid.h"

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

namespace ui {

int widthShowingAllColumns(const Grid& grid)
{
    int width = grid.horizontalHeader()->length();
    // The row headers of a grid not yet shown have no width of their own yet.
    const QHeaderView* rows = grid.verticalHeader();
    if (!rows->isHidden())
        width += std::max(rows->width(), rows->sizeHint().width());
    return width + 2 * grid.frameWidth() + grid.verticalScrollBar()->sizeHint().width();
}

} // namespace ui
