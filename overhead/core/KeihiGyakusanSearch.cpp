#include "overhead/core/KeihiGyakusanSearch.h"

#include <limits>

namespace VrkKeihiGyakusan {

namespace {

using vb::Currency;
using Wide = __int128;

constexpr qint64 Scale = Currency::Scale;
constexpr qint64 FinestStep = 1'000 * Scale;
constexpr qint64 UpwardStep = 10'000'000 * Scale;
// No job reaches a direct cost of ten trillion yen; an upward search that
// gets there is following a price that never reaches its target.
constexpr qint64 UpwardLimit = 10'000'000'000'000 * Scale;

Wide absolute(Wide value)
{
    return value < 0 ? -value : value;
}

// The power of ten of the amount's leading digit, in whole yen.
qint64 leadingPower(Currency amount)
{
    qint64 yen = amount.raw() / Scale;
    qint64 power = 1;
    while (yen >= 10) {
        yen /= 10;
        power *= 10;
    }
    return power * Scale;
}

} // namespace

bool StartCyokko(Currency target, Currency cyokko, Currency kakaku, Currency& start)
{
    if (kakaku.raw() <= 0)
        return false;
    // target × cyokko / kakaku as a Currency (four decimals, half to even),
    // then to the nearest thousand with halves up, on the exact value.
    const Wide product = Wide(target.raw()) * cyokko.raw();
    Wide quotient = product / kakaku.raw();
    const Wide rest = product % kakaku.raw();
    const Wide twice = 2 * absolute(rest);
    if (twice > kakaku.raw() || (twice == kakaku.raw() && (quotient & 1) != 0))
        quotient += product < 0 ? -1 : 1;
    const Wide shifted = quotient + FinestStep / 2;
    Wide thousands = shifted / FinestStep;
    if (shifted % FinestStep < 0)
        --thousands;
    const Wide raw = thousands * FinestStep;
    if (raw < Wide(MinStartCyokko) * Scale || raw > std::numeric_limits<qint64>::max())
        return false;
    start = Currency::fromRaw(qint64(raw));
    return true;
}

bool SearchCyokko(Currency target, Currency start, const PriceFunction& price, SearchResult& found)
{
    found = {};
    const auto priced = [&](qint64 cyokko, Currency& kakaku) {
        ++found.evaluations;
        return price(Currency::fromRaw(cyokko), kakaku);
    };
    Currency startPrice;
    if (!priced(start.raw(), startPrice))
        return false;
    if (startPrice == target) {
        found.cyokko = start;
        found.kakaku = startPrice;
        return true;
    }

    qint64 w = start.raw();
    Currency pw = startPrice;
    qint64 n = w;
    Currency pn;
    if (target > startPrice) {
        qint64 step = UpwardStep;
        for (;;) {
            n = w + step;
            if (n > UpwardLimit)
                return false;
            if (!priced(n, pn))
                return false;
            if (pn >= target) {
                if (step <= FinestStep)
                    break;
                step /= 10;
            } else {
                w = n;
                pw = pn;
            }
        }
    } else {
        qint64 step = leadingPower(start);
        bool pricedLast = false;
        for (;;) {
            n = w - step;
            pricedLast = n > 0;
            if (pricedLast && !priced(n, pn))
                return false;
            if (!pricedLast || pn <= target) {
                if (step <= FinestStep)
                    break;
                step /= 10;
            } else {
                w = n;
                pw = pn;
            }
        }
        // A candidate that was not priced has no price to compare: the
        // accepted cost stands.
        if (!pricedLast) {
            found.cyokko = Currency::fromRaw(w);
            found.kakaku = pw;
            return true;
        }
    }
    const Wide offN = absolute(Wide(pn.raw()) - target.raw());
    const Wide offW = absolute(Wide(pw.raw()) - target.raw());
    if (offN < offW) {
        found.cyokko = Currency::fromRaw(n);
        found.kakaku = pn;
    } else {
        found.cyokko = Currency::fromRaw(w);
        found.kakaku = pw;
    }
    return true;
}

bool CalcKakaku(KeihiFamily family, KeihiInput& input, KeihiResult& result,
                const KeihiParam& param, Currency cyokko, Currency& kakaku, QString* error)
{
    input.Cyokko = cyokko;
    if (!VrkKeihi::CalcKeihi(family, input, result, param, error))
        return false;
    kakaku = result.KojiKakaku;
    return true;
}

} // namespace VrkKeihiGyakusan
