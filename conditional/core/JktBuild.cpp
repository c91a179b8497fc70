/*
 * Turns a conditional price table and the answers given for it into a plan of price rows, or into
 * an outcome that names the row at fault. Build refuses unreadable stored figures, lets CalcHensu
 * assign the variables, has PlanRows make the rows through RowMaker, and ends with SyozappiSiki,
 * which needs the finished rows to write the sundries formula. One evaluator passes through all of
 * this, so the variables must be set before a row formula is calculated. Prices are fetched
 * through a PriceSource, and DatabasePriceSource opens its databases when they are first needed.
 */
#include "conditional/core/JktBuild.h"

#include "base/core/VrkDBIO.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JktDb.h"
#include "conditional/core/JktDecimal.h"
#include "job/core/VrkKiteiDec.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/db/Database.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/TypedFigure.h"
#include "platform/vb/VbString.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/CSekou.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

namespace JktBuild {

namespace {

const QString crlf2 = QStringLiteral("\r\n\r\n");

QString errorCause(qint32 number)
{
    return QStringLiteral("単価表作成中にエラーが発生しました") + crlf2 +
           QStringLiteral("ｴﾗｰ番号 = ") + QString::number(number);
}

// The order matters: a unit's index in this list goes to machineCost as the unit kind.
QStringList sonryoUnits()
{
    // The units of the module state, or their start-up values before it ran.
    if (JKTEditCom::SonryoTani.size() == 3)
        return JKTEditCom::SonryoTani;
    return {QStringLiteral("ｈ"), QStringLiteral("日"), QStringLiteral("供用日")};
}

QString syozappiMark()
{
    return JKTEditCom::RoundMark.isEmpty() ? QStringLiteral("\\4") : JKTEditCom::RoundMark;
}

// The quantity 1 in the form that RoundSuryoStr gives other quantities, with a plain "1" if that
// fails.
QString quantityOneText()
{
    return VrkKiteiDec::RoundSuryoStr(1).valueOr(QStringLiteral("1"));
}

bool isOperator(QChar c)
{
    return c == u'+' || c == u'-' || c == u'*' || c == u'/';
}

// Characters that may stand on either side of a variable name in a formula.
bool isBoundary(QChar c)
{
    return isOperator(c) || c == u'(' || c == u')' || c == u' ' || c == u',';
}

// One build's state while the rows are made.
class RowMaker
{
public:
    // Keeps references and no copies, so all the arguments must outlive the maker. PlanRows holds
    // it for one run.
    RowMaker(const ClsJKT& table, const Answers& answers, JktEvaluator& evaluator,
             PriceSource& source, const Corrections& corrections, Plan& plan, Outcome& outcome,
             const Notify& notify)
        : table_(table), answers_(answers), evaluator_(evaluator), source_(source),
          corrections_(corrections), plan_(plan), outcome_(outcome), notify_(notify)
    {}

    // 0 or the failure's result; the outcome says why.
    qint32 make(qint32 i)
    {
        // i counts from 1, as the table's rows do.
        const ClsTGyo& row = *table_.TankaGyo(i);
        // Drops the words of an earlier row, so that they cannot end up in this row's message.
        cause_.clear();
        const QString formula = RowFormula(table_, i, answers_.method);
        qint32 result = 0;
        switch (row.Kubun) {
        case JktRowKind::Tanka:
            result = priced(i, row.TankaCode, formula);
            break;
        case JktRowKind::TankaSentaku: {
            const AnswerLine* line = answers_.row(i);
            // A price choice without a valid answer stops the build with -1, whereas the operation
            // choice further down then adds no row and the build goes on.
            if (!line || line->chosen < 0 || line->chosen >= row.TankaCnt()) {
                result = -1;
                break;
            }
            // chosen counts from 0 and TankaSel from 1.
            result = priced(i, row.TankaSel(line->chosen + 1)->TCode, formula);
            break;
        }
        case JktRowKind::Unten:
            result = operation(i, row, row.TankaCode, 0, formula);
            break;
        case JktRowKind::UntenSentaku: {
            const AnswerLine* line = answers_.row(i);
            if (!line || line->chosen < 0 || line->chosen >= row.TankaCnt())
                break;
            // Component formulas name their offered table by its position from 1.
            const qint32 offer = line->chosen + 1;
            result = operation(i, row, row.TankaSel(offer)->TCode, offer, formula);
            break;
        }
        // Built without a formula; SyozappiSiki fills it in once all rows are there.
        case JktRowKind::Syozappi: {
            PlanRow built;
            built.gyotype = 3;
            built.source = i;
            built.name = QStringLiteral("諸雑費");
            built.tani = QStringLiteral("式");
            built.quantity = 1;
            built.quantityText = quantityOneText();
            built.himokuCode = QStringLiteral("00");
            plan_.rows.append(built);
            break;
        }
        case JktRowKind::Issiki: {
            PlanRow built;
            built.gyotype = 4;
            built.source = i;
            built.name = row.meisyo;
            built.kikaku = row.Kikaku;
            built.tani = QStringLiteral("式");
            built.quantity = 1;
            built.quantityText = quantityOneText();
            built.siki = vb::IsBlankFigure(formula)
                             ? QString()
                             : QStringLiteral("<K>") + formula + QLatin1Char('|');
            built.himokuCode = QStringLiteral("00");
            plan_.rows.append(built);
            break;
        }
        default:
            break;
        }
        // The helpers also return 0 when a formula or a limit stops them and leave the reason in
        // the outcome's codes, so the result alone does not show success.
        if (result == 0 && outcome_.evalCode == 0 && outcome_.limitCode == 0)
            return 0;
        outcome_.row = i;
        // The most specific words win: those of the price itself, then an error number, then the
        // formula's code, then the limit. A bare -1 with no code is reported as an error number
        // last.
        if (!cause_.isEmpty())
            outcome_.message = RowMessage(cause_, row);
        else if (result != 0 && result != -1)
            outcome_.message = RowMessage(errorCause(result), row);
        else if (outcome_.evalCode != 0)
            outcome_.message = RowMessage(EvalCodeText(outcome_.evalCode), row);
        else if (outcome_.limitCode != 0)
            outcome_.message = RowMessage(LimitCodeText(outcome_.limitCode), row);
        else
            outcome_.message = RowMessage(errorCause(result), row);
        // A stop by a code has result 0 up to here; it becomes -1 so that PlanRows ends its loop.
        outcome_.result = result != 0 ? result : -1;
        return outcome_.result;
    }

private:
    // The quantity of a formula; false when the build stops.
    bool quantity(const QString& formula, double& value, QString& text)
    {
        qint16 limit = 0;
        const qint16 code = EvalQuantity(evaluator_, formula, value, text, limit);
        // Written on success too, so both codes describe the formula evaluated last. A blank
        // formula counts as success with quantity 0.
        outcome_.evalCode = code;
        outcome_.limitCode = limit;
        return code == 0 && limit == 0;
    }

