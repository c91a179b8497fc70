/*
 * Evaluates one arithmetic text at a time and remembers assigned values for later texts. calculate
 * checks length and characters, splits off an assignment target, and gives the rest to a Parser,
 * whose methods call each other from lowest to highest precedence while moving one shared
 * position. Errors travel as a sticky code beside the returned numbers, so a number means
 * something only while failed() is false. The variables change only after a text has passed every
 * check.
 */
#include "conditional/core/JktEvaluator.h"

#include <cmath>

namespace {

bool isLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Variables are stored and looked up under this folded form, so every name must pass through here
// before it touches the table.
QString foldName(QStringView name)
{
    QString folded = name.toString();
    for (QChar& c : folded) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return folded;
}

enum class Function { None, Sin, Cos, Tan, Asin, Acos, Atan, Log, Log10, Sqrt, Pow };

Function functionOf(const QString& folded)
{
    static const QHash<QString, Function> names{
        {QStringLiteral("sin"), Function::Sin},   {QStringLiteral("cos"), Function::Cos},
        {QStringLiteral("tan"), Function::Tan},   {QStringLiteral("asin"), Function::Asin},
        {QStringLiteral("acos"), Function::Acos}, {QStringLiteral("atan"), Function::Atan},
        {QStringLiteral("log"), Function::Log},   {QStringLiteral("log10"), Function::Log10},
        {QStringLiteral("sqrt"), Function::Sqrt}, {QStringLiteral("pow"), Function::Pow},
    };
    return names.value(folded, Function::None);
}

// Recursive descent over one text; the first failure sticks.
class Parser
{
public:
    // Keeps a view and a reference, not copies: the text and the variables must both outlive the
    // parser.
    Parser(QStringView text, const QHash<QString, double>& variables)
        : text_(text), variables_(variables)
    {}

    // Adds from left to right, so 10-3-2 is (10-3)-2 = 5. It stops without error at a character it
    // doesn't know, leaving the caller to decide whether a bracket, a comma or the end may stand
    // there.
    double expression()
    {
        double value = term();
        for (;;) {
            skipBlanks();
            if (failed() || atEnd())
                break;
            const QChar op = text_[pos_];
            if (op != u'+' && op != u'-')
                break;
            ++pos_;
            const double right = term();
            value = op == u'+' ? value + right : value - right;
        }
        return value;
    }

    void skipBlanks()
    {
        while (!atEnd() && isBlank(text_[pos_]))
            ++pos_;
    }
    [[nodiscard]] bool atEnd() const { return pos_ >= text_.size(); }
    [[nodiscard]] bool failed() const { return code_ != JktEvaluator::Ok; }
    [[nodiscard]] qint16 code() const { return code_; }
    void fail(qint16 code)
    {
        // Later failures are often only results of the first one, so the first code is kept.
        if (code_ == JktEvaluator::Ok)
            code_ = code;
    }

private:
    bool enter()
    {
        // Level 256 is still accepted and the next one refused. A refusal doesn't restore depth_,
        // which no longer matters because the failure ends the parse.
        if (++depth_ > JktEvaluator::MaxDepth) {
            fail(JktEvaluator::NoRoom);
            return false;
        }
        return true;
    }
    void leave() { --depth_; }

    double term()
    {
        double value = unary();
        for (;;) {
            skipBlanks();
            if (failed() || atEnd())
                break;
            const QChar op = text_[pos_];
            if (op != u'*' && op != u'/')
                break;
            ++pos_;
            const double right = unary();
            if (failed())
                break;
            if (op == u'*') {
                value *= right;
            } else {
                // Caught here because floating-point division would give infinity or NaN instead
                // of stopping, and the user would lose the specific message. Negative zero also
                // compares equal to 0.
                if (right == 0) {
                    fail(JktEvaluator::DivisionByZero);
                    break;
                }
                value /= right;
            }
        }
        return value;
    }

