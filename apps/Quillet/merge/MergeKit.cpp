/*
 * Builds and fills the tick grids of the merge dialogs and drives their progress bar. Column 1
 * holds the check box, so text c of a line sits in column c + 2, and line r in row r + 1.
 */
#include "apps/Quillet/merge/MergeKit.h"

#include "platform/ui/Grid.h"
#include "platform/ui/GridRange.h"

#include <QCoreApplication>
#include <QProgressBar>

namespace MergeKit {

namespace {

// The classification the target lacks: &HE0E0E0.
const QColor kGrey(0xE0, 0xE0, 0xE0);

} // namespace

Grid* makeTickGrid(QWidget* parent, const QStringList& headers, const QList<double>& widths)
{
    auto* grid = new Grid(parent);
    grid->setMaxCols(int(headers.size()) + 1);
    grid->setMaxRows(0);
    grid->setDefaultRowHeightPoints(15);
    grid->setRowHeadersVisible(false);
    grid->setColHeaderText(1, QStringLiteral("選択"));
    grid->setColWidth(1, 5);
    for (int c = 0; c < headers.size(); ++c) {
        grid->setColHeaderText(c + 2, headers[c]);
        // A header without a width of its own gets 12; the sum below uses the same default.
        grid->setColWidth(c + 2, widths.value(c, 12));
    }
    int width = grid->colWidthToPixels(5);
    for (int c = 0; c < headers.size(); ++c)
        width += grid->colWidthToPixels(widths.value(c, 12));
    grid->setMinimumSize(width + 40, 160);
    return grid;
}

void fillTickGrid(Grid* grid, const QList<QStringList>& lines, const QList<bool>& grey)
{
    const Grid::LoadingGuard loading(*grid);
    const Grid::RedrawSuspender suspend(*grid);
    const int columns = grid->maxCols();
    // Emptied first so that ticks and grey from an earlier filling do not remain.
    grid->setMaxRows(0);
    grid->setMaxRows(int(lines.size()));
    grid->setCellType(GridRange::column(1), GridCellType::checkBox());
    grid->setAlignment(GridRange::column(1), Qt::AlignCenter);
    // Locking works together with the protection set below: the texts become read-only and the
    // ticks stay open.
    grid->setLocked(GridRange::columns(2, columns), true);
    grid->setLocked(GridRange::column(1), false);
    grid->setProtected(true);
    for (int r = 0; r < lines.size(); ++r) {
        // Texts beyond the last column are dropped: a grid of 3 columns takes 2 per line.
        for (int c = 0; c < lines[r].size() && c + 2 <= columns; ++c)
            grid->setText(c + 2, r + 1, lines[r][c]);
        if (grey.value(r, false))
            grid->setBackColor(GridRange::row(r + 1), kGrey);
    }
}

void setAllTicks(Grid* grid, bool ticked)
{
    for (int r = 1; r <= grid->maxRows(); ++r)
        grid->setChecked(1, r, ticked);
}

Progress::Progress(QProgressBar* bar) : bar_(bar)
{
    clock_.start();
    bar_->setValue(0);
}

// Hides the bar however the run ends; the bar itself is not deleted here.
Progress::~Progress()
{
    bar_->hide();
}

void Progress::step(qsizetype done, qsizetype total)
{
    if (clock_.elapsed() < 1000)
        return;
    bar_->setMaximum(int(total));
    bar_->setValue(int(done));
    bar_->show();
    // Repaints without taking clicks or keys, so the user cannot start something else in the
    // middle of a run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace MergeKit
