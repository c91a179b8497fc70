#include "platform/vb/StoredNumber.h"

#include "platform/vb/VbNumber.h"

#include <cmath>

namespace vb {

double StoredNumber(QStringView text)
{
    return CheckedStoredNumber(text).valueOr(0);
}

bool IsBlankFigure(QStringView text)
{
    return text.trimmed().isEmpty();
}

Result<double> CheckedStoredNumber(QStringView text)
{
    if (IsBlankFigure(text))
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
    if (IsBlankFigure(text))
        return Currency();
    // Read by the same rules as CheckedStoredNumber, but from the decimal
    // digits straight to Currency, never through a double.
    return CCur(text);
}

} // namespace vb
