#include "platform/vb/StoredNumber.h"

#include "platform/vb/VbNumber.h"

#include <cmath>

namespace vb {

double StoredNumber(QStringView text)
{
    return CheckedStoredNumber(text).valueOr(0);
}

Result<double> CheckedStoredNumber(QStringView text)
{
    if (text.trimmed().isEmpty())
        return 0.0;
    // CDbl reads the whole text by the locale's rules, separators included,
    // and refuses a text with anything after the number.
    const Result<double> value = CDbl(text);
    if (!value)
        return value.error();
    if (!std::isfinite(value.value()))
        return Error::Overflow;
    return value.value();
}

Result<Currency> CheckedStoredPrice(QStringView text)
{
    const Result<double> value = CheckedStoredNumber(text);
    if (!value)
        return value.error();
    return CCur(value.value());
}

} // namespace vb
