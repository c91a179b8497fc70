#include "job/core/VrkKiteiDec.h"

#include "job/core/VrkDec.h"
#include "platform/vb/Currency.h"
#include "platform/vb/DecimalRound.h"
#include "platform/vb/TypedFigure.h"
#include "platform/vb/VbFormat.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <algorithm>
#include <cmath>

namespace VrkKiteiDec {
namespace {

struct Rule
{
    bool on;
    qint32 digits;
};

QString displayFormat(qint32 digits)
{
    if (digits <= 0)
        return QStringLiteral("#,##0");
    return QStringLiteral("#,##0.") + QString(digits, u'0');
}

// The rounded value as display text. The steps run in exact four-decimal
// arithmetic: the original multiplied in double precision and brought the
// product back to four decimals, which gives the same digits without the
// chance of binary error in the product.
vb::Result<QString> roundToText(double value, Rule rule)
{
    if (!rule.on)
        return vb::CStr(value);
    const auto fixed = vb::Currency::fromDouble(value);
    if (!fixed)
        return fixed.error();
    const qint32 digits = std::max<qint32>(rule.digits, 0);
    const QString format = displayFormat(digits);
    qint64 power = 1;
    for (qint32 i = 0; i < digits; ++i) {
        if (__builtin_mul_overflow(power, 10, &power))
            return vb::Error::Overflow;
    }
    const auto scale = vb::Currency::fromInteger(power);
    vb::Result<vb::Currency> addend = vb::Currency();
    switch (VrkDec::gKit.hstype) {
    case 0:
        return vb::Format(fixed.value(), format);
    case 1:
        // 0.9999 and not 1: a value less than 0.0001 of a step above a kept
        // digit is not raised.
        addend = vb::Currency::fromRaw(9999);
        break;
    case 2:
        break;
    default:
        return QString();
    }
    const auto shifted = fixed * scale + addend;
    if (!shifted)
        return shifted.error();
    const auto whole = vb::Int(shifted.value());
    const auto rounded = whole / scale;
    if (!rounded)
        return rounded.error();
    return vb::Format(rounded.value(), format);
}

vb::Result<double> textToNumber(const vb::Result<QString>& text)
{
    if (!text)
        return text.error();
    QString digits = text.value();
    digits.remove(u',');
    return vb::Val(digits);
}

Rule suryoRule()
{
    return {VrkDec::gKit.SketaFlag, VrkDec::gKit.sketa};
}

Rule tankaRule()
{
    return {VrkDec::gKit.TketaFlag, VrkDec::gKit.tketa};
}

} // namespace

vb::Result<QString> RoundSuryoStr(double value)
{
    return roundToText(value, suryoRule());
}

vb::Result<double> RoundSuryo(double value)
{
    return textToNumber(roundToText(value, suryoRule()));
}

vb::Result<double> RoundTanka(double value)
{
    return textToNumber(roundToText(value, tankaRule()));
}

vb::Result<double> RoundTsumiage(double value)
{
    if (VrkDec::gKit.TumiageFlag == 1)
        return RoundSignificant(value, 4, 2);
    return RoundTanka(value);
}

double RoundSignificant(double value, double digits, int mode)
{
    double addend = 0;
    if (mode == 0)
        addend = 0.5;
    else if (mode == 1)
        addend = 0.9999999;
    if (!(value > 0))
        return value;
    // Natural logarithms as the original took them: for exact powers of ten
    // the quotient falls just below the whole number, which moves k by one
    // but not the result.
    const double k = std::floor(std::log(value) / std::log(10.0)) + 1;
    // Scaled on the decimal the value shows: 0.57 x 10^4 is 5699.999... in
    // binary, and its floor would cut 0.57 to 0.5699.
    return vb::FloorAtPlaces(value, static_cast<int>(std::floor(digits - k)), addend);
}

vb::Result<double> IntCur(double value)
{
    const auto fixed = vb::Currency::fromDouble(value);
    if (!fixed)
        return fixed.error();
    const auto whole = vb::Int(fixed.value());
    if (!whole)
        return whole.error();
    return whole.value().toDouble();
}

vb::Result<double> IntCur2(double value)
{
    return IntCur(value);
}

double ValNum(double value)
{
    return vb::Val(vb::CStr(value));
}

double ValNum(float value)
{
    // A Single displays seven significant digits.
    return vb::Val(QString::number(static_cast<double>(value), 'g', 7).toUpper());
}

double ValNum(vb::Currency value)
{
    return vb::Val(value.toString());
}

QString FormatNum(double value)
{
    QString text = vb::Format(value, u"#,##0.###############");
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QString FormatNum(vb::Currency value)
{
    QString text = vb::Format(value, u"#,##0.####");
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QString FormatFixed(const QString& value, int decimals, int /*width*/)
{
    if (decimals < 0)
        return QString();
    // Read as every typed figure is, so a full-width or exponent form keeps
    // its value: "１２．５" is 12.5 and "1.23456e3" 1,234.56, where cutting the
    // text itself gave 13 and 1.234.
    const vb::TypedFigure figure = vb::TypedFigure::read(value);
    // Written out, "1e2000000" is a million digits, which a box cuts to its
    // length and keeps as another figure.
    if (figure.kind() == vb::TypedFigure::Kind::TooLarge)
        return value;
    return figure.cut(decimals);
}

QString FormatFixed(double value, int decimals, int width)
{
    if (!std::isfinite(value))
        return QString();
    return FormatFixed(vb::CStr(value), decimals, width);
}

void KeepQuantity(QString& quantity)
{
    // Most are written with three decimals at the most: they stand as they
    // are, without the reader, on every row of every recalculation.
    const qsizetype point = quantity.indexOf(u'.');
    const bool plain = std::all_of(quantity.cbegin(), quantity.cend(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u',' || c == u'.' || c == u'-' || c == u' ';
    });
    if (plain && (point < 0 || quantity.size() - point <= 4))
        return;
    if (const vb::TypedFigure figure = vb::TypedFigure::read(quantity); figure.isNumber())
        quantity = figure.cut(3);
}

QString TooLarge(const QString& what)
{
    return vb::TooLargeMessage(what);
}

} // namespace VrkKiteiDec
