#pragma once

#include <QString>

// Format with the original language's user-defined patterns.
//
// Numbers: "0" shows a digit or 0, "#" a digit or nothing (so zero under "#"
// is empty), "." the decimal point (kept even without decimals: "#,##0."
// gives "1,234."), "," between digit places groups thousands and at the end
// of the whole part divides by 1000, "%" multiplies by 100, text in quotes or
// after "\" and any other character stand as they are. Up to three sections
// separated by ";" serve positive, negative and zero values; an empty section
// falls back to the first, and only a value formatted with the first section
// gets a "-". Rounding is half away from zero at the last decimal place, on
// the 15 significant digits a Double shows (so 2.675 gives 2.68 with "0.00").
// Decimal places with "#" are dropped from the end when zero ("0.0#": 1.5 is
// "1.5", 1.25 "1.25"); as many remain as the pattern has "0" places after the
// point.
//
// Text: "@" shows a character or a blank, "&" a character or nothing, filled
// from the right unless "!" is given; "<" and ">" lower or raise the case.
// A text pattern without "@" or "&" shows the whole text after its literals.
// Text that is a number, formatted with a number pattern, is formatted as
// that number; other text comes back as it is.
namespace vb {

class Currency;

[[nodiscard]] QString Format(double value, QStringView pattern);
// Exact: the digits of the Currency value, no trip through double.
[[nodiscard]] QString Format(Currency value, QStringView pattern);
[[nodiscard]] QString Format(QStringView text, QStringView pattern);

} // namespace vb
