/*
 * Runs the classification dialog on the caller's values and keeps its closing status in a
 * file-level variable, which BunruiRtStatus reads until the next dialog overwrites it.
 */
#include "apps/Vrk5/forms/VrkSubFromVrk4Ui.h"

#include "platform/ui/WindowPlacement.h"
#include "pricelib/ui/frmVrkBunrui.h"

namespace VrkSubFromVrk4 {

namespace {

qint32 lastStatus = 0;

} // namespace

bool ShowBunruiDlg(QWidget* parent, CVrkBunrui& bunrui, int formMode, qint32& bunruiType,
                   QString& kubun, const QString& caption, bool headerMatchVisible,
                   qint32 dispFlags, std::optional<QPoint> topLeft)
{
    frmVrkBunrui form(parent);
    form.Kubun = kubun;
    form.DispFlags = dispFlags;
    form.BunruiType = bunruiType;
    form.FormMode = formMode;
    form.Bunrui = &bunrui;
    form.Load();
    // The size is settled before the placement, since centring depends on it.
    form.adjustSize();
    if (topLeft)
        form.move(*topLeft);
    else
        ui::centreOnScreen(&form);
    if (!caption.isEmpty())
        form.setWindowTitle(caption);
    form.setTypeFrameVisible(true);
    form.setHeaderMatchVisible(headerMatchVisible);
    form.exec();
    lastStatus = form.RtStatus;
    // On any other status the caller's type and classification stay as they were. The function
    // still returns true, so only BunruiRtStatus tells the two outcomes apart.
    if (lastStatus == 1) {
        bunruiType = form.BunruiType;
        if (formMode == 1)
            kubun = form.Kubun;
    }
    return true;
}

qint32 BunruiRtStatus()
{
    return lastStatus;
}

} // namespace VrkSubFromVrk4
