#pragma once

#include "platform/vb/VbResult.h"

#include <QList>
#include <QString>

class CGyo;
class CSekou;
class RowFormulaRecord;

// The rows of a job's construction unit price as its editor changes them,
// apart from any widget: what a new row holds, which formula references
// forbid deleting or moving a row, how a searched price takes a row's place,
// and the figures the editor shows and reads.
namespace SekouRows {

// The picture of a row in the editor's grid by the kind of its code:
// "KisotanGyo", "SekoGyo" or "FreeGyo".
[[nodiscard]] QString pictureOf(const QString& code);

// A row made without a picked price: 3 a 諸雑費 row, 4 a free row, each
// belonging to pCode; false for any other kind (no row).
[[nodiscard]] bool makeRow(int gyotype, const QString& pCode, CGyo& row);
// A row that takes in the picked unit price of the code with the quantity;
// attrib 0 for a basic, 1 for a construction unit price. Its name, unit and
// price come from the recalculation that follows.
[[nodiscard]] CGyo pickedRow(const QString& code, const QString& quantity, int attrib,
                             const QString& pCode);

// Deleting row (1-based) moves every later row up: refused while another
// row's formula refers to the row's code, or by number to the row or a later
// one.
[[nodiscard]] bool deleteRefused(const QList<CGyo>& rows, int row);
// Swapping row with its neighbour partner: refused while a formula of a row
// other than the one tested refers by number to row or to partner.
[[nodiscard]] bool moveRefused(const QList<CGyo>& rows, int row, int partner);

// False for a row a searched price may not replace: a construction unit
// price, and a 諸雑費 row.
[[nodiscard]] bool searchAllowed(const CGyo& row);

// A searched unit price adopted for a row.
struct Searched
{
    QString name;
    QString kikaku;
    QString tani;
    QString tanka;
    QString tekiyo;
};
// Row (1-based) of the price becomes a row without code that carries the
// searched price, its texts cut to 50, 50, 10, 20 and 40 bytes and its
// formula cleared; the formulas that referred to its former code now refer to
// its number.
void replaceBySearched(CSekou& sekou, int row, const Searched& found);

// The header's unit price from its total and base quantity as the editor
// shows them: "" when either is empty, 0 for a base quantity of 0, else the
// built-up rounding of total / base quantity.
[[nodiscard]] QString unitPrice(const QString& total, const QString& base);

// A figure typed into a box, as the box keeps it: what the box shows, or why
// it cannot be taken (naming the box), the box then keeping what was typed.
// Both read the figure as every typed figure is read (vb::TypedFigure:
// separators, full-width forms, signs, exponents); an empty box stays empty
// for the caller to ask for a figure.
struct Entry
{
    QString shown;
    QString refusal;
    [[nodiscard]] bool taken() const { return refusal.isEmpty(); }
};
// A unit price: whole yen (cut toward minus infinity) with separators.
[[nodiscard]] Entry priceEntry(const QString& typed, const QString& what);
// A quantity: three decimals at most (cut), with separators.
[[nodiscard]] Entry quantityEntry(const QString& typed, const QString& what);
// A base quantity, as a quantity, that divides the total into the unit
// price: refused when it is empty or 0 as the box keeps it
// (CVrkCalc::baseQuantityRefusal).
[[nodiscard]] Entry baseQuantityEntry(const QString& typed, const QString& what);
// The text a quantity field shows for a stored quantity: three decimals at
// most; a blank one empty. Text that is no number, and a figure past the
// range, show as they are stored: shown emptied, a box would ask for a
// figure that is there, and the calculation that names it would name what
// the user cannot see.
[[nodiscard]] QString quantity(const QString& stored);
// The text the 基準数量 box shows for a stored one: as quantity() shows it,
// but one the calculation reads as 0 (0.0004) as the 1 the price is divided
// by and stored with.
[[nodiscard]] QString baseQuantity(const QString& stored);
// The text a quantity field shows for a stored row: its quantity as the
// calculation reads it (an empty one as the 1.00 it becomes), as quantity()
// shows it.
[[nodiscard]] QString rowQuantity(const CGyo& row);
// The text a unit-price field shows for a stored row: its unit price as the
// calculation reads it (sekkeinum::rowPrice), as money() shows it.
[[nodiscard]] QString rowPrice(const CGyo& row);
// The amount of quantity x unit price in whole yen with separators; "" when
// either is empty or no number; Overflow when Currency cannot hold it.
[[nodiscard]] vb::Result<QString> amount(const QString& quantity, const QString& price);
// A stored price or amount as the editors show it: with thousands
// separators; "" for a blank one; a text that is no number as it stands, so
// that it is neither shown nor written back as 0.
[[nodiscard]] QString money(const QString& stored);

// Fills the formula record for row (1-based) of the price: its base
// quantity, every row's code, classification and figures, the row's code and
// name. Why it cannot, or empty: the price has more rows than a record holds,
// or a row's figure is beyond Currency (named with its row and field).
[[nodiscard]] QString fillSikiRecord(RowFormulaRecord& record, const CSekou& sekou, int row);

} // namespace SekouRows
