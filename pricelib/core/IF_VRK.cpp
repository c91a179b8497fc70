/*
 * Classifies codes by their first character, copies prices and rows field by field, renames codes
 * inside row formulas and saves a price over its stored version. Copying and renaming change
 * objects in memory only; SaveSekou is the step that reaches the database.
 */
#include "pricelib/core/IF_VRK.h"

#include "pricelib/core/CGyo.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/RowFormulaCore.h"
#include "pricelib/core/VrkSqlFunc.h"

namespace {

// Only the amount of each cost item is carried over; anything else in the target's items stays.
void copyAmounts(const CHimokuSet& source, CHimokuSet& target)
{
    for (std::size_t k = 0; k < source.size(); ++k)
        target[k].Gaku = source[k].Gaku;
}

} // namespace

qint32 IF_VRK::GetCodeKind(const QString& code)
{
    if (code.isEmpty())
        return -1;
    const char16_t c = code.front().unicode();
    if (c >= u'S' && c <= u'Z')
        return 1;
    if (c >= u'A' && c <= u'P')
        return 2;
    if (c >= u'0' && c <= u'9')
        return 3;
    if (c == u'Q')
        return 4;
    return -1;
}

// Fields are listed by hand, so a value field added to CSekou is copied only once it is added
// here.
void IF_VRK::CopySekou(const CSekou& source, CSekou& target)
{
    target.Attrib = source.Attrib;
    target.KanriNo = source.KanriNo;
    target.CODE = source.CODE;
    target.Kubun = source.Kubun;
    target.Name = source.Name;
    target.kikaku = source.kikaku;
    target.Tani = source.Tani;
    target.amount = source.amount;
    target.tanka = source.tanka;
    target.total = source.total;
    target.Tekiyou = source.Tekiyou;
    target.siki = source.siki;
    target.memo = source.memo;
    target.saibetu = source.saibetu;
    target.SekouRyou = source.SekouRyou;
    copyAmounts(source.Himokus, target.Himokus);
}

void IF_VRK::CopyGyo(const CGyo& source, CGyo& target)
{
    target.Attrib = source.Attrib;
    target.KanriNo = source.KanriNo;
    target.pCode = source.pCode;
    target.CODE = source.CODE;
    target.Kubun = source.Kubun;
    target.Name = source.Name;
    target.kikaku = source.kikaku;
    target.Tani = source.Tani;
    target.amount = source.amount;
    target.tanka = source.tanka;
    target.total = source.total;
    target.Tekiyou = source.Tekiyou;
    target.siki = source.siki;
    target.memo = source.memo;
    target.saibetu = source.saibetu;
    target.AmountKj = source.AmountKj;
    copyAmounts(source.Himokus, target.Himokus);
}

bool IF_VRK::SaveSekou(CSekou& sekou)
{
    if (!sekou.db()) {
        sekou.msg = QStringLiteral("データベースが開かれていません。");
        return false;
    }
    // Set before the write so that Replace addresses the current version. The object keeps 0 even
    // when the write then fails.
    sekou.KanriNo = 0;
    return VrkSqlFunc::WriteSekou(*sekou.db(), sekou, VrkSqlFunc::SekouWrite::Replace, sekou.msg) ==
           0;
}

// Changes the formulas of the rows, not the formula of the price itself. An empty old code names
// nothing and leaves the rows alone.
void IF_VRK::ReplaceSikiRefs(CSekou& tanka, const QString& oldCode, const QString& newCode)
{
    if (oldCode.isEmpty())
        return;
    for (CGyo& row : tanka.gyo)
        row.siki = renameRowFormulaCode(row.siki, oldCode, newCode);
}
