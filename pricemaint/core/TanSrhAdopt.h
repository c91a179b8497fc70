#pragma once

#include "platform/vb/VbResult.h"

#include <QString>

// The price the adoption dialog settles on from the price just found
// (current) and the one picked in the search before it (previous).
namespace TanSrhAdopt {

// Adoption options (TanIdx), rounding units (MaruIdx: 10^n yen) and rounding
// modes (HasuIdx) as the dialog numbers them.
enum Option { Current = 0, Mean = 1, Smaller = 2, Larger = 3 };
enum Mode { HalfUp = 0, Down = 1, Up = 2 };

struct Adopted
{
    // The adopted price text; empty when a price is out of range.
    QString price;
    // The previous record goes out with the price (smaller or larger chose
    // it).
    bool fromPrevious = false;
    // The mean, rounded to its unit, lies beyond the fixed-point range.
    bool outOfRange = false;
    // A price the option takes that the stored-price reader refuses, and
    // why: no number ("見積", "24400円", TypeMismatch) or beyond the
    // fixed-point range (Overflow). Taken as it stands it would price what
    // adopts it at 0. The price is empty then.
    enum class Refused { None, Current, Previous } refused = Refused::None;
    vb::Error why = vb::Error::None;
};

// Each price the option takes is read as a stored price is read ("¥14500",
// "(24400)", "16800-" and full-width digits are prices). The current text
// when Current is chosen or a price is empty. The mean is
// exact: (current + previous) / 2 rounded to 10^unit yen by the mode,
// 切り上げ adding 0.9 of the unit before cutting (a remainder below a tenth
// of the unit is not raised). Smaller and larger take the previous text only
// when it is strictly smaller, or larger.
[[nodiscard]] Adopted adopt(const QString& current, const QString& previous, int option, int unit,
                            int mode);

} // namespace TanSrhAdopt
