/*
 * Builds the table of openers through which the main window reaches its forms, and adapts one
 * general Call to the fields and arguments of each form. available() adds a closure per window Id;
 * a closure takes its input from the Call, shows the form and hands back a status, in some cases
 * with results written into the Call. On the way available() also installs openers in
 * SekkeiWindows and a printer in frmVrkKojiSet, so that the design-document windows can reach
 * printing, numbering, price search and price maintenance from other libraries. designWindows() is
 * called when an editor opens, after those installs. An Id without an entry means the window is
 * not offered.
 */
#include "apps/Vrk5/app/frmVrkMainWindows.h"

#include "apps/Vrk5/app/mdlExeUrl.h"
#include "apps/Vrk5/app/mdlExec.h"
#include "apps/Vrk5/forms/VrkSubFromVrk4Ui.h"
#include "apps/Vrk5/forms/VrkTableMaint.h"
#include "apps/Vrk5/forms/frmFolTable.h"
#include "apps/Vrk5/forms/frmVrkDBHosyu.h"
#include "apps/Vrk5/forms/frmVrkDBMerge.h"
#include "apps/Vrk5/forms/frmVrkFolderSet.h"
#include "apps/Vrk5/forms/frmVrkKaisya.h"
#include "apps/Vrk5/forms/frmVrkKiteiInp.h"
#include "apps/Vrk5/forms/frmVrkKojiSet.h"
#include "apps/Vrk5/forms/frmVrkSearch.h"
#include "apps/Vrk5/forms/frmVrkSyosai.h"
#include "apps/Vrk5/forms/frmVrkTanFolChange.h"
#include "apps/Vrk5/forms/frmVrkTaniSel.h"
#include "apps/Vrk5/forms/frmVrkTankaConvert.h"
#include "design/core/CVrkTanka.h"
#include "design/core/TanFolChangeService.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/ui/SekkeiWindows.h"
#include "design/ui/frmVrkKosyuYogo.h"
#include "design/ui/joken/JokenTanka.h"
#include "design/ui/keihi/VrkKeihiShow.h"
#include "design/ui/kosei/frmVrkSekkeisyoKosei.h"
#include "design/ui/numbering/frmVrkGou.h"
#include "design/ui/tableinput/frmVrkSekkeiHyoInp.h"
#include "design/ui/window/frmVrkSekkeiMain.h"
#include "design/ui/window/frmVrkSekkeisyoSakuseiType.h"
#include "designprint/core/VrkPrtParam.h"
#include "designprint/core/VrkPrtSub.h"
#include "designprint/ui/VrkIniFileIOforPrt.h"
#include "designprint/ui/VrkPrtHyo.h"
#include "designprint/ui/VrkPrtMitumori.h"
#include "designprint/ui/VrkPrtSekkeisyo.h"
#include "designprint/ui/frmVrkFileSet.h"
#include "designprint/ui/frmVrkPageOptInp.h"
#include "designprint/ui/frmVrkPrtHyoInpParam.h"
#include "designprint/ui/frmVrkPrtHyomeiFootInp.h"
#include "designprint/ui/frmVrkPrtSekkei.h"
#include "designprint/ui/frmVrkPrtTankahyo.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "net/ui/frmVrkNetTankaInfo.h"
#include "overhead/ui/frmVrkKeihiEdit.h"
#include "overhead/ui/frmVrkKeihiParamDownload.h"
#include "overhead/ui/frmVrkKieihiKihonTbl.h"
#include "platform/ini/IniFile.h"
#include "platform/msg/MessageService.h"
#include "pricelib/core/CVrkBunrui.h"
#include "pricemaint/core/PriceAdoption.h"
#include "pricemaint/ui/TanSrh.h"
#include "pricemaint/ui/frmVrkGaicyuSet.h"
#include "pricemaint/ui/frmVrkKisoIkkatuTankaRepl.h"
#include "pricemaint/ui/frmVrkKisotanEdit.h"
#include "pricemaint/ui/frmVrkKisotanUpd.h"
#include "pricemaint/ui/frmVrkSekou.h"
#include "report/ui/PrtDlgApi.h"
#include "report/ui/frmVrkFmtSel.h"

