/*
 * Lets the user tick up to five statements and prints, previews or writes them as CSV. The four
 * stored options are read into request_ on load, changed there by the radio buttons and written
 * back on unload. An output click has BuildParam collect the data of the ticked statements from
 * sekkei into request_, passes that to VrkPrtCyosyo and then empties the collected part. The
 * caller must have set sekkei before that, or nothing is built.
 */
#include "designprint/ui/frmVrkPrtCyosyo.h"

#include "design/core/CVrkSekkei.h"
#include "design/core/VrkSekkeiCom.h"
#include "designprint/ui/PrtDialogKit.h"
#include "designprint/ui/VrkIniFileIOforPrt.h"
#include "designprint/ui/VrkPrtCyosyo.h"
#include "designprint/ui/frmVrkFileSet.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kCaption = QStringLiteral("調書等印刷");

using Field = qint32 PrtCyosyoParam::*;
// The order matches groups_: the outsourcing choice first, then the three groups made by
// pageAndFooter. checkChoices is given both arrays, so a change to one order needs the same change
// in the other.
constexpr Field kFields[] = {&PrtCyosyoParam::GaicyuKeijo, &PrtCyosyoParam::PageDisp,
                             &PrtCyosyoParam::FooterDisp, &PrtCyosyoParam::FooterPoint_H};

} // namespace

frmVrkPrtCyosyo::frmVrkPrtCyosyo(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkPrtCyosyo"));
    setWindowTitle(kCaption);
    ui::setWindowChrome(this, {.controlBox = false});

    auto* top = PrtDialogKit::commandBar(
        this, [this] { close(); },
        PrtDialogKit::numberedOutputs([this](int index) { cmdPrt_Click(index); }));
    lblSekkeiKubun = new QLabel(this);
    lblSekkeiKubun->setObjectName(QStringLiteral("lblSekkeiKubun"));
    lblSekkeiKubun->setStyleSheet(QStringLiteral("color: blue;"));
    top->addSpacing(16);
    top->addWidget(lblSekkeiKubun);
    top->addStretch(1);

    auto* fraTarget = new QGroupBox(QStringLiteral("印刷対象"), this);
    auto* targets = new QVBoxLayout(fraTarget);
    const QString names[] = {QStringLiteral("施工単価一覧表"), QStringLiteral("要素別集計表"),
                             QStringLiteral("使用労務調書"), QStringLiteral("使用資材調書"),
                             QStringLiteral("使用機械調書")};
    for (int i = 0; i < 5; ++i) {
        chk[size_t(i)] = new QCheckBox(names[i], fraTarget);
        chk[size_t(i)]->setObjectName(QStringLiteral("chk_%1").arg(i));
        targets->addWidget(chk[size_t(i)]);
        // The outsourcing choice is placed, indented, right below the second statement.
        if (i == 1) {
            auto* gaicyu = new QVBoxLayout;
            gaicyu->setContentsMargins(24, 0, 0, 0);
            groups_[0] = PrtDialogKit::optionGroup(
                fraTarget, gaicyu, QStringLiteral("optGaicyu"),
                {{0, QStringLiteral("外注工種も各要素別に計上する")},
                 {1, QStringLiteral("外注工種はすべて外注費として計上する")}},
                [this](int id) { request_.GaicyuKeijo = id; });
            targets->addLayout(gaicyu);
        }
    }
    // pageAndFooter numbers its groups from 0, while kFields has the outsourcing field in front,
    // hence the + 1: group 0 writes kFields[1], PageDisp, and group 2 writes kFields[3],
    // FooterPoint_H.
    const PrtDialogKit::PageFooter pf = PrtDialogKit::pageAndFooter(
        this, [this](int which, int id) { request_.*kFields[which + 1] = id; });
    // Slot 0 already holds the outsourcing group, so the three page and footer groups go to slots
    // 1 to 3.
    std::copy(pf.groups.begin(), pf.groups.end(), groups_.begin() + 1);

    auto* side = new QVBoxLayout;
    side->addWidget(pf.page);
    side->addWidget(pf.footer);
    side->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(fraTarget, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body);
    PrtDialogKit::handleEnter(this);
}

void frmVrkPrtCyosyo::formLoad()
{
    ui::centreOnScreen(this);
    lblSekkeiKubun->setText(u'＜' + VrkSekkeiCom::SekkeiKubunName(Sekkeikubun) + u'＞');
    (void)VrkIniFileIOforPrt::GouParam(3, gouParam_);
    CyosyoParam stored;
    (void)VrkIniFileIOforPrt::CyosyoParam(3, stored);
    // Only the four options come from the ini. The target lists and the side in request_ are
    // filled later by BuildParam.
    request_.GaicyuKeijo = stored.GaicyuKeijo;
    request_.PageDisp = stored.PageDisp;
    request_.FooterDisp = stored.FooterDisp;
    request_.FooterPoint_H = stored.FooterPoint_H;
    // The ticks are not stored, so the window starts with no statement chosen.
    for (QCheckBox* box : chk)
        box->setChecked(false);
    // Runs after request_ has the stored values, as the buttons are set from it.
    PrtDialogKit::checkChoices(groups_, request_, kFields);
}

