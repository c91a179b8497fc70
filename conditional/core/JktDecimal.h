#pragma once

#include <QString>

// Exact decimal helpers of the conditional unit prices: a double is taken as
// the decimal text of its 15 significant digits, as the system shows it, so
// rounding and formula text never see its binary noise.
namespace jktdecimal {

// mantissa x 10^-scale; exponent is floor(log10 |value|) of that form.
struct Decimal15
{
    __int128 mantissa = 0;
    int scale = 0;
    int exponent = 0;
};

[[nodiscard]] Decimal15 decimalForm(double value);
[[nodiscard]] __int128 pow10(int n);
[[nodiscard]] __int128 floorDiv(__int128 a, __int128 b);
[[nodiscard]] QString int128Text(__int128 v);
// The decimal form as plain text: no exponent, no trailing zeros.
[[nodiscard]] QString plainText(double value);

} // namespace jktdecimal
