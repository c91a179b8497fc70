/*
 * Evaluates the formulas of sheet rows: references to other rows become numbers, the arithmetic is
 * worked out and the result is rounded by kind. evaluateRows splits each stored formula, sets the
 * current row in the record and calls evaluate, which uses resolveReference and
 * evaluateExpression. The record is the shared state: it supplies the row values and receives
 * Suuti, Kekka and CalOK. A refusal shows a message and clears CalOK, so that flag must be tested
 * before a value is used. The functions at the end rewrite row codes inside stored formulas
 * without evaluating them.
 */
#include "pricelib/core/RowFormulaCore.h"

#include "platform/msg/MessageService.h"
#include "platform/text/TextCompare.h"
#include "platform/vb/VbFormat.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <cmath>
#include <optional>

namespace {

const QString kErrorTitle = QStringLiteral("計算式ｴﾗｰ");
const QString kWrongFormula = QStringLiteral("式が誤っています");

// The longest expression taken, in entries (or tokens), and the cells of
// operator stack and output around it. The composed 諸雑費 formula of a full
// sheet costs four tokens for each of its 98 rates ("+", the reference, "*",
// the rate); a fixed storage of 48 refused every table of twelve or more
// rate rows. Far beyond anything composed or typed, the limit only refuses
// text that is no formula.
constexpr qsizetype kMaxEntries = RowFormulaCore::MaxEntries;
// A token yields at most one output entry, so under the InfixTokens limit these cells cannot run
// out. Under PostfixEntries they stop an overlong conversion before the final count is taken.
constexpr qsizetype kListCells = kMaxEntries + 2;

bool isReferenceStart(QChar c)
{
    return c == u'#' || c == u'$' || c == u'&' || c == u'!' || c == u'%';
}

// Lower case counts too, so "#1_k" reads the same amount as "#1_K".
bool isValueLetter(QChar c)
{
    const QChar upper = c.toUpper();
    return upper == u'K' || upper == u'S' || upper == u'T';
}

bool isOperator(QChar c)
{
    return c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'^';
}

// Brackets never get here, because the conversion tests for them first; + and - take the last
// return.
int precedence(QChar op)
{
    if (op == u'^')
        return 4;
    if (op == u'*' || op == u'/')
        return 3;
    return 2;
}

// Case matters: "S100" and "Z1" pass, while "s100", "A1" and an empty code do not. The "!" and "%"
// references divide the rows by this test.
bool isBasicCode(const QString& code)
{
    return !code.isEmpty() && code.front() >= u'S' && code.front() <= u'Z';
}

// Leaves Suuti and Kekka alone. After a refusal Suuti may therefore hold the numeric form of the
// formula, while Kekka stays empty from the start of evaluate.
void refuse(RowFormulaRecord& record, RowFormulaError error, const QString& prompt,
            const QString& title = kErrorTitle)
{
    MsgBox(prompt, vbExclamation, title);
    record.CalOK = false;
    record.lastError = error;
}

void refuseExpression(RowFormulaRecord& record)
{
    refuse(record, RowFormulaError::Expression,
           record.Code + u'\n' + record.Meisyo + u'\n' + QStringLiteral("計算できません"));
}

// floor(v + addend) in whole units, worked on the exact ten-thousandths of v so
// that a value such as 114.0001 meets 0.9999 without binary noise deciding
// whether it reaches the next unit.
std::optional<qint64> floorWithAddend(vb::Currency v, double addend)
{
    const qint64 raw = v.raw();
    qint64 whole = raw / vb::Currency::Scale;
    qint64 fraction = raw % vb::Currency::Scale;
    // Division in C++ truncates toward zero, so a negative value is moved to the unit below to
    // make this a true floor: -0.5 arrives as 0 and -5000 and becomes -1 and 5000. An addend of
    // 0.5 then reaches 10000, carries 1 and gives 0.
    if (fraction < 0) {
        fraction += vb::Currency::Scale;
        --whole;
    }
    // The addend in ten-thousandths, cleaned of the noise of its decimal
    // spelling (0.9999 * 10000 is not exactly 9999 in binary).
    const double addendUnits = std::round(addend * vb::Currency::Scale * 1e6) / 1e6;
    const double reach = static_cast<double>(fraction) + addendUnits;
    // 114.0001 with 0.9999 reaches 1 + 9999 = 10000 and carries to 115; exactly 114 reaches only
    // 9999 and stays 114.
    const double carry = std::floor(reach / vb::Currency::Scale);
    if (!std::isfinite(carry))
        return std::nullopt;
    qint64 out = 0;
    if (__builtin_add_overflow(whole, static_cast<qint64>(carry), &out))
        return std::nullopt;
    return out;
}

// Has no overflow check of its own. Its callers clamp the exponent to 0 to 4 or 0 to 14, well
// inside qint64; an exponent of 0 gives 1.
qint64 powerOfTen(int exponent)
{
    qint64 p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

// The rounding of a formula's value by its kind: an amount to a whole unit, a
// quantity to the quantity digits, both with the rounding addend.
std::optional<vb::Currency> roundByKind(vb::Currency v, qint32 kind,
                                        const RowFormulaFormats& formats)
{
    if (kind == RowFormulaAmount) {
        const auto whole = floorWithAddend(v, formats.HsAdd);
        if (!whole)
            return std::nullopt;
        const auto c = vb::Currency::fromInteger(*whole);
        return c ? std::optional(c.value()) : std::nullopt;
    }
    // The value is shifted so that its last kept digit becomes the unit, floored there and shifted
    // back. With sketa 2 and an addend of 0.5, 1.2345 becomes 123.45, then 123, then 1.23. More
    // than 4 digits would go beyond what Currency stores.
    const int digits = std::clamp(formats.sketa, 0, 4);
    const auto scale = vb::Currency::fromInteger(powerOfTen(digits));
    const auto scaled = vb::Result<vb::Currency>(v) * scale;
    // The shift can leave the Currency range even though the value itself fits; the caller then
    // refuses the formula.
    if (!scaled)
        return std::nullopt;
    const auto whole = floorWithAddend(scaled.value(), formats.HsAdd);
    if (!whole)
        return std::nullopt;
    const auto back = vb::Currency::fromInteger(*whole) / scale;
    return back ? std::optional(back.value()) : std::nullopt;
}

// One piece of an expression. Only op decides its role, not the text: a "(" with a null op is
// treated as an operand.
struct Entry
{
    QString text;
    QChar op; // null for an operand
    [[nodiscard]] bool isOperator() const { return !op.isNull(); }
};

} // namespace

// Stays with the default member values of RowFormulaPolicy, so a change to those defaults changes
// this policy.
RowFormulaPolicy RowFormulaPolicy::library()
{
    return {};
}

// Amounts from "#" and "$" references are written as whole numbers, the significant-digit step
// comes from the total, brackets count toward the length limit, later rows see earlier results,
// and the first refused row ends the sheet.
RowFormulaPolicy RowFormulaPolicy::mainProgram()
{
    RowFormulaPolicy p;
    p.rowAmountText = RowAmountText::WholeNumber;
    p.significantStep = SignificantStep::FromTotal;
    p.tokenLimit = TokenLimit::InfixTokens;
    p.laterRows = LaterRows::SeeResults;
    p.onError = OnError::StopSheet;
    return p;
}

// The value is added before a floor, so 0.5 rounds halves up, 0.999999 raises any fraction of
// 0.0001 or more, and 0 cuts off. In floorWithAddend 0.999999 is 9999.99 ten-thousandths, which
// still falls short of 10000 for a whole value.
double RowFormulaPolicy::libraryRoundingAddend(qint32 hstype)
{
    switch (hstype) {
    case 0:
        return 0.5;
    case 1:
        return 0.999999;
    default:
        return 0;
    }
}

// Type 1 differs from the library's by its shorter 0.9999. For values of four decimals both reach
// the next unit from a fraction of 0.0001 on.
double RowFormulaPolicy::mainProgramRoundingAddend(qint32 hstype)
{
    switch (hstype) {
    case 0:
        return 0.5;
    case 1:
        return 0.9999;
    default:
        return 0;
    }
}

bool RowFormulaRecord::setRowCount(qint32 count)
{
    if (count < 0 || count > MaxRows)
        return false;
    // Every row starts again with default values, even when the count is unchanged, so rows must
    // be set after this call. A refused count leaves the old rows in place.
    rows_ = QList<RowFormulaRow>(count);
    return true;
}

QString RowFormulaRecord::tooManyRowsMessage()
{
    return QStringLiteral("行数が%1行を超えるため計算できません").arg(MaxRows);
}

// Rows count from 1, as in the references; a number outside 1 to GyoCnt is ignored without notice.
void RowFormulaRecord::setRow(qint32 n, const RowFormulaRow& row)
{
    if (n < 1 || n > GyoCnt())
        return;
    rows_[n - 1] = row;
}

// Out of range gives a default row, which a caller cannot tell from a stored empty one.
RowFormulaRow RowFormulaRecord::row(qint32 n) const
{
    if (n < 1 || n > GyoCnt())
        return {};
    return rows_.at(n - 1);
}

// Changes only the three figures. The row's code and GyoBunrui, by which "$", "!" and "%"
// references find it, stay as set.
void RowFormulaRecord::setRowValues(qint32 n, vb::Currency suryo, vb::Currency tanka,
                                    vb::Currency kingaku)
{
    if (n < 1 || n > GyoCnt())
        return;
    RowFormulaRow& r = rows_[n - 1];
    r.GyoSuryo = suryo;
    r.GyoTanka = tanka;
    r.GyoKingaku = kingaku;
}

void RowFormulaRecord::resetOutputs()
{
    Suuti.clear();
    Kekka.clear();
    CalOK = true;
    lastError = RowFormulaError::None;
}

// "<S>#1_S*2|20" gives the quantity kind and the body "#1_S*2"; the number behind the bar is not
// read. evaluateRows skips a row whose kind is below 0.
StoredRowFormula splitStoredRowFormula(const QString& siki)
{
    StoredRowFormula out;
    qint32 kind = -1;
    if (siki.startsWith(QLatin1String("<S>")))
        kind = RowFormulaQuantity;
    else if (siki.startsWith(QLatin1String("<K>")))
        kind = RowFormulaAmount;
    if (kind < 0)
        return out;
    const qsizetype bar = siki.indexOf(u'|', 3);
    // Without "|" the expression cannot be told from an old numeric form;
    // the row is left as it is rather than evaluated on a guess.
    if (bar < 0)
        return out;
    out.kind = kind;
    out.body = siki.mid(3, bar - 3);
    return out;
}

// The counterpart of splitStoredRowFormula, where each kind other than quantity gets "<K>". The
// body must not contain "|", because the split cuts at the first one.
QString joinStoredRowFormula(qint32 kind, const QString& body, const QString& suuti)
{
    const QString marker =
        kind == RowFormulaQuantity ? QStringLiteral("<S>") : QStringLiteral("<K>");
    return marker + body + u'|' + suuti;
}

RowFormulaCore::RowFormulaCore(const RowFormulaPolicy& policy, const RowFormulaFormats& formats)
    : policy_(policy), formats_(formats)
{}

// Turns one token into the text that replaces it in the formula. "#" takes a row by number and "$"
// by code; "&", "!" and "%" add up rows above the current one. The last letter picks the figure: S
// quantity, T unit price, any other accepted letter the amount. An empty return after a refusal
// makes evaluate stop.
QString RowFormulaCore::resolveReference(const QString& token, RowFormulaRecord& record) const
{
    const auto fail = [&] {
        refuse(record, RowFormulaError::Reference,
               record.Code + u' ' + record.Meisyo + u' ' + token + QStringLiteral("\n\n") +
                   kWrongFormula);
        return QString();
    };
    if (token.isEmpty() || !isReferenceStart(token.front()))
        return fail();
    const QChar prefix = token.front();
    // "&" needs no body, so "&_K" is complete with three characters; the others need at least one
    // body character, as in "#1_K".
    if (token.size() < (prefix == u'&' ? 3 : 4))
        return fail();
    const QChar letter = token.back().toUpper();
    if (!isValueLetter(letter))
        return fail();
    // The body ends at the last "_": the final "_" + letter of a token, or the
    // "_" that a letter re-reading the last reference followed.
    const qsizetype underscore = token.lastIndexOf(u'_');
    const QString body = underscore > 0 ? token.mid(1, underscore - 1) : QString();

    const auto pick = [letter](const RowFormulaRow& r) {
        if (letter == u'S')
            return r.GyoSuryo;
        if (letter == u'T')
            return r.GyoTanka;
        return r.GyoKingaku;
    };
    // The formula continues with this formatted text, so digits that the pattern drops are lost to
    // the calculation as well.
    const auto rowText = [&](const RowFormulaRow& r) {
        if (letter == u'S')
            return vb::Format(r.GyoSuryo, formats_.FmtSInp);
        if (letter == u'T')
            return vb::Format(r.GyoTanka, formats_.FmtTInp);
        if (policy_.rowAmountText == RowFormulaPolicy::RowAmountText::WholeNumber)
            return vb::Format(r.GyoKingaku, u"0");
        return vb::Format(r.GyoKingaku, formats_.FmtKInp);
    };

    if (prefix == u'#') {
        const double n = vb::Val(body);
        // Written as a negated range so that a value that is not a number is refused too. Rows
        // below the current one are allowed here.
        if (!(n >= 1 && n <= record.GyoCnt()))
            return fail();
        const auto index = vb::CLng(n);
        if (!index)
            return fail();
        return rowText(record.row(index.value()));
    }
    if (prefix == u'$') {
        // The first row with this code wins if several carry it, and the search covers the whole
        // sheet, the current row included.
        const QString code = vb::Trim(body);
        for (qint32 n = 1; n <= record.GyoCnt(); ++n) {
            const RowFormulaRow r = record.row(n);
            if (vb::Trim(r.GyoCode) == code)
                return rowText(r);
        }
        return fail();
    }
    // Sums need at least one row above, so they are refused in the first row.
    if (record.GyoNo <= 1)
        return fail();
    vb::Result<vb::Currency> sum = vb::Currency();
    const qint32 last = std::min(record.GyoNo - 1, record.GyoCnt());
    for (qint32 n = 1; n <= last; ++n) {
        const RowFormulaRow r = record.row(n);
        // "!" takes the rows that have a basic code and whose GyoBunrui equals the body; "%" takes
        // exactly the others. For the same body the two sums together equal the "&" sum.
        if (prefix == u'!' || prefix == u'%') {
            const bool counted = isBasicCode(r.GyoCode) && r.GyoBunrui == body;
            if (counted != (prefix == u'!'))
                continue;
        }
        // Adds the stored values, not their formatted text. An overflow stays in the Result until
        // the check after the loop.
        sum = sum + vb::Result<vb::Currency>(pick(r));
    }
    if (!sum) {
        refuseExpression(record);
        return {};
    }
    // Sums use the amount pattern whichever letter was asked for, even for S and T.
    return vb::Format(sum.value(), formats_.FmtKInp);
}

// Works in three steps: split into tokens, reorder into postfix, then reduce. The spaces are
// removed from the caller's own string, so a caller that wants to keep them must pass a copy. Zero
// is returned both for a refusal and for an empty expression; only CalOK tells them apart.
vb::Currency RowFormulaCore::evaluateExpression(QString& expression, RowFormulaRecord& record) const
{
    expression.remove(u' ');
    const auto fail = [&] {
        refuseExpression(record);
        return vb::Currency();
    };

    QList<Entry> tokens;
    for (qsizetype i = 0; i < expression.size();) {
        const QChar c = expression.at(i);
        // Minus signs where an operand is due, before a number, sign that
        // number: a reference to a deduction row is written in as "-500", so
        // "#1_K-#2_K" reads "1000--500" and "-#2_K" reads "--500". Elsewhere
        // a minus stays an operator.
        const bool operandDue =
            tokens.isEmpty() || (tokens.back().isOperator() && tokens.back().op != u')');
        qsizetype signs = 0;
        if (operandDue) {
            while (i + signs < expression.size() && expression.at(i + signs) == u'-')
                ++signs;
        }
        const bool signedNumber =
            signs > 0 && i + signs < expression.size() &&
            (expression.at(i + signs).isDigit() || expression.at(i + signs) == u'.');
        if (signedNumber) {
            const qsizetype digits = i + signs;
            qsizetype end = digits;
            while (end < expression.size() && !isOperator(expression.at(end)) &&
                   expression.at(end) != u'(' && expression.at(end) != u')')
                ++end;
            const QString number = expression.mid(digits, end - digits);
            // An even number of signs cancels out: "--500" becomes 500. The sign belongs to the
            // number and so binds tighter than any operator, which makes "-2^2" equal to 4.
            tokens.append({signs % 2 == 1 ? u'-' + number : number, QChar()});
            i = end;
            continue;
        }
        if (isOperator(c) || c == u'(' || c == u')') {
            tokens.append({QString(c), c});
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < expression.size() && !isOperator(expression.at(i)) && expression.at(i) != u'(' &&
               expression.at(i) != u')')
            ++i;
        tokens.append({expression.mid(start, i - start), QChar()});
    }
    // Counts the tokens with their brackets, before conversion. The PostfixEntries limit further
    // down counts the output, where closed brackets no longer appear, so the same text may pass
    // one limit and fail the other.
    if (policy_.tokenLimit == RowFormulaPolicy::TokenLimit::InfixTokens &&
        tokens.size() > kMaxEntries)
        return fail();

    QList<QChar> stack;
    QList<Entry> output;
    const auto pushOutput = [&](const Entry& e) {
        output.append(e);
        return output.size() <= kListCells;
    };
    for (const Entry& t : tokens) {
        if (!t.isOperator()) {
            if (!pushOutput(t))
                return fail();
        } else if (t.op == u'(') {
            stack.append(t.op);
            if (stack.size() > kListCells)
                return fail();
        } else if (t.op == u')') {
            // Everything since the matching "(" moves to the output and the bracket itself is
            // dropped: "(1+2)*3" becomes 1 2 + 3 *. A ")" that finds no "(" is refused.
            while (!stack.isEmpty() && stack.back() != u'(') {
                if (!pushOutput({QString(stack.back()), stack.back()}))
                    return fail();
                stack.removeLast();
            }
            if (stack.isEmpty())
                return fail();
            stack.removeLast();
        } else {
            // The >= makes operators of equal rank work from left to right: "8-3-2" is 3, and
            // "2^3^2" is 8^2 = 64.
            while (!stack.isEmpty() && stack.back() != u'(' &&
                   precedence(stack.back()) >= precedence(t.op)) {
                if (!pushOutput({QString(stack.back()), stack.back()}))
                    return fail();
                stack.removeLast();
            }
            stack.append(t.op);
            if (stack.size() > kListCells)
                return fail();
        }
    }
    while (!stack.isEmpty()) {
        // An unclosed "(" stands in the output as an operand worth 0.
        const QChar top = stack.takeLast();
        const Entry e = top == u'(' ? Entry{QString(top), QChar()} : Entry{QString(top), top};
        if (!pushOutput(e))
            return fail();
    }
    if (policy_.tokenLimit == RowFormulaPolicy::TokenLimit::PostfixEntries &&
        output.size() > kMaxEntries)
        return fail();

    // Reduces the first operator with the two entries before it, which are operands because no
    // operator stands earlier. 3 4 2 * + becomes 3 8 + and then 11. Each pass removes two entries,
    // so the loop ends.
    for (;;) {
        qsizetype at = -1;
        for (qsizetype i = 0; i < output.size(); ++i) {
            if (output.at(i).isOperator()) {
                at = i;
                break;
            }
        }
        if (at < 0)
            break;
        // A minus before a bracket is no sign: "-(5)" leaves an operator short
        // of operands.
        if (at < 2)
            return fail();
        const double a = vb::Val(output.at(at - 2).text);
        const double b = vb::Val(output.at(at - 1).text);
        if (!std::isfinite(a) || !std::isfinite(b))
            return fail();
        double r = 0;
        switch (output.at(at).op.unicode()) {
        case u'+':
            r = a + b;
            break;
        case u'-':
            r = a - b;
            break;
        case u'*':
            r = a * b;
            break;
        case u'/':
            if (b == 0)
                return fail();
            r = a / b;
            break;
        default:
            // Zero to a negative power would be a division by zero. A negative base with a
            // fractional power gives no real number and is caught by the isfinite test after the
            // switch.
            if (a == 0 && b < 0)
                return fail();
            r = std::pow(a, b);
            break;
        }
        if (!std::isfinite(r))
            return fail();
        // Each step is written as text of 15 significant digits and read back,
        // so long chains round as stored numeric forms always did.
        output[at - 2] = Entry{vb::Str(r), QChar()};
        // The result has taken the place of the left operand; the right operand and the operator
        // go.
        output.remove(at - 1, 2);
    }
    if (output.isEmpty())
        return {};
    // Only the first remaining entry counts. An unclosed bracket leaves an extra one behind it, so
    // "(5" still gives 5.
    const double value = vb::Val(output.front().text);
    // Brings the result to the four decimals of Currency and refuses a value outside its range.
    const auto result = vb::CCur(value);
    if (!result)
        return fail();
    return result.value();
}

// Reads Siki once from left to right, collecting the numeric form and the rounding marks, then
// evaluates. Before the call the record needs its rows, GyoNo, KeiKbn and Siki, and Ksuryo if a
// mark uses it. An empty Siki is no error: CalOK stays true with both outputs empty.
void RowFormulaCore::evaluate(RowFormulaRecord& record) const
{
    record.CalOK = true;
    record.lastError = RowFormulaError::None;
    record.Suuti.clear();
    record.Kekka.clear();
    const QString& siki = record.Siki;
    if (siki.isEmpty())
        return;

    const bool amountFormula = record.KeiKbn == RowFormulaAmount;
    const QString& resultPattern = amountFormula ? formats_.FmtK : formats_.FmtS;
    QString numeric;   // N
    QString reference; // X, kept after a reference is resolved
    bool inReference = false;
    bool rounding = false;    // R
    bool significant = false; // G
    bool roundDown = false;   // F
    int digits = 0;           // d of "\d"
    vb::Currency step;        // B

    for (qsizetype i = 0; i < siki.size(); ++i) {
        const QChar c = siki.at(i);
        if (c == u'?') {
            qsizetype close = -1;
            // Searched from the end, so the last "?" or ">" in the text closes the step and
            // everything between belongs to it. A "?" with nothing to close it is skipped.
            for (qsizetype j = siki.size() - 1; j > i; --j) {
                if (siki.at(j) == u'?' || siki.at(j) == u'>') {
                    close = j;
                    break;
                }
            }
            if (close < 0)
                continue;
            const QString between = siki.mid(i + 1, close - i - 1);
            const auto b = between.isEmpty() ? vb::CCur(static_cast<double>(record.Ksuryo))
                                             : vb::CCur(vb::Val(between));
            if (!b) {
                refuseExpression(record);
                return;
            }
            // A step of 0 becomes 1, since the total is later divided by it.
            step = b.value().isZero() ? vb::Currency::fromRaw(vb::Currency::Scale) : b.value();
            roundDown = siki.at(close) == u'>';
            rounding = true;
            i = close;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 >= siki.size())
                continue;
            const QChar d = siki.at(i + 1);
            digits = (d >= u'0' && d <= u'9') ? d.unicode() - u'0' : 0;
            // One to eight digits are accepted, and never in a quantity formula.
            if (digits < 1 || digits > 8 || record.KeiKbn == RowFormulaQuantity) {
                refuse(record, RowFormulaError::SignificantDigits,
                       record.Code + u' ' + record.Meisyo + u'\n' + u' ' + kWrongFormula);
                return;
            }
            if (policy_.significantStep == RowFormulaPolicy::SignificantStep::FromBaseQuantity) {
                // The length of the quantity's text gives its power of ten: 100 has three
                // characters, so the step is 10^2 = 100. The clamp to 14 keeps the power inside
                // the Currency range, which is why b is used without a check.
                const int exponent = static_cast<int>(vb::CStrSingle(record.Ksuryo).size()) - 1;
                const auto b = vb::Currency::fromInteger(powerOfTen(std::clamp(exponent, 0, 14)));
                step = b.value();
            }
            significant = true;
            rounding = true;
            ++i;
            continue;
        }
        if (isReferenceStart(c)) {
            reference = c;
            inReference = true;
            continue;
        }
        // The first K, S or T behind a "_" ends the reference, whatever follows it.
        if (isValueLetter(c) && i > 0 && siki.at(i - 1) == u'_') {
            reference += c;
            const QString value = resolveReference(reference, record);
            if (value.isEmpty())
                return;
            // The space keeps the inserted value apart in Suuti; evaluateExpression removes it
            // before splitting.
            numeric += u' ' + value;
            inReference = false;
            continue;
        }
        if (inReference)
            reference += c;
        else
            numeric += c;
    }

