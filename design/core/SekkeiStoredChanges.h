#pragma once

#include "base/core/StoredChanges.h"

#include <QList>

class CVrkSekkei;

// The figures of a design document that a store would replace without the
// user having changed what gives them, for the question asked before it
// (storedchanges::confirm).
namespace sekkeichanges {

// Of the figures of one side that after holds other than stored does, those
// whose stored figure is not what the side's rows give as they are read now
// (baseline: stored recalculated with nothing changed): a figure saved by an
// earlier version, by another program or edited outside. A change the user
// made through the window, and what follows from it, is not among them. In
// the order the document shows them: each folder's 金額 with its sheets' 単価,
// 合計金額 and 金額 after it, the side's 直接工事費, then the job's
// construction unit prices' 単価 and 合計金額. Figures compare by value
// ("23,610" is 23610) and show as the windows show them.
[[nodiscard]] QList<StoredChange> stale(const CVrkSekkei& stored, const CVrkSekkei& baseline,
                                        const CVrkSekkei& after, int side);

} // namespace sekkeichanges
