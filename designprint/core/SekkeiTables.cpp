/*
 * Turns the selected parts of a design document into tables of ready-to-print text. Collect looks
 * up each target key and hands the object found to the builder for the requested kind, which fills
 * a heading, the rows and the totals. The side picks the original or the changed figures
 * throughout. Amounts are taken as stored and merely formatted; nothing is added up here.
 */
#include "designprint/core/SekkeiTables.h"

#include "design/core/CVrkSekkei.h"
#include "design/core/VrkSekkeiCom.h"
#include "designprint/core/VrkPrtParam.h"
#include "designprint/core/VrkPrtSub.h"
#include "job/core/VrkKiteiDec.h"
#include "platform/vb/VbNumber.h"

#include <QStringList>

namespace SekkeiTables {
namespace {

void memoLines(const QString& memo, QString& m1, QString& m2, QString& m3)
{
    QStringList lines;
    VrkSekkeiCom::SplitLines(memo, lines);
    // value() gives an empty string for a missing line, so short memos are fine. Lines after the
    // third are dropped.
    m1 = lines.value(0);
    m2 = lines.value(1);
    m3 = lines.value(2);
}

const QString& sideAmount(const CVrkFol& folder, int side)
{
    // Side 0 selects the Gen figures and any other value the Hen ones. The result refers into the
    // folder, which must outlive it; sideOf works the same way.
    return side == 0 ? folder.kingakuGen : folder.kingakuHen;
}

const CVrkTankaS& sideOf(const CVrkTanka& sheet, int side)
{
    return side == 0 ? sheet.Gen : sheet.Hen;
}

void setTotals(SekkeiTable& table, bool perUnit)
{
    table.hasTotals = true;
    // Copies from the heading, so the builder must have filled it before calling. With KSuryo "10"
    // and Tani "m" the second label reads "10m当たり単価".
    table.total = table.head.Gokei;
    if (perUnit) {
        table.label2 = table.head.KSuryo + table.head.Tani + QStringLiteral("当たり単価");
        table.amount2 = table.head.Tanka;
    }
}

// Builds the breakdown of one folder: its direct subfolders first, then its sheets. Deeper levels
// are not entered; a subfolder appears as a single row with its own stored amount.
SekkeiTable uchiwake(const CVrkFol& folder, int side)
{
    SekkeiTable t;
    t.kind = kUchiwake;
    t.head.Meisyo = folder.Title;
    t.head.Gokei = amountText(sideAmount(folder, side));
    for (const CVrkFol& sub : folder.fol) {
        SheetRowRec r;
        r.kind = 1;
        r.Meisyo = sub.Title;
        r.Tani = sub.Tani;
        r.Suryo = quantityText(sub.Suryo);
        r.Kingaku = amountText(sideAmount(sub, side));
        t.rows.append(r);
    }
    // Must be taken between the two loops, while rows holds just the subfolders. Two subfolders
    // and three sheets give 2 here, 3 in sheetRows and five rows in all.
    t.subFolderRows = t.rows.size();
    for (const CVrkTanka& sheet : folder.tanka) {
        const CVrkTankaS& s = sideOf(sheet, side);
        SheetRowRec r;
        r.kind = 2;
        r.Meisyo = sheet.meisyo;
        r.Kikaku = sheet.Kikaku;
        r.Tani = sheet.Tani;
        r.Suryo = quantityText(s.Suryo);
        r.Tanka = amountText(s.tanka);
        r.Kingaku = amountText(s.kingaku);
        r.Tekiyo = sheet.Tekiyo;
        r.GouLabel = sheet.gou + sheet.gouHyomei;
        memoLines(sheet.memo, r.Memo1, r.Memo2, r.Memo3);
        t.rows.append(r);
    }
    t.sheetRows = folder.tanka.size();
    // A folder has no unit price, so the second totals line is left out.
    setTotals(t, false);
    return t;
}

SekkeiTable ichii(const CVrkSekkei& doc, const CVrkTanka& sheet, int side)
{
    const CVrkTankaS& s = sideOf(sheet, side);
    SekkeiTable t;
    t.kind = kIchii;
    SheetHeadRec& h = t.head;
    h.Gou = sheet.gou;
    h.GouHyomei = sheet.gouHyomei;
    h.Meisyo = sheet.meisyo;
    h.Kikaku = sheet.Kikaku;
    h.Tani = sheet.Tani;
    // The heading uses the sheet's K figures, the basis of its own calculation, whereas its row in
    // a folder breakdown shows Suryo, tanka and kingaku.
    h.KSuryo = quantityText(s.Ksuryo);
    h.Tanka = amountText(s.Ktanka);
    h.Gokei = amountText(s.Kkingaku);
    h.Tekiyo = sheet.Tekiyo;
    memoLines(sheet.memo, h.Memo1, h.Memo2, h.Memo3);
    t.rows.reserve(s.gyo.size());
    for (const CVrkTankaGyo& g : s.gyo) {
        SheetRowRec r;
        r.Meisyo = g.meisyo;
        r.Kikaku = g.Kikaku;
        r.Tani = g.Tani;
        r.Suryo = quantityText(g.Suryo);
        r.Tanka = amountText(g.tanka);
        r.Kingaku = amountText(g.kingaku);
        r.Tekiyo = g.Tekiyo;
        // The label depends on the side and on the sheet's RWari values as well as the code, so
        // the same code may be labelled differently elsewhere.
        r.GouLabel = VrkSekkeiCom::GetSekouGouLabel(side, doc, g.Code, s.RWari, s.RWariHyo);
        r.CodeLine = g.Code;
        memoLines(g.memo, r.Memo1, r.Memo2, r.Memo3);
        t.rows.append(r);
    }
    setTotals(t, true);
    return t;
}

// Same shape as ichii, but the figures come from the inner CSekou while the number and the RWari
// values come from the wrapper. The kind is passed in because Collect sends every kind without a
// builder of its own here.
SekkeiTable sekou(const CVrkSekkei& doc, const CVrkSekouTan& tan, int side, int kind)
{
    const CSekou& s = tan.Sekou;
    SekkeiTable t;
    t.kind = kind;
    SheetHeadRec& h = t.head;
    h.Gou = tan.gou;
    h.GouHyomei = tan.gouHyomei;
    h.Code = s.CODE;
    h.Meisyo = s.Name;
    h.Kikaku = s.kikaku;
    h.Tani = s.Tani;
    h.KSuryo = quantityText(s.amount);
    h.Tanka = amountText(s.tanka);
    h.Gokei = amountText(s.total);
    h.Tekiyo = s.Tekiyou;
    memoLines(s.memo, h.Memo1, h.Memo2, h.Memo3);
    t.rows.reserve(s.gyo.size());
    for (const CGyo& g : s.gyo) {
        SheetRowRec r;
        r.Meisyo = g.Name;
        r.Kikaku = g.kikaku;
        r.Tani = g.Tani;
        r.Suryo = quantityText(g.amount);
        r.Tanka = amountText(g.tanka);
        r.Kingaku = amountText(g.total);
        r.Tekiyo = g.Tekiyou;
        r.GouLabel = VrkSekkeiCom::GetSekouGouLabel(side, doc, g.CODE, tan.RWari, tan.RWariHyo);
        r.CodeLine = g.CODE;
        memoLines(g.memo, r.Memo1, r.Memo2, r.Memo3);
        t.rows.append(r);
    }
    setTotals(t, true);
    return t;
}

SheetRowRec kisoRow(const CVrkKisoTan& tan)
{
    const CKisotan& k = tan.kisotan;
    // Quantity and amount are not set, as a base price has neither.
    SheetRowRec r;
    r.Meisyo = k.Name;
    r.Kikaku = k.kikaku;
    r.Tani = k.Tani;
    r.Tanka = amountText(k.tanka);
    r.Tekiyo = k.Tekiyou;
    r.CodeLine = k.CODE;
    memoLines(k.memo, r.Memo1, r.Memo2, r.Memo3);
    return r;
}

} // namespace

QString quantityText(const QString& value)
{
    // Three decimals as in the quantity dialog, but with a length limit of 1024 instead of 15, so
    // that long figures are kept.
    return VrkKiteiDec::FormatFixed(value, 3, 1024);
}

QString amountText(const QString& value)
{
    // Empty stays empty instead of becoming a zero, and text that is no number is passed through
    // unchanged, so a remark in an amount field still prints.
    if (value.isEmpty())
        return QString();
    const vb::Result<double> number = vb::CDbl(value);
    if (!number.ok())
        return value;
    return VrkKiteiDec::FormatNum(number.value());
}

int Collect(int kind, int side, const CVrkSekkei& document, const PrtTarget& target,
            QList<SekkeiTable>& tables)
{
    // Cleared first, so the result holds this call's tables alone, even when it ends early.
    tables.clear();
    // Base prices share one table with a row per key. A key that cannot be resolved still gets a
    // marked row, so rows and keys keep the same count and order, and this branch returns 0.
    if (kind == kKiso) {
        SekkeiTable list;
        list.kind = kKiso;
        for (const QString& key : target.TgtKeys) {
            const CVrkKisoTan* kiso = nullptr;
            if (VrkPrtSub::KisoTanByKey(side, document, key, kiso) == 0) {
                list.rows.append(kisoRow(*kiso));
            } else {
                SheetRowRec none;
                none.kind = SheetRowRec::Unresolved;
                list.rows.append(none);
            }
        }
        tables.append(list);
        return 0;
    }
    // The other kinds make one table per key. A key whose lookup fails with a status other than
    // KeyIndexError is skipped: three keys with the second not found give two tables and 0.
    for (const QString& key : target.TgtKeys) {
        int status = 0;
        switch (kind) {
        case kUchiwake: {
            const CVrkFol* folder = nullptr;
            status = VrkPrtSub::FolderByKey(document, key, folder);
            if (status == 0)
                tables.append(uchiwake(*folder, side));
            break;
        }
        case kIchii: {
            const CVrkTanka* sheet = nullptr;
            status = VrkPrtSub::SheetByKey(document, key, sheet);
            if (status == 0)
                tables.append(ichii(document, *sheet, side));
            break;
        }
        default: {
            const CVrkSekouTan* tan = nullptr;
            status = VrkPrtSub::SekouTanByKey(side, document, key, tan);
            if (status == 0)
                tables.append(sekou(document, *tan, side, kind));
            break;
        }
        }
        // KeyIndexError ends the run at once; tables built from earlier keys stay in the list, so
        // the caller must check the status before using it.
        if (status == VrkPrtSub::KeyIndexError)
            return status;
    }
    return 0;
}

} // namespace SekkeiTables
