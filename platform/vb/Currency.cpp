#include "platform/vb/Currency.h"

#include "platform/vb/DecimalDigits.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vb {

Result<Currency> Currency::fromDouble(double value)
{
    // The whole part is taken apart first: whole x 10^4 in double precision
    // would lose units beyond 2^53, so that an integral amount would not
    // convert exactly.
    if (!std::isfinite(value) || std::fabs(value) >= 1e15)
        return Error::Overflow;
    const double whole = std::trunc(value);
    const double scaledFraction = (value - whole) * static_cast<double>(Scale);
    const double floor = std::floor(scaledFraction);
    const double rest = scaledFraction - floor;
    auto fraction = static_cast<qint64>(floor);
    // Scale is even, so the parity of the fraction is that of the whole value.
    if (rest > 0.5 || (rest == 0.5 && (fraction & 1) != 0))
        ++fraction;
    return detail::fromWide(static_cast<__int128>(static_cast<qint64>(whole)) * Scale + fraction);
}

Result<Currency> Currency::roundHalfAway(double value, int decimals)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e15)
        return Error::Overflow;
    detail::DecimalDigits d = detail::fromDouble(value, 15);
    d.roundHalfAway(std::clamp(decimals, 0, 4));
    const Result<qint64> raw = detail::toScaled(d, 4);
    if (!raw)
        return raw.error();
    return fromRaw(raw.value());
}

Result<Currency> Currency::fromString(QStringView text)
{
    const Result<detail::DecimalDigits> parsed = detail::parseLocaleNumber(text);
    if (!parsed)
        return parsed.error();
    const Result<qint64> raw = detail::toScaled(parsed.value(), 4);
    if (!raw)
        return raw.error();
    return fromRaw(raw.value());
}

QString Currency::toString() const
{
    std::array<char, 32> buffer{};
    const std::string_view text = toChars(buffer);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

std::string_view Currency::toChars(std::array<char, 32>& buffer) const
{
    const quint64 magnitude =
        raw_ < 0 ? 0 - static_cast<quint64>(raw_) : static_cast<quint64>(raw_);
    char* const end = buffer.data() + buffer.size();
    char* p = end;
    quint64 fraction = magnitude % Scale;
    if (fraction != 0) {
        int places = 4;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --places;
        }
        for (; places > 0; --places, fraction /= 10)
            *--p = static_cast<char>('0' + fraction % 10);
        *--p = '.';
    }
    quint64 whole = magnitude / Scale;
    do {
        *--p = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (raw_ < 0)
        *--p = '-';
    return {p, std::size_t(end - p)};
}

} // namespace vb
