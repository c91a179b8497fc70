/*
 * Fills unit-price sheets from library prices and guards the edits of their rows. FillFromSekou
 * and FillFromKisotan set up the 当初 and 変更 sides alike and have the document recalculate each,
 * reporting a status other than 0 when that fails. The row functions work on 1-based row numbers
 * and on formulas, which refer to other rows by code ($code_K) or by number (#3_K); deleting,
 * moving or replacing a row has to respect both kinds. The last functions take apart and compose
 * the stored formula text and lay a side's figures out in the record a formula is worked out from.
 */
#include "design/core/SekkeiSheetEdit.h"

#include "design/core/CVrkCal.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiNumber.h"
#include "design/core/SekkeiWalk.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/core/VrkSekkeiCom2.h"
#include "job/core/VrkKiteiDec.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/vb/TypedFigure.h"
#include "pricelib/core/CGyo.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/CSekou.h"

#include <limits>

namespace SekkeiSheetEdit {

namespace {

QString one()
{
    return VrkKiteiDec::RoundSuryoStr(1).valueOr(QStringLiteral("1"));
}

QString zero()
{
    return VrkKiteiDec::FormatNum(0);
}

// The side left without rows and with zero amounts.
void emptySide(CVrkTankaS& s, const QString& base, const QString& q)
{
    // Rows and amounts go together, so that no amount is left standing without the rows it came
    // from; the two quantities stay as given.
    s.gyo.clear();
    s.InitHimokuGaku();
    s.Ksuryo = base;
    s.Ktanka = zero();
    s.Kkingaku = zero();
    s.tanka = zero();
    s.kingaku = zero();
    s.Suryo = q;
}

// Leaves the rows as they are; FillFromSekou clears them itself before it adds the library's.
void startSide(CVrkTankaS& s, const QString& q, const QString& base, bool variant)
{
    s.RWari.clear();
    s.RWariHyo = 0;
    s.Suryo = q;
    s.Ksuryo = base;
    s.Gaicyu = variant ? 1 : 0;
    s.Gyosyamei.clear();
}

// A free row the library prices at the amount it holds: no price, a
// quantity that does not read 0, an amount that does not read 0.
bool keepsOwnAmount(const CGyo& g, const QString& quantity)
{
    // A price that is no number stays, for the recalculation to name.
    const vb::TypedFigure price = vb::TypedFigure::read(g.tanka);
    const bool noPrice = price.isEmpty() || (price.isNumber() && price.currency().isZero());
    // A formula rules this out, since the amount then comes from the formula. Quantity 3, no price
    // and amount 1200 passes and becomes 1 × 1200 in RowFromLibrary; with a price of 400 the row
    // stays 3 × 400.
    return g.siki.isEmpty() && noPrice && sekkeinum::num(quantity) != 0 &&
           sekkeinum::num(g.total) != 0;
}

// Takes ASCII digits only, where QChar::isDigit would also accept full-width and other Unicode
// digits.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

// Rows of types 1 and 2 take only code and quantity; the others carry their own texts, as they
// have no code to read them by.
CVrkTankaGyo RowFromLibrary(const CGyo& g)
{
    CVrkTankaGyo row;
    row.gyotype = VrkSekkeiCom::GetGyoType(g);
    // The sheet prices the row on the quantity the library prices it on: an
    // empty one read as the 1.00 it becomes there, not as 0, and one stored
    // with more decimals than the library keeps as the figure it reads.
    const QString quantity = sekkeinum::rowQuantity(g);
    switch (row.gyotype) {
    case 1:
    case 2:
        row.Code = g.CODE;
        row.Suryo = quantity;
        break;
    case 3:
        row.meisyo = QStringLiteral("諸雑費");
        row.Kikaku = g.kikaku;
        row.Tani = QStringLiteral("式");
        row.Suryo = QStringLiteral("1");
        row.Tekiyo = g.Tekiyou;
        row.siki = g.siki;
        row.memo = g.memo;
        break;
    default:
        row.Kubun = g.Kubun;
        row.meisyo = g.Name;
        row.Kikaku = g.kikaku;
        row.Tani = g.Tani;
        row.Suryo = quantity;
        row.tanka = sekkeinum::rowPrice(g);
        // A row of an amount and no 単価 is priced at that amount by the
        // library; the sheet prices a row as 数量 × 単価, so the amount
        // becomes the 単価 of one.
        if (keepsOwnAmount(g, quantity)) {
            row.Suryo = one();
            row.tanka = g.total;
        }
        row.Tekiyo = g.Tekiyou;
        row.siki = g.siki;
        // A row priced by a formula counts as one 式 whatever quantity the library gives. This
        // never meets the case above, which needs an empty formula.
        if (!g.siki.isEmpty()) {
            row.Tani = QStringLiteral("式");
            row.Suryo = QStringLiteral("1");
        }
        row.memo = g.memo;
        break;
    }
    row.HimokuCode = QStringLiteral("00");
    return row;
}

// Checks first, then fetches the prices for both sides, then builds and recalculates each side. On
// a result other than 0 work may already be partly filled, so the status has to be tested before
// work is used.
int FillFromSekou(CVrkSekkei& document, int houhou, const CSekou& sekou, const QString& q,
                  bool variant, CVrkTanka& work)
{
    // A figure of the price that cannot be read is named as the library
    // names it, before anything is taken into the job: a sheet made on it
    // would price it as 0.
    for (qsizetype r = 0; r < sekou.gyo.size(); ++r) {
        // Whether the row's code is of kind 1 or 2 is passed on, so that other rows are checked
        // differently.
        const int kind = VrkSubFromVrk4::GetCodeKind(sekou.gyo[r].CODE);
        QString why = sekkeinum::rowFigureUnusable(
            sekou, r, QStringLiteral("施工単価データ（Tan.std）"), kind != 1 && kind != 2);
        if (!why.isEmpty()) {
            SekkeiWalk::errmsg(document) = std::move(why);
            return -1;
        }
    }
    // The fetches and both sides' recalculations read the job's unit-price
    // databases through one opening of them.
    const SourcesScope sources(document);
    // A sheet that cannot be made takes nothing into the job: with houhou 1
    // the fetches would otherwise have repriced copies other sheets use.
    KeptJobPrices kept[2] = {{document, 0}, {document, 1}};
    const auto failed = [&](int status) {
        for (KeptJobPrices& side : kept)
            side.restore(sources.sources());
        return status;
    };
    document.KaisoFukasa_Start = 1;
    for (int side = 0; side < 2; ++side) {
        // Both sides are fetched before work is touched, so a failure here leaves the sheet as it
        // was.
        const int status = document.GetSomeTanka_fromTankaDB(side, houhou, sekou, QString(), 0);
        if (status != 0)
            return failed(status);
    }
    work.meisyo = sekou.Name;
    work.Kikaku = sekou.kikaku;
    work.Tani = sekou.Tani;
    work.Tekiyo = sekou.Tekiyou;
    work.memo = sekou.memo;
    work.SuryoDay = sekou.SekouRyou;
    // The sheet is priced from rows now, so a code left from FillFromKisotan must go. That
    // function does the reverse and clears SuryoDay.
    work.ShijoTankaCode.clear();
    for (int side = 0; side < 2; ++side) {
        CVrkTankaS& s = side == 0 ? work.Gen : work.Hen;
        startSide(s, q, sekou.amount, variant);
        s.gyo.clear();
        for (const CGyo& g : sekou.gyo)
            s.gyo.append(RowFromLibrary(g));
        // Set again before each recalculation, so that both sides start from the same value
        // whatever the calls before left there.
        document.KaisoFukasa_Start = 1;
        const int status = document.ReCalcSekkeiTanka(side, 0, work);
        if (status != 0) {
            emptySide(s, sekou.amount, q);
            return failed(status);
        }
    }
    // Reached only when both sides were calculated, so a failed fill does not set the change flag
    // here.
    work.flgHenko = true;
    work.gou.clear();
    work.gouHyomei.clear();
    return 0;
}

// Only the code is taken from kisotan; the recalculation works from it through work, so it has to
// be set before the loop. The base quantity is one, as there is no library amount to divide by.
int FillFromKisotan(CVrkSekkei& document, const CKisotan& kisotan, const QString& q, bool variant,
                    CVrkTanka& work)
{
    const SourcesScope sources(document);
    work.ShijoTankaCode = kisotan.CODE;
    work.SuryoDay.clear();
    for (int side = 0; side < 2; ++side) {
        CVrkTankaS& s = side == 0 ? work.Gen : work.Hen;
        startSide(s, q, one(), variant);
        document.KaisoFukasa_Start = 1;
        const int status = document.ReCalcSekkeiTanka(side, 1, work);
        if (status != 0) {
            emptySide(s, one(), q);
            return status;
        }
    }
    work.flgHenko = true;
    work.gou.clear();
    work.gouHyomei.clear();
    return 0;
}

// Values of sakuseikubun other than 3 and 5 leave work unchanged; 3 takes only the variant mark, 5
// the base quantity of one as well. Both sides are set alike.
void PrepareDirect(int sakuseikubun, bool variant, CVrkTanka& work)
{
    if (sakuseikubun == 5) {
        work.Gen.Ksuryo = one();
        work.Hen.Ksuryo = one();
    }
    if (variant && (sakuseikubun == 3 || sakuseikubun == 5)) {
        work.Gen.Gaicyu = 1;
        work.Hen.Gaicyu = 1;
    }
}

// Types other than 3 and 4 come back with nothing but the type set, for the caller to fill.
CVrkTankaGyo NewGyo(int gyotype)
{
    CVrkTankaGyo row;
    row.gyotype = gyotype;
    switch (gyotype) {
    case 3:
        row.meisyo = QStringLiteral("諸雑費");
        row.Tani = QStringLiteral("式");
        row.Suryo = QStringLiteral("1");
        row.siki = ShozatsuhiSiki.toString();
        break;
    case 4:
        row.meisyo = QStringLiteral("自由入力");
        row.Tani = QStringLiteral("m");
        row.Suryo = QStringLiteral("0");
        row.tanka = QStringLiteral("0");
        break;
    default:
        break;
    }
    return row;
}

bool SikiRefersToCode(const QString& siki, const QString& code)
{
    // Rows without a code are common, and an empty one would look for the bare "$_K".
    if (code.isEmpty())
        return false;
    for (const char* end : {"_K", "_T", "_S"}) {
        // The $ in front and the suffix behind mark off the whole code: 12 is found in "$12_T" but
        // not in "$123_T" or "$A12_T".
        const QString ref = QLatin1Char('$') + code + QLatin1String(end);
        if (siki.contains(ref, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Gives the numbers in the order they stand, repeats included: "#3_K+#12_T" gives 3 and 12. A #
// without digits, or with digits not followed by an underscore, is passed over.
QList<int> SikiRowRefs(const QString& siki)
{
    QList<int> refs;
    for (qsizetype i = siki.indexOf(u'#'); i >= 0; i = siki.indexOf(u'#', i + 1)) {
        qsizetype j = i + 1;
        while (j < siki.size() && isDigit(siki.at(j)))
            ++j;
        if (j > i + 1 && j < siki.size() && siki.at(j) == u'_') {
            bool ok = false;
            const int n = siki.mid(i + 1, j - i - 1).toInt(&ok);
            // A number too large for int still counts as a reference, to a row beyond any other,
            // so DeleteGyoBlock does not overlook it.
            refs.append(ok ? n : std::numeric_limits<int>::max());
        }
    }
    return refs;
}

// Returns 0 when nothing stands in the way, 1 when another row's formula names this row's code, 2
// when one names its number, and 3 when one names only a later row. A row number outside the list
// gives 0.
int DeleteGyoBlock(const QList<CVrkTankaGyo>& rows, int row)
{
    if (row < 1 || row > rows.size())
        return 0;
    const QString code = rows[row - 1].Code;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The row's own formula goes with it, so what it refers to does not matter.
        if (i == row - 1)
            continue;
        if (SikiRefersToCode(rows[i].siki, code))
            return 1;
    }
    int block = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i == row - 1)
            continue;
        for (int n : SikiRowRefs(rows[i].siki)) {
            if (n == row)
                return 2;
            // Deleting row 3 moves row 5 up to 4, so a "#5_K" elsewhere would then mean another
            // row. The loop goes on, as a direct reference found later outranks this with 2.
            if (n > row)
                block = 3;
        }
    }
    return block;
}

// Looks at references by number alone: a reference by code still finds its row after a move. The
// row's own formula is not looked at.
bool MoveGyoBlocked(const QList<CVrkTankaGyo>& rows, int row)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i == row - 1)
            continue;
        if (SikiRowRefs(rows[i].siki).contains(row))
            return true;
    }
    return false;
}

