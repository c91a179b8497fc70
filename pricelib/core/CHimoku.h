#pragma once

#include <QString>

#include <array>

// One cost item (費目) of a construction unit price or of one of its rows.
class CHimoku
{
public:
    // "00" to "04".
    QString CODE;
    // The amount as text; "" when unset.
    QString Gaku;

    // There are always five cost items.
    [[nodiscard]] static constexpr int Count() { return 5; }
    // その他, 資材, 労務費, 外注費, 機械･損料 for 0 to 4; "" for any other index.
    [[nodiscard]] static QString Names(int index);
};

// The five cost items "00" to "04" of a header or a row, in that order
// (index 0 is the system's item 1).
using CHimokuSet = std::array<CHimoku, 5>;

// Five cost items with their codes set and their amounts empty.
[[nodiscard]] CHimokuSet makeHimokus();
