/*
 * Copies, compares and rescales design documents, and reads two header values from a stored one. A
 * document carries two sides, Gen for side 0 and Hen for side 1, and the small selector functions
 * turn a side number into the matching member. The copy functions nest: document, folder, sheet,
 * side, row; the per-side variants instead overwrite one side of a document that already exists,
 * matching by position. Scaling walks the same tree, changes prices on the document's current side
 * and then hands over to ReCalc. Failures come back as return codes with a message.
 */
#include "base/core/VrkDBIO.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiNumber.h"
#include "design/core/SekkeiWalk.h"
#include "design/core/VrkSekkeiCom.h"
#include "job/core/KojiDbNames.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/db/Database.h"
#include "platform/vb/StoredNumber.h"

namespace VrkSekkeiCom {
namespace {

// Only Gaku is taken over; anything else a slot of the target holds stays. Slots are matched by
// index without a bounds check, so the target needs at least as many slots as the source.
void copyHimokuGaku(const CHimokuSet& source, CHimokuSet& target)
{
    for (std::size_t i = 0; i < source.size(); ++i)
        target[i].Gaku = source[i].Gaku;
}

// The fields of one side of a sheet, its rows replaced by copies.
void copySide(const CVrkTankaS& source, CVrkTankaS& target)
{
    target.RWari = source.RWari;
    target.RWariHyo = source.RWariHyo;
    target.Suryo = source.Suryo;
    target.tanka = source.tanka;
    target.kingaku = source.kingaku;
    target.Ksuryo = source.Ksuryo;
    target.Ktanka = source.Ktanka;
    target.Kkingaku = source.Kkingaku;
    target.Gaicyu = source.Gaicyu;
    target.Gyosyamei = source.Gyosyamei;
    // Copy-constructed rows are what CopyTankaGyo makes of a new row: the
    // row has no field that CopyTankaGyo leaves out.
    QList<CVrkTankaGyo> rows;
    rows.reserve(source.gyo.size());
    for (const CVrkTankaGyo& row : source.gyo)
        rows.append(row);
    // The new rows are complete before the old ones are replaced, so the target's list is never
    // seen half filled.
    target.gyo = std::move(rows);
    copyHimokuGaku(source.Himokus, target.Himokus);
}

// Any side other than 0 gives Hen here and in the selectors below. They do not validate, so a
// caller that can meet other values has to check first, as ScaleAllTanka does.
const CVrkTankaS& sideOf(const CVrkTanka& sheet, int side)
{
    return side == 0 ? sheet.Gen : sheet.Hen;
}

CVrkTankaS& sideOf(CVrkTanka& sheet, int side)
{
    return side == 0 ? sheet.Gen : sheet.Hen;
}

QList<CVrkKisoTan>& kisoOf(CVrkSekkei& doc, int side)
{
    return side == 0 ? doc.KisoTanGen : doc.KisoTanHen;
}

const QList<CVrkKisoTan>& kisoOf(const CVrkSekkei& doc, int side)
{
    return side == 0 ? doc.KisoTanGen : doc.KisoTanHen;
}

QList<CVrkSekouTan>& sekouOf(CVrkSekkei& doc, int side)
{
    return side == 0 ? doc.SekouTanGen : doc.SekouTanHen;
}

const QList<CVrkSekouTan>& sekouOf(const CVrkSekkei& doc, int side)
{
    return side == 0 ? doc.SekouTanGen : doc.SekouTanHen;
}

void copyKisoList(const QList<CVrkKisoTan>& source, QList<CVrkKisoTan>& target)
{
    // Clearing comes first so that old entries do not stay in front of the copies. It also means
    // source and target must be two different lists: given the same one, this would empty the
    // source before it is read. Two sides of one document are different lists.
    target.clear();
    target.reserve(source.size());
    for (const CVrkKisoTan& item : source)
        CopyKisoTan(item, target.emplaceBack());
}

void copySekouList(const QList<CVrkSekouTan>& source, QList<CVrkSekouTan>& target)
{
    target.clear();
    target.reserve(source.size());
    for (const CVrkSekouTan& item : source)
        CopySekouTan(item, target.emplaceBack());
}

// Prices scaled by one factor; the first that cannot be held is named, and
// the scaling stops short of the recalculation.
struct Scaling
{
    double factor = 1;
    // Empty while all goes well. Once set it also acts as the stop sign, because scale then
    // returns at once and the first failing price keeps its place in the message.
    QString refusal;

