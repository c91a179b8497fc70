/*
 * Asks for the title, page-number and footer options of a printout and for the kind of output,
 * without printing anything itself. The options are loaded into param_, kept up to date by the
 * controls and stored again on unload. An output button records its choice in status_, prev_ and
 * csv_ and closes the window, after which the caller reads them.
 */
#include "designprint/ui/frmVrkPrtHyoInpParam.h"

#include "base/ui/CCText.h"
#include "designprint/ui/PrtDialogKit.h"
#include "designprint/ui/VrkIniFileIOforPrt.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using Field = qint32 HyoInpParam::*;
// Indexed by the group number that pageAndFooter reports, so 0 must stay PageDisp, 1 FooterDisp
// and 2 FooterPoint_H.
constexpr Field kFields[] = {&HyoInpParam::PageDisp, &HyoInpParam::FooterDisp,
                             &HyoInpParam::FooterPoint_H};

} // namespace

frmVrkPrtHyoInpParam::frmVrkPrtHyoInpParam(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkPrtHyoInpParam"));
    setWindowTitle(QStringLiteral("設計書（表入力）印刷"));
    ui::setWindowChrome(this, {.controlBox = false});

    auto* top = PrtDialogKit::commandBar(
        this,
        [this] {
            // Set before close() because resultCode() returns it. An earlier output choice in the
            // same object would have left 6 here.
            status_ = 7;
            close();
        },
        PrtDialogKit::numberedOutputs([this](int index) { cmdPrt_Click(index); }));

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(QStringLiteral("表タイトル"), this));
    txtHyoTitle = new QLineEdit(this);
    txtHyoTitle->setObjectName(QStringLiteral("txtHyoTitle"));
    auto* hook = new CCText(this);
    hook->Hook(txtHyoTitle);
    hook->SelectText(true);
    hook->EnterKey(false);
    connect(txtHyoTitle, &QLineEdit::editingFinished, this,
            [this] { param_.HyoTitle = txtHyoTitle->text(); });
    titleRow->addWidget(txtHyoTitle, 1);

    const PrtDialogKit::PageFooter pf = PrtDialogKit::pageAndFooter(
        this, [this](int which, int id) { param_.*kFields[which] = id; });
    groups_ = pf.groups;

    auto* frames = new QHBoxLayout;
    frames->addWidget(pf.page);
    frames->addWidget(pf.footer);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(titleRow);
    layout->addLayout(frames);
    PrtDialogKit::handleEnter(this);
}

void frmVrkPrtHyoInpParam::formLoad()
{
    ui::centreOnScreen(this);
    (void)VrkIniFileIOforPrt::HyoInpParam(3, param_);
    txtHyoTitle->setText(param_.HyoTitle);
    PrtDialogKit::checkChoices(groups_, param_, kFields);
}

bool frmVrkPrtHyoInpParam::queryUnload()
{
    // editingFinished comes only on Enter or when the box loses focus, so the text is read once
    // more before it is stored.
    param_.HyoTitle = txtHyoTitle->text();
    (void)VrkIniFileIOforPrt::HyoInpParam(4, param_);
    return true;
}

void frmVrkPrtHyoInpParam::cmdPrt_Click(int index)
{
    // Takes over a title still being typed, for which editingFinished may not have come yet.
    param_.HyoTitle = txtHyoTitle->text();
    status_ = 6;
    prev_ = index == 1;
    csv_ = index == 2;
    close();
}
