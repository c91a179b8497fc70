/*
 * Turns decimal text into an integer mantissa with a decimal scale, computes on that, and brings
 * results to Currency's four decimals only at the end. Text goes through exact, then toRaw and
 * fromRaw, which report what does not fit as an overflow. Doubles enter through their general text
 * form, so they follow the same path. The later functions form the quantities and prices of
 * construction price rows by the library's rules, check stored figures before they are used, and
 * build the place names for messages.
 */
#include "design/core/SekkeiNumber.h"

#include "job/core/VrkKiteiDec.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/VbFormat.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"
#include "pricelib/core/CGyo.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/CVrkCalc.h"
#include "pricelib/core/CVrkKitei.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

namespace sekkeinum {
namespace {

// Currency's own figures have up to 19 significant digits (its edge,
// 922337203685477.5807, among them): each is read exactly.
constexpr int MaxDigits = 19;
// The complement of the lone sign bit, 2^127 - 1. Negative limits are written as -Int128Max, which
// can be negated again without overflow.
constexpr __int128 Int128Max = ~(__int128(1) << 127);

// n must be 0 to 38: 10^38 is the largest power of ten an __int128 holds. The callers here keep to
// that.
__int128 power10(int n)
{
    __int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// The plain forms every writer of the document produces: sign, digits with
// thousands separators, a point, an exponent. Anything else is left to the
// locale reader.
bool parsePlain(QStringView s, Exact& out)
{
    // out is written only on success, so a caller can go on with its untouched value after false.
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && s[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (s[i] == u'-' || s[i] == u'+')) {
        negative = s[i] == u'-';
        ++i;
    }
    __int128 mantissa = 0;
    int digits = 0;
    int scale = 0;
    bool any = false;
    bool point = false;
    for (; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (c >= u'0' && c <= u'9') {
            any = true;
            // Leading zeros use up none of the 19 digits, but after the point they still move the
            // scale: "0.05" gives mantissa 5 and scale 2.
            if (mantissa == 0 && c == u'0') {
                if (point)
                    ++scale;
                continue;
            }
            if (digits < MaxDigits) {
                mantissa = mantissa * 10 + (c - u'0');
                ++digits;
                if (point)
                    ++scale;
            } else if (!point) {
                // A dropped digit before the point still counts for the magnitude, so the scale
                // goes down; dropped decimals change nothing.
                --scale;
            }
        } else if (c == u',' && !point && any) {
            continue;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!any)
        return false;
    if (i < n && (s[i] == u'E' || s[i] == u'e')) {
        ++i;
        bool expNegative = false;
        if (i < n && (s[i] == u'-' || s[i] == u'+')) {
            expNegative = s[i] == u'-';
            ++i;
        }
        int exponent = 0;
        bool expAny = false;
        for (; i < n && s[i] >= u'0' && s[i] <= u'9'; ++i) {
            expAny = true;
            // The cap keeps a long run of exponent digits from overflowing the int, and is still
            // far past every range used here.
            exponent = std::min(exponent * 10 + (s[i].unicode() - u'0'), 10'000);
        }
        if (!expAny)
            return false;
        // "1.5E+3" has mantissa 15 and scale 1; the exponent makes the scale -2, and the step
        // below turns that into 1500 with scale 0.
        scale += expNegative ? exponent : -exponent;
    }
    while (i < n && s[i] == u' ')
        ++i;
    if (i != n)
        return false;
    // Zero is settled before the scale is looked at, so "0E+50" is 0 and not huge.
    if (mantissa == 0) {
        out = {};
        return true;
    }
    if (scale < 0) {
        // Up to 19 places the product fits: a mantissa below 10^19 times 10^19 stays below 10^38.
        // "1E+19" is therefore still exact, while "1E+20" becomes huge.
        if (scale < -19) {
            out = {negative ? -Int128Max : Int128Max, 0, true};
            return true;
        }
        mantissa *= power10(-scale);
        scale = 0;
    }
    out = {negative ? -mantissa : mantissa, scale};
    return true;
}

} // namespace

Exact exact(QStringView text)
{
    Exact value;
    if (text.isEmpty())
        return value;
    if (parsePlain(text, value))
        return value;
    const auto number = vb::CDbl(text);
    // Too large for a double is still a number, so it becomes huge with its sign. Text that is no
    // number falls through to 0.
    if (number.error() == vb::Error::Overflow)
        return {vb::Trim(text).startsWith(u'-') ? -Int128Max : Int128Max, 0, true};
    if (!number || !std::isfinite(number.value()))
        return {};
    return exact(number.value());
}

Exact exact(double value)
{
    // Going through the text drops the binary tail: 0.1 + 0.2 is read as "0.3", mantissa 3 and
    // scale 1. Since only parsePlain is used here, the two overloads cannot call each other
    // endlessly.
    Exact result;
    if (!std::isfinite(value) || !parsePlain(vb::CStr(value), result))
        return {};
    return result;
}

double num(QStringView text)
{
    const Exact value = exact(text);
    if (value.huge) {
        // The magnitude the text spells, as far as a double holds it.
        const auto number = vb::CDbl(text);
        if (number && std::isfinite(number.value()))
            return number.value();
    }
    return toDouble(value);
}

double toDouble(const Exact& value)
{
    if (value.mantissa == 0)
        return 0;
    // Both operands exact in double: the one division rounds correctly.
    constexpr __int128 exactLimit = __int128(1) << 53;
    // Integers below 2^53 and powers of ten up to 10^22 are the ones a double holds without
    // rounding.
    if (value.mantissa < exactLimit && value.mantissa > -exactLimit && value.scale <= 22)
        return double(value.mantissa) / std::pow(10.0, value.scale);
    // Through the decimal text, so the double is the nearest to the value.
    const bool negative = value.mantissa < 0;
    __int128 m = negative ? -value.mantissa : value.mantissa;
    QString digits;
    while (m > 0) {
        digits.prepend(QChar(u'0' + int(m % 10)));
        m /= 10;
    }
    QString literal = digits + QStringLiteral("e-") + QString::number(value.scale);
    if (negative)
        literal.prepend(u'-');
    bool ok = false;
    const double result = literal.toDouble(&ok);
    return ok ? result : 0;
}

namespace {

// The raw Currency of a value brought to four decimals (ties to even);
// false when it lies beyond 10^38 or Currency's range.
bool toRaw(const Exact& value, __int128& raw)
{
    if (value.scale <= 4) {
        const __int128 factor = power10(4 - value.scale);
        // Tested by division, because the multiplication itself could overflow. 123.45 is 12345
        // with scale 2, so the factor is 100 and raw becomes 1234500.
        if (value.mantissa > Int128Max / factor || value.mantissa < -Int128Max / factor)
            return false;
        raw = value.mantissa * factor;
    } else if (value.scale - 4 > 38) {
        // Far below a ten-thousandth.
        raw = 0;
    } else {
        // 1.00005 is 10000.5 ten-thousandths and goes to the even 10000; 1.00015 is 10001.5 and
        // goes to 10002.
        raw = vb::detail::divideHalfEven(value.mantissa, power10(value.scale - 4));
    }
    return true;
}

vb::Result<vb::Currency> fromRaw(__int128 raw)
{
    // Checked while still 128 bits wide: the cast to qint64 would wrap a larger value into a
    // plausible wrong amount.
    if (raw > std::numeric_limits<qint64>::max() || raw < std::numeric_limits<qint64>::min())
        return vb::Error::Overflow;
    return vb::Currency::fromRaw(qint64(raw));
}

} // namespace

vb::Result<vb::Currency> cur(QStringView text)
{
    __int128 raw = 0;
    if (!toRaw(exact(text), raw))
        return vb::Error::Overflow;
    return fromRaw(raw);
}

vb::Result<vb::Currency> intCur(const Exact& value)
{
    __int128 raw = 0;
    if (!toRaw(value, raw))
        return vb::Error::Overflow;
    // Integer division cuts toward zero, so a negative remainder needs one step down: -1.5 gives
    // -1 and then -2. Rounding to four decimals came first, so 2.99996 is already 3 here.
    __int128 whole = raw / vb::Currency::Scale;
    if (raw % vb::Currency::Scale < 0)
        --whole;
    return fromRaw(whole * vb::Currency::Scale);
}

vb::Result<vb::Currency> intCur(double value)
{
    return intCur(exact(value));
}

bool multiply(const Exact& a, const Exact& b, Exact& product)
{
    __int128 m = 0;
    // Huge times zero is allowed and gives 0. Huge times anything else is refused, since its
    // mantissa is only a limit and not the value.
    if (((a.huge || b.huge) && a.mantissa != 0 && b.mantissa != 0) ||
        __builtin_mul_overflow(a.mantissa, b.mantissa, &m))
        return false;
    product = {m, a.scale + b.scale};
    return true;
}

vb::Result<vb::Currency> intCurProduct(QStringView a, QStringView b)
{
    const Exact x = exact(a);
    const Exact y = exact(b);
    Exact product;
    // "12.5" x "1,003" is 125 x 1003 = 125375 with scale 1, or 12537.5, and the result is 12537.
    // The double product below serves only operands that multiply refuses.
    if (multiply(x, y, product))
        return intCur(product);
    return intCur(toDouble(x) * toDouble(y));
}

QString text(vb::Currency value)
{
    return vb::CStr(value);
}

QString text(double value)
{
    return vb::CStr(value);
}

namespace {

// The decimals of a plain decimal text that go beyond maxBytes characters
// cut off, with the zeros and the point that are left at its end.
std::string_view cutToFit(std::string_view s, int maxBytes)
{
    // Text without a point is returned whole even if it is longer than maxBytes, because cutting
    // it would change its magnitude.
    if (s.size() <= std::size_t(maxBytes) || s.find('.') == std::string_view::npos)
        return s;
    s = s.substr(0, std::size_t(maxBytes));
    // The search for the point protects the zeros of a whole number. "10.0004" cut to 6 is
    // "10.000", which shrinks to "10." and then "10"; "1000.5" cut to 4 stays "1000".
    while (s.ends_with('0') && s.find('.') != std::string_view::npos)
        s.remove_suffix(1);
    if (s.ends_with('.'))
        s.remove_suffix(1);
    // A small negative value can lose all its digits: "-0.001" cut to 4 ends as "-0", which is
    // written "0".
    if (s.empty() || s == "-" || s == "-0")
        return "0";
    return s;
}

// fitText's characters; false when the general form has an exponent.
bool fitChars(double value, int maxBytes, std::array<char, 40>& buffer, std::string_view& out)
{
    const std::string_view general = vb::CStrChars(value, buffer);
    if (general.find('E') != std::string_view::npos)
        return false;
    out = cutToFit(general, maxBytes);
    return true;
}

} // namespace

QString fitText(double value, int maxBytes)
{
    std::array<char, 40> buffer{};
    std::string_view fitted;
    if (fitChars(value, maxBytes, buffer, fitted))
        return QString::fromLatin1(fitted.data(), qsizetype(fitted.size()));
    if (std::fabs(value) >= 1)
        return vb::CStr(value);
    // Cutting the exponent form would change the value's magnitude.
    const QByteArray plain = QString::number(value, 'f', maxBytes).toLatin1();
    // With maxBytes 8, 0.00001234 is written out as "0.00001234" and cut to "0.000012". The array
    // plain has to live until the QString is made, since fitted points into it.
    fitted = cutToFit(std::string_view(plain.constData(), std::size_t(plain.size())), maxBytes);
    return QString::fromLatin1(fitted.data(), qsizetype(fitted.size()));
}

void setText(QString& field, vb::Currency value)
{
    vb::AssignCStr(field, value);
}

void setText(QString& field, double value)
{
    vb::AssignCStr(field, value);
}

void setFitText(QString& field, double value, int maxBytes)
{
    std::array<char, 40> buffer{};
    std::string_view fitted;
    // The usual case goes from the buffer to the field without building a QString; only the
    // exponent form takes the way through fitText.
    if (fitChars(value, maxBytes, buffer, fitted))
        vb::AssignLatin1(field, fitted);
    else if (const QString text = fitText(value, maxBytes); field != text)
        field = text;
}

bool add(vb::Currency& sum, vb::Currency value)
{
    const auto result = vb::Result<vb::Currency>(sum) + value;
    if (!result)
        return false;
    sum = result.value();
    return true;
}

namespace {

const CVrkKitei& libraryKit()
{
    // Built on the first call and shared from then on. Quantities and prices are both formed with
    // this default kit, so they do not depend on a kit of the document.
    static const CVrkKitei library;
    return library;
}

void formQuantity(QString& quantity, const QString& kubun)
{
    // Any blank is empty, as the 1.00 the library writes for an empty one:
    // a tab or a full-width blank priced the row at nothing.
    if (!quantity.isEmpty() && vb::IsBlankFigure(quantity))
        quantity.clear();
    CVrkCalc::formRowQuantity(quantity, kubun, libraryKit());
}

bool commentRow(const CGyo& row)
{
    QStringView kubun(row.Kubun);
    // Trailing spaces are ignored, leading ones are not: "00 " is a comment row, " 00" is an
    // ordinary one.
    while (kubun.endsWith(u' '))
        kubun.chop(1);
    return kubun == u"00";
}

} // namespace

void formRowQuantity(CGyo& row)
{
    formQuantity(row.amount, row.Kubun);
}

QString rowQuantity(const CGyo& row)
{
    QString quantity = row.amount;
    formQuantity(quantity, row.Kubun);
    return quantity;
}

// The blank test must come before formQuantity, which would turn an empty text into 1.00.
QString baseQuantity(const QString& stored)
{
    // Empty stays empty: it divides as 1 without a figure of its own.
    if (vb::IsBlankFigure(stored))
        return QString();
    QString quantity = stored;
    formQuantity(quantity, QString());
    return quantity;
}

void takeRowPrice(QString& price, const QString& source)
{
    // The figure the library's calculation prices a row on: its unit-price
    // digits, halves away from zero; one rule for the library and the job.
    price = source;
    CVrkCalc::formRowPrice(price, QString(), libraryKit());
}

void formRowPrice(CGyo& row)
{
    // A comment row's figures are cleared by the calculation, not read.
    CVrkCalc::formRowPrice(row.tanka, row.Kubun, libraryKit());
}

QString rowPrice(const CGyo& row)
{
    // takeRowPrice passes no Kubun and so cannot tell a comment row; it has to be sorted out here
    // for the result to match formRowPrice.
    if (commentRow(row))
        return row.tanka;
    QString price;
    takeRowPrice(price, row.tanka);
    return price;
}

bool holdsNoFigure(const CGyo& row)
{
    return commentRow(row) || row.siki.startsWith(QLatin1String("<K>"));
}

vb::Error storedFigureError(const QString& text)
{
    if (plainFigure(text))
        return vb::Error::None;
    return vb::CheckedStoredPrice(text).error();
}

// index must be a valid row of price. The checks run in the order quantity, unit price, amount,
// and the first failure is the one reported.
QString rowFigureUnusable(const CSekou& price, qsizetype index, const QString& where, bool ownPrice)
{
    const CGyo& row = price.gyo[index];
    if (holdsNoFigure(row))
        return QString();
    const QString quantity = rowQuantity(row);
    if (const vb::Error error = storedFigureError(quantity); error != vb::Error::None)
        return price.rowFigureUnusable(where, index, QStringLiteral("数量"), error);
    if (!ownPrice)
        return QString();
    const QString unitPrice = rowPrice(row);
    if (const vb::Error error = storedFigureError(unitPrice); error != vb::Error::None)
        return price.rowFigureUnusable(where, index, QStringLiteral("単価"), error);
    const int kind = VrkSubFromVrk4::GetCodeKind(row.CODE);
    if (kind == 1 || kind == 2)
        return QString();
    const vb::Result<vb::Currency> product = intCurProduct(quantity, unitPrice);
    // The stored amount matters only when quantity times price comes to 0 with a quantity that is
    // not 0, as with quantity 1 and no price. The product is floored, so 0.5 x 1 gets here too.
    if (product && product.value().isZero() && num(quantity) != 0) {
        if (const vb::Error error = storedFigureError(row.total); error != vb::Error::None)
            return price.rowFigureUnusable(where, index, QStringLiteral("金額"), error);
    }
    return QString();
}

bool plainFigure(QStringView text)
{
    // Fourteen nines, 99,999,999,999,999, lie within Currency's limit of about
    // 922,337,203,685,477; fifteen would not.
    constexpr qsizetype kPlainChars = 14;
    if (text.isEmpty() || text.size() > kPlainChars)
        return false;
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    bool digit = false;
    bool point = false;
    char16_t before = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool isDigit = c >= u'0' && c <= u'9';
        // A separator needs a digit directly before it and no point so far, so "1,000" passes
        // while "1,,000" and "0.1,0" go to the full reader.
        if (!isDigit && !(c == u',' && before >= u'0' && before <= u'9' && !point) &&
            !(c == u'.' && !point))
            return false;
        digit = digit || isDigit;
        point = point || c == u'.';
        before = c;
    }
    // A lone "-" or "." passes the loop but has no digit, so it is refused here.
    return digit;
}

QString tooLarge(const QString& where, const QString& field)
{
    return VrkKiteiDec::TooLarge(where + QStringLiteral("の") + field);
}

QString sheetPlace(const QString& meisyo)
{
    return QStringLiteral("一位単価「") + meisyo + QStringLiteral("」");
}

// row is printed as given, so it is the 1-based number the user sees, unlike the index of
// rowFigureUnusable.
QString rowPlace(const QString& owner, qsizetype row, const QString& code, const QString& name)
{
    QString place = owner + QStringLiteral("の ") + QString::number(row) + QStringLiteral(" 行目");
    // The outer Trim removes the joining space when code or name is blank; with both blank, the
    // brackets are left out.
    const QString what = vb::Trim(vb::Trim(code) + u' ' + vb::Trim(name));
    if (!what.isEmpty())
        place += QStringLiteral("（") + what + QStringLiteral("）");
    return place;
}

QString folderPlace(const QString& title)
{
    return QStringLiteral("工種「") + title + QStringLiteral("」");
}

QString sekouPlace(const QString& code, const QString& name)
{
    return QStringLiteral("施工単価「") + vb::Trim(vb::Trim(code) + u' ' + vb::Trim(name)) +
           QStringLiteral("」");
}

} // namespace sekkeinum