    // Depth counts what nests: parentheses and signs.
    double unary()
    {
        skipBlanks();
        if (!atEnd() && (text_[pos_] == u'+' || text_[pos_] == u'-')) {
            const bool negate = text_[pos_] == u'-';
            ++pos_;
            if (!enter())
                return 0;
            // Calls itself, so signs may be stacked: --5 is 5. As term asks for its operands here,
            // 2*-3 needs no parentheses.
            const double value = unary();
            leave();
            return negate ? -value : value;
        }
        return primary();
    }

    double primary()
    {
        skipBlanks();
        if (failed())
            return 0;
        if (atEnd()) {
            fail(JktEvaluator::Syntax);
            return 0;
        }
        const QChar c = text_[pos_];
        if (c == u'(') {
            ++pos_;
            if (!enter())
                return 0;
            // Starts again at the lowest precedence, so (1+2)*3 adds first and yields 9.
            const double value = expression();
            leave();
            skipBlanks();
            if (!failed() && (atEnd() || text_[pos_] != u')'))
                fail(JktEvaluator::Syntax);
            ++pos_;
            return value;
        }
        if (isDigit(c) || c == u'.')
            return number();
        if (isLetter(c))
            return nameOrCall();
        fail(JktEvaluator::Syntax);
        return 0;
    }

    double number()
    {
        const qsizetype start = pos_;
        while (!atEnd() && isDigit(text_[pos_]))
            ++pos_;
        if (!atEnd() && text_[pos_] == u'.') {
            ++pos_;
            while (!atEnd() && isDigit(text_[pos_]))
                ++pos_;
        }
        const QStringView mantissa = text_.mid(start, pos_ - start);
        // Digits may be missing on one side of the point, as in "5." or ".5", but not on both.
        if (mantissa == u".") {
            fail(JktEvaluator::Syntax);
            return 0;
        }
        if (!atEnd() && (text_[pos_] == u'e' || text_[pos_] == u'E')) {
            qsizetype p = pos_ + 1;
            if (p < text_.size() && (text_[p] == u'+' || text_[p] == u'-'))
                ++p;
            // An e right after a number always belongs to it and needs at least one digit: 2e3 is
            // 2000, while 2e and 2e+ are syntax errors.
            if (p < text_.size() && isDigit(text_[p])) {
                while (p < text_.size() && isDigit(text_[p]))
                    ++p;
                pos_ = p;
            } else {
                fail(JktEvaluator::Syntax);
                return 0;
            }
        }
        return text_.mid(start, pos_ - start).toString().toDouble();
    }

    double nameOrCall()
    {
        const qsizetype start = pos_;
        while (!atEnd() && (isLetter(text_[pos_]) || isDigit(text_[pos_])))
            ++pos_;
        const QString name = foldName(text_.mid(start, pos_ - start));
        // Blanks are allowed before the bracket, so "sin (1)" is a call just like "sin(1)".
        skipBlanks();
        if (!atEnd() && text_[pos_] == u'(') {
            ++pos_;
            const Function f = functionOf(name);
            if (f == Function::None) {
                fail(JktEvaluator::UnknownFunction);
                return 0;
            }
            return call(f);
        }
        if (functionOf(name) != Function::None) {
            // A function name is reserved: without its arguments it is no
            // value at all.
            fail(JktEvaluator::Syntax);
            return 0;
        }
        const auto found = variables_.constFind(name);
        if (found == variables_.constEnd()) {
            fail(JktEvaluator::UnknownName);
            return 0;
        }
        return *found;
    }