    // price = floor(price x factor) in whole yen, as text. A price that is
    // no number stays as it is, for the recalculation that follows to name
    // it: scaled as 0 it would no longer show that anything was wrong.
    void scale(QString& price, const QString& where)
    {
        if (!refusal.isEmpty() || !vb::CheckedStoredPrice(price))
            return;
        const sekkeinum::Exact p = sekkeinum::exact(price);
        const sekkeinum::Exact f = sekkeinum::exact(factor);
        sekkeinum::Exact product;
        // The product is taken in exact form where multiply can hold it, and through doubles
        // otherwise. A price of 1250 with factor 1.05 gives 1312.5 and is stored as 1312.
        const vb::Result<vb::Currency> whole =
            sekkeinum::multiply(p, f, product) ? sekkeinum::intCur(product)
                                               : sekkeinum::intCur(sekkeinum::toDouble(p) * factor);
        // The result does not fit the currency type. The price keeps its old text and the place is
        // recorded for the caller to report.
        if (!whole) {
            refusal = sekkeinum::tooLarge(where, QStringLiteral("単価"));
            return;
        }
        price = sekkeinum::text(whole.value());
    }
};

// Matches the prefix exactly, including its capital letter. An empty formula is not an amount
// formula, so a plain row's price does get scaled.
bool isAmountFormula(const QString& siki)
{
    return siki.startsWith(QLatin1String("<K>"));
}

void scaleFolder(CVrkFol& folder, int side, Scaling& scaling)
{
    // Subfolders are handled before the folder's own sheets. With several oversized prices, this
    // order decides which one the refusal names.
    for (CVrkFol& sub : folder.fol)
        scaleFolder(sub, side, scaling);
    for (CVrkTanka& sheet : folder.tanka) {
        CVrkTankaS& s = sideOf(sheet, side);
        const QString owner = sekkeinum::sheetPlace(sheet.meisyo);
        switch (sheet.sakuseikubun) {
        case 1:
        case 2:
        case 3:
            // Sheets of kinds 1 to 3 are priced through their rows, so the sheet price itself is
            // not scaled. Of the rows, those of type 4 without a "<K>" formula are changed; the
            // others are left to the recalculation.
            for (qsizetype r = 0; r < s.gyo.size(); ++r) {
                CVrkTankaGyo& row = s.gyo[r];
                if (row.gyotype == 4 && !isAmountFormula(row.siki))
                    scaling.scale(row.tanka,
                                  sekkeinum::rowPlace(owner, r + 1, row.Code, row.meisyo));
            }
            break;
        case 4:
        case 5:
            // Kinds 4 and 5 carry their price on the sheet itself. Ktanka is set from tanka
            // afterwards so that the two agree, even when scale left the price as it was.
            scaling.scale(s.tanka, owner);
            s.Ktanka = s.tanka;
            break;
        default:
            break;
        }
    }
}

} // namespace

// Here side narrows only what is copied inside the sheets: 0 copies Gen, 1 copies Hen, any other
// value both. The price lists and the totals of both sides are copied in every case.
void CopySekkei(const CVrkSekkei& source, CVrkSekkei& target, int side)
{
    CopySekkeiTanka(source, target);
    // CopyFol appends to what it is given, so the old folders must go first and each copy must
    // start from a fresh folder.
    target.fol.clear();
    target.fol.reserve(source.fol.size());
    for (const CVrkFol& folder : source.fol)
        CopyFol(folder, target.fol.emplaceBack(), side);
    target.cyokkoGen = source.cyokkoGen;
    target.KKyotuGen = source.KKyotuGen;
    target.KGenbaGen = source.KGenbaGen;
    target.KIppanGen = source.KIppanGen;
    target.KImageGen = source.KImageGen;
    target.cyokkoHen = source.cyokkoHen;
    target.KKyotuHen = source.KKyotuHen;
    target.KGenbaHen = source.KGenbaHen;
    target.KIppanHen = source.KIppanHen;
    target.KImageHen = source.KImageHen;
}

// Takes three folder settings of the title, not the whole title, along with the two header values
// and the price lists of both sides. The folder tree is untouched, so this can be used to carry
// over prices alone.
void CopySekkeiTanka(const CVrkSekkei& source, CVrkSekkei& target)
{
    target.Title.corvanfol = source.Title.corvanfol;
    target.Title.sekotanfol = source.Title.sekotanfol;
    target.Title.kisotanfol = source.Title.kisotanfol;
    target.sekkeitaisyo = source.sekkeitaisyo;
    target.Sekkeikubun = source.Sekkeikubun;
    copyKisoList(source.KisoTanGen, target.KisoTanGen);
    copyKisoList(source.KisoTanHen, target.KisoTanHen);
    copySekouList(source.SekouTanGen, target.SekouTanGen);
    copySekouList(source.SekouTanHen, target.SekouTanHen);
}

void CopyFol(const CVrkFol& source, CVrkFol& target, int side)
{
    target.Kubun = source.Kubun;
    target.Title = source.Title;
    target.editflg = source.editflg;
    target.folflg = source.folflg;
    target.tankaflg = source.tankaflg;
    target.Level = source.Level;
    target.Tani = source.Tani;
    target.Suryo = source.Suryo;
    target.gou = source.gou;
    target.gouHyomei = source.gouHyomei;
    target.kingakuGen = source.kingakuGen;
    target.kingakuHen = source.kingakuHen;
    // Subfolders and sheets are added behind those the target already has, which is why the
    // reserve counts both. For an exact copy the target must be empty.
    target.fol.reserve(target.fol.size() + source.fol.size());
    for (const CVrkFol& sub : source.fol)
        CopyFol(sub, target.fol.emplaceBack(), side);
    target.tanka.reserve(target.tanka.size() + source.tanka.size());
    for (const CVrkTanka& sheet : source.tanka)
        CopyTanka(sheet, target.tanka.emplaceBack(), side);
}

void CopyTanka(const CVrkTanka& source, CVrkTanka& target, int side)
{
    target.sakuseikubun = source.sakuseikubun;
    const CVrkJKTParam& from = source.JKTParam;
    CVrkJKTParam& to = target.JKTParam;
    to.flg = from.flg;
    // The parameters are copied only when the flag is set. Otherwise just the flag goes across,
    // and whatever the target held in the other parameter fields stays there.
    if (from.flg) {
        to.kno = from.kno;
        to.RWari = from.RWari;
        to.RWariHyo = from.RWariHyo;
        to.KikaiHosei1 = from.KikaiHosei1;
        to.KikaiHosei2 = from.KikaiHosei2;
        to.meisyo = from.meisyo;
        to.Kikaku = from.Kikaku;
        to.Tekiyo = from.Tekiyo;
        to.memo = from.memo;
        to.Suryo = from.Suryo;
        to.KohoJoken = from.KohoJoken;
        to.gyo = from.gyo;
    }
    target.meisyo = source.meisyo;
    target.Kikaku = source.Kikaku;
    target.Tani = source.Tani;
    target.Tekiyo = source.Tekiyo;
    target.memo = source.memo;
    target.SuryoDay = source.SuryoDay;
    target.ShijoTankaCode = source.ShijoTankaCode;
    // The two tests are written as exclusions so that a value such as 2 passes both and copies
    // both sides. With 0 or 1 the other side of the target keeps its contents.
    if (side != 1)
        copySide(source.Gen, target.Gen);
    if (side != 0)
        copySide(source.Hen, target.Hen);
    target.flgHenko = source.flgHenko;
    target.gou = source.gou;
    target.gouHyomei = source.gouHyomei;
}

void CopyTankaGyo(const CVrkTankaGyo& source, CVrkTankaGyo& target)
{
    target.gyotype = source.gyotype;
    target.Code = source.Code;
    target.Kubun = source.Kubun;
    target.meisyo = source.meisyo;
    target.Kikaku = source.Kikaku;
    target.Tani = source.Tani;
    target.Suryo = source.Suryo;
    target.tanka = source.tanka;
    target.kingaku = source.kingaku;
    target.Tekiyo = source.Tekiyo;
    target.siki = source.siki;
    target.memo = source.memo;
    target.saibetu = source.saibetu;
    target.Ksuryo = source.Ksuryo;
    target.HimokuCode = source.HimokuCode;
    copyHimokuGaku(source.Himokus, target.Himokus);
}

// Copies the document's entry, which wraps a library price. The wrapped part goes through
// CopyKisotan, whose name differs from this one only in the case of one letter.
void CopyKisoTan(const CVrkKisoTan& source, CVrkKisoTan& target)
{
    CopyKisotan(source.kisotan, target.kisotan);
    target.NijiSeihin = source.NijiSeihin;
    target.gou = source.gou;
    target.gouHyomei = source.gouHyomei;
    target.syoriflg = source.syoriflg;
}

void CopyKisotan(const CKisotan& source, CKisotan& target)
{
    target.KanriNo = source.KanriNo;
    target.CODE = source.CODE;
    target.Kubun = source.Kubun;
    target.Name = source.Name;
    target.kikaku = source.kikaku;
    target.Tani = source.Tani;
    target.tanka = source.tanka;
    target.Tekiyou = source.Tekiyou;
    target.memo = source.memo;
    target.HimokuCode = source.HimokuCode;
}

void CopySekouTan(const CVrkSekouTan& source, CVrkSekouTan& target)
{
    CopySekou(source.Sekou, target.Sekou);
    target.gou = source.gou;
    target.gouHyomei = source.gouHyomei;
    target.RWari = source.RWari;
    target.RWariHyo = source.RWariHyo;
    target.syoriflg = source.syoriflg;
}

void CopySekou(const CSekou& source, CSekou& target)
{
    // The namespace must be spelled out: without it the call would mean this very function and
    // recurse without end.
    VrkSubFromVrk4::CopySekou(source, target);
    // The rows are rebuilt from nothing, so rows already in the target cannot end up doubled.
    // Source and target must be different objects, or the rows would be lost here.
    target.gyo.clear();
    target.gyo.reserve(source.gyo.size());
    for (const CGyo& row : source.gyo)
        VrkSubFromVrk4::CopyGyo(row, target.gyo.emplaceBack());
}

namespace {

// What CopyGyo gives a row.
bool holdsCopy(const CGyo& a, const CGyo& b)
{
    return a.Attrib == b.Attrib && a.KanriNo == b.KanriNo && a.pCode == b.pCode &&
           a.CODE == b.CODE && a.Kubun == b.Kubun && a.Name == b.Name && a.kikaku == b.kikaku &&
           a.Tani == b.Tani && a.amount == b.amount && a.tanka == b.tanka && a.total == b.total &&
           a.Tekiyou == b.Tekiyou && a.siki == b.siki && a.memo == b.memo &&
           a.saibetu == b.saibetu && a.AmountKj == b.AmountKj &&
           SameHimokuGaku(a.Himokus, b.Himokus);
}

} // namespace

// Compares the same ten fields that CopyKisotan assigns. A field added to one has to be added to
// the other, or a difference in it would go unnoticed.
bool HoldsCopy(const CKisotan& target, const CKisotan& source)
{
    const CKisotan& a = target;
    const CKisotan& b = source;
    return a.KanriNo == b.KanriNo && a.CODE == b.CODE && a.Kubun == b.Kubun && a.Name == b.Name &&
           a.kikaku == b.kikaku && a.Tani == b.Tani && a.tanka == b.tanka &&
           a.Tekiyou == b.Tekiyou && a.memo == b.memo && a.HimokuCode == b.HimokuCode;
}

bool HoldsCopy(const CSekou& target, const CSekou& source)
{
    const CSekou& a = target;
    const CSekou& b = source;
    if (!(a.Attrib == b.Attrib && a.KanriNo == b.KanriNo && a.CODE == b.CODE &&
          a.Kubun == b.Kubun && a.Name == b.Name && a.kikaku == b.kikaku && a.Tani == b.Tani &&
          a.amount == b.amount && a.tanka == b.tanka && a.total == b.total &&
          a.Tekiyou == b.Tekiyou && a.siki == b.siki && a.memo == b.memo &&
          a.saibetu == b.saibetu && a.SekouRyou == b.SekouRyou &&
          SameHimokuGaku(a.Himokus, b.Himokus)))
        return false;
    // Two lists that share their storage are equal by construction, which spares the comparison
    // row by row. Lists that do not share may still be equal and go on to the loop.
    if (a.gyo.isSharedWith(b.gyo))
        return true;
    // The loop indexes both lists by the length of the first, so unequal lengths have to be ruled
    // out before it.
    if (a.gyo.size() != b.gyo.size())
        return false;
    for (qsizetype r = 0; r < a.gyo.size(); ++r) {
        if (!holdsCopy(a.gyo[r], b.gyo[r]))
            return false;
    }
    return true;
}

// Looks at Gaku alone, as copyHimokuGaku copies nothing else. The second set must have at least as
// many slots as the first.
bool SameHimokuGaku(const CHimokuSet& a, const CHimokuSet& b)
{
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].Gaku != b[i].Gaku)
            return false;
    }
    return true;
}

