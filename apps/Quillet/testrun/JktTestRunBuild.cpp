#include "apps/Quillet/testrun/JktTestRunBuild.h"

#include "conditional/core/JKTEditCom.h"
#include "design/core/SekkeiBuildSource.h"
#include "job/core/VrkKiteiDec.h"
#include "job/core/VrkRowFormula.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"
#include "pricelib/core/CGyo.h"
#include "pricelib/core/CKisotan.h"

#include <QHash>

#include <cmath>
#include <optional>

namespace JktTestRunBuild {

namespace {

// The prices the plan looked up, kept for the pricing that follows: every
// code is read from its database once per build.
class RememberingSource : public JktBuild::PriceSource
{
public:
    explicit RememberingSource(JktBuild::PriceSource& inner) : inner_(inner) {}

    qint32 basicPrice(const QString& code, CKisotan& price) override
    {
        if (const auto found = basic_.constFind(code); found != basic_.cend()) {
            price = *found;
            return 0;
        }
        const qint32 rc = inner_.basicPrice(code, price);
        if (rc == 0)
            basic_.insert(code, price);
        return rc;
    }

    qint32 constructionPrice(const QString& code, CSekou& price) override
    {
        if (const auto found = construction_.constFind(code); found != construction_.cend()) {
            price = *found;
            return 0;
        }
        const qint32 rc = inner_.constructionPrice(code, price);
        if (rc == 0)
            construction_.insert(code, price);
        return rc;
    }

    // Priced by the inner source, which remembers what it priced; the base
    // class would price from the stored record instead.
    qint32 pricedConstruction(const QString& code, const JktBuild::Corrections& corrections,
                              CSekou& price, QString& message) override
    {
        return inner_.pricedConstruction(code, corrections, price, message);
    }

    qint32 operationTitle(const QString& code, CorvanSub::KihonUntenTitleRec& title) override
    {
        return inner_.operationTitle(code, title);
    }

    qint32 operationRows(const QString& code, QList<CorvanSub::KihonUntenDataRec>& rows) override
    {
        return inner_.operationRows(code, rows);
    }

    qint32 wageRatio(const QString& code, double& ratio) override
    {
        if (const auto found = ratios_.constFind(code); found != ratios_.cend()) {
            ratio = *found;
            return 0;
        }
        const qint32 rc = inner_.wageRatio(code, ratio);
        if (rc == 0)
            ratios_.insert(code, ratio);
        return rc;
    }

