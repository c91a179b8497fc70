#pragma once

#include "design/core/CVrkSekkei.h"
#include "pricemaint/core/SekouRows.h"

#include <QList>
#include <QString>

// The editing state of the job's construction unit-price editor, apart from
// any widget. It works on a working copy of the document's unit prices made
// when it opens; the caller's document is written again only by commit().
// It walks down into the construction unit prices the shown one uses and back
// up, remembering where each jump was made.
class SekouEditSession
{
public:
    // Where a jump was made from.
    struct Step
    {
        int index = 0;
        int level = 0;
        int row = 0;
    };

    // Copies the document's unit prices and shows the construction unit
    // price at firstIndex (1-based) of its side, standing at firstLevel.
    void open(const CVrkSekkei& caller, int firstIndex, int firstLevel);

    [[nodiscard]] CVrkSekkei& work() { return work_; }
    [[nodiscard]] const CVrkSekkei& work() const { return work_; }
    [[nodiscard]] int side() const { return work_.Sekkeikubun == 1 ? 1 : 0; }
    [[nodiscard]] QList<CVrkKisoTan>& kisoTan();
    [[nodiscard]] QList<CVrkSekouTan>& sekouTan();

    [[nodiscard]] int currentIndex() const { return index_; }
    [[nodiscard]] int currentLevel() const { return level_; }
    [[nodiscard]] const QList<Step>& history() const { return history_; }
    // False when the current index names no unit price of the side.
    [[nodiscard]] bool valid() const;
    // The shown unit price; valid() must hold.
    [[nodiscard]] CVrkSekouTan& shown();

    // Recalculates the shown unit price with everything it nests, counting
    // the nesting from the current level. 0, or the recalculation's status
    // with the document's Func_errmsg.
    [[nodiscard]] int recalcShown();
    // Computes the shown unit price alone (rows, formulas, cost items,
    // total, unit price) and keeps the result only when it succeeded.
    [[nodiscard]] int calcShownAlone();

    // Row (1-based) of the shown unit price takes a searched price, and the
    // price is computed alone with it. When that computation is refused the
    // shown price stays exactly as it was (rows, amounts, cost items) and its
    // status comes back with the document's Func_errmsg naming the row.
    [[nodiscard]] int adoptSearched(int row, const SekouRows::Searched& found);
    // Why the shown unit price could not be recalculated with the basic
    // price at index (1-based in the side's collection) edited into it, or
    // empty; nothing of the working document changes.
    [[nodiscard]] QString basicRefusal(int index, const CKisotan& edited) const;

    // Shows the construction unit price at index one level further down and
    // remembers where it came from.
    void jumpTo(int index, int activeRow);
    // Recalculates the unit price the last jump was made from, one level up,
    // and shows it again: the row the jump was made from goes to row. -1 when
    // there was no jump; the recalculation's status when it failed (nothing
    // else changes).
    [[nodiscard]] int back(int& row);

    // Recalculates the shown unit price and, when that succeeded, gives the
    // caller's document copies of the working unit prices. The status of the
    // recalculation; the caller's document is untouched unless it is 0.
    [[nodiscard]] int commit(CVrkSekkei& caller);

private:
    CVrkSekkei work_;
    int index_ = 0;
    int level_ = 2;
    QList<Step> history_;
};
