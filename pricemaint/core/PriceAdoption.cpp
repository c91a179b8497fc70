#include "pricemaint/core/PriceAdoption.h"

#include "design/core/SekkeiRecalcJournal.h"

namespace PriceAdoption {

Trial trySide(const CVrkSekkei& document, int side, const std::function<void(CVrkSekkei&)>& change)
{
    Trial trial;
    trial.document = document;
    change(trial.document);
    if (trial.document.ReCalc(side, 0) == 0)
        return trial;
    trial.message = trial.document.Func_errmsg();
    // Only a failure the change brought about refuses it: a side that stopped
    // before the change as well stops whatever price the user puts in.
    CVrkSekkei before = document;
    trial.holds = before.ReCalc(side, 0) != 0;
    return trial;
}

QList<StoredChange> staleFigures(const CVrkSekkei& document, int side)
{
    CVrkSekkei baseline = document;
    SekkeiRecalcJournal journal;
    journal.noteShownTotals(baseline, side);
    if (baseline.ReCalc(side, 0, journal) != 0)
        return {};
    return journal.changes(baseline);
}

QString basicRefusal(const CVrkSekkei& document, int side, int index, const CKisotan& edited)
{
    const QList<CVrkKisoTan>& basics = side == 1 ? document.KisoTanHen : document.KisoTanGen;
    if (index < 1 || index > basics.size())
        return QString();
    const Trial trial = trySide(document, side, [side, index, &edited](CVrkSekkei& copy) {
        (side == 1 ? copy.KisoTanHen : copy.KisoTanGen)[index - 1].kisotan = edited;
    });
    if (trial.holds)
        return QString();
    return trial.message.isEmpty() ? QStringLiteral("再計算できません") : trial.message;
}

} // namespace PriceAdoption
