#include "platform/vb/TypedFigure.h"

#include "platform/vb/DecimalDigits.h"

#include <algorithm>

namespace vb {

TypedFigure TypedFigure::read(QStringView text)
{
    TypedFigure figure;
    if (text.trimmed().isEmpty())
        return figure;
    const Result<detail::DecimalDigits> parsed = detail::parseLocaleNumber(text);
    if (!parsed) {
        figure.kind_ = parsed.error() == Error::Overflow ? Kind::TooLarge : Kind::NoNumber;
        return figure;
    }
    const detail::DecimalDigits& d = parsed.value();
    figure.negative_ = d.negative;
    figure.pointPos_ = d.pointPos;
    figure.digits_.reserve(d.count);
    for (int i = 0; i < d.count; ++i)
        figure.digits_ += QChar(u'0' + d.digit(i));
    const Result<qint64> raw = detail::toScaled(d, 4);
    if (!raw) {
        figure.kind_ = Kind::TooLarge;
        return figure;
    }
    figure.kind_ = Kind::Number;
    figure.value_ = Currency::fromRaw(raw.value());
    return figure;
}

bool TypedFigure::mayType(QChar c)
{
    char16_t u = c.unicode();
    if (u >= 0xFF01 && u <= 0xFF5E)
        u = static_cast<char16_t>(u - 0xFEE0);
    if (u >= u'0' && u <= u'9')
        return true;
    switch (u) {
    case u'.':
    case u',':
    case u'+':
    case u'-':
    case u'(':
    case u')':
    case u'e':
    case u'E':
    case u'd':
    case u'D':
        return true;
    default:
        return false;
    }
}

Error TypedFigure::error() const
{
    switch (kind_) {
    case Kind::NoNumber:
        return Error::TypeMismatch;
    case Kind::TooLarge:
        return Error::Overflow;
    case Kind::Empty:
    case Kind::Number:
        break;
    }
    return Error::None;
}

double TypedFigure::toDouble() const
{
    return value_.toDouble();
}

QString TypedFigure::plain() const
{
    if (kind_ != Kind::Number && kind_ != Kind::TooLarge)
        return QString();
    // Every decimal typed: as many as there are digits after the point.
    return format(std::max(0, static_cast<int>(digits_.size()) - pointPos_), false, false);
}

QString TypedFigure::cut(int decimals) const
{
    if (kind_ != Kind::Number && kind_ != Kind::TooLarge)
        return QString();
    return format(decimals, false, true);
}

QString TypedFigure::separated() const
{
    if (kind_ != Kind::Number && kind_ != Kind::TooLarge)
        return QString();
    return format(std::max(0, static_cast<int>(digits_.size()) - pointPos_), false, true);
}

QString TypedFigure::rounded(int decimals) const
{
    if (kind_ != Kind::Number && kind_ != Kind::TooLarge)
        return QString();
    return format(decimals, true, true);
}

QString TypedFigure::format(int decimals, bool roundUp, bool separators) const
{
    decimals = std::max(0, decimals);
    QString kept = digits_;
    int point = pointPos_;
    const qsizetype keep = static_cast<qsizetype>(point) + decimals;
    if (keep < kept.size()) {
        const bool up = roundUp && keep >= 0 && kept.at(keep) >= u'5';
        kept.truncate(std::max<qsizetype>(keep, 0));
        if (up) {
            // Carry from the last digit kept; all nines become one more place.
            qsizetype i = kept.size() - 1;
            while (i >= 0 && kept.at(i) == u'9')
                --i;
            if (i < 0) {
                kept = QStringLiteral("1");
                ++point;
            } else {
                kept[i] = QChar(kept.at(i).unicode() + 1);
                kept.truncate(i + 1);
            }
        }
        while (!kept.isEmpty() && kept.endsWith(u'0'))
            kept.chop(1);
    }
    if (kept.isEmpty())
        return QStringLiteral("0");

    // Built in one pass: a figure read from a file may be written with an
    // exponent of a million, and inserting each separator into its digits
    // took a quarter of a minute to form it.
    const qsizetype wholeDigits = std::max(point, 1);
    const qsizetype fractionDigits = std::max<qsizetype>(0, kept.size() - point);
    QString text;
    text.reserve(1 + wholeDigits + wholeDigits / 3 + 1 + fractionDigits);
    if (negative_)
        text += u'-';
    if (point > 0) {
        for (qsizetype i = 0; i < point; ++i) {
            if (separators && i > 0 && (point - i) % 3 == 0)
                text += u',';
            text += i < kept.size() ? kept.at(i) : QChar(u'0');
        }
    } else {
        text += u'0';
    }
    if (fractionDigits > 0) {
        text += u'.';
        for (qsizetype i = point; i < kept.size(); ++i)
            text += i < 0 ? QChar(u'0') : kept.at(i);
    }
    return text;
}

QString TypedFigure::refusal(const QString& what) const
{
    switch (kind_) {
    case Kind::Empty:
        return what + QStringLiteral("を入力して下さい");
    case Kind::NoNumber:
        return what + QStringLiteral("が数値ではありません");
    case Kind::TooLarge:
        return TooLargeMessage(what);
    case Kind::Number:
        break;
    }
    return QString();
}

QString TooLargeMessage(const QString& what)
{
    return what + QStringLiteral("が大きすぎます\r\n\r\n"
                                 "扱える数値は ±922,337,203,685,477.5807 までです");
}

} // namespace vb