void ReplaceBySearched(CVrkTankaS& side, int row, const SearchedTanka& found)
{
    if (row < 1 || row > side.gyo.size())
        return;
    CVrkTankaGyo& g = side.gyo[row - 1];
    // Taken before the code is cleared, as the formulas of other rows are rewritten from it at the
    // end.
    const QString oldCode = g.Code;
    g.gyotype = 4;
    g.Code.clear();
    // The limits count Shift-JIS bytes, so 50 holds 25 double-byte characters. The row's quantity
    // is not touched.
    g.meisyo = VrkSekkeiCom::LeftByteSjis(found.meisyo, 50);
    g.Kikaku = VrkSekkeiCom::LeftByteSjis(found.Kikaku, 50);
    g.Tani = VrkSekkeiCom::LeftByteSjis(found.Tani, 10);
    g.tanka = VrkSekkeiCom::LeftByteSjis(found.tanka, 20);
    g.Tekiyo = VrkSekkeiCom::LeftByteSjis(found.Tekiyo, 40);
    g.siki.clear();
    // Other formulas may still name the code this row no longer has; they are turned to its row
    // number so that they keep their target.
    if (!oldCode.isEmpty())
        VrkSekkeiCom2::SikiCodeRefToRowRef(side, oldCode, row);
}

