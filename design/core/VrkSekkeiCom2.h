#pragma once

#include <QList>
#include <QString>

class CSekou;
class CVrkSekkei;
class CVrkSekouTan;
class CVrkTanka;
class CVrkTankaS;

// Operations of the design document that rewrite codes and the row formulas
// that refer to them ($code_K, $code_T, $code_S), copy a sheet with copies of
// its construction unit prices under new codes, and check the market prices
// before a bulk price correction.
namespace VrkSekkeiCom2 {

// One construction unit price copied under a new code.
struct CodePair
{
    QString oldCode;
    QString copyCode;
};
// The copies made for one design side, looked up by old code without regard
// to case.
using CodeMap = QList<CodePair>;

// A market unit-price code met by CheckShijoTanka and the first price met for
// it.
struct ShijoTankaEntry
{
    QString code;
    // FormatNum text of the price.
    QString price;
    double value = 0;
};
using ShijoTankaList = QList<ShijoTankaEntry>;

// Renames a code in every row formula of a unit price. Only whole references
// "$" + old code + "_K"/"_T"/"_S" are rewritten (code and ending compared
// without regard to case): the same text inside a longer code, or after
// another reference mark, stays. The ending comes out in capitals.
void ReplaceSikiRefs(CVrkTankaS& tanka, const QString& oldCode, const QString& newCode);
void ReplaceSikiRefs(CSekou& tanka, const QString& oldCode, const QString& newCode);

// Turns every reference "$" + code + ending into "#" + row number + ending.
void SikiCodeRefToRowRef(CVrkTankaS& tanka, const QString& code, int rowNo);
void SikiCodeRefToRowRef(CSekou& tanka, const QString& code, int rowNo);

// 単価複写: target becomes a copy of source in which each construction unit
// price the rows use (on each side, and everything nested in it) is a new
// copy under a copy code, with the formulas renamed, and both sides
// recalculated from the job's unit prices. The copies are added to the
// document's collections only when everything succeeded; on failure the
// document is unchanged, the failure has been shown (title caption) and the
// caller discards target. 0, or the failing step's result.
[[nodiscard]] int CopyTankaWithSekou(CVrkSekkei& document, const CVrkTanka& source,
                                     CVrkTanka& target, const QString& caption);

// One side of CopyTankaWithSekou: each construction unit-price row of side
// gets the copy of its unit price (made once per code through map and added
// to collection, the side's collection of work).
[[nodiscard]] int CopySekouRefs(CVrkSekkei& work, CVrkTankaS& side, QList<CVrkSekouTan>& collection,
                                CodeMap& map, const QString& caption);

// Adds to collection a copy of source under a new code, given back in
// copyCode, whose nested construction unit prices are copies too (made
// through map). source is copied before collection grows, so it may be an
// element of it. 0, or -1 after a message titled caption.
[[nodiscard]] int CopySekouNewCode(const CVrkSekouTan& source, QList<CVrkSekouTan>& collection,
                                   CVrkSekkei& work, const QString& rwari, qint32 rwariHyo,
                                   QString& copyCode, CodeMap& map, const QString& caption);

// The first 12 characters of the code, "~" and the first serial 01 to 99
// that no code of the collection has (without regard to case); "" when all
// are taken.
[[nodiscard]] QString GetCopyCode(const QList<CVrkSekouTan>& collection, const QString& code);

// 0-based index of the pair of the old code; -1 when none.
[[nodiscard]] int FindCodePair(const QString& code, const CodeMap& map);

// Checks that the sheets naming the same market unit price carry the same
// price on the current side. At a difference the user is asked whether the
// first price met is to be taken: No gives false at once; Yes passes over the
// rest of that folder's sheets. True when the walk ends. Changes no price;
// list is emptied first and holds the codes met.
[[nodiscard]] bool CheckShijoTanka(const CVrkSekkei& document, ShijoTankaList& list,
                                   const QString& caption);

} // namespace VrkSekkeiCom2
