#pragma once

#include <QString>

namespace ui {

// How a question that deletes or replaces a row of a grid names the row,
// after its own text: 「（3 行目　砕石）」, or 「（3 行目）」 for a row without
// a name. A right-click makes the row under the pointer the one acted on,
// and the user sees which before it goes.
[[nodiscard]] QString rowNaming(int row, const QString& name);

} // namespace ui
