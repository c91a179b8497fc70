/*
 * Asks for page-number and footer options and the kind of output, and leaves the printing to the
 * caller. param_ is read on load, changed by the radio buttons and stored on unload, whichever way
 * the window was closed.
 */
#include "designprint/ui/frmVrkPrtMituhyoParam.h"

#include "designprint/ui/PrtDialogKit.h"
#include "designprint/ui/VrkIniFileIOforPrt.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

using Field = qint32 MituParam::*;
// Same order as the groups of pageAndFooter, whose group number is the index here.
constexpr Field kFields[] = {&MituParam::PageDisp, &MituParam::FooterDisp,
                             &MituParam::FooterPoint_H};

} // namespace

frmVrkPrtMituhyoParam::frmVrkPrtMituhyoParam(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkPrtMituhyoParam"));
    setWindowTitle(QStringLiteral("見積工事一覧表印刷"));
    ui::setWindowChrome(this, {.controlBox = false});

    auto* top = PrtDialogKit::commandBar(
        this,
        [this] {
            // Must precede close(), as resultCode() hands status_ to the caller.
            status_ = 7;
            close();
        },
        PrtDialogKit::numberedOutputs([this](int index) { cmdPrt_Click(index); }));

    const PrtDialogKit::PageFooter pf = PrtDialogKit::pageAndFooter(
        this, [this](int which, int id) { param_.*kFields[which] = id; });
    groups_ = pf.groups;

    auto* frames = new QHBoxLayout;
    frames->addWidget(pf.page);
    frames->addWidget(pf.footer);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(frames);
    PrtDialogKit::handleEnter(this);
}

void frmVrkPrtMituhyoParam::formLoad()
{
    ui::centreOnScreen(this);
    (void)VrkIniFileIOforPrt::MituParam(3, param_);
    PrtDialogKit::checkChoices(groups_, param_, kFields);
}

bool frmVrkPrtMituhyoParam::queryUnload()
{
    (void)VrkIniFileIOforPrt::MituParam(4, param_);
    return true;
}

void frmVrkPrtMituhyoParam::cmdPrt_Click(int index)
{
    // The result is recorded before closing. Index 0 leaves both prev_ and csv_ false, which the
    // caller reads as plain printing.
    status_ = 6;
    prev_ = index == 1;
    csv_ = index == 2;
    close();
}