#include <QApplication>
#include <QFileInfo>
#include <QUrl>

namespace {

// The bare file name: available() joins it to gProgPath for the existence check and for the
// message, while OpenWithShell() receives it without a folder.
const QString kManual = QStringLiteral("Vrk5.pdf");

// The maker's home page is a setting of the installation, shipped empty.
const QString kHomePageTitle = QStringLiteral("ホームページ");
// Appended to both address messages so that the user sees which ini entry to edit. It must keep
// naming the section and key that openHomePage() reads.
const QString kHomePageSetting = QStringLiteral("（Vrk.ini [System] ホームページ）");

// Returns 0 when the address is empty or refused, otherwise the code from the shell. The setting
// is read afresh on each call, so a corrected ini entry takes effect without a restart.
int openHomePage()
{
    QString iniFile;
    VrkIniFileIO::GetIniFileName(0, iniFile);
    const QString address =
        ini::readValue(iniFile, QStringLiteral("System"), QStringLiteral("ホームページ")).trimmed();
    // A missing entry and one of blanks alone both end here because of the trim. That is a normal
    // state of an installation, hence an information message and not a warning.
    if (address.isEmpty()) {
        MsgBox(QStringLiteral("ホームページのアドレスが設定されていません") + kHomePageSetting,
               vbInformation, kHomePageTitle);
        return 0;
    }
    // Only a web address: the setting must not open a file or start a
    // program through the desktop.
    const QUrl url(address, QUrl::StrictMode);
    // Lower case, because the comparison below is with lower-case literals.
    const QString scheme = url.scheme().toLower();
    // An address typed without its scheme parses as a relative path: scheme and host are both
    // empty, so it is refused and shown to the user. A file address fails on the scheme, and a
    // scheme with nothing behind it fails on the host.
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        MsgBox(QStringLiteral("ホームページのアドレスが正しくありません") + kHomePageSetting +
                   QStringLiteral("\n") + address,
               vbExclamation, kHomePageTitle);
        return 0;
    }
    // The shell gets the trimmed text as it stands in the ini file; the QUrl serves the check
    // alone.
    const int code = mdlExeUrl::OpenWithShell(address);
    // The code is read by the ShellExecute convention: 32 is still an error, 33 is success.
    if (code <= 32)
        MsgBox(QStringLiteral("ホームページ( ") + address + QStringLiteral(" )が開けませんでした"),
               vbExclamation, kHomePageTitle);
    return code;
}

