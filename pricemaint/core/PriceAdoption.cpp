#include "pricemaint/core/PriceAdoption.h"

#include "design/core/SekkeiPriceUsers.h"
#include "design/core/SekkeiPriceWatch.h"
#include "design/core/SekkeiRecalcJournal.h"

#include <QSet>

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

namespace {

// Prices again the sheets of the side that use one of prices and gives back
// everything as it was, the job's price lists included; 0, or the status of
// the failure with its message in message.
int tryUsers(CVrkSekkei& document, int side, const SekkeiPriceSet& prices, QString& message)
{
    const SekkeiPriceWatch lists(document, side);
    SekkeiRecalcJournal journal;
    QSet<const CVrkTanka*> found;
    bool everyOther = false;
    const int status =
        SekkeiPriceUsers::checkUsers(document, side, prices, nullptr, journal, found, everyOther);
    if (status != 0)
        message = document.Func_errmsg();
    journal.restore(document);
    lists.giveBack(document);
    return status;
}

} // namespace

QString basicRefusal(CVrkSekkei& document, int side, int index, const CKisotan& edited)
{
    QList<CVrkKisoTan>& basics = side == 1 ? document.KisoTanHen : document.KisoTanGen;
    if (index < 1 || index > basics.size())
        return QString();
    // Only the sheets that use the price can be stopped by it: they are tried
    // in the document itself and given back, which costs what pricing them
    // does, where a copy of the document and its whole side cost as much as
    // 工事全体の再計算 whichever price was edited.
    const SekkeiPriceWatch asFound(document, side);
    basics[index - 1].kisotan = edited;
    const SekkeiPriceSet edits = asFound.rewritten(document);
    QString message;
    const int status = tryUsers(document, side, edits, message);
    asFound.giveBack(document);
    if (status == 0)
        return QString();
    // Only a failure the edit brought about refuses it: sheets that stopped
    // before the edit as well stop whatever price the user puts in.
    QString before;
    if (tryUsers(document, side, edits, before) != 0)
        return QString();
    return message.isEmpty() ? QStringLiteral("再計算できません") : message;
}

} // namespace PriceAdoption
