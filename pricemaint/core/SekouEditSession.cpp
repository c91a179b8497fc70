#include "pricemaint/core/SekouEditSession.h"

#include "design/core/SekkeiNumber.h"
#include "design/core/SekkeiWalk.h"
#include "design/core/VrkSekkeiCom.h"

#include <algorithm>
#include <utility>

void SekouEditSession::open(const CVrkSekkei& caller, int firstIndex, int firstLevel)
{
    work_ = CVrkSekkei();
    // The whole title, so that what is printed from the working copy names
    // the job; a commit gives back only the unit-price folders.
    work_.Title = caller.Title;
    VrkSekkeiCom::CopySekkeiTanka(caller, work_);
    // Rows take 摘要 and メモ from their unit prices as the document would.
    work_.RecalcGetMode = caller.RecalcGetMode;
    index_ = firstIndex;
    level_ = firstLevel;
    history_.clear();
    shown_.clear();
    displayed_.clear();
    setHeld(work_);
}

void SekouEditSession::setHeld(const CVrkSekkei& job)
{
    job_ = job;
    baseTold_.clear();
    given_.clear();
    learnt_.clear();
    givenUnknown_ = false;
}

const QList<CVrkSekouTan>& SekouEditSession::stored() const
{
    return side() == 1 ? job_.SekouTanHen : job_.SekouTanGen;
}

QList<CVrkKisoTan>& SekouEditSession::kisoTan()
{
    return side() == 1 ? work_.KisoTanHen : work_.KisoTanGen;
}

QList<CVrkSekouTan>& SekouEditSession::sekouTan()
{
    return side() == 1 ? work_.SekouTanHen : work_.SekouTanGen;
}

bool SekouEditSession::valid() const
{
    const QList<CVrkSekouTan>& list = side() == 1 ? work_.SekouTanHen : work_.SekouTanGen;
    return index_ >= 1 && index_ <= list.size();
}

CVrkSekouTan& SekouEditSession::shown()
{
    return sekouTan()[index_ - 1];
}

int SekouEditSession::recalcShown()
{
    if (!valid())
        return 0;
    work_.KaisoFukasa_Start = level_;
    return work_.ReCalcSekouTan(side(), shown());
}

int SekouEditSession::calcShownAlone()
{
    if (!valid())
        return 0;
    CSekou result;
    const int status = work_.CalcSekouTan(shown().Sekou, result);
    if (status == 0)
        VrkSekkeiCom::CopySekou(result, shown().Sekou);
    return status;
}

int SekouEditSession::adoptSearched(int row, const SekouRows::Searched& found)
{
    if (!valid())
        return 0;
    CSekou trial = shown().Sekou;
    SekouRows::replaceBySearched(trial, row, found);
    CSekou result;
    const int status = work_.CalcSekouTan(trial, result);
    if (status == 0)
        VrkSekkeiCom::CopySekou(result, shown().Sekou);
    return status;
}

QString SekouEditSession::basicRefusal(int index, const CKisotan& edited) const
{
    if (!valid())
        return QString();
    CVrkSekkei trial = work_;
    QList<CVrkKisoTan>& basics = side() == 1 ? trial.KisoTanHen : trial.KisoTanGen;
    if (index < 1 || index > basics.size())
        return QString();
    basics[index - 1].kisotan = edited;
    QList<CVrkSekouTan>& list = side() == 1 ? trial.SekouTanHen : trial.SekouTanGen;
    trial.KaisoFukasa_Start = level_;
    if (trial.ReCalcSekouTan(side(), list[index_ - 1]) == 0)
        return QString();
    return trial.Func_errmsg().isEmpty() ? QStringLiteral("再計算できません") : trial.Func_errmsg();
}

void SekouEditSession::jumpTo(int index, int activeRow)
{
    history_.append({index_, level_, activeRow});
    index_ = index;
    ++level_;
}

SekouEditSession::Figures SekouEditSession::figuresOf(const CSekou& price)
{
    Figures figures{SekouRows::money(price.tanka), SekouRows::money(price.total), {}};
    figures.rows.reserve(price.gyo.size());
    for (const CGyo& row : price.gyo)
        figures.rows.append(SekouRows::money(row.total));
    return figures;
}

void SekouEditSession::noteShown(int index, Figures figures)
{
    shown_.insert(index, std::move(figures));
}

