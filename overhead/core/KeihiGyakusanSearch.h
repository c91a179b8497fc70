#pragma once

#include "overhead/core/KeihiCalc.h"
#include "platform/vb/Currency.h"

#include <QString>

#include <functional>

// The search of the reverse computation (工事費逆計算): the direct cost whose
// construction price comes nearest a target, found on the price function
// alone, so that it runs without the design document.
namespace VrkKeihiGyakusan {

// The smallest direct cost a search starts from.
inline constexpr qint64 MinStartCyokko = 10'000;

// The starting direct cost: target × cyokko / kakaku, to the nearest thousand
// yen with halves up. False when the current price is not above 0 or the
// start lies below 10,000 yen (or out of range).
[[nodiscard]] bool StartCyokko(vb::Currency target, vb::Currency cyokko, vb::Currency kakaku,
                               vb::Currency& start);

// The construction price of a direct cost; false when it cannot be computed.
using PriceFunction = std::function<bool(vb::Currency cyokko, vb::Currency& kakaku)>;

struct SearchResult
{
    vb::Currency cyokko;
    vb::Currency kakaku;
    // How many prices the search asked for, the start's included.
    int evaluations = 0;
};

// From the start upward in steps of 10,000,000 yen, or downward in steps of
// the start's leading power of ten; a step that reaches the target (a price
// equal to it counts) shrinks tenfold until 1,000 yen, and the last candidate
// is then taken when its price lies strictly nearer the target than the last
// accepted cost's. A downward candidate at or below 0 is never priced and
// counts as reaching the target; it is never the result. The prices are
// compared exactly. False when a price cannot be computed or the upward
// search runs past any amount a job can hold.
[[nodiscard]] bool SearchCyokko(vb::Currency target, vb::Currency start, const PriceFunction& price,
                                SearchResult& found);

// The construction price of the direct cost under the input's other amounts
// (the chain of CalcKeihi): input.Cyokko becomes cyokko, result holds the
// breakdown.
[[nodiscard]] bool CalcKakaku(KeihiFamily family, KeihiInput& input, KeihiResult& result,
                              const KeihiParam& param, vb::Currency cyokko, vb::Currency& kakaku,
                              QString* error = nullptr);

} // namespace VrkKeihiGyakusan
