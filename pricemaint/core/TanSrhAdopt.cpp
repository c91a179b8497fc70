/*
 * Settles one price from two texts, or from their rounded mean. The texts an option uses are read
 * as Currency first, and one that cannot be read ends the call. Smaller and larger hand back a
 * text unchanged, while the mean is worked out in 128-bit integers and formatted anew.
 */
#include "pricemaint/core/TanSrhAdopt.h"

#include "job/core/VrkKiteiDec.h"
#include "platform/vb/Currency.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/VbNumber.h"

namespace {

using Wide = __int128;

// floor(a / b) for b > 0.
Wide floorDiv(Wide a, Wide b)
{
    Wide q = a / b;
    // C++ division cuts toward zero, so a negative quotient with a remainder is lowered by one: -7
    // / 2 gives -3, then -4.
    if (a % b != 0 && a < 0)
        --q;
    return q;
}

bool isBlank(const QString& price)
{
    return price.trimmed().isEmpty();
}

} // namespace

namespace TanSrhAdopt {

Adopted adopt(const QString& current, const QString& previous, int option, int unit, int mode)
{
    Adopted out;
    out.price = current;
    const bool both = option != Current;
    const vb::Result<vb::Currency> a = vb::CheckedStoredPrice(current);
    // With Current chosen, previous is not read, so a bad text there refuses nothing.
    const vb::Result<vb::Currency> b =
        both ? vb::CheckedStoredPrice(previous) : vb::Result<vb::Currency>(vb::Currency());
    if (!a || !b) {
        out.refused = !a ? Adopted::Refused::Current : Adopted::Refused::Previous;
        out.why = !a ? a.error() : b.error();
        out.price.clear();
        return out;
    }
    if (!both || isBlank(current) || isBlank(previous))
        return out;
    if (option == Smaller || option == Larger) {
        const bool takePrevious = option == Smaller ? b.value() < a.value() : b.value() > a.value();
        if (takePrevious) {
            out.price = previous;
            out.fromPrevious = true;
        }
        return out;
    }
    // The mean in ten-thousandths of a yen, kept as twice its value so that
    // nothing is rounded before the chosen rounding.
    const Wide twiceMean = Wide(a.value().raw()) + b.value().raw();
    Wide step = vb::Currency::Scale;
    for (int i = 0; i < unit; ++i)
        step *= 10;
    // k of the unit added before cutting: 0.5 四捨五入, 0.9 切り上げ, 0 切り捨て.
    const Wide addTenths = mode == HalfUp ? 5 : mode == Up ? 9 : 0;
    // The factor 20 covers the doubled mean and the tenths. For 1001 and 1000 with unit 0, HalfUp
    // gives (200100000 + 100000) / 200000 = 1001, and Down gives 1000.
    const Wide units = floorDiv(twiceMean * 10 + 2 * addTenths * step, 20 * step);
    const Wide raw = units * step;
    // Compared before the cast to qint64 below, which could not hold a larger value.
    if (raw > Wide(vb::Currency::max().raw()) || raw < Wide(vb::Currency::min().raw())) {
        out.price.clear();
        out.outOfRange = true;
        return out;
    }
    out.price = VrkKiteiDec::FormatNum(vb::Currency::fromRaw(qint64(raw)));
    return out;
}

} // namespace TanSrhAdopt