    // A basic or construction price row; any other kind of code is a row
    // error, never a row that silently goes missing.
    qint32 priced(qint32 i, const QString& code, const QString& formula)
    {
        // The price is fetched before the quantity is worked out, so a missing or unusable price
        // stops the build even for a row whose quantity would turn out 0.
        const int kind = VrkSubFromVrk4::GetCodeKind(code);
        double price = 0;
        if (kind == 1) {
            if (const qint32 e = basicUnitPrice(code, price); e != 0)
                return e;
        } else if (kind == 2) {
            CSekou found;
            if (const qint32 e = source_.pricedConstruction(code, corrections_, found, cause_);
                e != 0)
                return e;
            // A figure beyond what a price can hold meets the limit below.
            const vb::Result<double> stored = vb::CheckedStoredNumber(found.tanka);
            // Limit * 10 fails CheckLimit, so a figure that cannot be held ends as limit code 2 in
            // withinLimit, unless the quantity is 0 and the row drops out first.
            price = stored ? VrkKiteiDec::RoundTsumiage(stored.value()).valueOr(Limit * 10)
                           : Limit * 10;
        } else {
            return -1;
        }
        PlanRow built;
        if (!quantity(formula, built.quantity, built.quantityText))
            return 0;
        // A quantity of 0, which a blank formula also gives, leaves the row out of the plan
        // without an error.
        if (built.quantity == 0)
            return 0;
        if (!withinLimit(built.quantity, price))
            return 0;
        built.gyotype = kind;
        built.source = i;
        built.code = code;
        // The memo keeps the formula with the variables' own formulas written in, while quantity
        // holds the result.
        built.memo = ExpandSiki(formula, plan_.variables);
        if (kind == 2)
            built.himokuCode = QStringLiteral("00");
        plan_.rows.append(built);
        return 0;
    }

    // The unit price a basic price row gets. 0, or the error of the price or
    // of its wage ratio, with its own words in cause_ when it has them.
    qint32 basicUnitPrice(const QString& code, double& price)
    {
        CKisotan found;
        return BasicRowPrice(source_, code, corrections_, found, price, cause_);
    }

    // False, with the limit code, when the priced row is beyond the limit.
    bool withinLimit(double quantity, double price)
    {
        // The callers return 0 after a false, and make reads the code from the outcome.
        outcome_.limitCode = PricedLimit(quantity, price);
        return outcome_.limitCode == 0;
    }

    // The entry of the row's operation choices for a line of the basic
    // operation: the choice's own entries (gyono) of that code, the k-th for
    // the k-th line of the code. A row whose entries carry no choice
    // positions at all (an older file) matches by code alone.
    const ClsUSel* entryFor(const ClsTGyo& row, const QString& code, qint32 gyono,
                            int occurrence) const
    {
        // With entries (A, 1), (A, 2), (A, 2) and a call for A, gyono 2, occurrence 1, the first
        // entry is passed over by its position, the second raises seen to 1 and the third is
        // returned. If each gyono is 0, the position test is off and the code alone decides.
        bool positioned = false;
        for (qint32 j = 1; j <= row.UntenCnt(); ++j)
            positioned = positioned || row.UntenTanka(j)->gyono != 0;
        int seen = 0;
        for (qint32 j = 1; j <= row.UntenCnt(); ++j) {
            const auto entry = row.UntenTanka(j);
            if (entry->TCode != code)
                continue;
            if (positioned && entry->gyono != gyono)
                continue;
            if (seen++ == occurrence)
                return entry.get();
        }
        return nullptr;
    }

    // The row and its operation are filled as locals and appended at the very end, so an early
    // return leaves no half-made operation in the plan.
    qint32 operation(qint32 i, const ClsTGyo& row, const QString& code, qint32 gyono,
                     const QString& formula)
    {
        PlanRow built;
        if (!quantity(formula, built.quantity, built.quantityText))
            return 0;
        if (built.quantity == 0)
            return 0;
        built.gyotype = 2;
        built.source = i;
        built.code = code;
        built.himokuCode = QStringLiteral("00");
        built.memo = ExpandSiki(formula, plan_.variables);

        PlanOperation op;
        op.code = code;
        if (const qint32 found = source_.operationTitle(code, op.title); found != 0)
            return found;
        QList<CorvanSub::KihonUntenDataRec> lines;
        if (const qint32 read = source_.operationRows(code, lines); read != 0)
            return read;
        QHash<QString, int> occurrences;
        for (const CorvanSub::KihonUntenDataRec& data : lines) {
            // The counter starts at 0 for a code not met before and rises with each line of that
            // code, whether or not an entry is found. The second line of a code therefore asks for
            // occurrence 1.
            const ClsUSel* entry =
                entryFor(row, data.tankaCode, gyono, occurrences[data.tankaCode]++);
            // The row editor writes an entry for every component, an empty
            // formula included: that one keeps the component's own quantity.
            const QString lineFormula =
                entry && !vb::IsBlankFigure(entry->Shiki) ? entry->Shiki : data.suryo;
            if (const qint32 e = operationLine(data, lineFormula, op); e != 0)
                return e;
            // operationLine returns 0 for a failed formula or limit as well, so the codes are read
            // after each line.
            if (outcome_.evalCode != 0 || outcome_.limitCode != 0)
                return 0;
        }
        // op.row is the number from 1 of the plan row about to be appended, and built.operation
        // the index from 0 of the operation. Both are taken from the sizes before appending: with
        // 4 rows and 1 operation present they become 5 and 1.
        op.row = qint32(plan_.rows.size()) + 1;
        built.operation = qint32(plan_.operations.size());
        plan_.rows.append(built);
        plan_.operations.append(op);
        return 0;
    }

