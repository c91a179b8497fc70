#pragma once

#include "platform/vb/VbResult.h"

#include <QString>

namespace vb {
class Currency;
}

// Rounding and display of quantities, unit prices and amounts by the defaults
// in VrkDec::gKit. Every rounding first holds the value as four-decimal fixed
// point (vb::Currency, ties to even), which removes binary noise such as
// 114.99999999999999 for 1.15 x 100; a value beyond that range is reported as
// vb::Error::Overflow rather than taken as 0.
namespace VrkKiteiDec {

// The quantity by 数量丸め, 数量桁 and 端数処理ﾀｲﾌﾟ as display text (with
// thousands separators); with the switch off, the value's general text form.
// An undefined rounding type gives an empty text.
[[nodiscard]] vb::Result<QString> RoundSuryoStr(double value);
// The same rounding as a number (an undefined type gives 0).
[[nodiscard]] vb::Result<double> RoundSuryo(double value);
// The unit price by 単価丸め, 単価桁 and 端数処理ﾀｲﾌﾟ.
[[nodiscard]] vb::Result<double> RoundTanka(double value);
// Built-up unit prices of the design document: with 積上げ単価フラグ 1 floored
// to four significant digits (zero and negative values unchanged), otherwise
// RoundTanka.
[[nodiscard]] vb::Result<double> RoundTsumiage(double value);
// The value cut to `digits` significant digits; mode 0 rounds half up, 1 raises,
// any other mode floors. Zero and negative values come back unchanged.
[[nodiscard]] double RoundSignificant(double value, double digits, int mode);
// Int (the floor) of the value after the four-decimal step; 2.99999 gives 3.
[[nodiscard]] vb::Result<double> IntCur(double value);
[[nodiscard]] vb::Result<double> IntCur2(double value);
// The number the value's general text form reads as: a single-precision or
// fixed-point value becomes the double it displays as.
[[nodiscard]] double ValNum(double value);
[[nodiscard]] double ValNum(float value);
[[nodiscard]] double ValNum(vb::Currency value);
// Thousands separators and every significant decimal: 1234.5 "1,234.5",
// 1234 "1,234".
[[nodiscard]] QString FormatNum(double value);
// The same from the digits of a Currency, exact whatever its magnitude.
[[nodiscard]] QString FormatNum(vb::Currency value);
// Thousands separators and decimals cut (not rounded) to `decimals`. Text is
// read as a typed figure is (vb::TypedFigure: full-width forms, separators,
// signs, exponents). A text that is no number, or negative decimals, give an
// empty text; a figure past what Currency holds comes back as it is stored,
// for the box or the calculation that reads it to name it as a typed one
// (vb::TypedFigure::refusal). `width` is the characters the field was laid
// out for; a longer number is still given whole: the original kept only its
// rightmost `width` characters, which read as another number
// (1,234,567,890.123 in fifteen as 234,567,890.123).
[[nodiscard]] QString FormatFixed(double value, int decimals, int width);
[[nodiscard]] QString FormatFixed(const QString& value, int decimals, int width);

// A quantity as the design document keeps it. Its boxes and its sheets'
// rows show a quantity cut to three decimals and store what they show, so a
// quantity of more decimals (a conditional table's 基準数量, a row computed
// with 数量丸め off) is priced on those three wherever it is priced: cut to
// three (FormatFixed). One of three decimals or fewer, and text that is no
// number, stay as they are.
void KeepQuantity(QString& quantity);

// The message that refuses a figure Currency cannot hold: what names it
// ("一位単価「掘削」の金額") and the range follows.
[[nodiscard]] QString TooLarge(const QString& what);

} // namespace VrkKiteiDec
