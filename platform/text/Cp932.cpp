#include "platform/text/Cp932.h"

#include "platform/text/Cp932Tables.h"

#include <algorithm>

namespace text {
namespace {

constexpr char16_t kDefaultChar = 0x30FB;

// Returns the code page bytes of one UTF-16 unit (ASCII passes through), or 0
// when the code page has no such character.
unsigned short encodeUnit(char16_t c)
{
    if (c < 0x80)
        return c;
    const auto* begin = cp932tables::kEncode;
    const auto* end = begin + cp932tables::kEncodeCount;
    const auto* it = std::lower_bound(
        begin, end, c, [](const cp932tables::EncodeEntry& e, char16_t v) { return e.unicode < v; });
    if (it == end || it->unicode != c)
        return 0;
    return it->bytes;
}

int trailIndex(unsigned char t);
int leadIndex(unsigned char l);

// The character the code page's bytes of one unit read back as.
char16_t decodeUnit(unsigned short bytes)
{
    if (bytes < 0x80)
        return bytes;
    if (bytes <= 0xFF)
        return cp932tables::kSingleHigh[bytes - 0x80];
    const auto lead = static_cast<unsigned char>(bytes >> 8);
    const auto trail = static_cast<unsigned char>(bytes & 0xFF);
    return cp932tables::kDoubleByte[leadIndex(lead) * 188 + trailIndex(trail)];
}

int trailIndex(unsigned char t)
{
    if (t >= 0x40 && t <= 0x7E)
        return t - 0x40;
    if (t >= 0x80 && t <= 0xFC)
        return t - 0x80 + 63;
    return -1;
}

int leadIndex(unsigned char l)
{
    return l <= 0x9F ? l - 0x81 : l - 0xE0 + 31;
}

template <typename Sink>
bool encodeInto(QStringView s, Sink&& onUnencodable, QByteArray& out)
{
    out.reserve(s.size() * 2);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        const unsigned short b = encodeUnit(c);
        if (b == 0 && c != 0) {
            if (!onUnencodable(i))
                return false;
            out.append('?');
            // A surrogate pair is one character and becomes one '?'.
            if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode()))
                ++i;
            continue;
        }
        if (b > 0xFF) {
            out.append(char(b >> 8));
            out.append(char(b & 0xFF));
        } else {
            out.append(char(b));
        }
    }
    return true;
}

} // namespace

QByteArray toCp932(QStringView s)
{
    QByteArray out;
    encodeInto(s, [](qsizetype) { return true; }, out);
    return out;
}

std::optional<QByteArray> toCp932Strict(QStringView s)
{
    QByteArray out;
    if (!encodeInto(s, [](qsizetype) { return false; }, out))
        return std::nullopt;
    return out;
}

qsizetype firstUnencodable(QStringView s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c != 0 && encodeUnit(c) == 0)
            return i;
    }
    return -1;
}

QString asCp932Text(QStringView s)
{
    QString out = s.toString();
    for (QChar& c : out) {
        const unsigned short b = encodeUnit(c.unicode());
        if (b != 0)
            c = QChar(decodeUnit(b));
    }
    return out;
}

QString boxInput(QStringView input, qsizetype& room, const std::function<bool(char16_t)>& accepts)
{
    QString kept;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const char16_t c = input.at(i).unicode();
        // Characters beyond the basic plane have no code page 932 form.
        if (QChar::isHighSurrogate(c)) {
            ++i;
            continue;
        }
        const QStringView one(&c, 1);
        if ((accepts && !accepts(c)) || firstUnencodable(one) >= 0)
            continue;
        if (room >= 0) {
            const int width = cp932Width(c);
            if (width > room) {
                room = 0;
                break;
            }
            room -= width;
        }
        kept.append(asCp932Text(one).front());
    }
    return kept;
}

QString asFigureKeys(QStringView input)
{
    QString keys;
    keys.reserve(input.size());
    for (const QChar c : input) {
        const char16_t u = c.unicode();
        if (u >= u'０' && u <= u'９')
            keys.append(QChar(u'0' + (u - u'０')));
        else if (u == u'．')
            keys.append(u'.');
        else if (u == u'－' || u == u'−')
            keys.append(u'-');
        else if (u == u'／')
            keys.append(u'/');
        else
            keys.append(c);
    }
    return keys;
}

QString fromCp932(QByteArrayView bytes)
{
    QString out;
    fromCp932(bytes, out);
    return out;
}

void fromCp932(QByteArrayView bytes, QString& out)
{
    // No byte makes more than one UTF-16 unit: room for every byte, then cut
    // to what was written. A string shared with others is left to them
    // rather than copied first.
    if (out.isDetached())
        out.resize(bytes.size());
    else
        out = QString(bytes.size(), Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    char16_t* to = begin;
    const auto* const in = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char b = in[i];
        if (b < 0x80) {
            *to++ = b;
            continue;
        }
        if (!isCp932LeadByte(b)) {
            const char16_t u = cp932tables::kSingleHigh[b - 0x80];
            *to++ = u ? u : kDefaultChar;
            continue;
        }
        if (i + 1 >= size)
            break; // half a character at the end of a cut slice
        const int ti = trailIndex(in[i + 1]);
        if (ti < 0) {
            // Not a trail byte: the lead stands alone and the next byte is read afresh.
            *to++ = kDefaultChar;
            continue;
        }
        const char16_t u = cp932tables::kDoubleByte[leadIndex(b) * 188 + ti];
        *to++ = u ? u : kDefaultChar;
        ++i;
    }
    out.resize(to - begin);
}

int cp932Width(char16_t c)
{
    if (c < 0x80)
        return 1;
    return encodeUnit(c) > 0xFF ? 2 : 1;
}

qsizetype cp932Length(QStringView s)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
            ++n; // one '?'
            ++i;
            continue;
        }
        n += cp932Width(c);
    }
    return n;
}

} // namespace text