    // Entered with the opening bracket already consumed; on success the closing one is consumed
    // too.
    double call(Function f)
    {
        double args[2] = {0, 0};
        int count = 0;
        skipBlanks();
        if (!atEnd() && text_[pos_] == u')') {
            ++pos_;
        } else {
            for (;;) {
                const double value = expression();
                if (failed())
                    return 0;
                // Surplus arguments are still parsed and counted but not stored, so sin(1,2,3)
                // stays within the array and then fails the count check below.
                if (count < 2)
                    args[count] = value;
                ++count;
                skipBlanks();
                if (atEnd()) {
                    fail(JktEvaluator::Syntax);
                    return 0;
                }
                if (text_[pos_] == u',') {
                    ++pos_;
                    continue;
                }
                if (text_[pos_] == u')') {
                    ++pos_;
                    break;
                }
                fail(JktEvaluator::Syntax);
                return 0;
            }
        }
        const int wanted = f == Function::Pow ? 2 : 1;
        if (count != wanted) {
            fail(JktEvaluator::Syntax);
            return 0;
        }
        const double x = args[0];
        // Arguments outside a function's domain aren't refused here: sqrt(-1) gives NaN and log(0)
        // minus infinity, and calculate rejects the text if its final value is still not finite.
        switch (f) {
        case Function::Sin:
            return std::sin(x);
        case Function::Cos:
            return std::cos(x);
        case Function::Tan:
            return std::tan(x);
        case Function::Asin:
            return std::asin(x);
        case Function::Acos:
            return std::acos(x);
        case Function::Atan:
            return std::atan(x);
        case Function::Log:
            return std::log(x);
        case Function::Log10:
            return std::log10(x);
        case Function::Sqrt:
            return std::sqrt(x);
        case Function::Pow:
            return std::pow(x, args[1]);
        case Function::None:
            break;
        }
        return 0;
    }

    QStringView text_;
    const QHash<QString, double>& variables_;
    qsizetype pos_ = 0;
    int depth_ = 0;
    qint16 code_ = JktEvaluator::Ok;
};

} // namespace

JktEvaluator::Result JktEvaluator::calculate(QStringView text)
{
    if (text.size() > MaxLength)
        return {NoRoom, 0};
    for (const QChar c : text) {
        // Full-width digits and signs end here as syntax errors, so the parser only ever meets
        // ASCII.
        if (c.unicode() > 0x7f)
            return {Syntax, 0};
    }

    // "name = expression" assigns; "name == …" and anything else is an
    // expression.
    qsizetype pos = 0;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    QString target;
    qsizetype bodyStart = 0;
    if (pos < text.size() && isLetter(text[pos])) {
        qsizetype end = pos;
        while (end < text.size() && (isLetter(text[end]) || isDigit(text[end])))
            ++end;
        qsizetype eq = end;
        while (eq < text.size() && isBlank(text[eq]))
            ++eq;
        if (eq < text.size() && text[eq] == u'=') {
            // For "A1 = 2" the target becomes "a1" and parsing starts right after the equals sign.
            // Without that sign target stays empty and the whole text is parsed from its start.
            target = foldName(text.mid(pos, end - pos));
            bodyStart = eq + 1;
            if (functionOf(target) != Function::None)
                return {Syntax, 0};
        }
    }

    Parser parser(text.mid(bodyStart), variables_);
    const double value = parser.expression();
    parser.skipBlanks();
    // The parser stops quietly at what it can't use, so leftovers must be turned into an error
    // here: in "1 2" it stops at the 2.
    if (!parser.failed() && !parser.atEnd())
        parser.fail(Syntax);
    if (parser.failed())
        return {parser.code(), 0};
    if (!std::isfinite(value))
        return {InvalidResult, 0};
    // Stored last, so a failed assignment leaves the earlier value in place, and "a = a + 1" reads
    // the old a before replacing it.
    if (!target.isEmpty())
        variables_.insert(target, value);
    return {Ok, value};
}

bool JktEvaluator::value(QStringView name, double& out) const
{
    // The name may be given in any letter case. When it isn't found, out is left untouched.
    const auto found = variables_.constFind(foldName(name));
    if (found == variables_.constEnd())
        return false;
    out = *found;
    return true;
}

QString JktEvaluator::codeText(qint16 code)
{
    switch (code) {
    case Ok:
        return QStringLiteral("正常");
    case Syntax:
        return QStringLiteral("計算式に構文エラーがあります");
    case UnknownName:
        return QStringLiteral("計算式に指定されている変数の値がまだ求められていません");
    case NoRoom:
        return QStringLiteral("計算に使用する領域が不足しました");
    case DivisionByZero:
        return QStringLiteral("計算式処理中に０除算が発生しました");
    case UnknownFunction:
        return QStringLiteral("計算式に指定されている関数が定義されていません");
    case InvalidResult:
        return QStringLiteral("計算結果が不正です");
    default:
        return {};
    }
}
