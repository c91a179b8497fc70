#pragma once

#include "platform/vb/Currency.h"

#include <QString>
#include <QStringView>

class CGyo;

// The numbers of the design document. Its quantities, prices and amounts are
// decimal text; these read them as the number the text spells (thousands
// separators allowed, anything that is no number is 0) and compute amounts
// from them exactly, so that no yen is lost to binary fractions. A figure
// that Currency cannot hold is an Overflow, never 0: the caller refuses it
// and says where (tooLarge).
namespace sekkeinum {

// A decimal text read without rounding: mantissa x 10^-scale. Texts of more
// than 19 significant digits keep their first 19. A value whose significant
// digits stand more than 19 places left of the point (1E+20 and up) is huge:
// far beyond every range here, it holds the largest mantissa of its sign, so
// that it never reads as a small number.
struct Exact
{
    __int128 mantissa = 0;
    int scale = 0;
    bool huge = false;
};

[[nodiscard]] Exact exact(QStringView text);
[[nodiscard]] Exact exact(double value);

// The number the text spells; 0 for empty text or text that is no number.
[[nodiscard]] double num(QStringView text);
// The text as Currency (rounded to four decimals, ties to even); 0 for text
// that is no number, Overflow outside Currency's range.
[[nodiscard]] vb::Result<vb::Currency> cur(QStringView text);

// The floor of the value after bringing it to four decimals (ties to even),
// as Currency; Overflow outside Currency's range. The original's IntCur of a
// value, without the binary error of forming the value in double precision.
[[nodiscard]] vb::Result<vb::Currency> intCur(const Exact& value);
[[nodiscard]] vb::Result<vb::Currency> intCur(double value);
// intCur(a x b), the product formed exactly.
[[nodiscard]] vb::Result<vb::Currency> intCurProduct(QStringView a, QStringView b);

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

// The quantity of a row of a job construction unit price as the job reads
// it, in place of the one stored: as the library's calculation reads it by
// its own digits (three decimals, cut), which are also what the job's
// editors make of a typed one; an empty one is the 1.00 the library writes
// for it. Read as it is stored, one price gave one amount in the library and
// another in the job.
void formRowQuantity(CGyo& row);
// The quantity formRowQuantity makes of the row's.
[[nodiscard]] QString rowQuantity(const CGyo& row);
// The 基準数量 of a job construction unit price as the job divides by it:
// as the library's calculation reads it, like a row's quantity.
[[nodiscard]] QString baseQuantity(const QString& stored);

// What a total shows in place of an amount that Currency cannot hold: never
// a total that leaves a value out.
inline const QString Unheld = QStringLiteral("***************");

// sum += value; false, with sum as it was, when the sum would leave the
// range. A total never skips a value: the caller refuses the total.
[[nodiscard]] bool add(vb::Currency& sum, vb::Currency value);

// Why a figure cannot be held, as the design windows say it: where is the
// sheet, folder or row ("一位単価「掘削」の 3 行目"), field the figure
// ("金額").
[[nodiscard]] QString tooLarge(const QString& where, const QString& field);
// Where a sheet, one of its rows, a folder and a job construction unit price
// are, for tooLarge.
[[nodiscard]] QString sheetPlace(const QString& meisyo);
[[nodiscard]] QString rowPlace(const QString& owner, qsizetype row, const QString& code,
                               const QString& name);
[[nodiscard]] QString folderPlace(const QString& title);
[[nodiscard]] QString sekouPlace(const QString& code, const QString& name);

} // namespace sekkeinum