// True for an existing regular file that the user may execute. A folder fails isFile() and an
// empty or missing path gives false, so available() then leaves the companion program out of the
// table.
bool isProgram(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// The main program's windows that the design-document editors open, added to
// the ones of their own library.
SekkeiWindows designWindows()
{
    using Id = SekkeiWindows::Id;
    // The additions go into this local set, which is handed to one editor. The install functions
    // below register with SekkeiWindows itself instead.
    SekkeiWindows windows = SekkeiWindows::available();
    windows.add(Id::frmVrkTaniSel, [](QWidget* parent, SekkeiWindows::Call& call) {
        return frmVrkTaniSel::FormShow(parent, call.text);
    });
    windows.add(Id::frmVrkSearch, [](QWidget* parent, SekkeiWindows::Call& call) {
        // Target and parameters have to be set before the form is shown. The result is 0 however
        // the search ends, so a caller cannot read the user's choice from it.
        frmVrkSearch form(parent);
        form.ParentForm(call.searchTarget);
        form.SearchParam(call.searchParam);
        form.showModal();
        return 0;
    });
    // The classification picker in select mode: kind is the tree (0 basic,
    // 1 construction unit prices, 3 建設物価), code the classification.
    windows.add(Id::ShowBunruiDlg, [](QWidget* parent, SekkeiWindows::Call& call) {
        // The dialog works on copies, so a cancelled pick leaves the caller's kind and code as
        // they were.
        qint32 type = call.kind;
        QString kubun = call.code;
        // Kind 3 gives 4, kind 1 gives 2, and any other kind, 2 included, gives 1.
        const qint32 flags = type == 3 ? 4 : type == 1 ? 2 : 1;
        VrkSubFromVrk4::ShowBunruiDlg(parent, VrkDec::gBunruiTbl, 1, type, kubun, QString(),
                                      false, flags);
        // The outcome is not returned by the dialog but kept by VrkSubFromVrk4, so it is read
        // directly after the call. Anything but 1 counts as no choice and becomes 2.
        if (VrkSubFromVrk4::BunruiRtStatus() != 1)
            return 2;
        // Only the classification goes back; a change the dialog makes to type stays in the local
        // copy.
        call.code = kubun;
        return 1;
    });
    windows.add(Id::ShowPrinterSetup, [](QWidget* parent, SekkeiWindows::Call&) {
        PrtDlgApi::ShowPrinterSetup(parent);
        return 0;
    });
    return windows;
}

// The folder dialog behind VrkSekkeiCom::ChangeTanFol.
class TanFolChangeDialog : public TanFolChangeService
{
public:
    // Puts the three folders into the form, shows it and returns its status together with the
    // folders as the form then holds them. They are copied back whatever the status is, so the
    // caller has to look at Status before it uses them.
    Answer showTanFolChange(const QString& corvanfol, const QString& sekotanfol,
                            const QString& kisotanfol) override
    {
        // The service interface passes no parent, so the active window is taken to keep the dialog
        // in front of the window that asked for it.
        frmVrkTanFolChange form(QApplication::activeWindow());
        form.corvanfol = corvanfol;
        form.sekotanfol = sekotanfol;
        form.kisotanfol = kisotanfol;
        Answer answer;
        // Runs before the three copies below, which pick up what the user entered.
        answer.Status = form.showModal();
        answer.corvanfol = form.corvanfol;
        answer.sekotanfol = form.sekotanfol;
        answer.kisotanfol = form.kisotanfol;
        return answer;
    }
};

// The design windows print the cover and ask for CSV file names through
// the report windows.
void installDesignPrinting()
{
    // Without a design document there is nothing to print and the result is 0. The document is
    // passed by reference, so the caller must keep it alive during the print.
    SekkeiWindows::install(SekkeiWindows::Id::PrintSekkeisyoCover,
                           [](QWidget* parent, SekkeiWindows::Call& call) {
                               if (!call.sekkei)
                                   return 0;
                               PrtSekkeiParam request;
                               // Only the cover's flag is set here; the rest of the request keeps
                               // the defaults of PrtSekkeiParam.
                               request.TgtHyoshi.TgtFlag = 1;
                               return VrkPrtSekkeisyo::PrintSekkeisyo(*call.sekkei, request, true,
                                                                      parent);
                           });
    SekkeiWindows::install(SekkeiWindows::Id::frmVrkFileSet,
                           [](QWidget* parent, SekkeiWindows::Call& call) {
                               frmVrkFileSet dialog(parent);
                               dialog.InitFol = QString();
                               dialog.exetype = 1;
                               // The status goes back twice, in the Call and as the result. The
                               // file name is copied after a cancel too, so callers must test the
                               // status first.
                               call.status = dialog.showModal();
                               call.text = dialog.FileName();
                               return call.status;
                           });
    // 単価表印刷 of the sheet the editor shows (kind 1) or of a construction
    // unit price named by its index in the shown side's collection (kind 2).
    SekkeiWindows::install(SekkeiWindows::Id::frmVrkPrtTankahyo,
                           [](QWidget* parent, SekkeiWindows::Call& call) {
                               if (!call.sekkei)
                                   return 0;
                               frmVrkPrtTankahyo form(parent);
                               // Any kind other than 2 is treated as the sheet print.
                               form.TankaType = call.kind == 2 ? 2 : 1;
                               form.sekkei = call.sekkei;
                               form.tanka = call.tanka;
                               form.DataKey = call.dataKey;
                               // For kind 2 the unit price is looked up by dataKey on the
                               // document's current side, and the form is not opened when the
                               // lookup reports anything but 0. For kind 1 the first condition
                               // fails, so no lookup is made and dataKey need not name a unit
                               // price.
                               if (form.TankaType == 2 &&
                                   VrkPrtSub::SekouTanByKey(call.sekkei->Sekkeikubun, *call.sekkei,
                                                            call.dataKey, form.sekouTan) != 0)
                                   return 0;
                               // The result is 0 whether the user printed or closed the form.
                               form.exec();
                               return 0;
                           });
    // The table-input editor's document: the parameter window, then the
    // print, preview or CSV it chose. Status 7 when it was closed.
    SekkeiWindows::install(SekkeiWindows::Id::PrintHyoInp,
                           [](QWidget* parent, SekkeiWindows::Call& call) {
                               // A missing document gives the same 7 as a closed window, so the
                               // editor needs one test for both.
                               if (!call.sekkei)
                                   return 7;
                               frmVrkPrtHyoInpParam form(parent);
                               form.exec();
                               if (form.Status() == 7)
                                   return 7;
                               // The suffix marks output of the changed side, Sekkeikubun 1; for
                               // any other side it stays empty.
                               const QString side = call.sekkei->Sekkeikubun == 1
                                                        ? QStringLiteral("（変更設計書）")
                                                        : QString();
                               // A reference into the form, which therefore has to live until the
                               // output below is done.
                               const HyoInpParam& p = form.param();
                               if (form.CSV()) {
                                   frmVrkFileSet dialog(parent);
                                   dialog.InitFol = QString();
                                   dialog.exetype = 1;
                                   // 2 means the file dialog was cancelled: nothing is written,
                                   // yet the result is still 6, because the parameter window
                                   // itself was accepted.
                                   if (dialog.showModal() != 2)
                                       (void)VrkPrtHyo::WriteHyoCsv(*call.sekkei, p.HyoTitle, side,
                                                                    call.rows, p,
                                                                    dialog.FileName());
                               } else {
                                   // Prev() carries the choice between preview and print made in
                                   // the parameter window.
                                   VrkPrtHyo::PrintHyo(*call.sekkei, p.HyoTitle, side, call.rows, p,
                                                       form.Prev(), parent);
                               }
                               return 6;
                           });
    // 工事設定's 見積工事一覧表印刷.
    frmVrkKojiSet::installJobListPrinter(
        [](QWidget* parent, const QString& kojiFol, const QList<CVrkKojiTitle>& titles) {
            VrkPrtMitumori::PrintJobList(parent, kojiFol, titles);
        });
}

// 単価番号付与 keeps its settings in the client ini through the print
// settings' accessor.
void installDesignNumbering()
{
    // The form gets the settings accessor as a function pointer. The user's choice is read from
    // Status() after exec(), whose own result is not used; without a document the answer is 7, and
    // no form is created.
    SekkeiWindows::install(SekkeiWindows::Id::frmVrkGou,
                           [](QWidget* parent, SekkeiWindows::Call& call) {
                               if (!call.sekkei)
                                   return 7;
                               frmVrkGou form(parent, &VrkIniFileIOforPrt::GouParam);
                               form.sekkei = call.sekkei;
                               form.exec();
                               return form.Status();
                           });
}

// 単価検索 of a sheet row: the row goes in as row 1 of the side the editor
// shows and comes back with the adopted name, spec, unit, price and 摘要.
void installUnitPriceSearch()
{
    SekkeiWindows::install(SekkeiWindows::Id::SearchTanka,
                           [](QWidget* parent, SekkeiWindows::Call& call) {
                               if (!call.tanka)
                                   return 0;
                               // A reference to the caller's own sheet, so the assignments at the
                               // end change the row in place. Kind 1 selects Hen, everything else
                               // Gen.
                               CVrkTankaS& side = call.kind == 1 ? call.tanka->Hen
                                                                : call.tanka->Gen;
                               // The first row is read next, so a side without rows has to leave
                               // here.
                               if (side.gyo.isEmpty())
                                   return 0;
                               CVrkTankaGyo& row = side.gyo[0];
                               // Filled by position: the order must follow the member order of
                               // TanSrhRec, since several neighbouring values are texts that could
                               // change places unnoticed.
                               const TanSrhRec source{row.Code,   row.meisyo, row.Kikaku,
                                                      row.Tani,   row.tanka,  row.Tekiyo,
                                                      row.HimokuCode, row.Kubun};
                               TanSrhRec found;
                               // When nothing is adopted the function leaves before the first
                               // assignment, so the row keeps all its old values.
                               if (!TanSrh::SearchTanka(source, found,
                                                        VrkDec::gProgPath +
                                                            QStringLiteral("/Kbimport.inf"),
                                                        VrkDec::gCliPath, parent))
                                   return 0;
                               // Code, HimokuCode and Kubun are not taken over: the row keeps its
                               // own identity and receives only the five values below.
                               row.meisyo = found.meisyo;
                               row.Kikaku = found.Kikaku;
                               row.Tani = found.Tanni;
                               row.tanka = found.tanka;
                               row.Tekiyo = found.Tekiyo;
                               // 1 tells the editor that the row has changed; each earlier exit
                               // gives 0.
                               return 1;
                           });
}

// 単価修正 of the job's construction and basic unit prices (kind is the
// side, index the price's place in the side's collection) and 外注設定 of a
// sheet (kind 外注区分, text 外注業者名 in and out).
void installPriceMaintenance()
{
    using Id = SekkeiWindows::Id;
    SekkeiWindows::install(Id::frmVrkSekou, [](QWidget* parent, SekkeiWindows::Call& call) {
        if (!call.sekkei)
            return 7;
        // Must be the side that the caller's index refers to, as the same number names another
        // price in the other list.
        const QList<CVrkSekouTan>& list =
            call.kind == 1 ? call.sekkei->SekouTanHen : call.sekkei->SekouTanGen;
        // The index counts from 1. With three prices 1 to 3 are accepted, while 0 and 4 give 7
        // without a window.
        if (call.index < 1 || call.index > list.size())
            return 7;
        // The form receives a window set of its own, so the editors it opens in turn find the main
        // program's windows as well.
        frmVrkSekou form(parent, designWindows());
        form.sekkei = call.sekkei;
        form.TankaSetteihouhou = call.method;
        form.FirstTankaIdx = call.index;
        // A depth of 0 or less means the caller gave none, and the form keeps its default.
        if (call.depth > 0)
            form.FirstKaisoFukasa = call.depth;
        // The price was found under the surcharge of the row that uses it.
        form.RWari = list[call.index - 1].RWari;
        form.RWariHyo = list[call.index - 1].RWariHyo;
        return form.showModal();
    });
    // Differs from the construction price above in its refusal value, 2 instead of 7, and in
    // handing the form a pointer to the price itself instead of its index.
    SekkeiWindows::install(Id::frmVrkKisotanEdit, [](QWidget* parent, SekkeiWindows::Call& call) {
        if (!call.sekkei)
            return 2;
        QList<CVrkKisoTan>& list =
            call.kind == 1 ? call.sekkei->KisoTanHen : call.sekkei->KisoTanGen;
        if (call.index < 1 || call.index > list.size())
            return 2;
        frmVrkKisotanEdit form(parent, designWindows());
        // Points at the element in the document's own list; the non-const access detaches a shared
        // list first. The list must not grow or shrink while the form is open, or the pointer
        // would dangle.
        form.kisotan = &list[call.index - 1];
        // Every sheet of the side must hold the edited price before it is taken.
        form.check = [&call](const CKisotan& edited) {
            // Capturing call by reference holds because the form, and the check with it, is
            // destroyed before this opener returns. The index is passed on counted from 1,
            // although the pointer above uses index - 1.
            return PriceAdoption::basicRefusal(*call.sekkei, call.kind == 1 ? 1 : 0, call.index,
                                               edited);
        };
        return form.showModal();
    });
    SekkeiWindows::install(Id::frmVrkGaicyuSet, [](QWidget* parent, SekkeiWindows::Call& call) {
        frmVrkGaicyuSet form(parent);
        // kind and text serve as input and output here: they preset the form and receive its
        // values afterwards.
        form.Gaicyu = call.kind;
        form.Gyosyamei = call.text;
        const int status = form.showModal();
        // Only status 1 writes back; after any other the caller still has the values it passed in.
        if (status == 1) {
            call.kind = form.Gaicyu;
            call.text = form.Gyosyamei;
        }
        return status;
    });
}

// 単価一括修正 of the design-document window, on its current side.
void installBulkReplacement()
{
    // The form works directly on the caller's document. Its Status() is the answer, with 7
    // standing in when there is no document.
    SekkeiWindows::install(SekkeiWindows::Id::frmVrkKisoIkkatuTankaRepl,
                           [](QWidget* parent, SekkeiWindows::Call& call) {
                               if (!call.sekkei)
                                   return 7;
                               frmVrkKisoIkkatuTankaRepl form(parent);
                               form.sekkei = call.sekkei;
                               form.exec();
                               return form.Status();
                           });
}

} // namespace