    qint32 operationLine(const CorvanSub::KihonUntenDataRec& data, const QString& formula,
                         PlanOperation& op)
    {
        const QString& code = data.tankaCode;
        PlanLine line;
        line.code = code;
        // Four cases follow: no code gives a sundries line, a basic price code a priced line, a
        // code starting with QS a machine loss line, and any other code no line at all.
        if (code.isEmpty()) {
            line.kind = PlanLine::Syozappi;
            line.name = QStringLiteral("諸雑費");
            line.tani = QStringLiteral("式");
            line.quantity = 1;
            line.quantityText = quantityOneText();
            line.siki = QStringLiteral("<K>") + syozappiMark() + QLatin1Char('|');
            op.lines.append(line);
            return 0;
        }
        if (VrkSubFromVrk4::GetCodeKind(code) == 1) {
            double price = 0;
            // As with a price row, the price comes first, so its failure is reported even where
            // the quantity is 0.
            if (const qint32 e = basicUnitPrice(code, price); e != 0)
                return e;
            // Both cases return 0 without a line. The caller tells them apart by the codes: a
            // failed formula has set one, a zero quantity has not.
            if (!quantity(formula, line.quantity, line.quantityText) || line.quantity == 0)
                return 0;
            if (!withinLimit(line.quantity, price))
                return 0;
            line.kind = PlanLine::Basic;
            line.memo = ExpandSiki(formula, plan_.variables);
            op.lines.append(line);
            return 0;
        }
        if (!code.startsWith(u"QS"))
            return 0;
        if (!quantity(formula, line.quantity, line.quantityText) || line.quantity == 0)
            return 0;
        line.kind = PlanLine::Sonryo;
        line.name = data.meisyo;
        line.kikaku = data.kikaku;
        line.tani = data.tani;
        line.tekiyo = data.tekiyo;
        line.memo = ExpandSiki(formula, plan_.variables);
        vb::Currency cost;
        const qint32 unit = JKTEditCom::IndexOfStr(data.tani, sonryoUnits());
        if (unit < 0) {
            // The notice can be absent, so it is tested before the call. The line itself is still
            // added, at a price of 0.
            if (notify_)
                notify_(QStringLiteral("損料の単位が不正なため、運転単価の損料が求まりません") +
                        crlf2 + QStringLiteral("単価は０円とします"));
        } else {
            QString message;
            cost =
                source_.machineCost(code, unit, corrections_.hosei1, corrections_.hosei2, message);
            // A machine the table lacks is priced at 0 with a notice; a
            // figure of its record that cannot be read is no missing
            // machine, and the build stops on it, naming the row.
            if (!message.isEmpty()) {
                // machineCost reports its trouble as text alone. This call separates a refused
                // figure, which ends the build with an error number, from a machine without a
                // cost, which goes on at 0.
                if (const vb::Error refused = CorvanSub::SonryoRefusal(
                        code, unit, corrections_.hosei1, corrections_.hosei2, cause_);
                    refused != vb::Error::None)
                    return vb::errorNumber(refused);
                if (notify_)
                    notify_(QStringLiteral("運転単価の損料が求まりません") + crlf2 + message +
                            crlf2 + QStringLiteral("単価は０円とします"));
            }
        }
        // A cost past the range is past every limit; taken as 0 it would pass.
        const auto whole = VrkKiteiDec::IntCur2(cost.toDouble());
        // Infinity fails CheckLimit, so withinLimit returns false with code 2.
        const double price = whole ? whole.value() : std::numeric_limits<double>::infinity();
        if (!withinLimit(line.quantity, price))
            return 0;
        // Within the limits the price and the amount are held.
        const auto amount = VrkKiteiDec::IntCur(line.quantity * price);
        line.unitPrice = vb::CCur(price).valueOr(vb::Currency());
        line.amount = vb::CCur(amount.valueOr(0)).valueOr(vb::Currency());
        op.lines.append(line);
        return 0;
    }

    const ClsJKT& table_;
    const Answers& answers_;
    JktEvaluator& evaluator_;
    PriceSource& source_;
    const Corrections& corrections_;
    Plan& plan_;
    Outcome& outcome_;
    const Notify& notify_;
    // The words of a failed price or wage ratio, for the row's message.
    QString cause_;
};

} // namespace

// Finds the answer to the price row with this number, counted from 1; null if there is none. The
// pointer leads into lines and is valid until that list changes.
const AnswerLine* Answers::row(qint32 index) const
{
    for (const AnswerLine& line : lines) {
        if (line.lineKind == 1 && line.index == index)
            return &line;
    }
    return nullptr;
}

// The same search for the answer to a variable: kind 2 keeps variable 3 apart from price row 3.
const AnswerLine* Answers::variable(qint32 index) const
{
    for (const AnswerLine& line : lines) {
        if (line.lineKind == 2 && line.index == index)
            return &line;
    }
    return nullptr;
}

PriceSource::~PriceSource() = default;

vb::Currency PriceSource::machineCost(const QString& code, qint32 unitKind, double a, double b,
                                      QString& message)
{
    return CorvanSub::CalcSonryo(code, unitKind, a, b, message);
}

// The stored price knows no surcharge: a source that can price the rows of
// the construction price under one does so in its own.
qint32 PriceSource::pricedConstruction(const QString& code, const Corrections&, CSekou& price,
                                       QString& message)
{
    if (const qint32 e = constructionPrice(code, price); e != 0)
        return e;
    const vb::Result<double> stored = vb::CheckedStoredNumber(price.tanka);
    // Refuses text that is no number. A figure that is merely too large passes with 0, and
    // RowMaker turns it into a price beyond the limit.
    if (stored.error() == vb::Error::TypeMismatch) {
        message = CKisotan::priceUnusable(QStringLiteral("施工単価データ（Tan.std）"), price.CODE,
                                          stored.error());
        return vb::errorNumber(stored.error());
    }
    return 0;
}

// Keeps the three databases, their folders and the state of each opening for the life of the price
// source, so that a build with many rows does not open a database for each price.
struct DatabasePriceSource::Open
{
    QString kisotanFol;
    QString sekotanFol;
    QString corvanFol;
    // -1 not tried yet, else the opener's result.
    qint32 ktdState = -1;
    qint32 stdState = -1;
    qint32 jkdState = -1;
    db::Database ktd;
    db::Database stdDb;
    db::Database jkd;

