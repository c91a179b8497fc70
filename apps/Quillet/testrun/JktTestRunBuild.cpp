#include "apps/Quillet/testrun/JktTestRunBuild.h"

#include "conditional/core/JKTEditCom.h"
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

    // The priced basic row (or operation line) of a basic price; false on a
    // limit code or a price that went missing.
    bool basic(const QString& code, double quantity, const QString& quantityText, CGyo& row)
    {
        CKisotan price;
        if (const qint32 rc = source_.basicPrice(code, price); rc != 0) {
            error = rc;
            return false;
        }
        // A basic price is priced in whole yen, surcharged or not, as the
        // design document prices it: a stored "2,600.5" is 2,600 here too.
        double ratio = 1;
        if (price.HimokuCode == u"02" && !corrections_.rate.isEmpty() && corrections_.wageRatio) {
            if (const qint32 rc = source_.wageRatio(code, ratio); rc != 0) {
                error = rc;
                return false;
            }
        }
        const double p =
            JktBuild::SurchargedPrice(price.HimokuCode, price.tanka, corrections_.rate, ratio)
                .toDouble();
        if (!JktBuild::CheckLimit(quantity))
            return limit(1);
        if (!JktBuild::CheckLimit(p))
            return limit(2);
        const auto a = wholeYen(quantity * p);
        if (!a || !JktBuild::CheckLimit(*a))
            return limit(3);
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
        if (const qint32 rc = source_.constructionPrice(planned.code, price); rc != 0) {
            error = rc;
            return false;
        }
        const auto rounded = VrkKiteiDec::RoundTsumiage(amountOf(price.tanka));
        if (!rounded || !JktBuild::CheckLimit(rounded.value()))
            return limit(2);
        const double p = rounded.value();
        const double q = planned.quantity;
        const auto a = wholeYen(q * p);
        if (!a || !JktBuild::CheckLimit(*a))
            return limit(3);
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
        double sum = 0;
        int syozappiLine = -1;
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
                if (syozappiLine < 0)
                    syozappiLine = int(unten.gyo.size());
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
            if (!g.CODE.isEmpty())
                sum += amountOf(g.total);
            unten.gyo.append(std::move(g));
        }
        const double total = UntenTotal(sum, syozappiLine >= 0);
        if (syozappiLine >= 0) {
            CGyo& misc = unten.gyo[syozappiLine];
            misc.tanka = misc.total = misc.Himokus[0].Gaku = text(total - sum);
            misc.siki = op.lines[syozappiLine].siki;
        }
        // A table beyond the limit gives no price the row could use.
        if (!JktBuild::CheckLimit(total))
            return limit(2);
        const auto p = VrkKiteiDec::RoundTsumiage(total / 1);
        if (!p || !JktBuild::CheckLimit(p.value()))
            return limit(2);
        unten.total = text(total);
        unten.tanka = text(p.value());

        const double q = planned.quantity;
        const auto a = wholeYen(q * p.value());
        if (!a || !JktBuild::CheckLimit(*a))
            return limit(3);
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

// The lump-sum rows' formulas, in row order, as the design document
// evaluates them: each sees every built row's figures (later rows their
// priced ones, rows above their results) and becomes a row of unit "式" whose
// price and amount are the formula's whole-yen result. False after the
// evaluator has shown why a formula could not be evaluated, or with message
// set when the sheet is longer than the evaluator's record.
bool priceLumpSums(CSekou& sekou, const QList<qint32>& lumpSums, float baseQuantity,
                   QString& message)
{
    if (lumpSums.isEmpty())
        return true;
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
    for (qsizetype k = 0; k < sekou.gyo.size(); ++k)
        record.setRow(qint32(k + 1), valuesOf(sekou.gyo[k]));
    record.Ksuryo = baseQuantity;
    const RowFormulaCore core = VrkRowFormula::mainProgramCore();
    for (const qint32 position : lumpSums) {
        CGyo& row = sekou.gyo[position - 1];
        const StoredRowFormula formula = splitStoredRowFormula(row.siki);
        if (formula.kind < 0)
            continue;
        record.GyoNo = position;
        record.Code = row.CODE;
        record.Meisyo = row.Name;
        record.KeiKbn = formula.kind;
        record.Siki = formula.body;
        record.Suuti.clear();
        record.Kekka.clear();
        core.evaluate(record);
        if (!record.CalOK)
            return false;
        if (record.Suuti.isEmpty() && record.Kekka.isEmpty())
            continue;
        const double amount = wholeYen(vb::StoredNumber(record.Kekka)).value_or(0);
        row.amount = quantityOneText();
        row.tanka = row.total = row.Himokus[0].Gaku = text(amount);
        row.siki = joinStoredRowFormula(formula.kind, formula.body, record.Suuti);
        record.setRowValues(position, vb::CCur(1.0).valueOr({}), vb::CCur(amount).valueOr({}),
                            vb::CCur(amount).valueOr({}));
    }
    return true;
}

