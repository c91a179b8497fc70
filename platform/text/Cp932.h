#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Code page 932 (windows-31j), the encoding of every text file, ini file and
// byte-counted field of the system. Conversions are stateless, so any byte
// slice can be decoded on its own.
//
// Encoding writes what Windows writes, since the files are shared with it:
// a character the code page holds twice goes to the row Windows picks (the
// IBM extension rows 0xFA-0xFC, so 髙 is 0xFBFC), and the characters Windows
// writes by best fit are encodable and read back as the code page's own:
// the wave dash 〜 U+301C as ～ (0x8160), the minus sign − U+2212 as －
// (0x817C), ‖ U+2016, — U+2014, ¢, £, ¬, and the yen sign ¥ U+00A5 and the
// overline ‾ U+203E as the one-byte "\" and "~". Linux input methods
// produce the wave dash and the minus sign.
namespace text {

// Encodes with '?' in place of a character the code page cannot hold, as the
// original string conversions did; use only where that loss is intended
// (byte counting, display). Writers use toCp932Strict.
[[nodiscard]] QByteArray toCp932(QStringView s);

// Encodes, or nothing when some character cannot be held by the code page.
[[nodiscard]] std::optional<QByteArray> toCp932Strict(QStringView s);

// Index of the first character the code page cannot hold, or -1.
[[nodiscard]] qsizetype firstUnencodable(QStringView s);

// The text as it reads back once encoded: each best-fit character replaced
// by the code page's own (〜 by ～, ¥ by "\"); characters the code page
// cannot hold stay as they are. Text boxes store typed text in this form,
// as the original boxes held code page text.
[[nodiscard]] QString asCp932Text(QStringView s);

// Of typed, pasted or converted input, what a text box takes, in order: the
// characters the code page cannot hold and those `accepts` refuses are left
// out, best-fit ones become the code page's own, and nothing is taken from
// the first character that does not fit in `room` bytes on. room is lowered
// by what is taken, and is 0 once a character did not fit; below 0 it is no
// limit.
[[nodiscard]] QString boxInput(QStringView input, qsizetype& room,
                               const std::function<bool(char16_t)>& accepts = {});

// Typed, pasted or committed input of a box or cell that takes a figure,
// with the full-width digits, point, minus signs and slash as the keys of
// their own ("５" as "5"): an input method commits the full-width forms, which
// a filter of figure keys would drop.
[[nodiscard]] QString asFigureKeys(QStringView input);

// Decodes bytes. An undefined double-byte pair becomes U+30FB, the code page's
// default character; a lead byte cut off at the end of the slice is dropped,
// so a cut inside a double-byte character never yields a stray character.
[[nodiscard]] QString fromCp932(QByteArrayView bytes);
// The same into `out`, replacing what it held; a string nothing else holds
// is written over in its own memory, so a reader that decodes field after
// field into the same strings allocates next to nothing.
void fromCp932(QByteArrayView bytes, QString& out);

// Bytes one UTF-16 unit takes in code page 932: 1 or 2 (an unencodable
// character counts as its one-byte '?').
[[nodiscard]] int cp932Width(char16_t c);

// Whole byte length of the text in code page 932.
[[nodiscard]] qsizetype cp932Length(QStringView s);

// True when the byte is the first of a double-byte character.
[[nodiscard]] constexpr bool isCp932LeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

} // namespace text
