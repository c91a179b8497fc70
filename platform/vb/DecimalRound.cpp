#include "platform/vb/DecimalRound.h"

#include "platform/vb/DecimalDigits.h"

#include <algorithm>
#include <cmath>

namespace vb {

double FloorAtPlaces(double value, int places, double addend)
{
    if (value == 0 || !std::isfinite(value))
        return value;
    const detail::DecimalDigits x = detail::fromDouble(value, 15);
    const detail::DecimalDigits a = detail::fromDouble(addend, 15);
    // value × 10^places has wholeDigits digits before its point; with no
    // digit after it the value is already whole there.
    const long long wholeDigits = static_cast<long long>(x.pointPos) + places;
    if (wholeDigits >= x.count)
        return value;
    // Fewer than 15 digits, so the whole part fits.
    qint64 whole = 0;
    for (long long i = 0; i < wholeDigits; ++i)
        whole = whole * 10 + x.digit(static_cast<int>(i));
    // The digit at 10^-j after the point, of the fraction F of |value| ×
    // 10^places and of the addend A.
    const auto fractionDigit = [&](long long j) {
        return x.digit(static_cast<int>(wholeDigits + j - 1));
    };
    const auto addendDigit = [&](long long j) {
        return a.digit(static_cast<int>(a.pointPos + j - 1));
    };
    const long long last =
        std::max<long long>(x.count - wholeDigits, static_cast<long long>(a.count) - a.pointPos);
    qint64 floored = 0;
    if (!x.negative) {
        // Int(whole + F + A) is whole, plus one when F + A reaches 1.
        int carry = 0;
        for (long long j = last; j >= 1; --j)
            carry = fractionDigit(j) + addendDigit(j) + carry >= 10 ? 1 : 0;
        floored = whole + carry;
    } else {
        // Int(-(whole + F) + A) with F above 0 is -whole - 1, plus one when
        // A is at least F.
        int order = 0;
        for (long long j = 1; j <= last && order == 0; ++j)
            order = addendDigit(j) - fractionDigit(j);
        floored = -whole - 1 + (order >= 0 ? 1 : 0);
    }
    return detail::toDouble(detail::fromScaled(floored, places)).valueOr(value);
}

} // namespace vb
