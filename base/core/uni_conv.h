#pragma once

#include <QString>

// Byte-length text functions over code page 932, in which every length limit
// of names, specifications and remarks is counted. A cut of LeftAnsiB,
// RightAnsiB or MidAnsiB that falls inside a double-byte character loses that
// half character; callers that must not split one cut with text::fitToBytes.
namespace uni_conv {

[[nodiscard]] int LenAnsiB(const QString& text);
[[nodiscard]] QString LeftAnsiB(const QString& text, int n);
[[nodiscard]] QString RightAnsiB(const QString& text, int n);
// From byte `start` (from 1) to the end, or for `length` bytes.
[[nodiscard]] QString MidAnsiB(const QString& text, int start);
[[nodiscard]] QString MidAnsiB(const QString& text, int start, int length);
// Byte position (from 1) of `sought` at or after byte `start`, 0 when absent;
// `compare` 1 compares as text (case, width and kana folded), any other value
// binary.
[[nodiscard]] int InStrAnsiB(int start, const QString& text, const QString& sought,
                             int compare = 0);

} // namespace uni_conv
