/*
 * Prints a single unit price table of a design document, or writes it to a CSV file or an Excel
 * workbook. The caller supplies the document, the kind of table and its key; sekkei must be set,
 * or each output command does nothing. Every output goes through buildRequest(), which checks the
 * table and turns the saved options and the key into request_. request_ also carries the print
 * options between formLoad(), cmdOption_Click() and queryUnload(), so rebuilding it has to
 * preserve them.
 */
#include "designprint/ui/frmVrkPrtTankahyo.h"

#include "design/core/CVrkSekkei.h"
#include "design/core/CVrkSekouTan.h"
#include "designprint/core/VrkPrtSekkeisyoCsv.h"
#include "designprint/core/VrkPrtSekkeisyoExcel.h"
#include "designprint/core/VrkPrtSub.h"
#include "designprint/ui/PrtDialogKit.h"
#include "designprint/ui/PrtProgress.h"
#include "designprint/ui/VrkIniFileIOforPrt.h"
#include "designprint/ui/VrkPrtSekkeisyo.h"
#include "designprint/ui/frmVrkFileSet.h"
#include "designprint/ui/frmVrkFileSetExcel.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "report/ui/frmVrkPrtOption.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("単価表印刷");

} // namespace

frmVrkPrtTankahyo::frmVrkPrtTankahyo(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkPrtTankahyo"));
    setWindowTitle(kCaption);
    ui::setWindowChrome(this, {});

    auto* top = PrtDialogKit::commandBar(
        this, [this] { close(); },
        {{QStringLiteral("プレビュー"), QStringLiteral("cmdPreview"), [this] { cmdPreview_Click(); }},
         {QStringLiteral("印刷"), QStringLiteral("cmdPrint"), [this] { cmdPrint_Click(); }},
         {QStringLiteral("CSV出力"), QStringLiteral("cmdCsv"), [this] { cmdCsv_Click(); }},
         {QStringLiteral("Excel出力"), QStringLiteral("cmdExcel"), [this] { cmdExcel_Click(); }}});
    auto* panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("fraOption"));
    auto* options = new QHBoxLayout(panel);
    options->addWidget(PrtDialogKit::hyomeiButton(this));
    options->addWidget(PrtDialogKit::pageOptButton(this));
    // The other two buttons come from the kit and get no handler here; this one edits options held
    // by the window, so it is connected to it.
    auto* cmdOption =
        PrtDialogKit::commandButton(this, QStringLiteral("印刷オプション"), QStringLiteral("cmdOption"));
    connect(cmdOption, &QPushButton::clicked, this, &frmVrkPrtTankahyo::cmdOption_Click);
    options->addWidget(cmdOption);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(panel);
}

// Starts from an empty request and copies the options one by one, so targets left in options from
// an earlier output are not carried over. An option added to the window must be copied here too,
// or it is lost at the next output. A tankaType other than 1 or 2 yields a request without a
// target.
PrtSekkeiParam frmVrkPrtTankahyo::BuildRequest(qint32 tankaType, const CVrkSekkei& document,
                                               const CVrkSekouTan* sekouTan, const QString& dataKey,
                                               const QString& gouKubun,
                                               const PrtSekkeiParam& options)
{
    PrtSekkeiParam r;
    r.PageDisp = options.PageDisp;
    r.FirstPageNo = options.FirstPageNo;
    r.FooterDisp = options.FooterDisp;
    r.FooterPoint_H = options.FooterPoint_H;
    r.GouDisp = options.GouDisp;
    r.CodeDisp = options.CodeDisp;
    r.Kananuki = options.Kananuki;
    // The side comes from the document, not from the saved options.
    r.Sekkeikubun = document.Sekkeikubun;
    if (tankaType == 1) {
        r.TgtIchii.TgtFlag = 1;
        r.TgtIchii.TgtKeys = {dataKey};
    } else if (tankaType == 2) {
        // Types of kind 2 are split by prefix: if gouKubun were "K", a Kubun of "K3" would go to
        // TgtKyotu and "S3" to TgtSekou. Without a sekouTan the table counts as TgtSekou.
        const bool common = sekouTan && sekouTan->Sekou.Kubun.startsWith(gouKubun);
        PrtTarget& target = common ? r.TgtKyotu : r.TgtSekou;
        target.TgtFlag = 1;
        target.TgtKeys = {dataKey};
    }
    return r;
}

// gouParam_ is only read here, for the prefix that buildRequest() passes on; the window does not
// write it back.
void frmVrkPrtTankahyo::formLoad()
{
    ui::centreOnScreen(this);
    (void)VrkIniFileIOforPrt::GouParam(3, gouParam_);
    (void)VrkIniFileIOforPrt::TankahyoParam(3, request_);
}

