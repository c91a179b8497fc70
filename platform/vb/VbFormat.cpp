#include "platform/vb/VbFormat.h"

#include "platform/vb/Currency.h"
#include "platform/vb/DecimalDigits.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vb {

namespace {

using detail::DecimalDigits;

// Char is a bare character of the pattern; Literal is quoted or escaped text.
enum class Kind { Zero, Hash, Point, Comma, Percent, Char, Literal, End };

struct Token
{
    Kind kind;
    QStringView text;
};

// Reads a pattern section token by token; quoted text and "\x" are literals.
class Tokens
{
public:
    explicit Tokens(QStringView s) : s_(s) {}

    Token next()
    {
        if (i_ >= s_.size())
            return {Kind::End, {}};
        const qsizetype at = i_++;
        switch (s_[at].unicode()) {
        case u'0':
            return {Kind::Zero, s_.sliced(at, 1)};
        case u'#':
            return {Kind::Hash, s_.sliced(at, 1)};
        case u'.':
            return {Kind::Point, s_.sliced(at, 1)};
        case u',':
            return {Kind::Comma, s_.sliced(at, 1)};
        case u'%':
            return {Kind::Percent, s_.sliced(at, 1)};
        case u'"': {
            qsizetype close = s_.indexOf(u'"', i_);
            if (close < 0)
                close = s_.size();
            const QStringView quoted = s_.sliced(i_, close - i_);
            i_ = std::min(close + 1, s_.size());
            return {Kind::Literal, quoted};
        }
        case u'\\':
            if (i_ < s_.size())
                return {Kind::Literal, s_.sliced(i_++, 1)};
            return {Kind::Literal, {}};
        default:
            return {Kind::Char, s_.sliced(at, 1)};
        }
    }

private:
    QStringView s_;
    qsizetype i_ = 0;
};

constexpr int MaxSections = 4;
using Sections = std::array<QStringView, MaxSections>;

// Splits at ";" outside quotes and escapes; returns the number of sections.
int splitSections(QStringView pattern, Sections& sections)
{
    int n = 0;
    qsizetype start = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size() && n < MaxSections - 1; ++i) {
        const char16_t c = pattern[i].unicode();
        if (c == u'"')
            quoted = !quoted;
        else if (c == u'\\' && !quoted)
            ++i;
        else if (c == u';' && !quoted) {
            sections[static_cast<size_t>(n++)] = pattern.sliced(start, i - start);
            start = i + 1;
        }
    }
    sections[static_cast<size_t>(n++)] = pattern.sliced(std::min(start, pattern.size()));
    return n;
}

bool isTextPattern(QStringView pattern)
{
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const char16_t c = pattern[i].unicode();
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'\\')
            ++i;
        else if (c == u'@' || c == u'&' || c == u'!' || c == u'<' || c == u'>')
            return true;
    }
    return false;
}

// What a number section asks for, found before any digit is written.
struct Layout
{
    int intPlaces = 0;  // digit places before the point
    int minInt = 0;     // whole digits always shown: from the leftmost "0" on
    int fracPlaces = 0; // digit places after the point
    int fracZeros = 0;  // "0" places after the point
    int percents = 0;
    int scaleCommas = 0;
    bool grouping = false;
    int firstInt = -1; // token ordinals of the first and last whole-part places
    int lastInt = -1;
};

enum class CommaRole { Group, Scale, Literal };

CommaRole commaRole(const Layout& layout, int ordinal, bool pastPoint)
{
    if (pastPoint || layout.firstInt < 0 || ordinal < layout.firstInt)
        return CommaRole::Literal;
    return ordinal < layout.lastInt ? CommaRole::Group : CommaRole::Scale;
}

