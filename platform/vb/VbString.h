#pragma once

#include <QString>

#include <array>
#include <concepts>
#include <string_view>

// Numbers as text, and blank trimming, by the original language's rules.
namespace vb {

class Currency;

// The general text form: at most 15 significant digits, no thousands
// separators, "0" before the point (CStr(0.5) is "0.5"), and the exponent
// form from 1E+15 up and below 1E-04 ("1E+15", "1.5E-05").
[[nodiscard]] QString CStr(double value);
// The general form of a Single: at most 7 significant digits, the exponent
// form from 1E+07 up and below 1E-04 ("1.234568E+07").
[[nodiscard]] QString CStrSingle(float value);
// Up to four decimals without trailing zeros, never an exponent.
[[nodiscard]] QString CStr(Currency value);
[[nodiscard]] QString CStr(qint64 value);
// CStr's characters of a Double, written into buffer.
[[nodiscard]] std::string_view CStrChars(double value, std::array<char, 40>& buffer);
// field = CStr(value), except that a field holding that text already is left
// as it is: a calculation that comes to the same figures makes no new text.
void AssignCStr(QString& field, double value);
void AssignCStr(QString& field, Currency value);
// field = text, left as it is when it holds that text already.
void AssignLatin1(QString& field, std::string_view text);
template <std::integral T>
requires(!std::same_as<T, bool>) [[nodiscard]] QString CStr(T value)
{
    return CStr(static_cast<qint64>(value));
}

// Str: the general form with a blank in front of a number that is not
// negative and without the "0" before the point (Str(0.5) is " .5",
// Str(-0.5) is "-.5").
[[nodiscard]] QString Str(double value);
[[nodiscard]] QString Str(Currency value);
[[nodiscard]] QString Str(qint64 value);
template <std::integral T>
requires(!std::same_as<T, bool>) [[nodiscard]] QString Str(T value)
{
    return Str(static_cast<qint64>(value));
}

// Remove ASCII blanks (U+0020) only: full-width blanks and tabs stay.
[[nodiscard]] QString Trim(QStringView s);
[[nodiscard]] QString LTrim(QStringView s);
[[nodiscard]] QString RTrim(QStringView s);

} // namespace vb
