#pragma once

#include "report/core/FmtGrid.h"

// The layout rules of the design-document tables that the printed pages and
// CSV layout A share: the column grid of a format (the one every table page
// uses) and where the totals go.
namespace SekkeiGrid {

using FmtGrid::CalcColumnEdges;
using FmtGrid::ColumnGrid;
using FmtGrid::hasLowerColumn;
using FmtGrid::HeadingHeight;
using FmtGrid::isUpperOfPair;
using FmtGrid::rowsPerPage;

// Where the totals of a table stand, given the row counter r after its last
// row on a page of n rows.
struct TotalsPlace
{
    bool print = false;      // false: no totals at all
    bool newPage = false;    // the first line begins a new page
    int row = 0;             // its row
    bool second = false;     // a second line (合計と単価)
    bool newPage2 = false;   // which begins a new page
    int row2 = 0;
    bool blankFirst = false; // the blank row was taken before the first line's new page
};

// style is 合計行スタイル: 0 one blank row, the totals to the next page when
// they do not fit; 1 one blank row unless that alone pushes them off the
// page; 2 no blank row; 3 to 5 the same with the second line. 設計内訳書 (kind
// 0) never has the second line. show is 合計行表示 and no 金抜き.
[[nodiscard]] TotalsPlace placeTotals(bool show, int style, int kind, int n, int r);

} // namespace SekkeiGrid