void SekouEditSession::noteDisplayed(int index, Figures figures)
{
    shown_.insert(index, figures);
    displayed_.insert(index, std::move(figures));
}

namespace {

// Whether the price's figures are as the other's, text for text: a
// recalculation that comes to the same figures keeps their texts, so most
// prices are passed over without being formed for the window.
bool sameTexts(const CSekou& a, const CSekou& b)
{
    if (a.tanka != b.tanka || a.total != b.total || a.gyo.size() != b.gyo.size())
        return false;
    for (qsizetype r = 0; r < a.gyo.size(); ++r) {
        if (a.gyo[r].total != b.gyo[r].total)
            return false;
    }
    return true;
}

// Whether the 基準数量 held is one the user put in place of the stored one:
// a figure other than the one the window shows for the stored one.
bool baseTyped(const QString& held, const QString& stored)
{
    if (held == stored)
        return false;
    return sekkeinum::storedFigureError(held) != vb::Error::None ||
           sekkeinum::num(held) != sekkeinum::num(SekouRows::baseQuantity(stored));
}

using Figures = SekouEditSession::Figures;

// Which of a price's figures the question is for: each the job holds
// (held) at a figure its own rows do not give (given), while the window
// still shows it as the job holds it (displayed). Any other figure a store
// replaces follows from what the user did: a figure typed, a row edited, a
// price edited that the price uses, a row moved.
struct Stale
{
    const Figures* held = nullptr;
    const Figures* given = nullptr;
    const Figures* displayed = nullptr;

    [[nodiscard]] bool figure(QString Figures::*f) const
    {
        return held->*f != given->*f && displayed->*f == held->*f;
    }
    [[nodiscard]] bool row(qsizetype r) const
    {
        return held->rows.value(r) != given->rows.value(r) &&
               displayed->rows.value(r) == held->rows.value(r);
    }
};

// The figures a store would replace that the question is for (all of them
// without stale), each named with the figure the user sees and the one to
// be stored.
void addChanges(QList<StoredChange>& changes, const CSekou& price, const Figures& was,
                const Figures& now, const Stale* stale)
{
    const QString what = sekkeinum::sekouPlace(price.CODE, price.Name);
    const auto add = [&](const QString& field, QString Figures::*figure) {
        if (was.*figure != now.*figure && (!stale || stale->figure(figure)))
            changes.append({what, field, was.*figure, now.*figure});
    };
    add(QStringLiteral("単価"), &Figures::tanka);
    add(QStringLiteral("合計金額"), &Figures::total);
    const qsizetype rows = std::min(was.rows.size(), now.rows.size());
    for (qsizetype r = 0; r < rows; ++r) {
        if (was.rows[r] != now.rows[r] && (!stale || stale->row(r)))
            changes.append(
                {what, QStringLiteral("%1 行目の金額").arg(r + 1), was.rows[r], now.rows[r]});
    }
}

} // namespace

void SekouEditSession::learnGiven(int index, int level) const
{
    if (learnt_.contains({index, level}))
        return;
    learnt_.insert({index, level});
    // The job's unit prices as it holds them never change while the window
    // is open: each recalculation of them is made once.
    CVrkSekkei given = job_;
    QList<CVrkSekouTan>& list = side() == 1 ? given.SekouTanHen : given.SekouTanGen;
    if (index < 1 || index > list.size())
        return;
    given.KaisoFukasa_Start = level;
    if (given.ReCalcSekouTan(side(), list[index - 1]) != 0) {
        givenUnknown_ = true;
        return;
    }
    const QList<CVrkSekouTan>& held = stored();
    for (qsizetype i = 0; i < std::min(list.size(), held.size()); ++i) {
        if (!given_.contains(int(i + 1)) && !sameTexts(held[i].Sekou, list[i].Sekou))
            given_.insert(int(i + 1), figuresOf(list[i].Sekou));
    }
}