    qint32 open(int kind, const QString& folder, qint32& state, db::Database& database)
    {
        // A state of 0 means open and reusable. A positive state is the error of the first try,
        // which is returned again without a second one.
        if (state < 0) {
            QString description;
            state = VrkDBIO::OpenDB(kind, folder, {}, database, description);
        }
        return state;
    }
};

// Only notes the folders; a database is opened when a price, operation or ratio from it is first
// asked for.
DatabasePriceSource::DatabasePriceSource(QString kisotanFol, QString sekotanFol, QString corvanFol)
    : open_(std::make_unique<Open>())
{
    open_->kisotanFol = std::move(kisotanFol);
    open_->sekotanFol = std::move(sekotanFol);
    open_->corvanFol = std::move(corvanFol);
}

// Defined here because Open is a complete type only from its definition above, and unique_ptr
// needs that to delete it.
DatabasePriceSource::~DatabasePriceSource() = default;

qint32 DatabasePriceSource::basicPrice(const QString& code, CKisotan& price)
{
    if (const qint32 e = open_->open(13, open_->kisotanFol, open_->ktdState, open_->ktd); e != 0)
        return e;
    price.setDb(&open_->ktd);
    const bool found = price.GetTanka(code);
    // The caller keeps the price object, so it must not go on pointing at a database that belongs
    // to this source.
    price.setDb(nullptr);
    return found ? 0 : -1;
}

qint32 DatabasePriceSource::constructionPrice(const QString& code, CSekou& price)
{
    // Works as basicPrice does, on the database of the construction prices: 0 if found, -1 if the
    // code is absent, otherwise the error from opening.
    if (const qint32 e = open_->open(12, open_->sekotanFol, open_->stdState, open_->stdDb); e != 0)
        return e;
    price.setDb(&open_->stdDb);
    const bool found = price.GetTanka(code);
    price.setDb(nullptr);
    return found ? 0 : -1;
}

qint32 DatabasePriceSource::operationTitle(const QString& code,
                                           CorvanSub::KihonUntenTitleRec& title)
{
    // Title, rows and wage ratio share one database and one state, so whichever is asked for first
    // opens it for the others.
    if (const qint32 e = open_->open(11, open_->corvanFol, open_->jkdState, open_->jkd); e != 0)
        return e;
    return CorvanSub::ReadKihonUntenTitle(open_->jkd, code, title);
}

qint32 DatabasePriceSource::operationRows(const QString& code,
                                          QList<CorvanSub::KihonUntenDataRec>& rows)
{
    if (const qint32 e = open_->open(11, open_->corvanFol, open_->jkdState, open_->jkd); e != 0)
        return e;
    return CorvanSub::ReadKihonUntenData(open_->jkd, code, rows);
}

qint32 DatabasePriceSource::wageRatio(const QString& code, double& ratio)
{
    // A ratio of 1 leaves the surcharge whole, so the value is neutral if the opening fails.
    ratio = 1;
    if (const qint32 e = open_->open(11, open_->corvanFol, open_->jkdState, open_->jkd); e != 0)
        return e;
    return JKTEditCom::ReadWariRatio(open_->jkd, code, ratio);
}

// Where Setteiflg is 1, a row has one formula for each method. method counts from 0 and JShiki
// from 1, so method 0 reads JShiki(1); otherwise all methods share Shiki.
QString RowFormula(const ClsJKT& table, qint32 i, qint32 method)
{
    const auto row = table.TankaGyo(i);
    if (table.KohoJoken()->Setteiflg == 1)
        return row->JShiki(method + 1);
    return row->Shiki;
}

qint16 EvalQuantity(JktEvaluator& evaluator, const QString& formula, double& quantity,
                    QString& quantityText, qint16& limitCode)
{
    // All outputs are reset first, so a blank formula ends as quantity 0 with an empty text and no
    // code.
    quantity = 0;
    quantityText.clear();
    limitCode = 0;
    // Blanks of any kind are an empty formula, as an empty figure is.
    if (vb::IsBlankFigure(formula))
        return 0;
    const JktEvaluator::Result r = evaluator.calculate(formula);
    if (r.code != 0)
        return r.code;
    const auto rounded = VrkKiteiDec::RoundSuryo(r.value);
    const auto text = VrkKiteiDec::RoundSuryoStr(r.value);
    // A limit failure is reported through limitCode with a return value of 0, so callers must test
    // both. The quantity and its text stay empty then.
    if (!rounded || !text || !CheckLimit(rounded.value())) {
        limitCode = 1;
        return 0;
    }
    // With 数量丸め off every decimal comes back, which the sheet shows, and
    // stores back, cut to three: the row is priced on what it shows from the
    // first.
    quantityText = text.value();
    VrkKiteiDec::KeepQuantity(quantityText);
    // If KeepQuantity shortened the text, the number is read back from it: a text 1.23456 cut to
    // 1.234 gives the quantity 1.234. An unchanged text keeps the rounded value.
    quantity = quantityText == text.value() ? rounded.value() : vb::StoredNumber(quantityText);
    return 0;
}

// Evaluates the variables in their calculation order and leaves each one assigned in the
// evaluator, where later variables and the row formulas find it. It stops at the first failure,
// with the list holding the variables finished until then.
qint16 CalcHensu(const ClsJKT& table, const Answers& answers, JktEvaluator& evaluator,
                 QList<QPair<QString, QString>>& variables, QString& message)
{
    variables.clear();
    if (table.HensuCnt() == 0)
        return 0;
    // 計算順位 right-aligned in four characters (none counts as 999), then
    // the position: numbers of up to four digits sort as numbers, ties keep
    // table order.
    QList<QPair<QString, qint32>> order;
    for (qint32 i = 1; i <= table.HensuCnt(); ++i) {
        const QString juni = table.HensuGyo(i)->KeisanJuni;
        // Text sorts by its leading characters, so "10" would come before "2"; padded to "  10"
        // and "   2" they sort as numbers, because a space precedes the digits. The padded
        // position makes each key unique.
        const QString key =
            (juni.isEmpty() ? QStringLiteral("999") : juni).rightJustified(4, u' ') +
            QString::number(i).rightJustified(10, u' ');
        order.append({key, i});
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    for (const auto& [key, i] : order) {
        const auto variable = table.HensuGyo(i);
        // Builds the message and hands the code back, so that a failure is one return statement.
        // -1 stands for a missing answer and is no evaluator code.
        const auto fail = [&](qint16 code) {
            const QString cause =
                code == -1 ? QStringLiteral("数量計算式が取り出せません") : EvalCodeText(code);
            message = cause + crlf2 + QStringLiteral("エラーが発生した条件名 = ") + variable->Title;
            return code;
        };
        const AnswerLine* line = answers.variable(i);
        // A variable without an answer ends the calculation, even if no row formula uses it.
        if (!line || vb::IsBlankFigure(line->text))
            return fail(-1);
        const QString formula = line->text.toLower();
        JktEvaluator::Result r =
            evaluator.calculate(variable->ValName + QLatin1Char('=') + formula);
        if (r.code != 0)
            return fail(r.code);
        double value = r.value;
        JKTEditCom::RoundSyosu(value, variable->SyosuKeta, variable->marume);
        // The first calculation assigned the unrounded value. Assigning the rounded one again is
        // what makes later formulas use it; without this step they would calculate with more
        // decimals than the variable allows.
        r = evaluator.calculate(variable->ValName + QLatin1Char('=') +
                                JKTEditCom::FormatSyosu(value, variable->SyosuKeta));
        if (r.code != 0)
            return fail(r.code);
        // Expanded by the variables finished before it, so each stored text already has their
        // names replaced. With a = 2+3 and b = a*4, b is stored as (2+3)*4.
        variables.append({variable->ValName, ExpandSiki(formula, variables)});
    }
    return 0;
}

// Replaces whole names alone: in ab*a the name a is skipped at the start, because b is no
// boundary, and replaced at the end.
QString ExpandSiki(const QString& formula, const QList<QPair<QString, QString>>& variables)
{
    QString text = formula;
    for (const auto& [name, expanded] : variables) {
        // An empty name would be found at the position searched from, and the loop could stay
        // there for ever.
        if (name.isEmpty())
            continue;
        // An expansion with an operator gets parentheses, so that its value is kept inside the
        // formula: x*2 with x = 2+3 becomes (2+3)*2 and not 2+3*2. A single figure goes in bare.
        const QString inserted = expanded.contains(u'+') || expanded.contains(u'-') ||
                                         expanded.contains(u'*') || expanded.contains(u'/')
                                     ? QLatin1Char('(') + expanded + QLatin1Char(')')
                                     : expanded;
        qsizetype from = 0;
        for (;;) {
            // Names are blind to ASCII letter case, as the evaluator reads them.
            const qsizetype at = text.indexOf(name, from, Qt::CaseInsensitive);
            if (at < 0)
                break;
            const qsizetype end = at + name.size();
            const bool before = at == 0 || isBoundary(text[at - 1]);
            const bool after = end >= text.size() || isBoundary(text[end]);
            if (before && after) {
                text.replace(at, name.size(), inserted);
                // On after the inserted text: it is never searched again.
                from = at + inserted.size();
            } else {
                from = end;
            }
        }
    }
    return text;
}

// Both ends belong to the range. Infinity fails, and so does NaN, since its comparisons are false.
bool CheckLimit(double value)
{
    return value >= -Limit && value <= Limit;
}

// Returns the first limit passed: 1 quantity, 2 price, 3 amount. Quantity and price can each be
// within the limit while their product is not, so the amount is tested on its own; an amount that
// cannot be rounded counts as 3 too.
qint16 PricedLimit(double quantity, double price)
{
    if (!CheckLimit(quantity))
        return 1;
    if (!CheckLimit(price))
        return 2;
    const auto amount = VrkKiteiDec::IntCur(quantity * price);
    if (!amount || !CheckLimit(amount.value()))
        return 3;
    return 0;
}

QString RowMessage(const QString& cause, const ClsTGyo& row)
{
    return RowMessage(cause, row.TankaCode, row.meisyo);
}

QString RowMessage(const QString& cause, const QString& code, const QString& name)
{
    return cause + crlf2 + QStringLiteral("エラーが発生した単価 = ") + code + QLatin1Char(' ') +
           name;
}

// An empty result means that the amount is within the limit. The row has no code, so the message
// names it by its name.
QString FormulaRowLimit(double amount, const QString& name)
{
    if (CheckLimit(amount))
        return QString();
    return RowMessage(LimitCodeText(3), QString(), name);
}

bool CorrectionsOf(const std::array<QString, 4>& settings, Corrections& corrections,
                   QString& message)
{
    // Set back first, so on a refusal the flag and both correction values keep their defaults. The
    // rate is only trimmed here; SurchargeRateRefusal judges it when a price it applies to is
    // worked out.
    corrections = Corrections();
    corrections.rate = settings[0].trimmed();
    const QString names[] = {QString(), QStringLiteral("労務費割増の賃金比表使用"),
                             QStringLiteral("機械損料補正の補正値１"),
                             QStringLiteral("機械損料補正の補正値２")};
    double read[4] = {};
    // Starts at 1 because element 0 is the rate; names has an empty first entry to keep the
    // indices equal.
    for (int i = 1; i < 4; ++i) {
        const vb::Result<double> value = vb::CheckedStoredNumber(settings[size_t(i)]);
        if (!value) {
            // Taken as 0, a correction would price every machine loss at its
            // converted value and a flag would drop the wage ratios.
            message =
                names[i] +
                (value.error() == vb::Error::TypeMismatch ? QStringLiteral("が数値ではありません")
                                                          : QStringLiteral("が大きすぎます")) +
                crlf2 + QStringLiteral("「労務割増損料補正」で指定し直してください");
            return false;
        }
        read[i] = value.value();
    }
    // Exactly 1 switches the wage ratios on; any other number leaves them off.
    corrections.wageRatio = read[1] == 1;
    corrections.hosei1 = read[2];
    corrections.hosei2 = read[3];
    return true;
}

QString EvalCodeText(qint16 code)
{
    return JktEvaluator::codeText(code);
}

QString LimitCodeText(qint16 code)
{
    switch (code) {
    case 0:
        return QStringLiteral("正常");
    case 1:
        return QStringLiteral("数量が制限値を超えました");
    case 2:
        return QStringLiteral("単価が制限値を超えました");
    case 3:
        return QStringLiteral("金額が制限値を超えました");
    default:
        return {};
    }
}

qint32 PlanRows(const ClsJKT& table, const Answers& answers, JktEvaluator& evaluator,
                PriceSource& source, const Corrections& corrections, Plan& plan, Outcome& outcome,
                const Notify& notify)
{
    // Clears what this function makes but not plan.variables: CalcHensu has filled it before, and
    // the rows' memos are expanded from it.
    plan.rows.clear();
    plan.operations.clear();
    plan.syozappiRow = 0;
    plan.syozappiRate = 0;
    outcome = Outcome();
    RowMaker maker(table, answers, evaluator, source, corrections, plan, outcome, notify);
    for (qint32 i = 1; i <= table.TankaCnt(); ++i) {
        if (const qint32 e = maker.make(i); e != 0)
            return e;
    }
    // Comes after the loop because the formula refers to the built rows by code or number, and
    // both are settled only now.
    return SyozappiSiki(table, answers, evaluator, plan, outcome);
}

// Writes the formula of the sundries row from the rates of the other built rows. Only the first
// sundries row of the table is looked for; without one the plan stays as it is and the result is
// 0.
qint32 SyozappiSiki(const ClsJKT& table, const Answers& answers, JktEvaluator& evaluator,
                    Plan& plan, Outcome& outcome)
{
    qint32 first = 0;
    for (qint32 i = 1; i <= table.TankaCnt() && first == 0; ++i) {
        if (table.TankaGyo(i)->Kubun == JktRowKind::Syozappi)
            first = i;
    }
    if (first == 0)
        return 0;
    // Counts from 1, so that 0 can mean that the plan holds no such row. Rows left out of the plan
    // make its positions differ from those in the table, hence the search by source.
    qint32 builtRow = 0;
    for (qsizetype k = 0; k < plan.rows.size(); ++k) {
        if (plan.rows[k].source == first) {
            builtRow = qint32(k) + 1;
            break;
        }
    }
    if (builtRow == 0)
        return 0;

    const QString rateFormula = RowFormula(table, first, answers.method);
    double rate = 0;
    if (!vb::IsBlankFigure(rateFormula)) {
        const JktEvaluator::Result r = evaluator.calculate(rateFormula);
        if (r.code != 0) {
            // Sundries built on without their rate would understate the
            // price: the build stops here and names the row.
            outcome.evalCode = r.code;
            outcome.row = first;
            outcome.result = -1;
            outcome.message = RowMessage(EvalCodeText(r.code), *table.TankaGyo(first));
            return -1;
        }
        // Held to 0 to 100 per cent, so 120 counts as 100. A blank formula leaves the rate at 0,
        // which makes the common part of the sum worth nothing.
        rate = std::clamp(r.value, 0.0, 100.0);
    }

    // A code names its first row wherever the formula is evaluated, so a row
    // whose code another built row shares is named by its number instead,
    // as a row without a code is: each term takes its own row's amount.
    QHash<QString, int> uses;
    for (const PlanRow& built : plan.rows) {
        if (!built.code.isEmpty())
            ++uses[vb::Trim(built.code)];
    }
    QStringList own;
    QStringList common;
    for (qsizetype k = 0; k < plan.rows.size(); ++k) {
        const PlanRow& built = plan.rows[k];
        const auto row = table.TankaGyo(built.source);
        if (row->Kubun == JktRowKind::Syozappi || vb::IsBlankFigure(row->SyozappiRitu))
            continue;
        // Choice rows name the chosen code, which the built row carries.
        const bool named = !built.code.isEmpty() && uses.value(vb::Trim(built.code)) == 1;
        // With code A in one built row the reference is $A. If rows 2 and 5 both carry A, they are
        // called #2 and #5, numbered by their place in the plan from 1.
        const QString reference =
            named ? QLatin1Char('$') + built.code : QLatin1Char('#') + QString::number(k + 1);
        // A row marked ○ takes part at the common rate; any other entry is the row's own
        // percentage.
        if (row->SyozappiRitu == u"○") {
            common << reference + QStringLiteral("_K");
            continue;
        }
        // Read whole ("1,5" is 15, not its leading 1); a rate that is no
        // number would leave the row out of the sundries without a word. One
        // past the range is a figure, which the editor holds to 100 where it
        // is typed: it is named as past the range, not as no number.
        const vb::Result<double> ritu = vb::CheckedStoredNumber(row->SyozappiRitu);
        const bool pastTheRange =
            ritu.error() == vb::Error::Overflow ||
            vb::TypedFigure::read(row->SyozappiRitu).kind() == vb::TypedFigure::Kind::TooLarge;
        if (!ritu || pastTheRange) {
            const QString what = QStringLiteral("諸雑費率");
            outcome.row = built.source;
            outcome.result = -1;
            outcome.message =
                RowMessage(pastTheRange ? vb::TooLargeMessage(what)
                                        : what + QStringLiteral("が数値ではありません"),
                           *row);
            return -1;
        }
        // The percentage becomes a factor: 15 for row 2 gives #2_K*0.15.
        own << reference + QStringLiteral("_K*") + PlainNumber(ritu.value() / 100);
    }
    const QString o = own.join(u'+');
    const QString c = common.join(u'+');
    const QString factor = PlainNumber(rate / 100);
    QString siki = QStringLiteral("<K>") + syozappiMark();
    // With $A_K*0.15 as own term, $B_K and #3_K as common terms, a rate of 5 and the mark \4, the
    // result is <K>\4($A_K*0.15+($B_K+#3_K)*0.05)|. If no row takes part, only the mark stays
    // between <K> and the bar.
    if (!o.isEmpty() && !c.isEmpty())
        siki += QLatin1Char('(') + o + QStringLiteral("+(") + c + QStringLiteral(")*") + factor +
                QStringLiteral(")|");
    else if (!o.isEmpty())
        siki += QLatin1Char('(') + o + QStringLiteral(")|");
    else if (!c.isEmpty())
        siki += QStringLiteral("((") + c + QStringLiteral(")*") + factor + QStringLiteral(")|");
    else
        siki += QLatin1Char('|');
    plan.rows[builtRow - 1].siki = siki;
    plan.syozappiRow = builtRow;
    // Kept as a percentage, while the formula above uses the factor.
    plan.syozappiRate = rate;
    return 0;
}

qint32 Build(const ClsJKT& table, const Answers& answers, PriceSource& source,
             const Corrections& corrections, Plan& plan, Outcome& outcome, const Notify& notify)
{
    outcome = Outcome();
    plan = Plan();
    // Comes before any calculation, so a table with an unreadable figure is refused as a whole and
    // the plan stays empty.
    if (QString refused = StoredFigureRefusal(table); !refused.isEmpty()) {
        outcome.result = -1;
        outcome.message = std::move(refused);
        return -1;
    }
    // Local to the build, so no variable of an earlier table can be read by this one's formulas.
    JktEvaluator evaluator;
    QString message;
    const qint16 code = CalcHensu(table, answers, evaluator, plan.variables, message);
    if (code != 0) {
        outcome.result = -1;
        // The code -1 of a missing answer is not passed on as an evaluator code; the message alone
        // tells of it.
        outcome.evalCode = code > 0 ? code : 0;
        outcome.message = message;
        return -1;
    }
    return PlanRows(table, answers, evaluator, source, corrections, plan, outcome, notify);
}

// Spares the reading of a ratio that would change nothing: with a rate of 0 the factor 1 + ratio ×
// rate / 100 is 1 for any ratio.
bool UsesWageRatio(const QString& himokuCode, const QString& rate, qint32 rateTable)
{
    if (himokuCode != u"02" || rateTable != 1)
        return false;
    // A rate that is no number needs no ratio either: SurchargedPrice
    // refuses it.
    const vb::Result<vb::Currency> surcharge = SurchargeRate(rate);
    return surcharge && !surcharge.value().isZero();
}

vb::Result<vb::Currency> SurchargeRate(const QString& rate)
{
    return vb::CheckedStoredPrice(rate);
}

QString SurchargeRateRefusal(const QString& himokuCode, const QString& rate, const QString& code,
                             qint32& errorNumber)
{
    // The number is the signal for the caller: 0 means no refusal, and then the text is empty.
    errorNumber = 0;
    if (himokuCode != u"02")
        return QString();
    const vb::Result<vb::Currency> surcharge = SurchargeRate(rate);
    if (surcharge)
        return QString();
    errorNumber = vb::errorNumber(surcharge.error());
    return QStringLiteral("労務費割増率") +
           (surcharge.error() == vb::Error::TypeMismatch ? QStringLiteral("が数値ではありません")
                                                         : QStringLiteral("が大きすぎます")) +
           crlf2 + QStringLiteral("単価コード = ") + code;
}

// Example: price 20000, rate 20 and ratio 0.5. In raw units p is 200,000,000 and r 200,000; the
// ratio is 5 with scale 1, so whole is 10,000,000 and share 1,000,000. p × 11,000,000 / 10,000,000
// is 220,000,000, or 22000 yen, which equals 20000 × (1 + 0.5 × 0.2).
vb::Result<vb::Currency> SurchargedPrice(const QString& himokuCode, const QString& price,
                                         const QString& rate, double ratio)
{
    const vb::Result<double> stored = vb::CheckedStoredNumber(price);
    if (!stored)
        return stored.error();
    const vb::Result<vb::Currency> held = vb::CCur(stored.value());
    if (!held)
        return held.error();
    const qint64 p = held.value().raw();
    // Rounds down to whole yen in raw units: 12,349,999, that is 1234.9999, becomes 12,340,000.
    // The range is tested in 128 bits before the value is narrowed to 64.
    const auto floorToYen = [](__int128 raw) -> vb::Result<vb::Currency> {
        const __int128 whole = jktdecimal::floorDiv(raw, vb::Currency::Scale);
        const __int128 yen = whole * vb::Currency::Scale;
        if (yen > std::numeric_limits<qint64>::max() || yen < std::numeric_limits<qint64>::min())
            return vb::Error::Overflow;
        return vb::Currency::fromRaw(qint64(yen));
    };
    // Other cost codes and a blank rate take the price without a surcharge, merely floored; the
    // ratio is not used.
    if (himokuCode != u"02" || vb::Trim(rate).isEmpty())
        return floorToYen(p);
    // The surcharge applies to the wage's share α of the price:
    // price × (1 + α × rate / 100), with α as the decimal it shows, brought
    // to four decimals (ties to even) and floored. Multiplying the whole
    // surcharged price by α instead would cut the wage below its unsurcharged
    // value whenever α is below 1.
    const vb::Result<vb::Currency> surcharge = SurchargeRate(rate);
    if (!surcharge)
        return surcharge.error();
    const qint64 r = surcharge.value().raw();
    jktdecimal::Decimal15 q = jktdecimal::decimalForm(ratio);
    // Trailing zeros go, so 50 with scale 2 becomes 5 with scale 1. Smaller factors let more
    // prices through the exact calculation below.
    while (q.scale > 0 && q.mantissa % 10 == 0) {
        q.mantissa /= 10;
        --q.scale;
    }
    // A negative scale stands for zeros before the decimal point: 3 with scale -2 becomes 300 with
    // scale 0. The power of ten below needs an exponent that is not negative.
    if (q.scale < 0) {
        q.mantissa *= jktdecimal::pow10(-q.scale);
        q.scale = 0;
    }
    __int128 numerator = 0;
    __int128 share = 0;
    __int128 whole = 0;
    // The scale is tested first so that pow10 is not asked for a larger power, and each product is
    // checked for overflow. If one does not fit, the calculation falls back to doubles.
    const bool fits = q.scale <= 30 &&
                      !__builtin_mul_overflow(__int128(100) * vb::Currency::Scale,
                                              jktdecimal::pow10(q.scale), &whole) &&
                      !__builtin_mul_overflow(__int128(r), q.mantissa, &share) &&
                      !__builtin_mul_overflow(__int128(p), whole + share, &numerator);
    if (!fits) {
        // The divisor 1e6 takes out the 100 of the percentage and the 10,000 of the raw rate.
        const double value = double(p) / vb::Currency::Scale * (1 + ratio * double(r) / 1e6);
        // Written as a negation so that NaN is refused as well. The bound has to come before the
        // conversion to an integer, which is undefined for a double out of range.
        if (!(std::fabs(value) < 1e15))
            return vb::Error::Overflow;
        return floorToYen(__int128(std::floor(value)) * vb::Currency::Scale);
    }
    // Rounding to four decimals comes before the floor, so a result of 21999.99996 becomes 22000
    // and is not cut to 21999.
    return floorToYen(vb::detail::divideHalfEven(numerator, whole));
}

// Works out the unit price of a basic row with its surcharge. A non-zero result is an error, with
// words in message where there are some; a price too large to hold returns 0 with a figure beyond
// the limit, so callers must still test the limit.
qint32 BasicRowPrice(PriceSource& source, const QString& code, const Corrections& corrections,
                     CKisotan& found, double& price, QString& message)
{
    price = 0;
    if (const qint32 e = source.basicPrice(code, found); e != 0)
        return e;
    const vb::Result<double> stored = vb::CheckedStoredNumber(found.tanka);
    if (stored.error() == vb::Error::TypeMismatch) {
        message = CKisotan::priceUnusable(QStringLiteral("基礎単価データ（Tan.ktd）"), code,
                                          stored.error());
        return vb::errorNumber(stored.error());
    }
    // A stored price beyond what a price can hold is no price at all; its
    // own figure meets the caller's limit.
    if (!stored || !CheckLimit(stored.value())) {
        price = stored ? stored.value() : Limit * 10;
        return 0;
    }
    qint32 rateError = 0;
    // Judged before the ratio is read and whether or not ratios are in use, so a bad rate is
    // refused for each price that it applies to.
    message = SurchargeRateRefusal(found.HimokuCode, corrections.rate, code, rateError);
    if (rateError != 0)
        return rateError;
    double ratio = 1;
    if (UsesWageRatio(found.HimokuCode, corrections.rate, corrections.wageRatio ? 1 : 0)) {
        if (const qint32 e = source.wageRatio(code, ratio); e != 0) {
            message = JKTEditCom::WariRatioMessage(e, code);
            return e;
        }
    }
    const vb::Result<vb::Currency> surcharged =
        SurchargedPrice(found.HimokuCode, found.tanka, corrections.rate, ratio);
    // A surcharge that takes the price out of range is handed on as a figure which the limit test
    // rejects.
    price = surcharged ? surcharged.value().toDouble() : Limit * 10;
    return 0;
}

QString PlainNumber(double value)
{
    return jktdecimal::plainText(value);
}

// Passes through the text so that KeepQuantity can cut it as it would be shown. A quantity that is
// 0, or becomes 0 by the cut, counts as 1.
double BaseQuantity(double stored)
{
    QString text = vb::CStr(stored);
    VrkKiteiDec::KeepQuantity(text);
    const double kept = vb::StoredNumber(text);
    return kept == 0 ? 1 : kept;
}

QString BaseQuantityName(const ClsJKT& table)
{
    return QStringLiteral("条件単価表「") + table.meisyo + QStringLiteral("」の基準数量");
}

QString BaseQuantityRefusal(const ClsJKT& table, const QString& what)
{
    // A kept text decides before the number does, since the number cannot tell what was written
    // there.
    if (!table.KsuryoText.isEmpty())
        return vb::TypedFigure::read(table.KsuryoText).refusal(what);
    // NaN is tested before the range, so that it is reported as no number and not as too large.
    if (std::isnan(table.Ksuryo))
        return what + QStringLiteral("が数値ではありません");
    if (!vb::CCur(table.Ksuryo))
        return vb::TooLargeMessage(what);
    return QString();
}

QString BaseQuantityRefusal(const ClsJKT& table)
{
    return BaseQuantityRefusal(table, BaseQuantityName(table));
}

// Unread maps a column's name to the stored value that could not be taken. Only the first of the
// four columns found there is reported, in the order listed.
QString VariableRefusal(const ClsHGyo& variable, const QString& table)
{
    if (variable.Unread.isEmpty())
        return QString();
    const std::pair<const char16_t*, const char16_t*> fields[] = {
        {u"小数桁", u"小数桁"},
        {u"丸め", u"丸め"},
        {u"数値入力下限", u"入力範囲の下限"},
        {u"数値入力上限", u"入力範囲の上限"}};
    for (const auto& [column, name] : fields) {
        const auto stored = variable.Unread.constFind(QString::fromUtf16(column));
        if (stored == variable.Unread.constEnd())
            continue;
        const QString what = table + QStringLiteral("の変数「") + variable.Title +
                             QStringLiteral("」の") + QString::fromUtf16(name);
        // A value held as text is judged by what was written; one of another type is a number, and
        // it stands here because it is too large.
        if (stored->typeId() == QMetaType::QString)
            return vb::TypedFigure::read(stored->toString()).refusal(what);
        return vb::TooLargeMessage(what);
    }
    return QString();
}

namespace {

// A double the range cannot hold as the database shows it: its digits, or
// Inf where they were too many to keep.
QString pastTheRange(double value)
{
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    return vb::CStr(value);
}

} // namespace

// The stored value as it can be shown, or an empty text if the column has no entry in Unread.
QString UnreadText(const ClsHGyo& variable, const QString& column)
{
    const auto stored = variable.Unread.constFind(column);
    if (stored == variable.Unread.constEnd())
        return QString();
    if (stored->typeId() == QMetaType::QString)
        return stored->toString();
    return pastTheRange(stored->toDouble());
}

// Gives the first refusal found, the base quantity before the variables and these in table order.
// An empty text lets Build go on.
QString StoredFigureRefusal(const ClsJKT& table)
{
    if (QString refused = BaseQuantityRefusal(table); !refused.isEmpty())
        return refused;
    const QString name = QStringLiteral("条件単価表「") + table.meisyo + u'」';
    for (qint32 i = 1; i <= table.HensuCnt(); ++i) {
        if (QString refused = VariableRefusal(*table.HensuGyo(i), name); !refused.isEmpty())
            return refused;
    }
    return QString();
}

// Follows the order of the refusal: a kept text is shown as stored, a number out of range by its
// digits, and any other as BaseQuantity gives it, so a stored 0 is shown as 1.
QString ShownBaseQuantity(const ClsJKT& table)
{
    if (!table.KsuryoText.isEmpty())
        return table.KsuryoText;
    if (!vb::CCur(table.Ksuryo))
        return pastTheRange(table.Ksuryo);
    return VrkKiteiDec::FormatNum(BaseQuantity(table.Ksuryo));
}

} // namespace JktBuild
