/*
 * Passes each call on to the byte-counting functions of platform/text, narrowing lengths and
 * positions to int and keeping no state.
 */
#include "base/core/uni_conv.h"

#include "platform/text/ByteText.h"

#include <algorithm>

namespace uni_conv {

int LenAnsiB(const QString& text)
{
    // A double-byte character counts as two, so "A単" gives 3.
    return int(text::byteLength(text));
}

QString LeftAnsiB(const QString& text, int n)
{
    // With "A単" and n = 2 the cut falls inside 単, leaving "A".
    return text::leftBytes(text, n);
}

QString RightAnsiB(const QString& text, int n)
{
    return text::rightBytes(text, n);
}

QString MidAnsiB(const QString& text, int start)
{
    return text::midBytes(text, start);
}

QString MidAnsiB(const QString& text, int start, int length)
{
    // A negative length is an error in the original; it reads as none here.
    return text::midBytes(text, start, std::max(length, 0));
}

int InStrAnsiB(int start, const QString& text, const QString& sought, int compare)
{
    return int(text::findBytes(start, text, sought,
                               compare == 1 ? text::CompareMode::Text : text::CompareMode::Binary));
}

} // namespace uni_conv
