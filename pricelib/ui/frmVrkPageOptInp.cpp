/*
 * Carries five page-number options between the base form and the client ini, using a new CVrkKitei
 * for each load and each save; Filename has to be set before ReadP or SaveP is called.
 */
#include "pricelib/ui/frmVrkPageOptInp.h"

#include "pricelib/core/CVrkKitei.h"

namespace Melwick {

frmVrkPageOptInp::frmVrkPageOptInp(QWidget* parent) : PageOptForm(parent) {}

PageOptValues frmVrkPageOptInp::loadOptions()
{
    CVrkKitei kit;
    kit.Filename = Cini;
    kit.ReadP();
    return {kit.IPageStyle1, kit.IPageStyle2, kit.IPagePoint, kit.IPagePoint_V, kit.IPagePoint_H};
}

bool frmVrkPageOptInp::saveOptions(const PageOptValues& values)
{
    CVrkKitei kit;
    kit.IPageStyle1 = values.IPageStyle1;
    kit.IPageStyle2 = values.IPageStyle2;
    kit.IPagePoint = values.IPagePoint;
    kit.IPagePoint_V = values.IPagePoint_V;
    kit.IPagePoint_H = values.IPagePoint_H;
    kit.Filename = Cini;
    kit.SaveP();
    return true;
}

} // namespace Melwick