    vb::Currency machineCost(const QString& code, qint32 unitKind, double a, double b,
                             QString& message) override
    {
        return inner_.machineCost(code, unitKind, a, b, message);
    }

private:
    JktBuild::PriceSource& inner_;
    QHash<QString, CKisotan> basic_;
    QHash<QString, CSekou> construction_;
    QHash<QString, double> ratios_;
};

QString text(double value)
{
    return vb::CStr(value);
}

double amountOf(const QString& value)
{
    return vb::StoredNumber(value);
}

QString quantityOneText()
{
    return VrkKiteiDec::RoundSuryoStr(1).valueOr(QStringLiteral("1"));
}

// Int(value) after the four-decimal step; nullopt beyond what it can hold.
std::optional<double> wholeYen(double value)
{
    const auto whole = VrkKiteiDec::IntCur(value);
    if (!whole)
        return std::nullopt;
    return whole.value();
}

// The cost item (0-based) a basic price's 費目 fills: "01" … "04" the items
// 2 … 5, anything else the first.
int himokuIndex(const QString& code)
{
    for (int k = 1; k <= 4; ++k) {
        if (code == QStringLiteral("0%1").arg(k))
            return k;
    }
    return 0;
}

// A row of 諸雑費 or of a lump sum before its amounts are known.
CGyo freeRow(const QString& name, const QString& kikaku)
{
    CGyo row;
    row.Attrib = -1;
    row.KanriNo = 0;
    row.Name = name;
    row.kikaku = kikaku;
    row.Tani = QStringLiteral("式");
    row.amount = quantityOneText();
    row.InitHimoku();
    return row;
}

// The row formulas of a priced unit price (its lump sums and its 諸雑費), in
// row order, evaluated as the design document evaluates a sheet: each sees
// every row's figures (rows above with their results) and becomes a row of
// unit "式" whose price and amount are the formula's whole-yen result. The
// 諸雑費 formula thus raises the exact sum of its rated amounts, as the sheet
// does. False after the evaluator has shown why a formula could not be
// evaluated, or with the message of a unit price of more rows than formulas
// can address (the sheet refuses it alike).
bool evaluateFormulas(CSekou& sekou, float baseQuantity, QString& message)
{
    RowFormulaRecord record;
    if (!record.setRowCount(qint32(sekou.gyo.size()))) {
        message = RowFormulaRecord::tooManyRowsMessage();
        return false;
    }
    const auto valuesOf = [](const CGyo& g) {
        return RowFormulaRow{g.CODE, g.Kubun, vb::CCur(vb::StoredNumber(g.amount)).valueOr({}),
                             vb::CCur(vb::StoredNumber(g.tanka)).valueOr({}),
                             vb::CCur(vb::StoredNumber(g.total)).valueOr({})};
    };
    QList<RowFormulaInput> inputs;
    inputs.reserve(sekou.gyo.size());
    for (qsizetype k = 0; k < sekou.gyo.size(); ++k) {
        record.setRow(qint32(k + 1), valuesOf(sekou.gyo[k]));
        inputs.append({sekou.gyo[k].siki, sekou.gyo[k].CODE, sekou.gyo[k].Name});
    }
    record.Ksuryo = baseQuantity;
    const RowFormulaCore core = VrkRowFormula::mainProgramCore();
    const RowFormulaSheetResult done =
        core.evaluateRows(record, inputs, [&](const RowFormulaOutcome& outcome) {
            CGyo& row = sekou.gyo[outcome.GyoNo - 1];
            row.siki = joinStoredRowFormula(outcome.KeiKbn, outcome.Siki, outcome.Suuti);
            if (outcome.KeiKbn == RowFormulaQuantity) {
                // A quantity formula sets the rounded quantity and the amount
                // of it, as on a sheet.
                const double q = vb::StoredNumber(outcome.Kekka);
                row.amount = VrkKiteiDec::RoundSuryoStr(q).valueOr(row.amount);
                row.total = text(wholeYen(amountOf(row.amount) * amountOf(row.tanka)).value_or(0));
                return valuesOf(row);
            }
            const double amount = wholeYen(vb::StoredNumber(outcome.Kekka)).value_or(0);
            row.Tani = QStringLiteral("式");
            row.amount = quantityOneText();
            row.tanka = row.total = text(amount);
            row.InitHimoku();
            row.Himokus[0].Gaku = row.total;
            return valuesOf(row);
        });
    return done.completed;
}

// The total of a priced unit price: every row but a comment row (分類 "00").
double sumOf(const CSekou& sekou)
{
    double sum = 0;
    for (const CGyo& g : sekou.gyo) {
        if (vb::RTrim(g.Kubun) != QLatin1String("00"))
            sum += amountOf(g.total);
    }
    return sum;
}

// Prices the plan's rows one by one; the first limit it meets is kept with
// the table's row it belongs to.
class Pricer
{
public:
    Pricer(const JktBuild::Plan& plan, JktBuild::PriceSource& source,
           const JktBuild::Corrections& corrections)
        : plan_(plan), source_(source), corrections_(corrections)
    {}

    qint16 limitCode = 0;
    qint32 error = 0;
    // An operation table's formulas could not be evaluated: the evaluator
    // has said why, or the message says it.
    bool formulaFailed = false;
    QString formulaMessage;
    // Why error came about, when a stored price or wage ratio says it.
    QString message;

