/*
 * Times the grid at 10,000 rows of 10 columns: filled and shown for the first time, refilled while
 * visible, and sorted by a numeric column. fill() does the loading for all three. The sort runs on
 * a grid that is not shown, so it measures no painting.
 */
#include "platform/ui/Grid.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

void fill(Grid& grid, int rows, int cols)
{
    // Both guards last until the function returns and so cover setActiveCell() too; the redraw
    // suspension, declared second, ends first.
    Grid::LoadingGuard loading(grid);
    Grid::RedrawSuspender suspend(grid);
    // Dropping the rows first lets a refill start from an empty grid.
    grid.setMaxRows(0);
    grid.setMaxCols(cols);
    grid.setMaxRows(rows);
    for (int r = 1; r <= rows; ++r) {
        grid.setRowHeightPoints(r, 15);
        // Cells count from 1, column before row. Row 33 gives 1023 % 997 = 26, and the texts
        // repeat every 997 rows.
        for (int c = 1; c <= cols; ++c)
            grid.setText(c, r, QString::number(r * 31 % 997) + QStringLiteral("名称"));
    }
    grid.setActiveCell(1, 1);
}

// Filling 10,000 rows of 10 columns and painting the first screen.
void BM_FillAndShow(benchmark::State& state)
{
    const int rows = int(state.range(0));
    for (auto _ : state) {
        Grid grid;
        grid.resize(1000, 700);
        grid.setCellType(GridRange::column(3), GridCellType::numeric(0, 0, 1e9, true));
        grid.show();
        fill(grid, rows, 10);
        grid.repaint();
        QApplication::processEvents();
        benchmark::DoNotOptimize(grid.text(10, rows));
    }
    state.SetItemsProcessed(state.iterations() * rows * 10);
}
BENCHMARK(BM_FillAndShow)->Arg(10000)->Unit(benchmark::kMillisecond);

// Refilling a grid that is already shown, as a window does when it redisplays.
void BM_Refill(benchmark::State& state)
{
    Grid grid;
    grid.resize(1000, 700);
    grid.show();
    fill(grid, 10000, 10);
    for (auto _ : state) {
        fill(grid, 10000, 10);
        grid.repaint();
    }
}
BENCHMARK(BM_Refill)->Unit(benchmark::kMillisecond);

void BM_SortNumeric(benchmark::State& state)
{
    Grid grid;
    grid.setCellType(GridRange::column(1), GridCellType::numeric(0, 0, 1e9));
    fill(grid, 10000, 10);
    for (auto _ : state) {
        // Alternating the direction makes each later sort start from the opposite order.
        grid.sortBlock(GridRange::all(), {{1, Qt::AscendingOrder}});
        grid.sortBlock(GridRange::all(), {{1, Qt::DescendingOrder}});
    }
}
BENCHMARK(BM_SortNumeric)->Unit(benchmark::kMillisecond);

} // namespace
