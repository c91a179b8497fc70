#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class ClsHGyo;
class ClsJKT;

// The rules of the table editor that need no window: where each variable
// lies in the variable grid, what the method-condition change does to the
// rows, the checks before a test run or a save, and the entry rules of the
// variable dialogs.
namespace JktEdit {

// Grid rows of a variable: one per formula choice of a 式選択 (at least
// one), one for every other kind.
[[nodiscard]] qint32 HensuRowCount(const ClsHGyo& variable);
[[nodiscard]] qint32 HensuGridRows(const ClsJKT& table);
// The variable (1-based) at grid row `row` (1-based), 0 when none.
[[nodiscard]] qint32 HensuAtRow(const ClsJKT& table, qint32 row);
// The first grid row of variable k.
[[nodiscard]] qint32 FirstRowOfHensu(const ClsJKT& table, qint32 k);

// The formula cells of one price row after the method conditions changed
// to `count` columns (1 without conditions): the first cell keeps its text
// whether it was the single formula or the first condition's, cells beyond
// the count go, new ones start empty.
[[nodiscard]] QStringList ReshapeFormulaCells(const QStringList& cells, qint32 count);
// Every price row's per-condition formulas sized to the table's conditions
// (first entries kept), or emptied when it has none.
void ResizeRowConditions(ClsJKT& table);

// 基準数量 as typed, read by the one reader of typed figures (thousands
// separators, a sign, full-width digits, an exponent) and cut to the three
// decimals a sheet built from the table keeps of it and is priced on
// (1.0009 is 1, 0.0004 is 0); an empty box, text that is no number and a
// number past Currency's range read as NaN.
[[nodiscard]] double KSuryoValue(const QString& text);
// What 基準数量 says when it is left and at every check: the refusal naming
// the box for text that is no number, a number past Currency's range, or
// one not greater than 0 as it is kept (an empty box and 0.0004 among
// them); empty when it holds a quantity.
[[nodiscard]] QString KSuryoRefusal(const QString& text);
// The same for the box of a table: while it still shows the table's stored
// 基準数量 that cannot be read or held (JktBuild::ShownBaseQuantity), it is
// refused as that figure is, Inf as past the range.
[[nodiscard]] QString KSuryoRefusal(const QString& text, const ClsJKT& table);

// A refused check and where the focus goes.
struct Refusal
{
    enum class Focus { None, Meisyo, KSuryo, Cell, Variable };
    QString message;
    Focus focus = Focus::None;
    qint32 row = 0; // 1-based grid row of a cell; the variable of Variable
    qint32 col = 0; // grid column of a cell
    explicit operator bool() const { return !message.isEmpty(); }
};

// The checks before a test run and a save, in their order: 名称, 基準数量
// (read from the text its box holds: a number greater than 0), a variable
// with a figure stored as none can be read or held (until the variable is
// entered anew), one 諸雑費 row
// at most, fewer than 100 operating-cost rows, a 諸雑費率 (column 7) that is
// a number, "○" or empty, no double-byte character in a formula cell
// (columns 8 to lastCol of grid rows 1 to the table's row count).
[[nodiscard]] Refusal Validate(const QString& meisyo, const QString& ksuryo, const ClsJKT& table,
                               const std::function<QString(qint32 row, qint32 col)>& cell,
                               qint32 lastCol);

// A price row's 諸雑費率 (grid row `row`) that is no number, named by its
// row; empty for "", "○" and a number.
[[nodiscard]] QString RituRefusal(const QString& text, qint32 row);

// 変数名: the refusal message, empty when the name may be used.
[[nodiscard]] QString ValNameRefusal(const QString& name);
// A bound of 入力範囲 as stored: held to ±9,999,999,999.9, one decimal.
[[nodiscard]] double ClampRange(double value);
[[nodiscard]] QString RangeText(double value);
// A whole-number box left by the user: the number rounded as the system
// rounds (a half to the even neighbour) and held to lo … hi; empty stays
// empty.
[[nodiscard]] QString ClampCount(const QString& text, qint32 lo, qint32 hi);
// 計算順位: 0 or less becomes 1, 1000 or more 999, empty stays empty.
[[nodiscard]] QString NormaliseJuni(const QString& text);

} // namespace JktEdit