// Builds a fresh table on each call, and so whenever a main window is created with the default
// argument. VrkDec::gProgPath must be set by then, because the checks for installed files run here
// and not when a menu is chosen. The closures capture nothing, so the table can be copied and kept
// without lifetime concerns; what they need comes from the Call or from the VrkDec globals at the
// time of opening.
frmVrkMainWindows frmVrkMainWindows::available()
{
    using Call = frmVrkMainWindows::Call;
    frmVrkMainWindows windows;
    windows.add(Id::frmVrkKojiSet, [](QWidget* parent, Call& call) {
        return frmVrkKojiSet::FormShow(parent, call.kojiFol, call.hozonmei);
    });
    windows.add(Id::frmVrkSyosai, [](QWidget* parent, Call& call) {
        return frmVrkSyosai::FormShow(parent, call.kojiFol, call.hozonmei, call.kind);
    });
    windows.add(Id::ShowKeihiKeisan, [](QWidget* parent, Call& call) {
        return VrkKeihi::ShowKeihiKeisan(parent, call.kojiFol, call.hozonmei);
    });
    // The overhead parameter files: basic tables and rate editors.
    windows.add(Id::frmVrkKieihiKihonTbl, [](QWidget* parent, Call&) {
        return frmVrkKieihiKihonTbl::FormShow(parent, KeihiFamily::Land);
    });
    // The entries ending in N show the same forms as their namesakes, for the agriculture
    // parameters.
    windows.add(Id::frmVrkKieihiKihonTblN, [](QWidget* parent, Call&) {
        return frmVrkKieihiKihonTbl::FormShow(parent, KeihiFamily::Agriculture);
    });
    windows.add(Id::frmVrkKeihiEdit, [](QWidget* parent, Call&) {
        return frmVrkKeihiEdit::FormShow(parent, KeihiFamily::Land);
    });
    windows.add(Id::frmVrkKeihiEditN, [](QWidget* parent, Call&) {
        return frmVrkKeihiEdit::FormShow(parent, KeihiFamily::Agriculture);
    });
    // Reports only whether a price was adopted, 1 or 0. The price lands in a local object and is
    // dropped, so this entry serves for browsing.
    windows.add(Id::ExploreTanka, [](QWidget*, Call& call) {
        TankaObject tanka;
        // The folders go in as kisotan, sekotan, corvan, the reverse of the order in
        // showTanFolChange(); keep this in mind when editing either call.
        return VrkSekkeiCom::ExploreTanka(call.kind, 1, QString(), call.kisotanfol, call.sekotanfol,
                                          call.corvanfol, tanka)
                   ? 1
                   : 0;
    });
    windows.add(Id::frmVrkFolderSet, [](QWidget* parent, Call& call) {
        return frmVrkFolderSet::FormShow(parent, call.kojiFol, QStringLiteral("工事ﾌｫﾙﾀﾞ変更"),
                                         QStringLiteral("変更先ﾌｫﾙﾀﾞ :"), 0);
    });
    windows.add(Id::frmVrkKaisya, [](QWidget* parent, Call&) {
        frmVrkKaisya form(parent);
        return form.showModal();
    });
    // The form answers with a text. An empty one becomes 2 and any other 1; the text itself is not
    // passed on to the caller.
    windows.add(Id::frmVrkKosyuYogo, [](QWidget* parent, Call& call) {
        return frmVrkKosyuYogo::FormShow(parent, call.kind).isEmpty() ? 2 : 1;
    });
    // The classification trees in edit mode; the global object is re-read by
    // every change, so later windows see the new trees.
    windows.add(Id::ShowBunruiDlg, [](QWidget* parent, Call&) {
        // The dialog needs variables for type and classification, but in edit mode nothing is
        // chosen, so both are discarded. The 2 in the call is the edit mode, where the picker in
        // designWindows() passes 1.
        qint32 type = 0;
        QString kubun;
        VrkSubFromVrk4::ShowBunruiDlg(parent, VrkDec::gBunruiTbl, 2, type, kubun, QString(), false,
                                      1);
        return VrkSubFromVrk4::BunruiRtStatus();
    });
    windows.add(Id::frmFolTable, [](QWidget* parent, Call&) {
        frmFolTable form(parent);
        form.Initdata(-1);
        return form.showModal();
    });
    windows.add(Id::frmVrkKiteiInp, [](QWidget* parent, Call&) {
        frmVrkKiteiInp form(parent);
        // The form reaches the document-type window through this callback, which has to be set
        // before showModal().
        form.SekTypeDialog(
            [](QWidget* owner) { frmVrkSekkeisyoSakuseiType::ChangeSekkeiType(owner); });
        return form.showModal();
    });
    windows.add(Id::PrinterSetup, [](QWidget* parent, Call&) {
        PrtDlgApi::ShowPrinterSetup(parent);
        return 0;
    });
    windows.add(Id::frmVrkPrtHyomeiFootInp, [](QWidget* parent, Call&) {
        frmVrkPrtHyomeiFootInp form(parent);
        return form.exec();
    });
    windows.add(Id::frmVrkPageOptInp, [](QWidget* parent, Call&) {
        frmVrkPageOptInp form(parent);
        return form.exec();
    });
    windows.add(Id::frmVrkFmtSel, [](QWidget* parent, Call&) {
        QString fmtIni;
        VrkIniFileIO::GetIniFileName(3, fmtIni);
        frmVrkFmtSel form(fmtIni, VrkDec::gFmtPath, parent);
        return form.exec();
    });
    windows.add(Id::frmVrkSekkeiMain, [](QWidget* parent, Call& call) {
        // The service lives on this stack frame and is installed just for the time the design
        // window is open.
        TanFolChangeDialog folders;
        TanFolChangeService* previous = setTanFolChangeService(&folders);
        // The result is held in a variable so that the previous service is put back after the
        // window has closed and before folders is destroyed. Returning directly would leave a
        // pointer to a dead object. Restoring the previous service, and not null, also lets such
        // calls nest.
        const int result =
            frmVrkSekkeiMain::FormShow(parent, call.kojiFol, call.hozonmei, designWindows());
        setTanFolChangeService(previous);
        return result;
    });
    windows.add(Id::frmVrkSekkeiHyoInp, [](QWidget* parent, Call& call) {
        return frmVrkSekkeiHyoInp::FormShow(parent, call.kojiFol, call.hozonmei, designWindows());
    });
    windows.add(Id::frmVrkSekkeisyoKosei, [](QWidget* parent, Call& call) {
        return frmVrkSekkeisyoKosei::FormShow(parent, call.kojiFol, call.hozonmei,
                                              designWindows());
    });
    // The downloads.
    windows.add(Id::frmVrkNetTankaInfo,
                [](QWidget* parent, Call&) { return frmVrkNetTankaInfo::FormShow(parent); });
    windows.add(Id::frmVrkKeihiParamDownload, [](QWidget* parent, Call& call) {
        return frmVrkKeihiParamDownload::FormShow(parent, call.kind);
    });
    windows.add(Id::frmVrkKisotanUpd,
                [](QWidget* parent, Call&) { return frmVrkKisotanUpd::FormShow(parent); });
    // Maintenance: item tables, table backup and restore, unit-price copies
    // and merges, database compaction.
    windows.add(Id::EditItemTable, [](QWidget* parent, Call& call) {
        return VrkTableMaint::EditItemTable(parent, call.kind) ? 1 : 0;
    });
    // Backup and restore report no outcome through the table: the result is 0 in either case.
    windows.add(Id::TableBackup, [](QWidget* parent, Call&) {
        VrkTableMaint::TableBackup(parent);
        return 0;
    });
    windows.add(Id::TableRestore, [](QWidget* parent, Call&) {
        VrkTableMaint::TableRestore(parent);
        return 0;
    });
    windows.add(Id::frmVrkTankaConvert, [](QWidget* parent, Call& call) {
        frmVrkTankaConvert form(parent);
        form.exetype = call.kind;
        // For this window kojiFol carries the source folder of the copy. Call has no field of its
        // own for it, so the caller must fill kojiFol accordingly.
        form.MotoFol = call.kojiFol;
        return form.showModal();
    });
    windows.add(Id::frmVrkDBMerge, [](QWidget* parent, Call& call) {
        frmVrkDBMerge form(parent);
        form.corvanfol = call.corvanfol;
        form.sekotanfol = call.sekotanfol;
        form.kisotanfol = call.kisotanfol;
        return form.showModal();
    });
    windows.add(Id::frmVrkDBHosyu, [](QWidget* parent, Call& call) {
        frmVrkDBHosyu form(parent);
        form.exetype = call.kind;
        // Here kojiFol is the folder the form starts in.
        form.InitFol = call.kojiFol;
        return form.showModal();
    });
    windows.add(Id::frmVrkPrtSekkei, [](QWidget* parent, Call& call) {
        return frmVrkPrtSekkei::FormShow(parent, true, call.kojiFol, call.hozonmei);
    });
    // From here to installBulkReplacement() the openers are registered with SekkeiWindows and not
    // in the local table, so remove() on the returned table does not affect them. Each further
    // call of available() registers them again.
    installDesignPrinting();
    installDesignNumbering();
    JokenTanka::InstallOpeners();
    installUnitPriceSearch();
    installPriceMaintenance();
    installBulkReplacement();

    // The companion programs and the manual are offered when they are
    // installed in the program folder.
    if (isProgram(mdlExec::QuilletCommand().program)) {
        // The command is built anew when the entry is opened; the check above only decides whether
        // the entry exists. A program installed later therefore appears with the next table that
        // is built.
        windows.add(Id::Quillet, [](QWidget* parent, Call&) {
            return mdlExec::RunAndWait(mdlExec::QuilletCommand(), parent);
        });
    }
    if (isProgram(mdlExec::OstrelCommand().program)) {
        windows.add(Id::Ostrel, [](QWidget* parent, Call&) {
            return mdlExec::RunAndWait(mdlExec::OstrelCommand(), parent);
        });
    }
    // Added without a check, since openHomePage() itself tells the user when no usable address is
    // set.
    windows.add(Id::HomePage, [](QWidget*, Call&) { return openHomePage(); });
    if (QFileInfo(VrkDec::gProgPath + u'/' + kManual).isFile()) {
        windows.add(Id::Manual, [](QWidget*, Call&) {
            // Without a viewer for the file the menu entry would do nothing
            // at all; the user is told why.
            const int code = mdlExeUrl::OpenWithShell(kManual);
            // The same limit as in openHomePage(): up to 32 the file was not opened. The message
            // names the full path so that the user can find the file.
            if (code <= 32)
                MsgBox(QStringLiteral("マニュアル( ") + VrkDec::gProgPath + u'/' + kManual +
                           QStringLiteral(" )が開けませんでした"),
                       vbExclamation, QStringLiteral("オンラインマニュアル"));
            return code;
        });
    }
    return windows;
}

// A second opener for the same Id replaces the first, which lets a caller of available()
// substitute a window. The opener must be callable, as has() looks only at the key and open()
// calls it without a test.
void frmVrkMainWindows::add(Id id, Opener opener)
{
    openers_[id] = std::move(opener);
}

// Withdraws a window: has() then gives false and open() returns 0. An Id that is not in the table
// is ignored.
void frmVrkMainWindows::remove(Id id)
{
    openers_.erase(id);
}

// Tells whether a window is offered. It is the way to tell a missing entry from one that ran,
// because open() gives 0 for the first and several openers return 0 as well.
bool frmVrkMainWindows::has(Id id) const
{
    return openers_.count(id) != 0;
}

// Runs the opener with the caller's Call by reference, so values that the window writes back are
// in call afterwards. The lookup uses find() and not the index operator, which would add an empty
// entry for an unknown Id and is not available in a const method.
int frmVrkMainWindows::open(Id id, QWidget* parent, Call& call) const
{
    const auto found = openers_.find(id);
    return found == openers_.end() ? 0 : found->second(parent, call);
}