// Saves option changes even when nothing was printed, because cmdOption_Click() puts them straight
// into request_.
bool frmVrkPrtTankahyo::queryUnload()
{
    (void)VrkIniFileIOforPrt::TankahyoParam(4, request_);
    return true;
}

bool frmVrkPrtTankahyo::buildRequest()
{
    if (!sekkei)
        return false;
    const CVrkTanka* sheet = nullptr;
    // Only tables of type 1 are checked for faulty stored figures. If the key finds no sheet, the
    // check is skipped and the request is still built.
    if (TankaType == 1 && VrkPrtSub::SheetByKey(*sekkei, DataKey, sheet) == 0) {
        if (const QString fault = VrkPrtSub::StoredFigureFault(*sheet); !fault.isEmpty()) {
            MsgBox(fault, vbCritical, kCaption);
            return false;
        }
    }
    // request_ is both source and destination. The new request is complete before it is assigned,
    // so the options are read from the old one first.
    request_ = BuildRequest(TankaType, *sekkei, sekouTan, DataKey, gouParam_.Kubun, request_);
    return true;
}

// Differs from cmdPrint_Click() only in the flag that selects the preview.
void frmVrkPrtTankahyo::cmdPreview_Click()
{
    if (buildRequest())
        (void)VrkPrtSekkeisyo::PrintSekkeisyo(*sekkei, request_, true, this);
}

void frmVrkPrtTankahyo::cmdPrint_Click()
{
    if (buildRequest())
        (void)VrkPrtSekkeisyo::PrintSekkeisyo(*sekkei, request_, false, this);
}

void frmVrkPrtTankahyo::cmdCsv_Click()
{
    // Comes before the file dialog, so a fault is reported before the user has to name a file.
    if (!buildRequest())
        return;
    frmVrkFileSet dialog(this);
    dialog.InitFol = QString();
    dialog.exetype = 1;
    if (dialog.showModal() == 2)
        return;
    // One table has no use for the statement layout: always layout A.
    PrtProgress progress(this, QStringLiteral("CSVファイルを作成しています"));
    // The writer reports to this very object through std::ref, not to a copy, so it has to live
    // until the call returns.
    progress.setClosesAtEnd(true);
    (void)VrkPrtSekkeisyo::WriteCsvA(*sekkei, request_, dialog.FileName(), std::ref(progress));
}

void frmVrkPrtTankahyo::cmdExcel_Click()
{
    if (!buildRequest())
        return;
    frmVrkFileSetExcel dialog(this);
    dialog.InitFol = QString();
    dialog.exetype = 1;
    if (dialog.showModal() == 2)
        return;
    MsgBox(QStringLiteral("終了メッセージが表示されるまで、しばらくお待ち下さい"), vbInformation,
           kCaption);
    QString message;
    int status;
    {
        // The block destroys the progress window before the closing message appears.
        PrtProgress progress(this, QStringLiteral("Excelファイルを作成しています"));
        status = VrkPrtSekkeisyoExcel::PrintSekkeisyoExcel(*sekkei, request_, dialog.FileName(),
                                                           message, std::ref(progress));
    }
    if (status != 0)
        MsgBox(message, vbCritical, kCaption);
    else
        MsgBox(QStringLiteral("Excelファイルを作成しました"), vbInformation, kCaption);
}

// Edits a copy of the options in the dialog and takes them over only when it returns 1; any other
// result leaves request_ as it was. The same seven fields are copied in, copied back and passed
// through BuildRequest(), so the three lists must stay in step.
void frmVrkPrtTankahyo::cmdOption_Click()
{
    frmVrkPrtOption form(this);
    form.exetype = 2;
    form.PageDisp = request_.PageDisp;
    form.FirstPageNo = request_.FirstPageNo;
    form.FooterDisp = request_.FooterDisp;
    form.FooterPoint_H = request_.FooterPoint_H;
    form.GouDisp = request_.GouDisp;
    form.CodeDisp = request_.CodeDisp;
    form.Kananuki = request_.Kananuki;
    if (form.showModal() != 1)
        return;
    request_.PageDisp = form.PageDisp;
    request_.FirstPageNo = form.FirstPageNo;
    request_.FooterDisp = form.FooterDisp;
    request_.FooterPoint_H = form.FooterPoint_H;
    request_.GouDisp = form.GouDisp;
    request_.CodeDisp = form.CodeDisp;
    request_.Kananuki = form.Kananuki;
}