QString errorCause(qint32 number)
{
    return QStringLiteral("単価表作成中にエラーが発生しました\r\n\r\nｴﾗｰ番号 = ") +
           QString::number(number);
}

} // namespace

double Syozappi::total(double& misc) const
{
    double sum = 0;
    double own = 0;
    double common = 0;
    for (const Row& row : rows) {
        sum += row.amount;
        if (row.rate == u"○") {
            common += row.amount;
        } else {
            const double factor = 1 + (row.rate.isEmpty() ? 0 : vb::Val(row.rate)) / 100;
            own += wholeYen(row.amount * factor).value_or(0);
        }
    }
    misc = 0;
    if (!hasSyozappi)
        return sum;
    own += wholeYen(common * (1 + rate / 100)).value_or(0);
    const double rounded = JKTEditCom::RoundSignificant(own, 4, 1);
    misc = rounded - sum;
    return rounded;
}

double UntenTotal(double sum, bool hasSyozappi)
{
    return hasSyozappi ? JKTEditCom::RoundSignificant(sum, 4, 1) : sum;
}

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
    sekou.amount = text(table.Ksuryo);
    sekou.tanka = QStringLiteral("0");
    sekou.total = QStringLiteral("0");
    sekou.Tekiyou = texts.tekiyo;
    sekou.memo = texts.memo;

    // The rows the plan built come first, as they would have been priced
    // before the row that stopped the plan.
    Pricer pricer(plan, prices, corrections);
    Syozappi syozappi;
    qint32 syozappiAt = 0;
    QList<qint32> lumpSums;
    // Every built row but 諸雑費: its position in sekou.gyo and its rate.
    QList<QPair<qint32, QString>> rated;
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
            lumpSums.append(qint32(k) + 1);
            break;
        }
        if (!ok) {
            result.result = pricer.error != 0 ? pricer.error : -1;
            result.message = JktBuild::RowMessage(
                pricer.error != 0 ? errorCause(pricer.error)
                                  : JktBuild::LimitCodeText(pricer.limitCode),
                source);
            return result;
        }
        if (source.Kubun == JktRowKind::Syozappi) {
            if (plan.syozappiRow == k + 1)
                syozappiAt = qint32(k);
        } else {
            rated.append({qint32(k), source.SyozappiRitu});
        }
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

    if (!priceLumpSums(sekou, lumpSums, float(table.Ksuryo), result.message)) {
        result.result = -1;
        result.unten.clear();
        return result;
    }
    for (const auto& [position, rate] : rated)
        syozappi.rows.append({amountOf(sekou.gyo[position].total), rate});
    syozappi.hasSyozappi = plan.syozappiRow > 0;
    syozappi.rate = plan.syozappiRate;
    double misc = 0;
    const double total = syozappi.total(misc);
    if (syozappi.hasSyozappi) {
        CGyo& row = sekou.gyo[syozappiAt];
        row.tanka = row.total = row.Himokus[0].Gaku = text(misc);
        row.siki = plan.rows[syozappiAt].siki;
    }
    if (!JktBuild::CheckLimit(total)) {
        result.result = -1;
        result.message = QStringLiteral("合計") + JktBuild::LimitCodeText(3);
        result.unten.clear();
        return result;
    }
    sekou.total = text(total);
    const double unit = table.Ksuryo == 0 ? 0 : total / table.Ksuryo;
    sekou.tanka = text(VrkKiteiDec::RoundTsumiage(unit).valueOr(0));
    return result;
}

Result Build(const ClsJKT& table, const JktBuild::Answers& answers,
             const JktBuild::Corrections& corrections, const Texts& texts,
             const JktBuild::Notify& notify)
{
    JktBuild::DatabasePriceSource source(JKTEditCom::CurKisotanFol, JKTEditCom::CurSekotanFol,
                                         JKTEditCom::CurCorvanFol);
    return Build(table, answers, corrections, texts, source, notify);
}

} // namespace JktTestRunBuild
