/*
 * Lets the user tick up to five statements and preview, print or export them as CSV. The radio
 * groups write their choice straight into request_, which formLoad fills from the stored settings
 * and queryUnload stores again. An output button runs cmdPrt_Click, which has BuildParam collect
 * keys and rows from the design for the ticked statements, hands request_ to the print or CSV
 * routine and then empties the collected part. The four settings in request_ outlive that
 * clearing, so they hold from one output to the next.
 */
#include "report/frmVrkPrtCyosyo.h"

#include "design/CVrkSekkei.h"
#include "design/VrkSekkeiCom.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/WindowPlacement.h"
#include "report/PrtDialogKit.h"
#include "report/VrkIniFileIOforPrt.h"
#include "report/VrkPrtCyosyo.h"
#include "report/engine/PrtDlgApi.h"
#include "report/frmVrkFileSet.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kCaption = QStringLiteral("調書等印刷");

using Field = qint32 PrtCyosyoParam::*;
// Indexed by group number: 0 outsourcing, 1 page number, 2 footer, 3 footer position. The order
// must match the first argument of the group(...) calls in the constructor, or a click would
// change the wrong setting.
constexpr Field kFields[] = {&PrtCyosyoParam::GaicyuKeijo, &PrtCyosyoParam::PageDisp,
                             &PrtCyosyoParam::FooterDisp, &PrtCyosyoParam::FooterPoint_H};

} // namespace

frmVrkPrtCyosyo::frmVrkPrtCyosyo(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkPrtCyosyo"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);

    auto button = [this](const QString& text, const QString& name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        // Qt makes push buttons in a dialog auto-default, so without this the Enter key could
        // press one of them, even start a print.
        b->setAutoDefault(false);
        return b;
    };
    auto* cmdClose = button(QStringLiteral("閉じる"), QStringLiteral("cmdClose"));
    auto* cmdPrinter = button(QStringLiteral("ﾌﾟﾘﾝﾀ設定"), QStringLiteral("cmdPrinter"));
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdPrinter, &QPushButton::clicked, this, [this] { PrtDlgApi::ShowPrinterSetup(this); });
    auto* top = new QHBoxLayout;
    top->addWidget(cmdClose);
    top->addWidget(cmdPrinter);
    // The number becomes the object name's suffix and the argument of cmdPrt_Click, which takes 2
    // as CSV, 1 as preview and 0 as print.
    const std::pair<int, QString> outputs[] = {{1, QStringLiteral("プレビュー")},
                                               {0, QStringLiteral("印刷")},
                                               {2, QStringLiteral("CSV出力")}};
    for (const auto& [index, text] : outputs) {
        auto* b = button(text, QStringLiteral("cmdPrt_%1").arg(index));
        connect(b, &QPushButton::clicked, this, [this, index] { cmdPrt_Click(index); });
        top->addWidget(b);
    }
    lblSekkeiKubun = new QLabel(this);
    lblSekkeiKubun->setObjectName(QStringLiteral("lblSekkeiKubun"));
    lblSekkeiKubun->setStyleSheet(QStringLiteral("color: blue;"));
    top->addSpacing(16);
    top->addWidget(lblSekkeiKubun);
    top->addStretch(1);

    auto group = [this](int which, QWidget* frame, QBoxLayout* row, const char* name,
                        std::initializer_list<std::pair<int, QString>> buttons) {
        // Radio buttons under one parent exclude each other unless they belong to a button group.
        // The footer's two rows share the frame fraF, so without separate groups choosing a
        // position would clear the choice to show the footer. The button ids are the very values
        // stored in the settings.
        auto* g = new QButtonGroup(this);
        for (const auto& [index, text] : buttons) {
            auto* b = new QRadioButton(text, frame);
            b->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(index));
            g->addButton(b, index);
            row->addWidget(b);
        }
        // idClicked comes from clicks and not from setChecked, so the preselection in formLoad
        // does not write back into request_. The number of the group is captured by value because
        // the handler outlives this call.
        connect(g, &QButtonGroup::idClicked, this,
                [this, which](int id) { request_.*kFields[which] = id; });
        groups_[size_t(which)] = g;
    };

    auto* fraTarget = new QGroupBox(QStringLiteral("印刷対象"), this);
    auto* targets = new QVBoxLayout(fraTarget);
    // BuildParam reads the check boxes by this order: 0 and 1 are the two lists that need keys, 2
    // to 4 the usage statements that need rows.
    const QString names[] = {QStringLiteral("施工単価一覧表"), QStringLiteral("要素別集計表"),
                             QStringLiteral("使用労務調書"), QStringLiteral("使用資材調書"),
                             QStringLiteral("使用機械調書")};
    for (int i = 0; i < 5; ++i) {
        chk[size_t(i)] = new QCheckBox(names[i], fraTarget);
        chk[size_t(i)]->setObjectName(QStringLiteral("chk_%1").arg(i));
        targets->addWidget(chk[size_t(i)]);
        if (i == 1) {
            auto* gaicyu = new QVBoxLayout;
            gaicyu->setContentsMargins(24, 0, 0, 0);
            group(0, fraTarget, gaicyu, "optGaicyu",
                  {{0, QStringLiteral("外注工種も各要素別に計上する")},
                   {1, QStringLiteral("外注工種はすべて外注費として計上する")}});
            targets->addLayout(gaicyu);
        }
    }
    auto* fraP = new QGroupBox(QStringLiteral("頁"), this);
    auto* pRow = new QHBoxLayout(fraP);
    group(1, fraP, pRow, "optP",
          {{1, QStringLiteral("付与する")}, {0, QStringLiteral("付与しない")}});
    auto* fraF = new QGroupBox(QStringLiteral("フッタ"), this);
    auto* fLayout = new QVBoxLayout(fraF);
    auto* fRow = new QHBoxLayout;
    auto* fpRow = new QHBoxLayout;
    group(2, fraF, fRow, "optF",
          {{1, QStringLiteral("表示する")}, {0, QStringLiteral("表示しない")}});
    group(3, fraF, fpRow, "optFP",
          {{0, QStringLiteral("左端")}, {1, QStringLiteral("中央")}, {2, QStringLiteral("右端")}});
    fLayout->addLayout(fRow);
    fLayout->addLayout(fpRow);

    auto* side = new QVBoxLayout;
    side->addWidget(fraP);
    side->addWidget(fraF);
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
    request_.GaicyuKeijo = stored.GaicyuKeijo;
    request_.PageDisp = stored.PageDisp;
    request_.FooterDisp = stored.FooterDisp;
    request_.FooterPoint_H = stored.FooterPoint_H;
    // The ticks are not part of the stored settings, so every load starts with nothing selected.
    for (QCheckBox* box : chk)
        box->setChecked(false);
    for (size_t i = 0; i < groups_.size(); ++i) {
        // button() gives null for a stored value that no button of the group carries. The group
        // then gets no new selection, while request_ keeps the value until the user clicks.
        if (QAbstractButton* b = groups_[i]->button(request_.*kFields[i]))
            b->setChecked(true);
    }
}

