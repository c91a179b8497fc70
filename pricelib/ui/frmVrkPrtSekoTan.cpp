/*
 * Passes the paths and print options to the unit price in dat and returns the result of its
 * PrintSekou; with no dat set, nothing is printed and the result is 0.
 */
#include "pricelib/ui/frmVrkPrtSekoTan.h"

#include "pricelib/core/CSekou.h"

namespace Melwick {

frmVrkPrtSekoTan::frmVrkPrtSekoTan(QWidget* parent)
    : PrtWindowBase(QStringLiteral("frmVrkPrtSekoTan"), QStringLiteral("施工単価印刷"), 5595, 1,
                    parent)
{}

qint32 frmVrkPrtSekoTan::printNow(bool preview, const QString& formatName)
{
    if (!dat)
        return 0;
    const PrintOptions& o = options();
    dat->FmtPath = FmtPath;
    dat->CIni = Cini;
    return dat->PrintSekou(preview, o.PageDisp, o.FirstPageNo, o.FooterDisp, o.FooterPoint_H,
                           o.GouDisp, o.CodeDisp, o.Kananuki, this, formatName);
}

} // namespace Melwick
