/*
 * Turns a double into an integer mantissa with a decimal scale, and prints such integers as text.
 * plainText runs the whole path: decimalForm splits the value, trailing zeros are stripped, and
 * int128Text writes the digits into which the point is set.
 */
#include "conditional/core/JktDecimal.h"

#include <cmath>

namespace jktdecimal {

// 1234.5 prints as 1.23450000000000e+03, giving mantissa 123450000000000, exponent 3 and scale 14
// - 3 = 11. The value must be finite, which plainText checks first.
Decimal15 decimalForm(double value)
{
    // "d.dddddddddddddde±x": fifteen digits and the decimal exponent.
    const QString text = QString::number(value, 'e', 14);
    const qsizetype e = text.indexOf(u'e');
    Decimal15 d;
    bool negative = false;
    for (qsizetype i = 0; i < e; ++i) {
        const QChar c = text[i];
        if (c == u'-')
            negative = true;
        else if (c.isDigit())
            d.mantissa = d.mantissa * 10 + (c.unicode() - u'0');
    }
    d.exponent = text.mid(e + 1).toInt();
    d.scale = 14 - d.exponent;
    if (negative)
        d.mantissa = -d.mantissa;
    return d;
}

// n may be at most 38, the largest power of ten an __int128 holds; zero or less gives 1.
__int128 pow10(int n)
{
    __int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Built-in division truncates toward zero, so an inexact quotient of mixed signs is lowered by
// one: -7 / 2 gives -3, then -4. b must not be zero.
__int128 floorDiv(__int128 a, __int128 b)
{
    __int128 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

QString int128Text(__int128 v)
{
    if (v == 0)
        return QStringLiteral("0");
    const bool negative = v < 0;
    QString digits;
    while (v != 0) {
        const int d = int(v % 10);
        // The sign is removed digit by digit, because the lowest __int128 has no positive
        // counterpart to negate to.
        digits.prepend(QChar(char16_t(u'0' + (d < 0 ? -d : d))));
        v /= 10;
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

QString plainText(double value)
{
    if (!std::isfinite(value) || value == 0)
        return QStringLiteral("0");
    Decimal15 d = decimalForm(value);
    while (d.scale > 0 && d.mantissa % 10 == 0) {
        d.mantissa /= 10;
        --d.scale;
    }
    const bool negative = d.mantissa < 0;
    QString digits = int128Text(negative ? -d.mantissa : d.mantissa);
    if (d.scale <= 0) {
        // A negative scale means zeros beyond the fifteen digits: 1e20 has scale -6 and gets six
        // more.
        digits += QString(-d.scale, u'0');
    } else {
        // Pads so that a digit stands before the point: 0.05 is mantissa 5, scale 2, so "5"
        // becomes "005" and then "0.05".
        if (digits.size() <= d.scale)
            digits.prepend(QString(d.scale - digits.size() + 1, u'0'));
        digits.insert(digits.size() - d.scale, u'.');
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

} // namespace jktdecimal