    // The priced basic row (or operation line) of a basic price; false on a
    // limit code or a price that went missing.
    bool basic(const QString& code, double quantity, const QString& quantityText, CGyo& row)
    {
        // A basic price is priced in whole yen, surcharged or not, as the
        // design document prices it: a stored "2,600.5" is 2,600 here too.
        CKisotan price;
        double p = 0;
        if (const qint32 rc =
                JktBuild::BasicRowPrice(source_, code, corrections_, price, p, message);
            rc != 0) {
            error = rc;
            return false;
        }
        if (const qint16 code = JktBuild::PricedLimit(quantity, p); code != 0)
            return limit(code);
        const auto a = wholeYen(quantity * p);
        row.Attrib = 0;
        row.KanriNo = price.KanriNo;
        row.pCode.clear();
        row.CODE = price.CODE;
        row.Kubun = price.Kubun;
        row.Name = price.Name;
        row.kikaku = price.kikaku;
        row.Tani = price.Tani;
        row.Tekiyou = price.Tekiyou;
        row.memo = price.memo;
        row.amount = quantityText;
        row.tanka = text(p);
        row.total = text(*a);
        row.InitHimoku();
        row.Himokus[std::size_t(himokuIndex(price.HimokuCode))].Gaku = row.total;
        return true;
    }

    bool construction(const JktBuild::PlanRow& planned, CGyo& row)
    {
        CSekou price;
        if (const qint32 rc =
                source_.pricedConstruction(planned.code, corrections_, price, message);
            rc != 0) {
            error = rc;
            return false;
        }
        const vb::Result<double> stored = vb::CheckedStoredNumber(price.tanka);
        const auto rounded = stored ? VrkKiteiDec::RoundTsumiage(stored.value())
                                    : vb::Result<double>(stored.error());
        if (!rounded || !JktBuild::CheckLimit(rounded.value()))
            return limit(2);
        const double p = rounded.value();
        const double q = planned.quantity;
        if (const qint16 code = JktBuild::PricedLimit(q, p); code != 0)
            return limit(code);
        const auto a = wholeYen(q * p);
        row.Attrib = 1;
        row.KanriNo = price.KanriNo;
        row.CODE = price.CODE;
        row.Kubun = price.Kubun;
        row.Name = price.Name;
        row.kikaku = price.kikaku;
        row.Tani = price.Tani;
        row.Tekiyou = price.Tekiyou;
        row.memo = price.memo;
        row.saibetu = price.saibetu;
        row.amount = planned.quantityText;
        row.tanka = text(p);
        row.total = text(*a);
        row.InitHimoku();
        const double base = amountOf(price.amount);
        for (int k = 0; k < CHimoku::Count(); ++k) {
            const double item = amountOf(price.Himokus[std::size_t(k)].Gaku);
            row.Himokus[std::size_t(k)].Gaku = text(base == 0 ? 0 : item * (q / base));
        }
        return true;
    }

