/*
 * Scales one side's prices on a working copy by a ratio and carries the result into the chosen
 * sides. Ratio supplies the factor, Compute fills the copy, ResultCyokko reads its direct cost,
 * and Adopt expects the copy that Compute left.
 */
#include "design/core/SekkeiGyakusan.h"

#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiNumber.h"
#include "design/core/VrkSekkeiCom.h"

namespace sekkeigyakusan {

double Ratio(const QString& current, const QString& target)
{
    const double now = sekkeinum::num(current);
    if (now == 0)
        return 0;
    // A current cost of 1,000 and a target of 1,500 give 1.5.
    return sekkeinum::num(target) / now;
}

int Compute(const CVrkSekkei& document, double ratio, CVrkSekkei& work)
{
    // Starts from an empty document so that nothing of an earlier trial remains.
    work = CVrkSekkei();
    // Only the side being scaled: the adoption reads nothing else of the copy.
    VrkSekkeiCom::CopySekkei(document, work, document.Sekkeikubun);
    work.setKojiFol(document.KojiFol());
    work.setKojiHozonmei(document.KojiHozonmei());
    work.RecalcGetMode = document.RecalcGetMode;
    work.KaisoFukasa_Start = 1;
    return VrkSekkeiCom::ScaleAllTanka(work, ratio);
}

QString ResultCyokko(const CVrkSekkei& work)
{
    return work.Sekkeikubun == 1 ? work.cyokkoHen : work.cyokkoGen;
}

int Adopt(CVrkSekkei& document, const CVrkSekkei& work, bool toGen, bool toHen,
          QString& message)
{
    message.clear();
    const int from = work.Sekkeikubun;
    const bool chosen[2] = {toGen, toHen};
    for (int side = 0; side < 2; ++side) {
        if (!chosen[side])
            continue;
        if (side == from)
            VrkSekkeiCom::CopyKisoSekouTan(work, document, from, side);
        else
            VrkSekkeiCom::CopyTanCollections(work, document, from, side);
    }
    // Recalculation begins only after all copying is done. A later failure does not replace the
    // first status or its message.
    int first = 0;
    for (int side = 0; side < 2; ++side) {
        if (!chosen[side])
            continue;
        document.KaisoFukasa_Start = 1;
        const int status = document.ReCalc(side, 0);
        if (status != 0 && first == 0) {
            first = status;
            message = document.Func_errmsg();
        }
    }
    return first;
}

} // namespace sekkeigyakusan
