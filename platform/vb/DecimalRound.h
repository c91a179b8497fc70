#pragma once

// Rounding at a decimal place of a value held as a Double. The original
// computed Int(value × 10^places + addend) ÷ 10^places in binary, where a
// decimal such as 0.57 scaled by 10^4 is 5699.999…, so that a floor took a
// whole unit of the last place off a value that has no more digits at all.
namespace vb {

// Int(value × 10^places + addend) ÷ 10^places, worked on the decimal digits
// the Double shows (15 significant, as Str and Format read it) and on the
// addend's. places may be negative: -2 rounds to hundreds. The addend lies
// in [0, 1): 0.5 rounds half up (toward plus infinity on a tie), 0 floors,
// and an addend just below 1 (0.9999) raises every value more than
// (1 - addend) of a step above a kept digit.
[[nodiscard]] double FloorAtPlaces(double value, int places, double addend);

} // namespace vb
