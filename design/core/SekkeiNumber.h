#pragma once

#include "platform/vb/Currency.h"

#include <QString>
#include <QStringView>

// The numbers of the design document. Its quantities, prices and amounts are
// decimal text; these read them as the number the text spells (thousands
// separators allowed, anything that is no number is 0) and compute amounts
// from them exactly, so that no yen is lost to binary fractions.
namespace sekkeinum {

// A decimal text read without rounding: mantissa x 10^-scale. Texts of more
// than 18 significant digits keep their first 18.
struct Exact
{
    __int128 mantissa = 0;
    int scale = 0;
};

[[nodiscard]] Exact exact(QStringView text);
[[nodiscard]] Exact exact(double value);

// The number the text spells; 0 for empty text or text that is no number.
[[nodiscard]] double num(QStringView text);
// The text as Currency (rounded to four decimals, ties to even); 0 for text
// that is no number or lies outside Currency's range.
[[nodiscard]] vb::Currency cur(QStringView text);

// The floor of the value after bringing it to four decimals (ties to even),
// as Currency; 0 outside Currency's range. The original's IntCur of a value,
// without the binary error of forming the value in double precision.
[[nodiscard]] vb::Currency intCur(const Exact& value);
[[nodiscard]] vb::Currency intCur(double value);
// intCur(a x b), the product formed exactly.
[[nodiscard]] vb::Currency intCurProduct(QStringView a, QStringView b);

// The exact product; false when it would not fit.
[[nodiscard]] bool multiply(const Exact& a, const Exact& b, Exact& product);
[[nodiscard]] double toDouble(const Exact& value);

// The general text form: Currency with up to four decimals and no trailing
// zeros; double with up to 15 significant digits.
[[nodiscard]] QString text(vb::Currency value);
[[nodiscard]] QString text(double value);
// The value as plain decimal text (never an exponent) of at most maxBytes
// characters: decimals that do not fit are cut off.
[[nodiscard]] QString fitText(double value, int maxBytes);

// field = text(value) or fitText(value, maxBytes), leaving a field that holds
// that text already as it is: a recalculation that comes to the same figures
// makes no new texts.
void setText(QString& field, vb::Currency value);
void setText(QString& field, double value);
void setFitText(QString& field, double value, int maxBytes);

// Sum of Currency values; an addition that would leave the range is skipped.
void add(vb::Currency& sum, vb::Currency value);

} // namespace sekkeinum
