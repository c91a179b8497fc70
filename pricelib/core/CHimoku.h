#pragma once

#include "platform/vb/Currency.h"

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
    // How a refusal names the amount of item index: 費目「資材」の金額.
    [[nodiscard]] static QString amountField(int index);
};

// The five cost items "00" to "04" of a header or a row, in that order
// (index 0 is the system's item 1).
using CHimokuSet = std::array<CHimoku, 5>;

// Five cost items with their codes set and their amounts empty.
[[nodiscard]] CHimokuSet makeHimokus();

// The amounts of the five cost items of a row that shares out the items of
// another unit price (a construction price's items scaled by 数量 / 基準数量),
// made to add up to its amount exactly, as a sheet's items add up to its
// 金額: each item but その他 cut to the amount's last place (whole yen, or the
// decimals given), and the rest, either way, lands on その他 (the unit price
// was cut to its digits, the amount to whole yen). Items that hold nothing
// give the whole amount to item whole. Overflow where その他 cannot be held.
[[nodiscard]] vb::Result<std::array<vb::Currency, 5>>
shareOutHimoku(const std::array<vb::Currency, 5>& held, vb::Currency amount, int whole,
               int decimals = 0);
