#pragma once

#include <QString>

class CGyo;
class CSekou;

// The library's shared small operations on unit-price data. Its code
// classifier is not the main program's (VrkSubFromVrk4::GetCodeKind): here
// digits and a lone "Q" have kinds of their own.
namespace IF_VRK {

// By the first character, compared by character code: "S" to "Z" 1 (basic
// unit price), "A" to "P" 2 (construction unit price), "0" to "9" 3 (design-
// document code), "Q" 4 (conditional unit-price tables), anything else -1 —
// "R", lower-case and full-width letters and an empty code among them.
[[nodiscard]] qint32 GetCodeKind(const QString& code);

// Copy the values of a construction unit price or of a row, the amounts of the
// five cost items included, and nothing that ties the object to a database,
// to its rows or to its place: a copied header keeps the target's rows and
// usage flag, a copied row the target's row number.
void CopySekou(const CSekou& source, CSekou& target);
void CopyGyo(const CGyo& source, CGyo& target);

// Every row formula of the price that names oldCode by a whole
// "$code_K/_T/_S" reference names newCode instead.
void ReplaceSikiRefs(CSekou& tanka, const QString& oldCode, const QString& newCode);

// Writes a construction unit price held in memory over its stored current
// version (generation 0, the object's KanriNo set to it), header and rows,
// in one transaction on the object's database: a failure leaves the stored
// price as it was and its text in sekou.msg. A price that is not stored yet
// is not created here. The recalculation is its caller.
[[nodiscard]] bool SaveSekou(CSekou& sekou);

} // namespace IF_VRK