    const auto finish = [&](QString& expression) {
        const vb::Currency v = evaluateExpression(expression, record);
        // A refused expression also returns 0, so without this test it would be stored as a result
        // of 0.
        if (!record.CalOK)
            return;
        const auto rounded = roundByKind(v, record.KeiKbn, formats_);
        if (!rounded) {
            refuseExpression(record);
            return;
        }
        record.Kekka = vb::Format(*rounded, resultPattern);
    };

    // In the first row there is nothing above to round, so the marks have no effect. The copy
    // keeps the spaces in Suuti.
    if (!rounding || record.GyoNo <= 1) {
        record.Suuti = numeric;
        QString expression = numeric;
        finish(expression);
        return;
    }

    // The marks round the running total, not this row alone: the amounts of all rows above plus
    // this row's own value, rounded as it will be shown.
    vb::Result<vb::Currency> total = vb::Currency();
    for (qint32 n = 1; n < record.GyoNo && n <= record.GyoCnt(); ++n)
        total = total + vb::Result<vb::Currency>(record.row(n).GyoKingaku);
    if (!numeric.isEmpty()) {
        const vb::Currency v = evaluateExpression(numeric, record);
        if (!record.CalOK)
            return;
        const auto rounded = roundByKind(v, record.KeiKbn, formats_);
        if (!rounded) {
            refuseExpression(record);
            return;
        }
        total = total + vb::Result<vb::Currency>(*rounded);
    }
    if (!total) {
        refuseExpression(record);
        return;
    }
    const double m = total.value().toDouble();

