#pragma once

#include <QList>
#include <QPair>
#include <QString>

class CSekou;
class CVrkKitei;

// What 施工単価作成 writes into the library. A test run prices with the main
// program's digits (a quantity formed by them, then kept to three decimals,
// cut); the library prices the quantity it shows in its own digits, which
// its settings may make fewer or round otherwise. Written as the test run
// priced it, the unit price would change at the library's first 計算. So it
// is written as the library's calculation gives it: the operation tables
// first, each row that uses one taking its price as the library's
// recalculation would, then the unit price itself; every quantity written as
// that calculation reads it.
namespace JktLibraryPrice {

// An operation table and the 1-based row of the unit price that uses it.
using Unten = QPair<qint32, CSekou>;

// Prices main and its operation tables in place with kit. False, with the
// library's message, when the calculation refuses one (a formula that
// cannot be evaluated has shown its own message and keeps its row).
[[nodiscard]] bool Price(CSekou& main, QList<Unten>& unten, const CVrkKitei& kit, QString& message);

} // namespace JktLibraryPrice
