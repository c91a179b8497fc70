/*
 * Moves five page-number values between the form and the shared record VrkDec::gPageOpt. Saving
 * changes the record first and then stores it through PrtDialogKit::saveKitei, putting the old
 * values back if that fails.
 */
#include "designprint/ui/frmVrkPageOptInp.h"

#include "designprint/ui/PrtDialogKit.h"
#include "job/core/VrkDec.h"

frmVrkPageOptInp::frmVrkPageOptInp(QWidget* parent) : PageOptForm(parent)
{
    setObjectName(QStringLiteral("frmVrkPageOptInp"));
}

PageOptValues frmVrkPageOptInp::loadOptions()
{
    const PageOptRec& rec = VrkDec::gPageOpt;
    return {rec.IPageStyle1, rec.IPageStyle2, rec.IPagePoint, rec.IPagePoint_V, rec.IPagePoint_H};
}

bool frmVrkPageOptInp::saveOptions(const PageOptValues& values)
{
    // This has to be a copy: rec refers to the global itself, so the old values would be gone
    // after the first assignment.
    const PageOptRec before = VrkDec::gPageOpt;
    PageOptRec& rec = VrkDec::gPageOpt;
    rec.IPageStyle1 = values.IPageStyle1;
    rec.IPageStyle2 = values.IPageStyle2;
    rec.IPagePoint = values.IPagePoint;
    rec.IPagePoint_V = values.IPagePoint_V;
    rec.IPagePoint_H = values.IPagePoint_H;
    if (!PrtDialogKit::saveKitei(10, caption())) {
        rec = before;
        return false;
    }
    return true;
}