// Copies one side's prices onto a side of an existing document, for example Gen to Hen with sides
// 0 and 1. With 5 top folders in the source and 3 in the target, the first 3 are paired and the
// rest ignored.
void CopyKisoSekouTan(const CVrkSekkei& source, CVrkSekkei& target, int sourceSide, int targetSide)
{
    CopyTanCollections(source, target, sourceSide, targetSide);
    const qsizetype n = std::min(source.fol.size(), target.fol.size());
    for (qsizetype i = 0; i < n; ++i)
        CopyFolSide(source.fol[i], target.fol[i], sourceSide, targetSide);
}

void CopyTanCollections(const CVrkSekkei& source, CVrkSekkei& target, int sourceSide,
                        int targetSide)
{
    copyKisoList(kisoOf(source, sourceSide), kisoOf(target, targetSide));
    copySekouList(sekouOf(source, sourceSide), sekouOf(target, targetSide));
}

// Pairs folders and sheets purely by position, not by title or code, so both documents should come
// from the same structure. Folder totals and sheet names are not touched.
void CopyFolSide(const CVrkFol& source, CVrkFol& target, int sourceSide, int targetSide)
{
    // Documents of different shape would otherwise be read past their end;
    // only the positions both hold are copied.
    const qsizetype folders = std::min(source.fol.size(), target.fol.size());
    for (qsizetype i = 0; i < folders; ++i)
        CopyFolSide(source.fol[i], target.fol[i], sourceSide, targetSide);
    const qsizetype sheets = std::min(source.tanka.size(), target.tanka.size());
    for (qsizetype i = 0; i < sheets; ++i)
        copySide(sideOf(source.tanka[i], sourceSide), sideOf(target.tanka[i], targetSide));
}

