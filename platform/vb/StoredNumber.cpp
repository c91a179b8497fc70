#include "platform/vb/StoredNumber.h"

#include "platform/vb/VbNumber.h"

#include <cmath>

namespace vb {

double StoredNumber(QStringView text)
{
    if (text.trimmed().isEmpty())
        return 0;
    // CDbl reads the whole text by the locale's rules, separators included,
    // and refuses a text with anything after the number.
    const Result<double> value = CDbl(text);
    if (!value || !std::isfinite(value.value()))
        return 0;
    return value.value();
}

} // namespace vb
