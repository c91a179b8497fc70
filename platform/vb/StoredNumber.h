#pragma once

#include "platform/vb/Currency.h"
#include "platform/vb/VbResult.h"

#include <QStringView>

namespace vb {

// A quantity, unit price or amount as the system stores it: plain ("23610",
// "-12.5", "1.5E+3"), with thousands separators ("23,610", "1,234.5", as the
// editors and the price-book import write them), with blanks around it, or
// empty. Every reader of a stored figure goes through here: Val stops at the
// first separator, so "23,610" would price as 23. Empty text and text that is
// no number read as 0.
[[nodiscard]] double StoredNumber(QStringView text);

// Whether a stored figure is empty: nothing, or blanks of any kind (ASCII
// blanks, tabs, full-width blanks, line ends), which an outside edit or
// another program may leave where the system writes nothing. Every reader of
// a stored figure asks this one rule, not Trim, which removes ASCII blanks
// only.
[[nodiscard]] bool IsBlankFigure(QStringView text);

// The same for a reader that prices the figure: empty text is still 0 (the
// system writes nothing for no figure), but text that is no number ("abc",
// "24400円") is a type mismatch and a figure too large for a double an
// overflow, never a price of 0.
[[nodiscard]] Result<double> CheckedStoredNumber(QStringView text);

// A stored price as Currency, for a reader that prices it: as
// CheckedStoredNumber, read from its decimal digits, and a figure beyond what
// Currency holds is an overflow too.
[[nodiscard]] Result<Currency> CheckedStoredPrice(QStringView text);

} // namespace vb
