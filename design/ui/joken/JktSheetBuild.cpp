/*
 * Turns the answers given for a condition table into a finished sheet and registers the operation
 * unit prices that sheet refers to. Build first gets a plan from JktBuild, writes its rows to both
 * sides of the sheet, and then has registerSide add each operation price to the document, once per
 * side and under a new code. It does not price the sheet itself; Recalc does that and holds the
 * results to the amount limit. The document's unit prices are backed up before registration and
 * restored if either side fails.
 */
#include "design/ui/joken/JktSheetBuild.h"

#include "design/core/CVrkSekkei.h"
#include "design/core/CVrkTanka.h"
#include "design/core/SekkeiBuildSource.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/core/VrkSekkeiCom2.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkKiteiDec.h"
#include "platform/vb/StoredNumber.h"
#include "pricelib/core/CGyo.h"
#include "pricelib/core/CSekou.h"

namespace JktSheetBuild {

namespace {

QString one()
{
    // The quantity 1 in the form the rounding rules give it, with plain "1" when they give no
    // value.
    return VrkKiteiDec::RoundSuryoStr(1).valueOr(QStringLiteral("1"));
}

// Empties the side and gives it the shared settings. It is called with the same arguments for both
// sides, so they start out equal, and it must run before rows are appended because it clears them.
void prepareSide(CVrkTankaS& side, const JktBuild::Corrections& corrections, const Texts& texts)
{
    side.RWari = corrections.rate;
    side.RWariHyo = corrections.wageRatio ? 1 : 0;
    side.Suryo = texts.suryo;
    side.Ksuryo = texts.ksuryo;
    side.Gaicyu = VrkDec::gVariantMode == 1 ? 1 : 0;
    side.Gyosyamei.clear();
    side.gyo.clear();
    side.InitHimokuGaku();
}

CVrkTankaGyo sheetRow(const JktBuild::PlanRow& planned)
{
    CVrkTankaGyo row;
    row.gyotype = planned.gyotype;
    row.Code = planned.code;
    row.Suryo = planned.quantityText;
    row.siki = planned.siki;
    row.memo = planned.memo;
    // Only these two row types carry their own name, specification and unit from the plan; the
    // others are given just the code, quantity, formula and memo.
    if (planned.gyotype == 3 || planned.gyotype == 4) {
        row.meisyo = planned.name;
        row.Kikaku = planned.kikaku;
        row.Tani = planned.tani;
    }
    // Without a code in the plan the row keeps its default instead of being overwritten with an
    // empty string.
    if (!planned.himokuCode.isEmpty())
        row.HimokuCode = planned.himokuCode;
    return row;
}

// One operation unit price of the plan, with the row of the sheet that uses
// it (0-based).
struct Unten
{
    // Held once and used for both sides in turn, so registerSide has to hand it back under its
    // original code.
    CVrkSekouTan price;
    qint32 row = 0;
};

// The code is stored in the price and again in each of its rows as pCode, so both have to change
// together.
void setCode(CSekou& price, const QString& code)
{
    price.CODE = code;
    for (CGyo& row : price.gyo)
        row.pCode = code;
}

// The operation unit prices of side s under fresh codes of the side. 0, or
// the failing step's status with its message.
int registerSide(CVrkSekkei& document, int s, int houhou, QList<Unten>& prices, CVrkTankaS& side,
                 QString& message)
{
    // This step runs for all prices before any of them is given a new code, so a failure here
    // leaves the codes and the side's rows as they were.
    for (const Unten& unten : prices) {
        document.KaisoFukasa_Start = 2;
        const int status = document.GetSomeTanka_fromTankaDB(
            s, houhou, unten.price.Sekou, unten.price.RWari, unten.price.RWariHyo);
        if (status != 0) {
            message = document.Func_errmsg();
            return status;
        }
    }
    QList<CVrkSekouTan>& collection = s == 0 ? document.SekouTanGen : document.SekouTanHen;
    for (Unten& unten : prices) {
        // The plan's code is kept for two uses: finding the references to it in the side's
        // formulas, and restoring the price for the other side.
        const QString oldCode = unten.price.Sekou.CODE;
        const QString newCode = document.CreateUntenTankaCode(s);
        if (newCode.isEmpty()) {
            message = document.Func_errmsg();
            // No restore is needed on this path because the price still has its old code.
            return -1;
        }
        setCode(unten.price.Sekou, newCode);
        // The sheet row and the formulas must follow the new code, otherwise they would point at a
        // price the document does not hold under that name.
        side.gyo[unten.row].Code = newCode;
        VrkSekkeiCom2::ReplaceSikiRefs(side, oldCode, newCode);
        document.KaisoFukasa_Start = 2;
        const int status = document.ReCalcSekouTan(s, unten.price);
        if (status != 0) {
            message = document.Func_errmsg();
            // The old code goes back on failure too, so prices leaves this function as it came in
            // as far as codes are concerned.
            setCode(unten.price.Sekou, oldCode);
            return status;
        }
        // The document receives its own copy, made while the new code is still in place. Restoring
        // the old code afterwards therefore does not touch the registered price.
        CVrkSekouTan copy;
        VrkSekkeiCom::CopySekouTan(unten.price, copy);
        collection.append(std::move(copy));
        setCode(unten.price.Sekou, oldCode);
    }
    return 0;
}

} // namespace

bool CorrectionsOf(const std::array<QString, 4>& settings, JktBuild::Corrections& corrections,
                   QString& message)
{
    return JktBuild::CorrectionsOf(settings, corrections, message);
}

// Builds the price without calculating it: unit price and total are "0" until registerSide has it
// recalculated. The rows get no pCode here either; setCode fills that in.
CSekou UntenSekou(const JktBuild::PlanOperation& operation)
{
    CSekou price;
    price.Attrib = 0;
    price.KanriNo = 0;
    price.CODE = operation.code;
    price.Kubun = QStringLiteral("0201");
    price.Name = operation.title.meisyo;
    price.kikaku = operation.title.kikaku;
    price.Tani = operation.title.tani;
    price.Tekiyou = operation.title.tekiyo;
    price.amount = one();
    price.tanka = QStringLiteral("0");
    price.total = QStringLiteral("0");
    for (const JktBuild::PlanLine& line : operation.lines) {
        CGyo row;
        // Basic lines get 0 and the two other kinds -1. A basic line brings only its code and
        // memo, whereas the others bring their own name and unit.
        row.Attrib = line.kind == JktBuild::PlanLine::Basic ? 0 : -1;
        row.KanriNo = 0;
        row.amount = line.quantityText;
        switch (line.kind) {
        case JktBuild::PlanLine::Basic:
            row.CODE = line.code;
            row.memo = line.memo;
            break;
        case JktBuild::PlanLine::Syozappi:
            row.Name = QStringLiteral("諸雑費");
            row.Tani = QStringLiteral("式");
            row.siki = line.siki;
            break;
        case JktBuild::PlanLine::Sonryo:
            row.CODE = line.code;
            row.Kubun = QStringLiteral("02");
            row.Name = line.name;
            row.kikaku = line.kikaku;
            row.Tani = line.tani;
            row.Tekiyou = line.tekiyo;
            // The price is passed through a double to get one plain number format, whatever form
            // the plan's text had.
            row.tanka = JktBuild::PlainNumber(line.unitPrice.toDouble());
            row.memo = line.memo;
            break;
        }
        price.gyo.append(std::move(row));
    }
    return price;
}

// Returns 0, or the status and message of the step that failed. When the plan cannot be made, it
// returns before the sheet or the document is touched.
Result Build(CVrkSekkei& document, int houhou, const ClsJKT& table,
             const JktBuild::Answers& answers, const JktBuild::Corrections& corrections,
             const Texts& texts, JktBuild::PriceSource& source, CVrkTanka& sheet,
             const JktBuild::Notify& notify)
{
    Result result;
    JktBuild::Plan plan;
    JktBuild::Outcome outcome;
    result.result = JktBuild::Build(table, answers, source, corrections, plan, outcome, notify);
    if (result.result != 0) {
        result.message = outcome.message;
        return result;
    }

    sheet.meisyo = texts.meisyo;
    sheet.Kikaku = texts.kikaku;
    sheet.Tekiyo = texts.tekiyo;
    sheet.memo = texts.memo;
    sheet.Tani = texts.tani;
    sheet.SuryoDay.clear();
    sheet.ShijoTankaCode.clear();
    sheet.flgHenko = true;
    sheet.gou.clear();
    sheet.gouHyomei.clear();
    prepareSide(sheet.Gen, corrections, texts);
    prepareSide(sheet.Hen, corrections, texts);

    QList<Unten> prices;
    for (const JktBuild::PlanRow& planned : plan.rows) {
        const CVrkTankaGyo row = sheetRow(planned);
        // Each side needs a row of its own, because registration later writes different codes into
        // them. Appending in pairs keeps equal positions on both sides, so one row index serves
        // both.
        CVrkTankaGyo copy;
        VrkSekkeiCom::CopyTankaGyo(row, copy);
        sheet.Gen.gyo.append(row);
        sheet.Hen.gyo.append(std::move(copy));
        // A negative value means the row uses no operation price; otherwise it is the index into
        // the plan's operations.
        if (planned.operation >= 0) {
            Unten unten;
            unten.price.Sekou = UntenSekou(plan.operations[planned.operation]);
            unten.price.RWari = sheet.Gen.RWari;
            unten.price.RWariHyo = sheet.Gen.RWariHyo;
            // Two counts for the same row: the index kept here starts at 0, while untenRows starts
            // at 1. For the fifth row of the sheet they are 4 and 5.
            unten.row = qint32(sheet.Gen.gyo.size()) - 1;
            prices.append(std::move(unten));
            result.untenRows.append(qint32(sheet.Gen.gyo.size()));
        }
    }

    // Registration extends the document; a failure on either side puts the
    // whole unit-price state back, not just the unused prices of that side.
    CVrkSekkei backup;
    // The copy must be taken before the first side is registered, so that a failure on the second
    // side also removes what the first one added.
    VrkSekkeiCom::CopySekkeiTanka(document, backup);
    for (int s = 0; s <= 1; ++s) {
        QString message;
        const int status =
            registerSide(document, s, houhou, prices, s == 0 ? sheet.Gen : sheet.Hen, message);
        if (status != 0) {
            VrkSekkeiCom::CopySekkeiTanka(backup, document);
            result.result = status;
            result.message = message;
            // The row numbers were collected before registration, so they are dropped to keep a
            // failed result from pointing at operation prices that are no longer registered.
            result.untenRows.clear();
            return result;
        }
    }
    return result;
}

// Supplies the price source itself: a reader on the three folders named in the document's title,
// wrapped by one that also has the document. Both are locals, which is enough because the source
// is used only during the call.
Result Build(CVrkSekkei& document, int houhou, const ClsJKT& table,
             const JktBuild::Answers& answers, const JktBuild::Corrections& corrections,
             const Texts& texts, CVrkTanka& sheet, const JktBuild::Notify& notify)
{
    JktBuild::DatabasePriceSource database(document.Title.kisotanfol, document.Title.sekotanfol,
                                           document.Title.corvanfol);
    SekkeiBuildSource source(database, document, 0);
    return Build(document, houhou, table, answers, corrections, texts, source, sheet, notify);
}

// Calculates side 0 and then side 1, stopping at the first problem. Returns 0, the calculation's
// own status, or -1 when an amount breaks the limit. The message has meaning only when the result
// is not 0.
int Recalc(CVrkSekkei& document, CVrkTanka& sheet, QString& message)
{
    for (int s = 0; s <= 1; ++s) {
        document.KaisoFukasa_Start = 1;
        const int status = document.ReCalcSekkeiTanka(s, 0, sheet);
        if (status != 0) {
            message = document.Func_errmsg();
            return status;
        }
        // The priced rows were held to the limit when the table was built;
        // the rows priced by their formulas and the sum are held to it here,
        // as the test run holds them.
        const CVrkTankaS& side = s == 0 ? sheet.Gen : sheet.Hen;
        // The amounts exist only after the recalculation above, so the check cannot come earlier.
        // Rows of other types are passed over.
        for (const CVrkTankaGyo& row : side.gyo) {
            if (row.gyotype != 3 && row.gyotype != 4)
                continue;
            // An empty text means the row is within the limit, so the message doubles as the test.
            message = JktBuild::FormulaRowLimit(vb::StoredNumber(row.kingaku), row.meisyo);
            if (!message.isEmpty())
                return -1;
        }
        // The sum is tested separately: rows that each stay within the limit can still exceed it
        // together.
        if (!JktBuild::CheckLimit(vb::StoredNumber(side.Kkingaku))) {
            message = QStringLiteral("合計") + JktBuild::LimitCodeText(3);
            return -1;
        }
    }
    return 0;
}

} // namespace JktSheetBuild
