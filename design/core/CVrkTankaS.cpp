#include "design/core/CVrkTankaS.h"

#include "design/core/SekkeiNumber.h"

using namespace sekkeinum;

namespace {

// The exact sum of the texts; false when it would not fit.
bool exactSum(const QList<CVrkTankaGyo>& rows, int item, Exact& sum)
{
    sum = {};
    for (const CVrkTankaGyo& row : rows) {
        Exact value = exact(row.Himokus[item].Gaku);
        if (value.mantissa == 0)
            continue;
        while (sum.scale < value.scale) {
            if (__builtin_mul_overflow(sum.mantissa, 10, &sum.mantissa))
                return false;
            ++sum.scale;
        }
        while (value.scale < sum.scale) {
            if (__builtin_mul_overflow(value.mantissa, 10, &value.mantissa))
                return false;
            ++value.scale;
        }
        if (__builtin_add_overflow(sum.mantissa, value.mantissa, &sum.mantissa))
            return false;
    }
    return true;
}

// The rows' item scaled by quantity / base quantity.
double scaledTotal(const QList<CVrkTankaGyo>& rows, int item, const QString& quantity, double base)
{
    Exact sum;
    Exact product;
    if (exactSum(rows, item, sum) && multiply(sum, exact(quantity), product))
        return toDouble(product) / base;
    long double total = 0;
    for (const CVrkTankaGyo& row : rows)
        total += num(row.Himokus[item].Gaku);
    return double(total * num(quantity) / base);
}

} // namespace

bool CVrkTankaS::CalcHimoku()
{
    // Every item is written below; the rows alone are read.
    const double base = num(Ksuryo);
    vb::Currency items[5];
    vb::Currency running;
    for (int i = 0; i < CHimoku::Count(); ++i) {
        // Without a base quantity the ratio is 0.
        if (base == 0)
            continue;
        const vb::Result<vb::Currency> item = intCur(scaledTotal(gyo, i, Suryo, base));
        if (!item || !add(running, item.value()))
            return false;
        items[i] = item.value();
    }
    // The rounding difference, either way, lands on その他 so that the items
    // add up to the side's amount.
    const vb::Result<vb::Currency> amount = cur(kingaku);
    if (!amount)
        return false;
    const auto difference = vb::Result<vb::Currency>(amount.value()) - running;
    if (!difference || !add(items[0], difference.value()))
        return false;
    for (int i = 0; i < CHimoku::Count(); ++i)
        setText(Himokus[i].Gaku, items[i]);
    return true;
}
