#pragma once

#include "base/core/StoredChanges.h"

#include <QList>

class CVrkSekkei;

// The figures of a design document as the design window shows them: the
// sheet panel's 数量, 単価, 金額, 基準数量, its 単価 and 合計金額, the sheet
// grid's 数量, 単価 and 金額 of each row, and the folder panel's totals of
// the document (直工計 and the stacked overhead amounts).
namespace shownfigures {

// The figures that `computed` holds otherwise than `shown` held them, each
// as the window shows it, for the question before a store: the document's
// totals first, then each sheet in the tree's order, named by its folders'
// titles and its name. A sheet's 変更・予算 side counts where it is its own
// (a side the next save does not make again from 当初), or where 当初 is not
// compared. The two documents have the same folders and sheets: a
// recalculation changes figures, never the tree. A figure that shows as it
// showed is no change, so that what only its stored form changes
// (separators, a decimal the window cuts) asks nothing. Past the first ten
// sheets with a change, a sheet brings its first changed figure alone: the
// question shows no more holders whole than that and counts the others.
[[nodiscard]] QList<StoredChange> changes(const CVrkSekkei& shown, const CVrkSekkei& computed,
                                          const QList<int>& sides);

// Of what a store changes on one side (stored → after), the figures whose
// stored form the side's rows no longer give as they are read now (baseline:
// stored recalculated with nothing changed), each named as `changes` names
// it, and the job's construction unit prices' 単価 and 合計金額 after them:
// what a command that recalculates the side would replace beside the prices
// the user gave it. What the user's change moves, and what follows from it,
// is not among them.
[[nodiscard]] QList<StoredChange> stale(const CVrkSekkei& stored, const CVrkSekkei& baseline,
                                        const CVrkSekkei& after, int side);

} // namespace shownfigures
