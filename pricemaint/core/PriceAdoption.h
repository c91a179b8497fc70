#pragma once

#include "base/core/StoredChanges.h"
#include "design/core/CVrkSekkei.h"

#include <QString>

#include <functional>

// A price taken into a design document (a job's basic price edited, new prices
// put in for a whole side) is tried on a copy of the document first: the
// document itself changes only when its side can be recalculated with it, so
// that no sheet is left holding a price it cannot price and no save is refused
// for it afterwards.
namespace PriceAdoption {

struct Trial
{
    // The copy of the document with the change made and its side recalculated
    // from the job's own prices (as far as the recalculation came).
    CVrkSekkei document;
    // False when the side can no longer be recalculated with the change: the
    // change is to be taken back whole. message names the sheet or unit price
    // and the row.
    bool holds = true;
    // The recalculation's message when it stopped; with holds true it stopped
    // on what the document held before the change as well, which is no reason
    // to refuse the change.
    QString message;
};

// Makes change on a copy of document and recalculates side (0 当初, 1 変更)
// of the copy.
[[nodiscard]] Trial trySide(const CVrkSekkei& document, int side,
                            const std::function<void(CVrkSekkei&)>& change);

// The figures of the side that its rows no longer give as stored, each as
// stored and as the rows give it: a recalculation of the side replaces them
// along with what a change itself moves, so they are asked about before a
// trial is taken. None when the side does not recalculate as it stands.
[[nodiscard]] QList<StoredChange> staleFigures(const CVrkSekkei& document, int side);

// Why the job's basic price at index (1-based in the side's collection)
// cannot be taken as edited: the message of the pricing that the edit stops,
// naming the sheet or unit price and the row; empty when it holds. The
// sheets that use the price are priced with the edit in the document itself
// and given back whole: the document is as it was when this returns.
[[nodiscard]] QString basicRefusal(CVrkSekkei& document, int side, int index,
                                   const CKisotan& edited);

} // namespace PriceAdoption
