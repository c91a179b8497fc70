/*
 * Decides whether a job's basic and machine-loss price folders may be written, and passes the
 * chosen prices to the write-back. WriteGaibu either turns the edited lists into write-back lines
 * through NewTankaOf or has the prices taken from the document. It does not check the rights
 * itself, so a caller has to consult RightsFor first.
 */
#include "pricemaint/core/KisoIkkatuGaibu.h"

#include "conditional/core/CorvanSub.h"
#include "design/core/CVrkSekkei.h"
#include "platform/paths/Paths.h"

namespace kisoikkatu {

namespace {

// Only machine loss passes its unit on, because its list holds one line per code and unit; the
// other kinds get an empty one.
void addLines(QList<VrkSekkeiCom::TankaLine>& lines, const List& list, bool withUnit)
{
    for (const Line& line : list) {
        if (line.code.isEmpty() || line.newPrice.isEmpty())
            continue;
        lines.append({line.code, withUnit ? line.unit : QString(), line.newPrice});
    }
}

} // namespace

GaibuRights RightsFor(const CVrkKojiTitle& title, bool master, const QString& programFolder)
{
    if (master)
        return {};
    return {paths::isInsideFolder(title.kisotanfol, programFolder),
            paths::isInsideFolder(title.corvanfol, programFolder)};
}

VrkSekkeiCom::NewTanka NewTankaOf(const Lists& lists, const GaibuChoice& choice)
{
    VrkSekkeiCom::NewTanka lines;
    // ListId values do not follow the write order: Gaicyu is 5, after JktKikai and Shijo, so the
    // order is spelled out here.
    const struct
    {
        int chosen;
        ListId list;
    } basic[] = {{choice.Zairyo, Shizai},
                 {choice.Roumu, Roumu},
                 {choice.Kikai, Kikai},
                 {choice.Gaicyu, Gaicyu},
                 {choice.Sonota, Sonota}};
    for (const auto& kind : basic) {
        if (kind.chosen == 1)
            addLines(lines.kiso, lists[kind.list], false);
    }
    if (choice.ShijoTanka == 1)
        addLines(lines.shijo, lists[Shijo], false);
    if (choice.JktKikai == 1)
        addLines(lines.sonryo, lists[JktKikai], true);
    return lines;
}

int WriteGaibu(const CVrkSekkei& document, const Lists& lists, const GaibuChoice& choice)
{
    // Any TaisyoData other than 0, the initial -1 included, takes the second branch.
    const int result = choice.TaisyoData == 0
                           ? VrkSekkeiCom::UpdateNewTanka(document, NewTankaOf(lists, choice))
                           : VrkSekkeiCom::UpdateJobTanka(
                                 document, choice.Zairyo, choice.Roumu, choice.Kikai, choice.Gaicyu,
                                 choice.Sonota, choice.ShijoTanka, choice.JktKikai);
    // The calculation reads machine-loss prices from the table in memory; a
    // failed write changed nothing that it would need to read again.
    if (result == 0 && choice.JktKikai == 1)
        CorvanSub::LoadSonryoTable();
    return result;
}

} // namespace kisoikkatu