Layout analyse(QStringView section)
{
    Layout layout;
    int leftmostZero = -1;
    bool pastPoint = false;
    Tokens tokens(section);
    int k = 0;
    for (Token t = tokens.next(); t.kind != Kind::End; t = tokens.next(), ++k) {
        switch (t.kind) {
        case Kind::Zero:
        case Kind::Hash:
            if (pastPoint) {
                ++layout.fracPlaces;
                layout.fracZeros += t.kind == Kind::Zero ? 1 : 0;
            } else {
                if (t.kind == Kind::Zero && leftmostZero < 0)
                    leftmostZero = layout.intPlaces;
                ++layout.intPlaces;
                if (layout.firstInt < 0)
                    layout.firstInt = k;
                layout.lastInt = k;
            }
            break;
        case Kind::Point:
            pastPoint = true;
            break;
        case Kind::Percent:
            ++layout.percents;
            break;
        default:
            break;
        }
    }
    layout.minInt = leftmostZero < 0 ? 0 : layout.intPlaces - leftmostZero;

    pastPoint = false;
    Tokens again(section);
    k = 0;
    for (Token t = again.next(); t.kind != Kind::End; t = again.next(), ++k) {
        if (t.kind == Kind::Point)
            pastPoint = true;
        if (t.kind != Kind::Comma)
            continue;
        switch (commaRole(layout, k, pastPoint)) {
        case CommaRole::Group:
            layout.grouping = true;
            break;
        case CommaRole::Scale:
            ++layout.scaleCommas;
            break;
        case CommaRole::Literal:
            break;
        }
    }
    return layout;
}

// Writes the magnitude of d with one number section; d is rounded here.
void renderNumber(DecimalDigits d, QStringView section, bool minus, QString& out)
{
    const Layout layout = analyse(section);
    if (!d.isZero())
        d.pointPos += 2 * layout.percents - 3 * layout.scaleCommas;
    d.roundHalfAway(layout.fracPlaces);

    const int intLen = std::max(d.pointPos, 0);
    const int shownInt = std::max(intLen, layout.minInt);
    const int padding = shownInt - intLen;
    int lastNonZero = -1;
    for (int t = 0; t < layout.fracPlaces; ++t) {
        if (d.digit(d.pointPos + t) != 0)
            lastNonZero = t;
    }
    const int shownFrac = std::max(layout.fracZeros, lastNonZero + 1);

    auto wholeDigit = [&](int j) {
        return j < padding ? 0 : d.digit(j - padding);
    };
    auto writeWhole = [&](int from, int to) {
        for (int j = std::max(from, 0); j < to; ++j) {
            out += QChar(u'0' + wholeDigit(j));
            if (layout.grouping && j < shownInt - 1 && (shownInt - 1 - j) % 3 == 0)
                out += u',';
        }
    };

    // A value that rounds to nothing but zeros shows no sign: "-0.00" would
    // read as a negative amount.
    if (minus && !d.isZero())
        out += u'-';

    const int shift = shownInt - layout.intPlaces;
    bool pastPoint = false;
    int intIndex = 0;
    int fracIndex = 0;
    Tokens tokens(section);
    int k = 0;
    for (Token t = tokens.next(); t.kind != Kind::End; t = tokens.next(), ++k) {
        switch (t.kind) {
        case Kind::Zero:
        case Kind::Hash:
            if (pastPoint) {
                if (fracIndex < shownFrac)
                    out += QChar(u'0' + d.digit(d.pointPos + fracIndex));
                ++fracIndex;
            } else {
                // Digits beyond the places all go to the first place.
                const int p = intIndex++;
                writeWhole(p == 0 ? 0 : p + shift, p + shift + 1);
            }
            break;
        case Kind::Point:
            if (pastPoint) {
                out += u'.';
                break;
            }
            if (layout.intPlaces == 0)
                writeWhole(0, shownInt);
            out += u'.';
            pastPoint = true;
            break;
        case Kind::Comma:
            if (commaRole(layout, k, pastPoint) == CommaRole::Literal)
                out += u',';
            break;
        case Kind::Percent:
            out += u'%';
            break;
        case Kind::Char:
        case Kind::Literal:
            out += t.text;
            break;
        case Kind::End:
            break;
        }
    }
}

