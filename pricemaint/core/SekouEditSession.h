#pragma once

#include "base/core/StoredChanges.h"
#include "design/core/CVrkSekkei.h"
#include "pricemaint/core/SekouRows.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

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

    // The figures of a construction unit price as the editor shows them: its
    // 単価 and 合計金額 and each row's 金額.
    struct Figures
    {
        QString tanka;
        QString total;
        QStringList rows;
    };

    // A store the editor is about to make, tried on a copy of the working
    // document: the status of its recalculation (with the copy's
    // Func_errmsg), and every figure the job holds that its rows no longer
    // give that it would store in place of one the user was shown (as the
    // window showed it, and computed as it would be shown); never one that
    // follows from what the user did. Nothing of the session changes until
    // it is taken.
    struct Trial
    {
        CVrkSekkei work;
        int status = 0;
        QList<StoredChange> changes;
        // The prices those figures belong to, by index.
        QList<int> changed;
        // For back: where the jump was made from.
        Step from;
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

    // The figures the window shows of the unit price at index (1-based in
    // the side's collection), as it showed or told them: what a store would
    // replace them with is asked about. A price the window never showed is
    // taken as the job holds it.
    void noteShown(int index, Figures figures);
    // The figures the window put on screen for the unit price at index, as
    // it filled its controls: a figure the job holds that its rows no
    // longer give is asked about while the window shows it as the job
    // holds it; what the user sees after showing another is the user's.
    void noteDisplayed(int index, Figures figures);
    // The figures of a unit price as the editor shows them.
    [[nodiscard]] static Figures figuresOf(const CSekou& price);
    // The closing store tried: the shown unit price recalculated.
    [[nodiscard]] Trial tryCommit() const;
    // Back tried: the unit price the last jump was made from recalculated,
    // which is shown again and is not asked about. -1 when there was no jump.
    [[nodiscard]] Trial tryBack() const;
    // The trial becomes the working document, and the caller's document
    // gets copies of its unit prices; what it changed counts as told.
    void commit(Trial&& trial, CVrkSekkei& caller);
    // The trial becomes the working document, the price shown staying shown;
    // what it changed counts as told.
    void take(Trial&& trial);
    // The trial becomes the working document and the price the jump was made
    // from is shown, its row going to row; what it changed counts as told.
    void back(Trial&& trial, int& row);

private:
    // The unit prices the job holds are those of job; nothing learnt of
    // the ones before is kept.
    void setHeld(const CVrkSekkei& job);
    // The side's construction unit prices as the job holds them.
    [[nodiscard]] const QList<CVrkSekouTan>& stored() const;
    // What the rows the job holds give of the unit price at index, standing
    // at level, and of every price it nests: learnt by recalculating them as
    // the job holds them, once.
    void learnGiven(int index, int level) const;
    // The changes of the trial's unit prices, all but the one at shownNext,
    // which the window shows next: of each figure the job holds that its
    // rows no longer give, while the window shows it as the job holds it.
    void compare(Trial& trial, int shownNext) const;
    void told(const Trial& trial);

    CVrkSekkei work_;
    int index_ = 0;
    int level_ = 2;
    QList<Step> history_;
    // The unit prices as the job holds them; shares its data with the
    // working copy until one of them is written.
    CVrkSekkei job_;
    // By index, the figures the user was last shown or told of.
    QHash<int, Figures> shown_;
    // By index, the figures as the window last put them on screen, or told
    // of them.
    QHash<int, Figures> displayed_;
    // By index, the figures the job's own rows give of each price whose
    // figures the job holds are others; givenUnknown_ after a recalculation
    // of them failed (every figure replaced is then asked about). learnt_
    // holds the (index, level) recalculated.
    mutable QHash<int, Figures> given_;
    mutable QSet<QPair<int, int>> learnt_;
    mutable bool givenUnknown_ = false;
    // By index, the 基準数量 the user was told of in place of the stored one.
    QHash<int, QString> baseTold_;
};