// "<S>A+B|12" gives kind 0 and the formula "A+B"; the figure behind the bar is not returned. Text
// with neither marker gives the parts at their defaults.
SikiParts ParseSikiSuuti(const QString& sikiSuuti)
{
    SikiParts parts;
    if (sikiSuuti.startsWith(QStringLiteral("<S>")))
        parts.kind = 0;
    else if (sikiSuuti.startsWith(QStringLiteral("<K>")))
        parts.kind = 1;
    else
        return parts;
    const QString rest = sikiSuuti.mid(3);
    const qsizetype bar = rest.indexOf(u'|');
    // The first bar ends the formula, and without a bar all the rest is formula.
    parts.formula = bar < 0 ? rest : rest.left(bar);
    return parts;
}

// The counterpart of ParseSikiSuuti: kind 1, "2*3" and "6" give "<K>2*3|6". Any kind other than 1
// is written as <S>.
QString ComposeSikiSuuti(int kind, const QString& formula, const QString& suuti)
{
    return (kind == 1 ? QStringLiteral("<K>") : QStringLiteral("<S>")) + formula + u'|' + suuti;
}

// Returns an empty string on success, else the message to show. The record may then be partly
// filled, so it is to be used only after an empty result.
QString FillSikiRecord(RowFormulaRecord& record, const CVrkTankaS& side, int row,
                       const QString& meisyo)
{
    if (!record.setRowCount(qint32(side.gyo.size())))
        return RowFormulaRecord::tooManyRowsMessage();
    // A copy, since the side is const and KeepQuantity changes its argument.
    QString base = side.Ksuryo;
    VrkKiteiDec::KeepQuantity(base);
    record.Ksuryo = float(sekkeinum::num(base));
    record.GyoNo = row;
    // A row outside the list leaves code and name empty; the figures of the side are filled in all
    // the same.
    const CVrkTankaGyo* current = row >= 1 && row <= side.gyo.size() ? &side.gyo[row - 1] : nullptr;
    record.Code = current ? current->Code : QString();
    record.Meisyo = current ? current->meisyo : QString();
    for (qsizetype i = 0; i < side.gyo.size(); ++i) {
        const CVrkTankaGyo& g = side.gyo[i];
        // The value() calls below rely on the loop in between, which returns on the first figure
        // that did not read.
        const vb::Result<vb::Currency> figures[] = {
            sekkeinum::cur(g.Suryo), sekkeinum::cur(g.tanka), sekkeinum::cur(g.kingaku)};
        static const QString fields[] = {QStringLiteral("数量"), QStringLiteral("単価"),
                                         QStringLiteral("金額")};
        const QString* texts[] = {&g.Suryo, &g.tanka, &g.kingaku};
        for (int f = 0; f < 3; ++f) {
            // Seen as 0 by the formulas, a figure that is no number would
            // give a result the calculation then refuses.
            if (!figures[f] || sekkeinum::storedFigureError(*texts[f]) != vb::Error::None)
                return vb::TypedFigure::read(*texts[f]).refusal(
                    sekkeinum::rowPlace(sekkeinum::sheetPlace(meisyo), i + 1, g.Code, g.meisyo) +
                    QStringLiteral("の") + fields[f]);
        }
        RowFormulaRow r;
        r.GyoCode = g.Code;
        r.GyoBunrui = g.Kubun;
        r.GyoSuryo = figures[0].value();
        r.GyoTanka = figures[1].value();
        r.GyoKingaku = figures[2].value();
        // The record counts its rows from 1, as the #n references in the formulas do.
        record.setRow(qint32(i + 1), r);
    }
    record.CalOK = true;
    return QString();
}

} // namespace SekkeiSheetEdit
