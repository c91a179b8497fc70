#include "pricemaint/core/SekouEditSession.h"

#include "design/core/VrkSekkeiCom.h"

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

int SekouEditSession::back(int& row)
{
    if (history_.isEmpty())
        return -1;
    const Step top = history_.last();
    QList<CVrkSekouTan>& list = sekouTan();
    if (top.index >= 1 && top.index <= list.size()) {
        work_.KaisoFukasa_Start = level_ - 1;
        const int status = work_.ReCalcSekouTan(side(), list[top.index - 1]);
        if (status != 0)
            return status;
    }
    index_ = top.index;
    level_ = top.level;
    row = top.row;
    history_.removeLast();
    return 0;
}

int SekouEditSession::commit(CVrkSekkei& caller)
{
    const int status = recalcShown();
    if (status != 0)
        return status;
    VrkSekkeiCom::CopySekkeiTanka(work_, caller);
    return 0;
}
