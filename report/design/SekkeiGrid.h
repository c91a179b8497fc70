#pragma once

#include <array>

struct FmtRecord;

// The layout rules of the design-document tables that the printed pages and
// CSV layout A share: the column grid of a format and where the totals go.
namespace SekkeiGrid {

inline constexpr double HeadingHeight = 8; // mm

// The nine column edges (mm, 1-based; an edge no column sets stays 0), and
// the row height. Column weights (項目幅) are relative: the columns that are
// not lower members of a pair share the width TX1 … TX2 in proportion, in
// their loaded order. A format of no weight at all puts every edge on TX2.
struct ColumnGrid
{
    std::array<double, 10> edge{};
    double rowHeight = 0;

    // The cell of a column whose 表示順位 is jun: edge(jun) … edge(jun + 1).
    // False for a 表示順位 outside 1 … 8.
    [[nodiscard]] bool cell(int jun, double& left, double& right) const;
};

// 行数 of the format, at least 1: a format of 0 rows would divide by zero
// and begin a page before every row.
[[nodiscard]] int rowsPerPage(const FmtRecord& fmt);

[[nodiscard]] ColumnGrid CalcColumnEdges(const FmtRecord& fmt);

// Whether the i-th loaded column (0-based) is the upper member of a pair: a
// lower column (下段表示) shares its 表示順位.
[[nodiscard]] bool isUpperOfPair(const FmtRecord& fmt, int i);
[[nodiscard]] bool hasLowerColumn(const FmtRecord& fmt);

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
};

// style is 合計行スタイル: 0 one blank row, the totals to the next page when
// they do not fit; 1 one blank row unless that alone pushes them off the
// page; 2 no blank row; 3 to 5 the same with the second line. 設計内訳書 (kind
// 0) never has the second line. show is 合計行表示 and no 金抜き.
[[nodiscard]] TotalsPlace placeTotals(bool show, int style, int kind, int n, int r);

} // namespace SekkeiGrid
