#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

// The expression evaluator of the conditional unit prices. One object per
// build: it keeps the values assigned during that build and nothing else.
//
// Texts: numbers ("12", "1.5", ".5", "2e3"), names [A-Za-z][A-Za-z0-9]*
// compared without regard to ASCII letter case, unary + and -, + - * /,
// parentheses and blanks, and the functions sin cos tan asin acos atan (in
// radians), log (natural), log10, sqrt and pow(x, y); function names cannot
// name a variable. "name=expression" stores the value under the name and
// returns it; a bare expression returns its value.
class JktEvaluator
{
public:
    // Result codes: the first five are those the condition input always knew.
    enum Code : qint16 {
        Ok = 0,
        // Syntax, a wrong number of arguments, text left over, full-width text.
        Syntax = 1,
        UnknownName = 2,
        // Nesting deeper than 256 or a text longer than 4,000 characters.
        NoRoom = 3,
        DivisionByZero = 4,
        UnknownFunction = 5,
        // NaN or infinity: never a price.
        InvalidResult = 6,
    };

    struct Result
    {
        qint16 code = Ok;
        double value = 0;
    };

    static constexpr int MaxDepth = 256;
    static constexpr int MaxLength = 4000;

    // Forgets every variable.
    void clear() { variables_.clear(); }
    [[nodiscard]] Result calculate(QStringView text);

    // The value of a variable assigned earlier (for tests and memos).
    [[nodiscard]] bool value(QStringView name, double& out) const;

    // The message of a code; empty for codes it does not know.
    [[nodiscard]] static QString codeText(qint16 code);

private:
    QHash<QString, double> variables_;
};
