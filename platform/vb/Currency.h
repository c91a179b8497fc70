#pragma once

#include "platform/vb/VbResult.h"

#include <QString>

#include <array>
#include <compare>
#include <limits>
#include <string_view>

// The original Currency type: a 64-bit integer counting ten-thousandths, so
// sums of amounts are exact. Every operation that could leave the range
// reports Overflow instead of wrapping; products and quotients are rounded to
// four decimals half to even, as the original did.
namespace vb {

class Currency
{
public:
    static constexpr qint64 Scale = 10'000;

    constexpr Currency() = default;

    [[nodiscard]] static constexpr Currency fromRaw(qint64 raw)
    {
        Currency c;
        c.raw_ = raw;
        return c;
    }
    [[nodiscard]] static constexpr Result<Currency> fromInteger(qint64 value)
    {
        qint64 raw = 0;
        if (__builtin_mul_overflow(value, Scale, &raw))
            return Error::Overflow;
        return fromRaw(raw);
    }
    // The value rounded to four decimals half to even. The fraction is scaled
    // in double precision, and that step is what removes binary noise such as
    // 114.99999999999999 for 1.15 x 100; the whole part converts exactly. NaN,
    // infinities and values out of range give Overflow.
    [[nodiscard]] static Result<Currency> fromDouble(double value);
    // The value as a Double shows it (15 significant digits) rounded half
    // away from zero to at most four decimals, as Format rounds: 2.675 to two
    // decimals is 2.68, where the binary value lies below the half.
    [[nodiscard]] static Result<Currency> roundHalfAway(double value, int decimals);
    // Decimal text read exactly (no trip through double), by the rules of
    // CCur: blanks around, sign, thousands separators, exponent, parentheses.
    [[nodiscard]] static Result<Currency> fromString(QStringView text);

    static constexpr Currency max() { return fromRaw(std::numeric_limits<qint64>::max()); }
    static constexpr Currency min() { return fromRaw(std::numeric_limits<qint64>::min()); }

    [[nodiscard]] constexpr qint64 raw() const { return raw_; }
    [[nodiscard]] constexpr bool isZero() const { return raw_ == 0; }
    [[nodiscard]] constexpr bool isNegative() const { return raw_ < 0; }
    [[nodiscard]] double toDouble() const { return static_cast<double>(raw_) / Scale; }
    // The CStr form: up to four decimals without trailing zeros, "0" before
    // the point, no exponent.
    [[nodiscard]] QString toString() const;
    // toString's characters, written into buffer.
    [[nodiscard]] std::string_view toChars(std::array<char, 32>& buffer) const;

    friend constexpr bool operator==(Currency, Currency) = default;
    friend constexpr auto operator<=>(Currency, Currency) = default;

private:
    qint64 raw_ = 0;
};

namespace detail {

// n / d rounded half to even; d is never 0.
constexpr __int128 divideHalfEven(__int128 n, __int128 d)
{
    __int128 q = n / d;
    const __int128 r = n % d;
    if (r == 0)
        return q;
    const __int128 twice = 2 * (r < 0 ? -r : r);
    const __int128 divisor = d < 0 ? -d : d;
    if (twice > divisor || (twice == divisor && (q & 1) != 0))
        q += ((n < 0) != (d < 0)) ? -1 : 1;
    return q;
}

constexpr Result<Currency> fromWide(__int128 raw)
{
    if (raw > std::numeric_limits<qint64>::max() || raw < std::numeric_limits<qint64>::min())
        return Error::Overflow;
    return Currency::fromRaw(static_cast<qint64>(raw));
}

} // namespace detail

// Arithmetic takes results as well, so that a chain such as (a + b) * c
// carries the first error through to its end.
constexpr Result<Currency> operator+(Result<Currency> a, Result<Currency> b)
{
    if (!a)
        return a;
    if (!b)
        return b;
    return detail::fromWide(static_cast<__int128>(a.value().raw()) + b.value().raw());
}

constexpr Result<Currency> operator-(Result<Currency> a, Result<Currency> b)
{
    if (!a)
        return a;
    if (!b)
        return b;
    return detail::fromWide(static_cast<__int128>(a.value().raw()) - b.value().raw());
}

constexpr Result<Currency> operator-(Result<Currency> a)
{
    return Result<Currency>(Currency()) - a;
}

constexpr Result<Currency> operator*(Result<Currency> a, Result<Currency> b)
{
    if (!a)
        return a;
    if (!b)
        return b;
    const __int128 product = static_cast<__int128>(a.value().raw()) * b.value().raw();
    return detail::fromWide(detail::divideHalfEven(product, Currency::Scale));
}

constexpr Result<Currency> operator/(Result<Currency> a, Result<Currency> b)
{
    if (!a)
        return a;
    if (!b)
        return b;
    if (b.value().isZero())
        return Error::DivisionByZero;
    const __int128 numerator = static_cast<__int128>(a.value().raw()) * Currency::Scale;
    return detail::fromWide(detail::divideHalfEven(numerator, b.value().raw()));
}

// The original conversion functions to Currency.
[[nodiscard]] inline Result<Currency> CCur(double value)
{
    return Currency::fromDouble(value);
}
[[nodiscard]] inline Result<Currency> CCur(QStringView text)
{
    return Currency::fromString(text);
}

// Int (floor) and Fix (toward zero) keep four-decimal exactness. Int of the
// most negative values leaves the range.
[[nodiscard]] constexpr Result<Currency> Int(Currency value)
{
    const __int128 whole =
        value.raw() / Currency::Scale - (value.raw() % Currency::Scale < 0 ? 1 : 0);
    return detail::fromWide(whole * Currency::Scale);
}
[[nodiscard]] constexpr Currency Fix(Currency value)
{
    return Currency::fromRaw(value.raw() / Currency::Scale * Currency::Scale);
}

} // namespace vb
