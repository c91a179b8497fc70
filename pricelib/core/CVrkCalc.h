#pragma once

#include "platform/vb/Currency.h"
#include "platform/vb/VbResult.h"
#include "pricelib/core/CKisotan.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>

namespace db {
class Database;
}
class CGyo;
class CSekou;
class CVrkKitei;
class VrkCalcSiki;
struct FigureFault;

// The library's calculation engine for construction unit prices: rows, row
// formulas, totals and cost items in memory (Calculation, CalcGyo), and the
// recalculation of a stored unit price from the unit-price databases (Recalc).
class CVrkCalc
{
public:
    CVrkCalc();
    ~CVrkCalc();
    CVrkCalc(const CVrkCalc&) = delete;
    CVrkCalc& operator=(const CVrkCalc&) = delete;

    // Borrowed; a default CVrkKitei is used while none is set.
    const CVrkKitei* kit = nullptr;
    // Tan.ktd, Tan.std and an unused third database; borrowed.
    db::Database* db1 = nullptr;
    db::Database* db2 = nullptr;
    db::Database* db3 = nullptr;
    // Set by every nested recalculation.
    bool KeiMod = false;
    // Why the last Recalc or Calculation returned False.
    QString msg;

    // Fills ResultData with the calculated copy of Orgdata: row amounts, row
    // formulas, total, unit price and cost items, each row's adding up to
    // its amount and the price's to its total. False for a unit price of
    // more rows than formulas can address, or with a figure that cannot be
    // read or held: a row's quantity, price or amount that is no number or
    // that Currency cannot hold, a total, unit price or cost item past its
    // range (nothing is calculated then, and msg names the unit price, the
    // row and the figure).
    bool Calculation(const CSekou& Orgdata, CSekou& ResultData);
    // Refreshes every row from the databases (nested construction unit prices
    // are recalculated and written first), calculates and writes the unit
    // price over the stored one, header and rows in one transaction.
    // False when the write failed, a basic unit price it uses or a figure of
    // it or of a nested unit price cannot be read or held (as Calculation
    // says), or a nested unit price could not be recalculated: nested deeper
    // than kit->dep, or using itself. A refused unit price is not written.
    bool Recalc(const CSekou& Orgdata, CSekou& ResultData);
    // One row formula for the formula dialog; False after its error message.
    bool CalcGyo(const QString& strSiki, qint32 GyoNo, qint32 KeiKbn, const CSekou& Sekou,
                 QString& Suuti, QString& Kekka);

    // Why a base quantity the user gives cannot be taken, naming it by what;
    // empty when it can. kept is the figure as its box keeps it, formed by the
    // box's own pattern, since that is what divides the total. A stored base
    // quantity of 0 or none is calculated as 1, so one typed must hold a
    // figure other than 0: taken as it stands it would give a unit price the
    // user never saw.
    [[nodiscard]] static QString baseQuantityRefusal(const QString& kept, const QString& what);

