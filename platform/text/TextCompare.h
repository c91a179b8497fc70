#pragma once

#include <QString>

// The original's comparison "without regard to case" on a Japanese system. It
// folds letter case (ASCII, full-width and other alphabets), full/half width
// (full-width ASCII and blank to ASCII, half-width katakana to full-width
// katakana, a following half-width voiced or semi-voiced mark joining its
// letter: ｶﾞ is ガ) and hiragana to katakana. The same rule is the SQLite
// collation VBTEXT.
namespace text {

// The folded form: equal texts fold to the same string.
[[nodiscard]] QString foldForCompare(QStringView s);

// <0, 0, >0. Texts that fold equal compare 0; others are ordered by their
// folded UTF-16 units, a text before every longer text it begins.
[[nodiscard]] int compareText(QStringView a, QStringView b);

[[nodiscard]] bool equalsText(QStringView a, QStringView b);

// UTF-16 units at the start of `s` that match `prefix` under this comparison,
// or -1 when `s` does not begin with it. A match never ends between a
// half-width letter and its voiced mark.
[[nodiscard]] qsizetype matchTextPrefix(QStringView s, QStringView prefix);

// True when `s` holds `part` under this comparison (an empty part is in every
// text). `foldedPart` is foldForCompare(part), so that a caller testing many
// texts against one part folds it once.
[[nodiscard]] bool containsFolded(QStringView s, QStringView foldedPart);

// The form in which two names compare equal when only ASCII letter case is
// ignored, as the ini files' sections and keys and the engine's table and
// column names compare: every other character stands as it is.
[[nodiscard]] QString foldAsciiCase(QStringView name);

} // namespace text