// Returns 0 without any change when the document's side is neither 0 nor 1, -1 when a price became
// too large, and otherwise the result of ReCalc. On -1 no recalculation has run, and prices scaled
// before the refused one keep their new values.
int ScaleAllTanka(CVrkSekkei& document, double factor)
{
    const int side = document.Sekkeikubun;
    if (side != 0 && side != 1)
        return 0;
    Scaling scaling{factor, {}};
    for (CVrkKisoTan& kiso : kisoOf(document, side))
        scaling.scale(kiso.kisotan.tanka, QStringLiteral("工事内の基礎単価「") + kiso.kisotan.CODE +
                                              QStringLiteral("」"));
    for (CVrkSekouTan& sekou : sekouOf(document, side)) {
        const QString owner = sekkeinum::sekouPlace(sekou.Sekou.CODE, sekou.Sekou.Name);
        for (qsizetype r = 0; r < sekou.Sekou.gyo.size(); ++r) {
            CGyo& row = sekou.Sekou.gyo[r];
            const int kind = VrkSubFromVrk4::GetCodeKind(row.CODE);
            // Rows of code kinds 1 and 2 are passed over whatever their formula. Kind 4 is scaled
            // even with a "<K>" formula; the remaining kinds only without one.
            if (kind == 1 || kind == 2)
                continue;
            if (kind == 4 || !isAmountFormula(row.siki))
                scaling.scale(row.tanka, sekkeinum::rowPlace(owner, r + 1, row.CODE, row.Name));
        }
    }
    for (CVrkFol& folder : document.fol)
        scaleFolder(folder, side, scaling);
    if (!scaling.refusal.isEmpty()) {
        SekkeiWalk::errmsg(document) = scaling.refusal;
        return -1;
    }
    return document.ReCalc(side, 0);
}