    bool operation(const JktBuild::PlanRow& planned, CGyo& row, CSekou& unten)
    {
        const JktBuild::PlanOperation& op = plan_.operations[planned.operation];
        unten = CSekou();
        unten.KanriNo = 0;
        unten.Name = op.title.meisyo;
        unten.kikaku = op.title.kikaku;
        unten.Tani = op.title.tani;
        unten.Tekiyou = op.title.tekiyo;
        unten.amount = quantityOneText();
        unten.tanka = QStringLiteral("0");
        unten.total = QStringLiteral("0");
        for (const JktBuild::PlanLine& line : op.lines) {
            CGyo g;
            switch (line.kind) {
            case JktBuild::PlanLine::Basic:
                if (!basic(line.code, line.quantity, line.quantityText, g))
                    return false;
                break;
            case JktBuild::PlanLine::Syozappi:
                g = freeRow(QStringLiteral("諸雑費"), {});
                g.amount = line.quantityText;
                g.siki = line.siki;
                break;
            case JktBuild::PlanLine::Sonryo:
                g.Attrib = -1;
                g.KanriNo = 0;
                g.CODE = line.code;
                g.Name = line.name;
                g.kikaku = line.kikaku;
                g.Tani = line.tani;
                g.Tekiyou = line.tekiyo;
                g.amount = line.quantityText;
                g.tanka = text(line.unitPrice.toDouble());
                g.total = text(line.amount.toDouble());
                g.InitHimoku();
                g.Himokus[4].Gaku = g.total;
                break;
            }
            unten.gyo.append(std::move(g));
        }
        // The 諸雑費 line raises the lines above it as the design document's
        // recalculation of the operation unit price does; it keeps the
        // formula it was made with.
        if (!evaluateFormulas(unten, 1, formulaMessage)) {
            formulaFailed = true;
            return false;
        }
        for (qsizetype k = 0; k < unten.gyo.size(); ++k) {
            if (op.lines[k].kind == JktBuild::PlanLine::Syozappi)
                unten.gyo[k].siki = op.lines[k].siki;
        }
        const double total = sumOf(unten);
        // A table beyond the limit gives no price the row could use.
        if (!JktBuild::CheckLimit(total))
            return limit(2);
        const auto p = VrkKiteiDec::RoundTsumiage(total / 1);
        if (!p || !JktBuild::CheckLimit(p.value()))
            return limit(2);
        unten.total = text(total);
        unten.tanka = text(p.value());

        const double q = planned.quantity;
        if (const qint16 code = JktBuild::PricedLimit(q, p.value()); code != 0)
            return limit(code);
        const auto a = wholeYen(q * p.value());
        row.Attrib = -1;
        row.KanriNo = 0;
        row.CODE = planned.code;
        row.Name = op.title.meisyo;
        row.kikaku = op.title.kikaku;
        row.Tani = op.title.tani;
        row.Tekiyou = op.title.tekiyo;
        row.amount = planned.quantityText;
        row.tanka = unten.tanka;
        row.total = text(*a);
        row.InitHimoku();
        for (int k = 0; k < CHimoku::Count(); ++k) {
            double item = 0;
            for (const CGyo& g : unten.gyo)
                item += amountOf(g.Himokus[std::size_t(k)].Gaku);
            row.Himokus[std::size_t(k)].Gaku = text(item * q / 1);
        }
        return true;
    }

private:
    bool limit(qint16 code)
    {
        limitCode = code;
        return false;
    }

