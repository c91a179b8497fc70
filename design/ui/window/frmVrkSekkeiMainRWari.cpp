#include "design/core/VrkSekkeiCom.h"
#include "design/ui/window/frmVrkSekkeiMain.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyedTree.h"

// 労務費割増率: the labour surcharge of the sheet's current side. A sheet
// holding an operation unit price built from a conditional table keeps the
// surcharge that price was made with; only re-creating the sheet changes it.
void frmVrkSekkeiMain::mnuEditT_RWari_Click()
{
    CVrkTanka* sheet = state_.CurTanka();
    if (!sheet)
        return;
    const int side = state_.sekkei.Sekkeikubun;
    if (VrkSekkeiCom::FindUntenTankaGyo(side, *sheet) > 0) {
        MsgBox(
            QStringLiteral("この一位単価には、条件単価の運転単価から作られた単価が指定されています"
                           "\r\n労務費割増率の変更は「条件単価による再作成」で行ってください"),
            vbCritical, QStringLiteral("労務費割増率"));
        return;
    }
    if (!storeShownSheet() ||
        !checkSide(side, QStringLiteral("労務費割増率"), SekkeiMainController::Priced::ShownSheet))
        return;
    sheet = state_.CurTanka();
    if (!sheet)
        return;
    CVrkTankaS& s = side == 1 ? sheet->Hen : sheet->Gen;
    SekkeiWindows::Call call;
    call.text = s.RWari;
    call.kind = s.RWariHyo;
    if (windows_.open(SekkeiWindows::Id::frmVrkSekkeiHosei, this, call) != 1)
        return;
    s.RWari = call.text;
    s.RWariHyo = call.kind;
    state_.sekkei.KaisoFukasa_Start = 1;
    int status = 0;
    {
        ui::BusyScope busy({tvwTree, picCmd, ssT, ssF});
        status = state_.sekkei.ReCalcSekkeiTanka(side, 0, *sheet);
    }
    if (status != 0) {
        VrkSekkeiCom::showCalcFailure(state_.sekkei, QStringLiteral("再計算"));
        return;
    }
    DispTanka(*ssT, *sheet, side);
    state_.flgDataChanged = true;
    state_.flgGouDone = false;
}
