#pragma once

#include "platform/vb/Currency.h"

#include <QString>
#include <QStringView>

class CGyo;
class CSekou;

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
// as the library's calculation reads it, like a row's quantity. A blank one
// of any kind is empty.
[[nodiscard]] QString baseQuantity(const QString& stored);
// The unit price of a row of a job construction unit price as the job reads
// it, in place of the one stored: as the library's calculation prices the
// row on it, read through its unit-price input pattern (its 単価桁, 0: whole
// yen, halves away from zero). Read as it is stored, 1,000 of a row stored
// at 30,700.5 were priced at one figure in the library and another in the
// job, and the row showed a third. Text that is no figure, a blank, and a
// row that holds no figure stay as they are.
void formRowPrice(CGyo& row);
// The unit price formRowPrice makes of the row's.
[[nodiscard]] QString rowPrice(const CGyo& row);
// price = the unit price formRowPrice makes of source, leaving a price that
// holds that text already as it is.
void takeRowPrice(QString& price, const QString& source);

// A row of a construction unit price whose figures its calculation makes
// itself: a comment row (分類 "00"), or one whose amount formula gives its
// price. What it stores is no figure to read.
[[nodiscard]] bool holdsNoFigure(const CGyo& row);
// Why a stored figure of row index (0-based) of price, each formed as the
// job reads it, cannot be read or held (no number, or past the range), named
// as the library's calculation names it, where holding the price
// ("工事内の施工単価"): its 数量; its own 単価 where the calculation reads it
// (ownPrice: not one a recalculation takes from a basic or construction
// unit price); and the 金額 of a row that keeps the amount it holds (a lump
// row: a quantity and no price). Empty when each can be read, and for a row
// that holds no figure. Read as 0, such a figure would price the row at
// nothing without a word.
[[nodiscard]] QString rowFigureUnusable(const CSekou& price, qsizetype index, const QString& where,
                                        bool ownPrice);

// Why a stored figure cannot be read or held by the one reader of stored
// figures (vb::CheckedStoredPrice): TypeMismatch or Overflow; None for one
// that can, an empty one among them. One in the form the program writes its
// figures in is known to be readable without the reader.
[[nodiscard]] vb::Error storedFigureError(const QString& text);
// Whether a stored figure is in the form the program writes its figures in
// (digits, a thousands separator right after a digit, one point, a leading
// minus) and short enough that Currency holds it whatever its digits: known
// readable without the full reader, which every row of a recalculation would
// otherwise pass through.
[[nodiscard]] bool plainFigure(QStringView text);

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
