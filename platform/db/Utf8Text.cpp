#include "platform/db/Utf8Text_p.h"

#include <QStringDecoder>

namespace db::detail {

namespace {

// The number of units of plain UTF-8 decoded into units; -1 where the bytes
// need Qt's decoder.
qsizetype decodePlainUtf8(const unsigned char* bytes, qsizetype size, char16_t* units)
{
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return -1;
    const auto follows = [](unsigned char byte) {
        return (byte & 0xC0) == 0x80;
    };
    qsizetype in = 0;
    qsizetype out = 0;
    while (in < size) {
        const unsigned lead = bytes[in];
        if (lead < 0x80) {
            units[out++] = char16_t(lead);
            ++in;
        } else if (lead < 0xC2) {
            return -1;
        } else if (lead < 0xE0) {
            if (in + 1 >= size || !follows(bytes[in + 1]))
                return -1;
            units[out++] = char16_t(((lead & 0x1F) << 6) | (bytes[in + 1] & 0x3F));
            in += 2;
        } else if (lead < 0xF0) {
            if (in + 2 >= size || !follows(bytes[in + 1]) || !follows(bytes[in + 2]))
                return -1;
            const unsigned code =
                ((lead & 0x0F) << 12) | ((bytes[in + 1] & 0x3Fu) << 6) | (bytes[in + 2] & 0x3Fu);
            if (code < 0x800 || (code >= 0xD800 && code < 0xE000) ||
                (code >= 0xFDD0 && (code <= 0xFDEF || code >= 0xFFFE)))
                return -1;
            units[out++] = char16_t(code);
            in += 3;
        } else if (lead < 0xF5) {
            if (in + 3 >= size || !follows(bytes[in + 1]) || !follows(bytes[in + 2]) ||
                !follows(bytes[in + 3]))
                return -1;
            const unsigned code = ((lead & 0x07) << 18) | ((bytes[in + 1] & 0x3Fu) << 12) |
                                  ((bytes[in + 2] & 0x3Fu) << 6) | (bytes[in + 3] & 0x3Fu);
            if (code < 0x10000 || code > 0x10FFFF || (code & 0xFFFE) == 0xFFFE)
                return -1;
            units[out++] = char16_t(0xD800 + ((code - 0x10000) >> 10));
            units[out++] = char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
            in += 4;
        } else {
            return -1;
        }
    }
    return out;
}

} // namespace

qsizetype decodeUtf8(QByteArrayView bytes, char16_t* units)
{
    const qsizetype plain =
        decodePlainUtf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), units);
    if (plain >= 0)
        return plain;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QChar* const begin = reinterpret_cast<QChar*>(units);
    return decoder.appendToBuffer(begin, bytes) - begin;
}

Utf8Units::Utf8Units(QByteArrayView bytes)
{
    if (bytes.size() > qsizetype(std::size(local_))) {
        heap_.resize(std::size_t(bytes.size()));
        units_ = heap_.data();
    }
    size_ = decodeUtf8(bytes, units_);
}

} // namespace db::detail
