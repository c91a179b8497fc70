#pragma once

#include <array>

struct FmtRecord;

// The column grid of a format's unit-price table, as every table page lays it
// out: the main program's design-document tables and the library's sheets and
// lists alike.
namespace FmtGrid {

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

} // namespace FmtGrid