    double unit = step.toDouble();
    if (significant) {
        vb::Result<vb::Currency> u = vb::Currency::fromRaw(vb::Currency::Scale);
        if (policy_.significantStep == RowFormulaPolicy::SignificantStep::FromBaseQuantity) {
            const double b = step.toDouble();
            // g is the number of whole digits in the price per base quantity. A total of 123456
            // with base 100 gives 1234.56, so g is 4; with three digits wanted the unit is 100 *
            // 10^1 = 1000.
            const double g = m <= 0 ? 0 : std::floor(std::log10(m / b)) + 1;
            u = vb::CCur(b * std::pow(10.0, g - digits));
        } else if (m > 0) {
            // Works on the total alone: 123456 with three digits gives log10(123.456), floored to
            // 2, plus 1, so the unit is 10^3 = 1000. A total of 0 or less keeps the unit at 1.
            u = vb::CCur(std::pow(10.0, std::floor(std::log10(m / std::pow(10.0, digits))) + 1));
        }
        if (!u) {
            refuseExpression(record);
            return;
        }
        unit = u.value().toDouble();
    }

    double adjustment = 0;
    // A step below the currency's ten-thousandths (a small total asked for
    // many significant digits) already holds the total exactly.
    if (unit != 0) {
        const double q = m / unit;
        // Adding 0.999999 before the floor rounds up but leaves exact multiples alone. A total of
        // 1234 with unit 100 gives 12.34, then 13, and an adjustment of 66; rounding down gives 12
        // and -34. Significant digits always round up, even when a step ended with ">".
        if (significant || !roundDown)
            adjustment = std::floor((std::floor(q + 0.999999) - q) * unit + 0.5);
        else
            adjustment = std::floor((std::floor(q) - q) * unit + 0.5);
    }
    // Possible when the quotient lies less than a millionth above a whole number, since 0.999999
    // then does not lift it to the next one and a large unit turns the gap into whole units.
    if (significant && adjustment < 0) {
        MsgBox(QStringLiteral("諸雑費が０未満になるため\n端数は計上しません"), vbExclamation,
               QStringLiteral("計算式"));
        adjustment = 0;
    }
    const auto a = vb::CCur(adjustment);
    if (!a) {
        refuseExpression(record);
        return;
    }
    const vb::Currency adjust = a.value();

