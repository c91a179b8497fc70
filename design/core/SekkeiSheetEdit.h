#pragma once

#include "design/core/CVrkTanka.h"

#include <QList>
#include <QString>

class CGyo;
class CKisotan;
class CSekou;
class CVrkSekkei;
class RowFormulaRecord;

// The edits of unit-price sheets that the design-document window makes,
// apart from any widget: new sheets built from a construction or market unit
// price, the defaults of new rows, the checks that keep row formulas pointing
// at the rows they mean, the stored form of a row formula and the record the
// formula dialog evaluates on.
namespace SekkeiSheetEdit {

// ---------------------------------------------------------------- new sheets

// Fills work (a fresh sheet of 作成区分 2) from the construction unit price
// with the quantity q: fetches the price and everything it uses into both
// sides of the document with the unit-price setting method houhou, sets the
// header and both sides' rows and recalculates each side. 0; or the first
// non-zero fetch status, or the status of a side's recalculation that
// failed (Func_errmsg of the document says why, when it can): work must then
// not be stored, and the document's unit prices are as they were.
[[nodiscard]] int FillFromSekou(CVrkSekkei& document, int houhou, const CSekou& sekou,
                                const QString& q, bool variant, CVrkTanka& work);

// Fills work (a fresh sheet of 作成区分 4) from the market unit price with the
// quantity q; the price, name, spec and unit come from the job's basic
// unit-price database through the recalculation of each side. 0, or the
// status of a side's recalculation that failed.
[[nodiscard]] int FillFromKisotan(CVrkSekkei& document, const CKisotan& kisotan,
                                  const QString& q, bool variant, CVrkTanka& work);

// The sheet row made from a row of a construction unit price: basic and
// construction prices by code and quantity, 諸雑費 as "式" 1 with its
// formula, other rows with their own texts ("式" 1 when they carry a
// formula); every row under cost item "00".
[[nodiscard]] CVrkTankaGyo RowFromLibrary(const CGyo& g);

// The preparation of the kinds built without a picked price: 3 and 5 mark
// both sides as subcontracted in the variant, 5 sets the base quantity 1;
// 1001 and any other kind leave work as it is.
void PrepareDirect(int sakuseikubun, bool variant, CVrkTanka& work);

// ---------------------------------------------------------------- rows

// A new row of the kind with its defaults: 3 a 諸雑費 row with the rounding
// formula, 4 a free row; kinds 1 and 2 get the kind (and cost item "00" for
// 2) and wait for their code and quantity.
[[nodiscard]] CVrkTankaGyo NewGyo(int gyotype);

// True when the formula refers to the code as "$" + code + "_K", "_T" or
// "_S" (compared without regard to case).
[[nodiscard]] bool SikiRefersToCode(const QString& siki, const QString& code);
// The row numbers the formula refers to with "#" + number + "_", each read
// whole ("#12_K" is row 12, never row 1).
[[nodiscard]] QList<int> SikiRowRefs(const QString& siki);

// Why a row (1-based) may not be deleted: 1 another row's formula refers to
// its code, 2 another row's formula refers to it by number, 3 only to a row
// after it (those rows would move up under the formula); 0 when it may.
[[nodiscard]] int DeleteGyoBlock(const QList<CVrkTankaGyo>& rows, int row);
// True when a formula of a row other than row refers to row by number.
[[nodiscard]] bool MoveGyoBlocked(const QList<CVrkTankaGyo>& rows, int row);

// A searched unit price adopted for a row.
struct SearchedTanka
{
    QString meisyo;
    QString Kikaku;
    QString Tani;
    QString tanka;
    QString Tekiyo;
};
// Row (1-based) of the side becomes a free row carrying the searched price,
// its texts cut to 50, 50, 10, 20 and 40 bytes; formulas that referred to its
// former code now refer to its row number.
void ReplaceBySearched(CVrkTankaS& side, int row, const SearchedTanka& found);

// ---------------------------------------------------------------- formulas

// A stored row formula split: kind 0 quantity ("<S>"), 1 amount ("<K>"); the
// formula up to the first "|". Text without a marker reads as an amount
// without formula; with a marker but without "|" the formula is the rest.
struct SikiParts
{
    int kind = 1;
    QString formula;
};
[[nodiscard]] SikiParts ParseSikiSuuti(const QString& sikiSuuti);
// "<S>" or "<K>" + formula + "|" + numeric form.
[[nodiscard]] QString ComposeSikiSuuti(int kind, const QString& formula, const QString& suuti);

// The formula record of row (1-based) of the side: base quantity, every row's
// code, classification and figures, the row's code and name, the success
// flag set. Why it cannot be filled, or empty: the side has more rows than a
// record holds, or a row's figure is beyond Currency (the message names the
// row of the sheet called meisyo and the field).
[[nodiscard]] QString FillSikiRecord(RowFormulaRecord& record, const CVrkTankaS& side, int row,
                                     const QString& meisyo);

} // namespace SekkeiSheetEdit
