/*
 * Keeps a copy of the grid's rows, with their figures already read, and brings it up to date when
 * someone asks. Signals of the grid's model mark rows stale or shift the four parallel vectors;
 * table(), amounts() and figures() each call refresh(), which reads the stale rows again. Index i
 * in all four vectors is grid row i + 1. A Writing makes the changes reported during its life
 * count as known already.
 */
#include "design/ui/tableinput/HyoGridRows.h"

#include "platform/ui/Grid.h"
#include "platform/ui/GridModel.h"

#include <algorithm>

HyoGridRows::HyoGridRows(Grid& grid, int sourceCol)
    : QObject(&grid), grid_(grid), sourceCol_(sourceCol)
{
    GridModel* model = grid.gridModel();
    // Texts, locks and formats all arrive as dataChanged; a format alone
    // makes a row read again for nothing, which costs a read and no more.
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                if (!writing_)
                    markRows(from.row(), to.row());
            });
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                const auto at = std::size_t(first);
                const auto count = std::size_t(last - first + 1);
                // An insertion beyond the cached rows means the cache is already out of step:
                // refresh() sees the different size and rebuilds it.
                if (at > rows_.size())
                    return markRows(0, int(rows_.size()) - 1);
                // All four vectors take the same insertion, so that one index stays one row. Model
                // rows 2 to 3 give two entries at index 2, both stale.
                rows_.insert(rows_.begin() + qsizetype(at), count, SekkeiHyoInp::Row());
                amounts_.insert(amounts_.begin() + qsizetype(at), count, vb::TypedFigure());
                figures_.insert(figures_.begin() + qsizetype(at), count, Figures());
                stale_.insert(stale_.begin() + qsizetype(at), count, 1);
                anyStale_ = true;
            });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                const auto at = qsizetype(first);
                // Clipped to the rows cached. The rows that remain keep their values and marks, so
                // nothing needs reading again.
                const auto end = std::min(qsizetype(last) + 1, qsizetype(rows_.size()));
                if (at >= end)
                    return;
                rows_.erase(rows_.begin() + at, rows_.begin() + end);
                amounts_.erase(amounts_.begin() + at, amounts_.begin() + end);
                figures_.erase(figures_.begin() + at, figures_.begin() + end);
                stale_.erase(stale_.begin() + at, stale_.begin() + end);
            });
    // Marks the rows but leaves the sizes alone; refresh() compares these with the grid itself.
    const auto all = [this] {
        stale_.assign(stale_.size(), 1);
        anyStale_ = true;
    };
    connect(model, &QAbstractItemModel::modelReset, this, all);
    connect(model, &QAbstractItemModel::layoutChanged, this, all);
    connect(model, &QAbstractItemModel::columnsInserted, this, all);
    connect(model, &QAbstractItemModel::columnsRemoved, this, all);
}

void HyoGridRows::markRows(int first, int last)
{
    // Clipped at both ends: an empty range marks nothing and leaves anyStale_ as it was.
    first = std::max(first, 0);
    last = std::min(last, int(stale_.size()) - 1);
    for (int r = first; r <= last; ++r)
        stale_[std::size_t(r)] = 1;
    anyStale_ = anyStale_ || first <= last;
}

void HyoGridRows::readRow(int row)
{
    SekkeiHyoInp::Row& data = rows_[std::size_t(row - 1)];
    for (int c = 1; c <= SekkeiHyoInp::Cols; ++c)
        data.cell(c) = grid_.text(c, row);
    // The lock of column 1 is what makes a row fixed. An empty source cell reads as 0, a row with
    // no stored sheet.
    data.fixed = grid_.isLocked(1, row);
    data.sourceNo = qint32(grid_.text(sourceCol_, row).toInt());
    // Level rows hold group totals, which are read by no one.
    Figures& figures = figures_[std::size_t(row - 1)];
    if (SekkeiHyoInp::levelOf(data) == 0) {
        constexpr std::array<int, 6> cols = {
            SekkeiHyoInp::ColSuryo, SekkeiHyoInp::ColTanka, SekkeiHyoInp::ColKingaku, 11, 12, 13};
        for (std::size_t i = 0; i < cols.size(); ++i)
            figures[i] = vb::TypedFigure::read(data.cell(cols[i]));
    } else {
        figures = Figures();
    }
    // Index 2 is 金額. A level row gives an empty figure here, so that its group total is not
    // counted as an amount.
    amounts_[std::size_t(row - 1)] = figures[2];
}

void HyoGridRows::refresh()
{
    const auto n = std::size_t(std::max(grid_.maxRows(), 0));
    if (rows_.size() != n) {
        // Rows the model gave no notice of: read them all.
        rows_.assign(n, SekkeiHyoInp::Row());
        amounts_.assign(n, vb::TypedFigure());
        figures_.assign(n, Figures());
        stale_.assign(n, 1);
        anyStale_ = true;
    }
    if (!anyStale_)
        return;
    for (std::size_t i = 0; i < n; ++i) {
        if (stale_[i]) {
            readRow(int(i) + 1);
            stale_[i] = 0;
        }
    }
    anyStale_ = false;
}

// Hands out the cache itself: rows inserted or removed in the grid can move its storage, so the
// reference must not be kept across such a change.
SekkeiHyoInp::Table& HyoGridRows::table()
{
    refresh();
    return rows_;
}

const std::vector<vb::TypedFigure>& HyoGridRows::amounts()
{
    refresh();
    return amounts_;
}

const HyoGridRows::Figures& HyoGridRows::figures(int row)
{
    refresh();
    return figures_[std::size_t(row - 1)];
}

// The former value is kept, so that an inner Writing ending does not end the one around it.
HyoGridRows::Writing::Writing(HyoGridRows& rows) : rows_(rows), was_(rows.writing_)
{
    rows_.writing_ = true;
}

HyoGridRows::Writing::~Writing()
{
    rows_.writing_ = was_;
}