// Returns 0 on success, -2 if the database does not open, -1 if the table has no row, or else a
// database error number. The two output values are written only on success; message is cleared at
// the start and filled on failure.
int ReadSekkeiHeader(const QString& kojiFol, const QString& kojiHozonmei, qint32& sekkeitaisyo,
                     qint32& sekkeikubun, QString& message)
{
    message.clear();
    db::Database database;
    QString description;
    if (VrkDBIO::OpenDB(2, kojiFol, kojiHozonmei, database, description) != 0) {
        message = VrkDBIO::JobOpenFailure(description);
        return -2;
    }
    // Only the first row in rowid order is read. All columns are selected so that a missing one
    // can be detected below and named in the message.
    auto header = database.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY rowid")
                                       .arg(db::quoteName(KojiDbNames::TblSekkeiHeader)));
    if (!header) {
        message = header.error().text;
        return header.error().number;
    }
    const int taisyo = header->columnIndex(u"設計対象");
    const int kubun = header->columnIndex(u"設計区分");
    if (!header->next()) {
        // A false next means either the end of the rows or a read error, and only the error state
        // tells them apart.
        if (!header->error().ok()) {
            message = header->error().text;
            return header->error().number;
        }
        message = QStringLiteral("設計書データがありません");
        return -1;
    }
    if (taisyo < 0 || kubun < 0) {
        message = QStringLiteral("項目 '%1' がありません")
                      .arg(taisyo < 0 ? QStringLiteral("設計対象") : QStringLiteral("設計区分"));
        return db::ItemNotFound;
    }
    // Both values go into locals first, so one error check covers the two reads and a failed read
    // leaves the caller's variables alone.
    const qint32 t = qint32(header->integer(taisyo));
    const qint32 k = qint32(header->integer(kubun));
    if (!header->error().ok()) {
        message = header->error().text;
        return header->error().number;
    }
    sekkeitaisyo = t;
    sekkeikubun = k;
    return 0;
}

} // namespace VrkSekkeiCom
