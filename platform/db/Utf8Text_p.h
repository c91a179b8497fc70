#pragma once

#include <QByteArrayView>
#include <QStringView>

#include <string>

namespace db::detail {

// Decodes a text as the file stores it (UTF-8) into units, which has room for
// a unit per byte (a UTF-8 byte never makes more than one UTF-16 unit), and
// returns the number of units. Plain UTF-8 is decoded by a loop of our own:
// the texts read are mostly short and Japanese, where it beats setting up
// Qt's decoder for each one. Anything else (a stray, cut, overlong or
// surrogate sequence, a noncharacter, a leading byte order mark) goes
// through Qt's decoder, so every text reads exactly as QString::fromUtf8
// reads it.
[[nodiscard]] qsizetype decodeUtf8(QByteArrayView bytes, char16_t* units);

// The decoded units of a text, on the stack when it is short, for readers
// that look at a text without keeping it.
class Utf8Units
{
public:
    explicit Utf8Units(QByteArrayView bytes);
    Utf8Units(const Utf8Units&) = delete;
    Utf8Units& operator=(const Utf8Units&) = delete;

    [[nodiscard]] QStringView view() const { return QStringView(units_, size_); }

private:
    char16_t local_[512];
    std::u16string heap_;
    char16_t* units_ = local_;
    qsizetype size_ = 0;
};

} // namespace db::detail