bool frmVrkPrtCyosyo::queryUnload()
{
    // The settings are stored on closing, whether or not anything was printed, and a failed write
    // does not hold the dialog open. The ticked targets are left out.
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
    if (std::none_of(chk.begin(), chk.end(), [](QCheckBox* b) { return b->isChecked(); })) {
        MsgBox(QStringLiteral("印刷対象を選択してください"), vbCritical, windowTitle());
        return false;
    }
    // Without a design there is nothing to collect from. This ends without a message, and it is
    // what lets cmdPrt_Click dereference sekkei afterwards.
    if (!sekkei)
        return false;
    // Targets not ticked must go out empty, since the steps below fill in the ticked ones and
    // never reset the others.
    clearRequest();
    // The window's side: the statements of the side its caller shows.
    request_.Sekkeikubun = Sekkeikubun == 1 ? 1 : 0;
    bool built = true;
    {
        // The inner block ends the busy scope before the error message further down can open.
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
        // In the order of check boxes 2 to 4, each list with the kind that BuildSiyoRows expects:
        // i = 1 reads chk[3] and fills Sizai with kind 1. Moving a line here means moving its
        // check box too.
        const std::pair<StatementList*, int> usage[] = {
            {&request_.Roumu, 2}, {&request_.Sizai, 1}, {&request_.Kikai, 4}};
        for (int i = 0; i < 3 && built; ++i) {
            if (!chk[size_t(2 + i)]->isChecked())
                continue;
            StatementList& list = *usage[i].first;
            list.TgtFlag = 1;
            // Any result other than 0 is a failure and ends the loop, so the later statements are
            // not attempted.
            built = VrkPrtCyosyo::BuildSiyoRows(*sekkei, usage[i].second, request_.Sekkeikubun,
                                                list.Rows) == 0;
        }
    }
    if (!built) {
        // Drops the statements already built, so that a failure never leaves half a request
        // behind.
        clearRequest();
        MsgBox(QStringLiteral("調書の印刷データ作成中にエラーが発生しました"), vbCritical,
               windowTitle());
        return false;
    }
    return true;
}

void frmVrkPrtCyosyo::clearRequest()
{
    // Resets only what BuildParam collects. The page, footer and outsourcing settings stay, as the
    // radio buttons still show them.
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
    if (index == 2) {
        frmVrkFileSet dialog(this);
        dialog.InitFol = QString();
        dialog.exetype = 1;
        // A result of 2 from the file dialog skips the writing; any other goes on with the name it
        // holds.
        if (dialog.showModal() != 2)
            (void)VrkPrtCyosyo::WriteCyosyoCsv(*sekkei, request_, dialog.FileName());
    } else {
        (void)VrkPrtCyosyo::PrintCyosyo(*sekkei, request_, index == 1, this, output);
    }
    // Reached after every output, and also when the file dialog gave 2, so the collected keys and
    // rows are not held while the dialog stays open.
    clearRequest();
}