    // What the editors show of a figure, so that what they show is what is
    // calculated. A quantity (a row's 数量, the 基準数量) as the calculation
    // reads it: brought to the quantity digits by the rounding type, then
    // read through the quantity input pattern, which rounds once more where
    // the rounding type left more digits; written as the editors show a
    // quantity (FormatS). quantity is a figure of the plain form
    // vb::TypedFigure gives; Overflow or TypeMismatch for one the
    // calculation cannot read or hold.
    [[nodiscard]] static vb::Result<QString> quantityKept(const QString& quantity,
                                                          const CVrkKitei& kit);
    // A stored quantity (a row's 数量, a 基準数量) as the windows, lists and
    // prints show it: the figure the calculation reads, where it is stored
    // with more decimals than that, so that a row shows the quantity it is
    // priced on; FormatS of it. Empty text, and text that is no number,
    // shown as FormatS leaves it.
    [[nodiscard]] static QString quantityShown(const QString& stored, const CVrkKitei& kit);
    // The quantity of a row of classification kubun as every calculation
    // reads it, in place of the one stored, so that a window shows the row
    // with the quantity it is priced on from the moment it reads the price:
    // an empty one (but a comment row's) becomes the 1.00 the calculation
    // writes for it; one stored with more decimals than the calculation reads
    // becomes the figure it reads, written as the editors write a quantity.
    // A text that is no figure stays, for the calculation to name.
    static void formRowQuantity(QString& quantity, const QString& kubun, const CVrkKitei& kit);
    // The unit price of a row of classification kubun as every calculation
    // prices the row on it, in place of the one stored, so that a row shows
    // the 単価 its amount is worked out from: one stored with more decimals
    // than the unit-price input pattern keeps (33741.429 with no price
    // decimals), or in an exponent form, becomes the figure that pattern
    // reads (33741), written out plain. A text that is no figure stays, for
    // the calculation to name; a comment row's is left alone.
    static void formRowPrice(QString& price, const QString& kubun, const CVrkKitei& kit);
    // formRowQuantity and formRowPrice of every row of the price.
    static void formRowFigures(CSekou& price, const CVrkKitei& kit);
    // A stored unit price as the lists and labels show it: FormatK when it is
    // whole, FormatS when it has decimals, never cut to four figures a second
    // time; 0 and text that is no number as they stand.
    [[nodiscard]] static QString priceShown(const QString& stored, const CVrkKitei& kit);
    // A row's stored unit price as the lists show it: priceShown of the
    // figure formRowPrice makes of it.
    [[nodiscard]] static QString rowPriceShown(const QString& stored, const CVrkKitei& kit);
    // A row's amount as the calculation works it out from the quantity and
    // the unit price the row holds: the unit price read through its input
    // pattern, the product cut to whole units.
    [[nodiscard]] static vb::Result<vb::Currency>
    rowAmount(const QString& quantity, const QString& price, const CVrkKitei& kit);
    // The cost items of row made to add up to its amount as the calculation
    // makes them up once it has priced the row (a comment row's cleared);
    // false, the items as they were, where its amount or an item cannot be
    // read or held.
    [[nodiscard]] static bool settleRowItems(CGyo& row, const CVrkKitei& kit);
    // The unit price of a construction unit price as the calculation works
    // it out from its total and its base quantity (FormatTT of total ÷ base;
    // a base of 0 divides as 1).
    [[nodiscard]] static vb::Result<QString> unitPriceOf(const QString& total, const QString& base,
                                                         const CVrkKitei& kit);

private:
    const CVrkKitei& kitInUse();
    void prepareSiki();
    bool fillRows(const CSekou& sekou);
    // Calculation on a unit price whose rows are already the result's own.
    bool calculate(CSekou& ResultData);
    bool recalcTop(const CSekou& Orgdata, CSekou& ResultData);
    // -1 refused (too deep, a cycle, or not written), 0 nothing handed back,
    // 1 recalculated and written.
    int RecalcSekou(int kind, const QString& code, CSekou& sekou, bool& found);
    bool save(CSekou& sekou);
    // The basic unit price of a code as Tan.ktd holds it; nullptr when there
    // is none.
    const CKisotan* basicPrice(const QString& code);
    // False, with why in msg, for a stored price that is no number or too
    // large: read as 0 it would price its rows at nothing.
    bool usablePrice(const CKisotan& price);
    // The same for row index of price where the row is priced by the figure
    // it holds.
    bool usableRow(const CSekou& price, qsizetype index);
    // False, with why in msg: a figure of row index of price, or of the
    // price itself when index is -1.
    bool refuseFigure(const CSekou& price, qsizetype index, const FigureFault& fault);
    // The header's cost items of price summed; false, with why in msg, when
    // one cannot be held.
    bool himokuHeld(CSekou& price);

    std::unique_ptr<CVrkKitei> ownKit_;
    std::unique_ptr<VrkCalcSiki> siki_;
    int nesting_ = 0;
    // Codes being recalculated on the current path, the top one included.
    QSet<QString> inProgress_;
    // Basic unit prices read during one Recalc; nothing writes them meanwhile.
    QHash<QString, std::shared_ptr<const CKisotan>> basicPrices_;
    // Reads every basic price of a run through one prepared statement; the
    // prices kept above are copies that hold no statement of their own.
    CKisotan basicReader_;
};