void SekouEditSession::compare(Trial& trial, int shownNext) const
{
    const QList<CVrkSekouTan>& after =
        side() == 1 ? trial.work.SekouTanHen : trial.work.SekouTanGen;
    for (qsizetype i = 0; i < after.size(); ++i) {
        const int index = int(i + 1);
        if (index == shownNext)
            continue;
        const CSekou& price = after[i].Sekou;
        const qsizetype before = trial.changes.size();
        // A 基準数量 the calculation reads as 1 (0.0004) is stored as that 1;
        // one the user typed is the user's, however often the window has
        // shown it since.
        const QList<CVrkSekouTan>& held = side() == 1 ? work_.SekouTanHen : work_.SekouTanGen;
        if (i < stored().size() && i < held.size()) {
            const QString was = baseTold_.value(index, stored()[i].Sekou.amount);
            if (!baseTyped(held[i].Sekou.amount, was) && was != price.amount &&
                sekkeinum::storedFigureError(was) == vb::Error::None &&
                sekkeinum::num(was) != sekkeinum::num(price.amount))
                trial.changes.append({sekkeinum::sekouPlace(price.CODE, price.Name),
                                      QStringLiteral("基準数量"), was.trimmed(),
                                      SekouRows::quantity(price.amount)});
        }
        // A price taken into the job while the editor is open was never
        // stored with other figures; a price the job holds as its rows give
        // it holds none the question is for.
        const auto given = given_.constFind(index);
        if (i < stored().size() && (given != given_.cend() || givenUnknown_)) {
            const auto seen = shown_.constFind(index);
            const Figures held = figuresOf(stored()[i].Sekou);
            const Figures was = seen != shown_.cend() ? *seen : held;
            const Figures displayed = displayed_.value(index, held);
            const Stale stale{&held, givenUnknown_ ? nullptr : &*given, &displayed};
            addChanges(trial.changes, price, was, figuresOf(price),
                       givenUnknown_ ? nullptr : &stale);
        }
        if (trial.changes.size() != before)
            trial.changed.append(index);
    }
}

void SekouEditSession::told(const Trial& trial)
{
    const QList<CVrkSekouTan>& after =
        side() == 1 ? trial.work.SekouTanHen : trial.work.SekouTanGen;
    for (const int index : trial.changed) {
        shown_.insert(index, figuresOf(after[index - 1].Sekou));
        displayed_.insert(index, shown_.value(index));
        baseTold_.insert(index, after[index - 1].Sekou.amount);
    }
}

SekouEditSession::Trial SekouEditSession::tryCommit() const
{
    Trial trial{work_, 0, {}, {}, {}};
    if (!valid())
        return trial;
    QList<CVrkSekouTan>& list = side() == 1 ? trial.work.SekouTanHen : trial.work.SekouTanGen;
    trial.work.KaisoFukasa_Start = level_;
    trial.status = trial.work.ReCalcSekouTan(side(), list[index_ - 1]);
    if (trial.status == 0) {
        learnGiven(index_, level_);
        compare(trial, 0);
    }
    return trial;
}

SekouEditSession::Trial SekouEditSession::tryBack() const
{
    Trial trial{work_, 0, {}, {}, {}};
    if (history_.isEmpty()) {
        trial.status = -1;
        return trial;
    }
    trial.from = history_.last();
    QList<CVrkSekouTan>& list = side() == 1 ? trial.work.SekouTanHen : trial.work.SekouTanGen;
    if (trial.from.index >= 1 && trial.from.index <= list.size()) {
        trial.work.KaisoFukasa_Start = level_ - 1;
        trial.status = trial.work.ReCalcSekouTan(side(), list[trial.from.index - 1]);
    }
    if (trial.status == 0) {
        learnGiven(trial.from.index, level_ - 1);
        compare(trial, trial.from.index);
    }
    return trial;
}

void SekouEditSession::commit(Trial&& trial, CVrkSekkei& caller)
{
    told(trial);
    work_ = std::move(trial.work);
    VrkSekkeiCom::CopySekkeiTanka(work_, caller);
    setHeld(work_);
}

void SekouEditSession::take(Trial&& trial)
{
    told(trial);
    work_ = std::move(trial.work);
}

void SekouEditSession::back(Trial&& trial, int& row)
{
    told(trial);
    work_ = std::move(trial.work);
    index_ = trial.from.index;
    level_ = trial.from.level;
    row = trial.from.row;
    history_.removeLast();
}

int SekouEditSession::back(int& row)
{
    Trial trial = tryBack();
    if (trial.status != 0) {
        SekkeiWalk::errmsg(work_) = trial.work.Func_errmsg();
        return trial.status;
    }
    back(std::move(trial), row);
    return 0;
}

int SekouEditSession::commit(CVrkSekkei& caller)
{
    Trial trial = tryCommit();
    if (trial.status != 0) {
        SekkeiWalk::errmsg(work_) = trial.work.Func_errmsg();
        return trial.status;
    }
    commit(std::move(trial), caller);
    return 0;
}
