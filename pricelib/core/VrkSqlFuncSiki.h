#pragma once

#include <QString>

// The stored row formula of a unit-price row ("<S>" or "<K>", the expression,
// "|", the numeric form).
namespace VrkSqlFunc {

// 0 for "<S>" and 1 for "<K>" when the first "|" stands after the marker's
// first character past it (so "<K>|" is refused), with text = the expression
// between; -1 otherwise, with text = the whole input.
[[nodiscard]] qint32 SplitSiki(const QString& siki, QString& text);

} // namespace VrkSqlFunc