    // The adjustment is appended to the formula text, so Suuti shows how the result came about.
    // Rows above of 900 and a formula "334" make 1234; with step 100 Suuti becomes "334+66", Kekka
    // comes from 400 and the total is 1300. A negative adjustment brings its own minus sign.
    if (!numeric.isEmpty() || (significant && !adjust.isZero())) {
        QString suuti = numeric;
        if (numeric.isEmpty())
            suuti = vb::CStr(adjust);
        else if (adjust > vb::Currency())
            suuti += u'+' + vb::CStr(adjust);
        else if (adjust < vb::Currency())
            suuti += vb::CStr(adjust);
        record.Suuti = suuti;
        // Passes Suuti itself, so here the stored text loses its spaces.
        finish(record.Suuti);
        return;
    }
    // The row consists of the adjustment alone. The blank keeps Suuti from being empty, so
    // evaluateRows stores the row even if the pattern turns the value into empty text.
    record.Suuti = QStringLiteral(" ");
    record.Kekka = vb::Format(adjust, resultPattern);
}

// Evaluates the rows from top to bottom, an order that matters when later rows see earlier
// results. Inputs beyond GyoCnt are left out. Each evaluation resets CalOK, so afterwards the
// failed count tells of refusals, not the flag.
RowFormulaSheetResult RowFormulaCore::evaluateRows(RowFormulaRecord& record,
                                                   const QList<RowFormulaInput>& inputs,
                                                   const Store& store) const
{
    RowFormulaSheetResult result;
    record.CalOK = true;
    const qint32 count = std::min<qint32>(static_cast<qint32>(inputs.size()), record.GyoCnt());
    for (qint32 i = 0; i < count; ++i) {
        const StoredRowFormula stored = splitStoredRowFormula(inputs.at(i).siki);
        if (stored.kind < 0)
            continue;
        // Must be set before evaluate, since sums and rounding take the rows above this number.
        record.GyoNo = i + 1;
        record.Code = inputs.at(i).Code;
        record.Meisyo = inputs.at(i).Meisyo;
        record.KeiKbn = stored.kind;
        record.Siki = stored.body;
        evaluate(record);
        if (!record.CalOK) {
            ++result.failed;
            if (policy_.onError == RowFormulaPolicy::OnError::StopSheet) {
                result.completed = false;
                break;
            }
            continue;
        }
        // Nothing was calculated, so the row keeps its values and is not counted as stored.
        if (record.Suuti.isEmpty() && record.Kekka.isEmpty())
            continue;
        // The store's return value is the row as it stands after saving. Without a store the
        // record's present row is used, so a result then does not reach later rows.
        const RowFormulaRow after =
            store ? store({record.GyoNo, record.KeiKbn, record.Siki, record.Suuti, record.Kekka})
                  : record.row(record.GyoNo);
        ++result.stored;
        // Under the other setting, later formulas go on using the values the record held before
        // the run.
        if (policy_.laterRows == RowFormulaPolicy::LaterRows::SeeResults)
            record.setRow(record.GyoNo, after);
    }
    return result;
}