QString formatDigits(const DecimalDigits& d, QStringView pattern)
{
    Sections sections;
    const int n = splitSections(pattern, sections);
    QStringView section = sections[0];
    bool minus = false;
    if (d.isZero() && n >= 3 && !sections[2].isEmpty())
        section = sections[2];
    else if (d.negative && n >= 2 && !sections[1].isEmpty())
        section = sections[1];
    else
        minus = d.negative;

    QString out;
    out.reserve(section.size() + 32);
    DecimalDigits magnitude = d;
    magnitude.negative = false;
    renderNumber(magnitude, section, minus, out);
    return out;
}

QString formatText(QStringView text, QStringView pattern)
{
    Sections sections;
    const int n = splitSections(pattern, sections);
    const QStringView section =
        text.isEmpty() && n >= 2 && !sections[1].isEmpty() ? sections[1] : sections[0];
    auto isPlace = [](const Token& t) {
        return t.kind == Kind::Char && (t.text.front() == u'@' || t.text.front() == u'&');
    };
    int places = 0;
    bool leftToRight = false;
    bool lower = false;
    bool upper = false;
    Tokens scan(section);
    for (Token t = scan.next(); t.kind != Kind::End; t = scan.next()) {
        places += isPlace(t) ? 1 : 0;
        if (t.kind == Kind::Char) {
            leftToRight = leftToRight || t.text.front() == u'!';
            lower = lower || t.text.front() == u'<';
            upper = upper || t.text.front() == u'>';
        }
    }

    QString source = text.toString();
    if (upper)
        source = source.toUpper();
    else if (lower)
        source = source.toLower();
    const qsizetype length = source.size();
    // Right to left, characters beyond the places all go to the first place;
    // left to right, to the last.
    const qsizetype shift = length - places;

    QString out;
    out.reserve(section.size() + length);
    int place = 0;
    Tokens tokens(section);
    for (Token t = tokens.next(); t.kind != Kind::End; t = tokens.next()) {
        if (t.kind == Kind::Char &&
            (t.text.front() == u'!' || t.text.front() == u'<' || t.text.front() == u'>'))
            continue;
        if (!isPlace(t)) {
            out += t.text;
            continue;
        }
        const int p = place++;
        qsizetype from = leftToRight ? p : (p == 0 ? 0 : p + shift);
        const qsizetype to = leftToRight ? (p == places - 1 ? length : p + 1) : p + shift + 1;
        from = std::max<qsizetype>(from, 0);
        if (from < to && from < length)
            out += QStringView(source).sliced(from, std::min(to, length) - from);
        else if (t.text.front() == u'@')
            out += u' ';
    }
    // A pattern of "<", ">" or literals alone has no place to put the text
    // in; the text follows it whole rather than being lost.
    if (places == 0)
        out += source;
    return out;
}

} // namespace

QString Format(double value, QStringView pattern)
{
    if (pattern.isEmpty() || !std::isfinite(value))
        return CStr(value);
    if (isTextPattern(pattern))
        return formatText(CStr(value), pattern);
    return formatDigits(detail::fromDouble(value, 15), pattern);
}

QString Format(Currency value, QStringView pattern)
{
    if (pattern.isEmpty())
        return value.toString();
    if (isTextPattern(pattern))
        return formatText(value.toString(), pattern);
    return formatDigits(detail::fromScaled(value.raw(), 4), pattern);
}

QString Format(QStringView text, QStringView pattern)
{
    if (isTextPattern(pattern))
        return formatText(text, pattern);
    if (!pattern.isEmpty()) {
        if (const Result<double> number = CDbl(text))
            return Format(number.value(), pattern);
    }
    return text.toString();
}

} // namespace vb