    const JktBuild::Plan& plan_;
    JktBuild::PriceSource& source_;
    const JktBuild::Corrections& corrections_;
};

QString errorCause(qint32 number)
{
    return QStringLiteral("単価表作成中にエラーが発生しました\r\n\r\nｴﾗｰ番号 = ") +
           QString::number(number);
}

} // namespace

Result Build(const ClsJKT& table, const JktBuild::Answers& answers,
             const JktBuild::Corrections& corrections, const Texts& texts,
             JktBuild::PriceSource& source, const JktBuild::Notify& notify)
{
    Result result;
    RememberingSource prices(source);
    JktBuild::Plan plan;
    JktBuild::Outcome outcome;
    const qint32 planned =
        JktBuild::Build(table, answers, prices, corrections, plan, outcome, notify);

    CSekou& sekou = result.sekou;
    sekou.KanriNo = 0;
    sekou.Name = texts.meisyo;
    sekou.kikaku = texts.kikaku;
    sekou.Tani = table.Tani;
    // Plain number text: the save stores it as it stands.
    const double base = JktBuild::BaseQuantity(table.Ksuryo);
    sekou.amount = text(base);
    sekou.tanka = QStringLiteral("0");
    sekou.total = QStringLiteral("0");
    sekou.Tekiyou = texts.tekiyo;
    sekou.memo = texts.memo;

    // The rows the plan built come first, as they would have been priced
    // before the row that stopped the plan.
    Pricer pricer(plan, prices, corrections);
    for (qsizetype k = 0; k < plan.rows.size(); ++k) {
        const JktBuild::PlanRow& p = plan.rows[k];
        const ClsTGyo& source = *table.TankaGyo(p.source);
        CGyo row;
        bool ok = true;
        CSekou unten;
        switch (p.gyotype) {
        case 1:
            ok = pricer.basic(p.code, p.quantity, p.quantityText, row);
            break;
        case 2:
            ok = p.operation >= 0 ? pricer.operation(p, row, unten) : pricer.construction(p, row);
            break;
        case 3:
            row = freeRow(p.name, {});
            row.amount = p.quantityText;
            break;
        default:
            // Priced by their formulas once every other row has its figures.
            row = freeRow(p.name, p.kikaku);
            row.amount = p.quantityText;
            row.tanka = row.total = QStringLiteral("0");
            row.siki = p.siki;
            break;
        }
        if (!ok && pricer.formulaFailed) {
            result.result = -1;
            result.message = pricer.formulaMessage;
            result.unten.clear();
            return result;
        }
        if (!ok) {
            result.result = pricer.error != 0 ? pricer.error : -1;
            const QString cause = pricer.error == 0 ? JktBuild::LimitCodeText(pricer.limitCode)
                                  : pricer.message.isEmpty() ? errorCause(pricer.error)
                                                             : pricer.message;
            result.message = JktBuild::RowMessage(cause, source);
            return result;
        }
        // The first 諸雑費 row carries the composed formula; the plan has
        // already given it to that row.
        if (p.gyotype == 3)
            row.siki = p.siki;
        sekou.gyo.append(std::move(row));
        if (p.operation >= 0)
            result.unten.append({qint32(k) + 1, std::move(unten)});
    }

    if (planned != 0) {
        result.result = planned;
        result.message = outcome.message;
        // A failing 諸雑費 rate names the rate, not a row.
        if (outcome.evalCode != 0 && outcome.row > 0 &&
            table.TankaGyo(outcome.row)->Kubun == JktRowKind::Syozappi)
            result.message = JktBuild::EvalCodeText(outcome.evalCode) +
                             QStringLiteral("\r\n\r\n諸雑費行に指定された諸雑費率");
        result.unten.clear();
        return result;
    }

    if (!evaluateFormulas(sekou, float(base), result.message)) {
        result.result = -1;
        result.unten.clear();
        return result;
    }
    // The 諸雑費 row keeps the formula it was composed as; the lump sums show
    // what they evaluated to. A row its formula priced beyond the limit is
    // named, as a priced row is.
    for (qsizetype k = 0; k < plan.rows.size(); ++k) {
        const JktBuild::PlanRow& p = plan.rows[k];
        if (p.gyotype != 3 && p.gyotype != 4)
            continue;
        if (p.gyotype == 3)
            sekou.gyo[k].siki = p.siki;
        if (const QString limit = JktBuild::FormulaRowLimit(amountOf(sekou.gyo[k].total), p.name);
            !limit.isEmpty()) {
            result.result = -1;
            result.message = limit;
            result.unten.clear();
            return result;
        }
    }
    const double total = sumOf(sekou);
    if (!JktBuild::CheckLimit(total)) {
        result.result = -1;
        result.message = QStringLiteral("合計") + JktBuild::LimitCodeText(3);
        result.unten.clear();
        return result;
    }
    sekou.total = text(total);
    // A base quantity below 1 raises the unit price above the total, past
    // the range where it is tiny: such a price is refused, never shown as 0.
    const vb::Result<double> rounded = VrkKiteiDec::RoundTsumiage(total / base);
    if (!rounded) {
        result.result = -1;
        result.message = JktBuild::LimitCodeText(2);
        result.unten.clear();
        return result;
    }
    sekou.tanka = text(rounded.value());
    return result;
}

Result Build(const ClsJKT& table, const JktBuild::Answers& answers,
             const JktBuild::Corrections& corrections, const Texts& texts,
             const JktBuild::Notify& notify)
{
    JktBuild::DatabasePriceSource database(JKTEditCom::CurKisotanFol, JKTEditCom::CurSekotanFol,
                                           JKTEditCom::CurCorvanFol);
    SekkeiBuildSource source(database, JKTEditCom::CurKisotanFol, JKTEditCom::CurSekotanFol,
                             JKTEditCom::CurCorvanFol);
    return Build(table, answers, corrections, texts, source, notify);
}

} // namespace JktTestRunBuild
