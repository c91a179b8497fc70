#include "platform/vb/VbString.h"

#include "platform/vb/Currency.h"
#include "platform/vb/DecimalDigits.h"

#include <array>
#include <charconv>
#include <cmath>

namespace vb {

namespace {

// "%.15G" of the C runtime, which the original conversion used ("%.7G" for
// a Single). The result is plain ASCII written into the buffer; returns its
// length.
int generalForm(double value, std::array<char, 40>& out, int significant = 15)
{
    char* p = out.data();
    if (std::isnan(value)) {
        constexpr std::string_view Nan = "-1.#IND";
        return static_cast<int>(Nan.copy(p, Nan.size()));
    }
    if (std::isinf(value)) {
        constexpr std::string_view Inf = "-1.#INF";
        const std::string_view text = value < 0 ? Inf : Inf.substr(1);
        return static_cast<int>(text.copy(p, text.size()));
    }
    const detail::DecimalDigits d = detail::fromDouble(value, significant);
    if (d.isZero()) {
        *p = '0';
        return 1;
    }
    if (d.negative)
        *p++ = '-';
    const int exponent = d.pointPos - 1; // of the first digit
    if (exponent < -4 || exponent >= significant) {
        *p++ = static_cast<char>('0' + d.digit(0));
        if (d.count > 1) {
            *p++ = '.';
            for (int i = 1; i < d.count; ++i)
                *p++ = static_cast<char>('0' + d.digit(i));
        }
        *p++ = 'E';
        *p++ = exponent < 0 ? '-' : '+';
        const int magnitude = std::abs(exponent);
        if (magnitude >= 100)
            *p++ = static_cast<char>('0' + magnitude / 100);
        *p++ = static_cast<char>('0' + magnitude / 10 % 10);
        *p++ = static_cast<char>('0' + magnitude % 10);
        return static_cast<int>(p - out.data());
    }
    if (d.pointPos <= 0) {
        *p++ = '0';
        *p++ = '.';
        for (int i = d.pointPos; i < 0; ++i)
            *p++ = '0';
        for (int i = 0; i < d.count; ++i)
            *p++ = static_cast<char>('0' + d.digit(i));
    } else {
        for (int i = 0; i < d.pointPos; ++i)
            *p++ = static_cast<char>('0' + d.digit(i));
        if (d.count > d.pointPos) {
            *p++ = '.';
            for (int i = d.pointPos; i < d.count; ++i)
                *p++ = static_cast<char>('0' + d.digit(i));
        }
    }
    return static_cast<int>(p - out.data());
}

// Str's form of a CStr text: the sign place first, no "0" before the point.
QString strForm(QString general)
{
    const bool negative = general.startsWith(u'-');
    const qsizetype digits = negative ? 1 : 0;
    if (general.size() > digits + 1 && general[digits] == u'0' && general[digits + 1] == u'.')
        general.remove(digits, 1);
    if (!negative)
        general.prepend(u' ');
    return general;
}

QStringView trimBlanks(QStringView s, bool left, bool right)
{
    while (left && !s.isEmpty() && s.front() == u' ')
        s = s.sliced(1);
    while (right && !s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}

} // namespace

std::string_view CStrChars(double value, std::array<char, 40>& buffer)
{
    // Whole numbers of up to 15 digits, most amounts, are their digits as
    // they stand.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                           static_cast<long long>(value));
        return {buffer.data(), std::size_t(written.ptr - buffer.data())};
    }
    const int n = generalForm(value, buffer);
    return {buffer.data(), std::size_t(n)};
}

QString CStr(double value)
{
    std::array<char, 40> buffer{};
    const std::string_view text = CStrChars(value, buffer);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

void AssignLatin1(QString& field, std::string_view text)
{
    const QLatin1String latin1(text.data(), qsizetype(text.size()));
    if (field.size() == latin1.size() && field == latin1)
        return;
    // Zero, the most frequent figure, is a text that needs no memory of its own.
    if (text == "0")
        field = QStringLiteral("0");
    else
        field = QString(latin1);
}

void AssignCStr(QString& field, double value)
{
    std::array<char, 40> buffer{};
    AssignLatin1(field, CStrChars(value, buffer));
}

void AssignCStr(QString& field, Currency value)
{
    std::array<char, 32> buffer{};
    AssignLatin1(field, value.toChars(buffer));
}

QString CStrSingle(float value)
{
    std::array<char, 40> buffer{};
    const int n = generalForm(static_cast<double>(value), buffer, 7);
    return QString::fromLatin1(buffer.data(), n);
}

QString CStr(Currency value)
{
    return value.toString();
}

QString CStr(qint64 value)
{
    return QString::number(value);
}

QString Str(double value)
{
    return strForm(CStr(value));
}

QString Str(Currency value)
{
    return strForm(value.toString());
}

QString Str(qint64 value)
{
    return strForm(QString::number(value));
}

QString Trim(QStringView s)
{
    return trimBlanks(s, true, true).toString();
}

QString LTrim(QStringView s)
{
    return trimBlanks(s, true, false).toString();
}

QString RTrim(QStringView s)
{
    return trimBlanks(s, false, true).toString();
}

} // namespace vb