bool frmVrkPrtCyosyo::queryUnload()
{
    // request_ is current here because the radio buttons write to it on each choice, so the
    // controls need not be read again.
    CyosyoParam stored;
    stored.GaicyuKeijo = request_.GaicyuKeijo;
    stored.PageDisp = request_.PageDisp;
    stored.FooterDisp = request_.FooterDisp;
    stored.FooterPoint_H = request_.FooterPoint_H;
    (void)VrkIniFileIOforPrt::CyosyoParam(4, stored);
    return true;
}

bool frmVrkPrtCyosyo::BuildParam()
{
    // Checked before anything is cleared or collected, so a click without a tick leaves request_
    // as it was.
    if (std::none_of(chk.begin(), chk.end(), [](QCheckBox* b) { return b->isChecked(); })) {
        MsgBox(QStringLiteral("印刷対象を選択してください"), vbCritical, windowTitle());
        return false;
    }
    if (!sekkei)
        return false;
    // The code below sets flags only for ticked boxes. Without this, a statement from an earlier
    // call would stay in the request after its tick was removed.
    clearRequest();
    // The window's side: the statements of the side its caller shows.
    request_.Sekkeikubun = Sekkeikubun == 1 ? 1 : 0;
    bool built = true;
    QString why;
    {
        ui::BusyScope busy;
        if (chk[0]->isChecked()) {
            request_.Itiran.TgtFlag = 1;
            request_.Itiran.TgtKeys = VrkPrtCyosyo::CollectSheetKeys(*sekkei);
            VrkPrtCyosyo::CollectSekouKeys(*sekkei, request_.Sekkeikubun, gouParam_.Kubun,
                                           request_.Itiran.SekouKeys, request_.Itiran.KyotuKeys);
        }
        if (chk[1]->isChecked()) {
            request_.Yoso.TgtFlag = 1;
            request_.Yoso.TgtKeys = VrkPrtCyosyo::CollectSheetKeys(*sekkei);
        }
        // The entries follow the boxes from chk[2] on: i = 0 is 使用労務調書 with Roumu and code 2, and
        // i = 2 is chk[4], 使用機械調書, with Kikai and code 4.
        const std::pair<StatementList*, int> usage[] = {
            {&request_.Roumu, 2}, {&request_.Sizai, 1}, {&request_.Kikai, 4}};
        // built ends the loop at the first statement that fails, so why keeps the text of that
        // failure.
        for (int i = 0; i < 3 && built; ++i) {
            if (!chk[size_t(2 + i)]->isChecked())
                continue;
            StatementList& list = *usage[i].first;
            list.TgtFlag = 1;
            built = VrkPrtCyosyo::BuildSiyoRows(*sekkei, usage[i].second, request_.Sekkeikubun,
                                                list.Rows, &why) == 0;
        }
    }
    // The busy scope has ended by now, before the message box opens. The request is emptied so
    // that no half-built set of statements remains.
    if (!built) {
        clearRequest();
        const QString failed = QStringLiteral("調書の印刷データ作成中にエラーが発生しました");
        MsgBox(why.isEmpty() ? failed : failed + QStringLiteral("\r\n\r\n") + why, vbCritical,
               windowTitle());
        return false;
    }
    return true;
}

void frmVrkPrtCyosyo::clearRequest()
{
    request_.Itiran = ListTarget();
    request_.Yoso = ListTarget();
    request_.Roumu = StatementList();
    request_.Sizai = StatementList();
    request_.Kikai = StatementList();
}

void frmVrkPrtCyosyo::cmdPrt_Click(int index)
{
    if (!BuildParam())
        return;
    // Only the CSV output asks for a file; a dialog result of 2 skips the writing. For the other
    // outputs index 1 means preview and 0 means print.
    if (index == 2) {
        frmVrkFileSet dialog(this);
        dialog.InitFol = QString();
        dialog.exetype = 1;
        if (dialog.showModal() != 2)
            (void)VrkPrtCyosyo::WriteCyosyoCsv(*sekkei, request_, dialog.FileName());
    } else {
        (void)VrkPrtCyosyo::PrintCyosyo(*sekkei, request_, index == 1, this, output);
    }
    // Drops the collected rows and keys, also when no file was written. The ticks stay, so the
    // next click collects afresh from the document.
    clearRequest();
}