namespace {

// Text a reference in a row formula may begin with.
bool isReferenceMark(QChar c)
{
    return c == u'#' || c == u'$' || c == u'&' || c == u'!' || c == u'%';
}

bool isEnding(QChar c)
{
    const QChar upper = c.toUpper();
    return upper == u'K' || upper == u'S' || upper == u'T';
}

} // namespace

// Passes each "$" reference to the given code, compared after trimming the reference, to replace
// with its upper-case ending letter. A null string keeps the reference; an empty one that is not
// null removes it.
QString rewriteRowFormulaCodeRefs(const QString& siki, const QString& code,
                                  const std::function<QString(QChar ending)>& replace)
{
    const qsizetype bar = siki.indexOf(u'|');
    // Only the part before the bar is searched; the stored number behind it is copied as it is.
    const qsizetype end = bar < 0 ? siki.size() : bar;
    QString out;
    out.reserve(siki.size());
    qsizetype copied = 0;
    qsizetype open = -1;
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = siki.at(i);
        if (isReferenceMark(c)) {
            // A new mark before the ending restarts the reference there. The other marks are
            // followed as well, so that their endings are not taken for those of a "$" reference.
            open = i;
            continue;
        }
        if (open < 0 || !isEnding(c) || i - 1 <= open || siki.at(i - 1) != u'_')
            continue;
        if (siki.at(open) == u'$') {
            // In "$A1_K" open is 0 and i is 4, so two characters from position 1 are taken: "A1".
            const QString refCode = siki.mid(open + 1, i - 2 - open).trimmed();
            if (text::equalsText(refCode, code)) {
                const QString replacement = replace(c.toUpper());
                if (!replacement.isNull()) {
                    out += QStringView(siki).mid(copied, open - copied);
                    out += replacement;
                    copied = i + 1;
                }
            }
        }
        open = -1;
    }
    // Each replacement sets copied to at least 1, so 0 means that nothing changed.
    if (copied == 0)
        return siki;
    out += QStringView(siki).mid(copied);
    return out;
}

// "<K>$A1_K*2|500" renamed from A1 to B2 becomes "<K>$B2_K*2|500". The number is not recalculated,
// and an ending in lower case comes back in upper case.
QString renameRowFormulaCode(const QString& siki, const QString& oldCode, const QString& newCode)
{
    return rewriteRowFormulaCodeRefs(siki, oldCode,
                                     [&](QChar ending) { return u'$' + newCode + u'_' + ending; });
}
