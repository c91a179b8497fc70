#pragma once

#include "design/core/SekkeiHyoInp.h"
#include "platform/vb/TypedFigure.h"

#include <QObject>

#include <array>
#include <vector>

class Grid;

// The rows of 表入力's grid as its structure check and totals read them. A
// row is read again from the grid only once the grid has changed it, so the
// totals after an edit read the edited row and not the whole document; rows
// that come, go or are rearranged are read afresh.
class HyoGridRows : public QObject
{
    Q_OBJECT

public:
    // sourceCol: the hidden column holding the stored sheet's no.
    HyoGridRows(Grid& grid, int sourceCol);

    // The rows as the grid holds them now. Level rows may be given their
    // group totals in place (CalcGokei) and written back under a Writing.
    [[nodiscard]] SekkeiHyoInp::Table& table();
    // Each row's 金額 as the totals read it, index for index with table().
    [[nodiscard]] const std::vector<vb::TypedFigure>& amounts();
    // A row's figures as typed: 数量, 単価, 金額 of the side shown (columns
    // 6, 8, 9), then of the other (11, 12, 13). Row 1-based.
    using Figures = std::array<vb::TypedFigure, 6>;
    [[nodiscard]] const Figures& figures(int row);
    // While one lives, what the grid is given are texts the rows already
    // hold (group totals written back): no row is read again for them, also
    // when the grid reports them at once at the end of a suspended redraw.
    class Writing
    {
    public:
        explicit Writing(HyoGridRows& rows);
        ~Writing();
        Writing(const Writing&) = delete;
        Writing& operator=(const Writing&) = delete;

    private:
        HyoGridRows& rows_;
        bool was_;
    };

private:
    void refresh();
    void markRows(int first, int last);
    void readRow(int row);

    Grid& grid_;
    int sourceCol_;
    SekkeiHyoInp::Table rows_;
    std::vector<vb::TypedFigure> amounts_;
    std::vector<Figures> figures_;
    std::vector<char> stale_;
    bool anyStale_ = true;
    bool writing_ = false;
};
