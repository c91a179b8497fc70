// The cost-item and level views of a sheet, its subcontract setting, and
// the document-wide numbering, bulk price correction and reverse
// calculation of 設計書作成.

#include "design/core/SekkeiPriceWatch.h"
#include "design/core/SekkeiSonryoCheck.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/core/VrkSekkeiCom2.h"
#include "design/ui/frmVrkCyokkoGyakusan.h"
#include "design/ui/frmVrkSekkeiKaiso.h"
#include "design/ui/window/CVRKTvw.h"
#include "design/ui/window/frmVrkSekkeiMain.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyedTree.h"
#include "pricelib/ui/frmVrkHimokuView.h"

#include <QLabel>

namespace {

const QString kIkkatu = QStringLiteral("単価一括修正");

} // namespace

CVrkTanka* frmVrkSekkeiMain::prepareSheetView(const QString& title)
{
    const int side = state_.sekkei.Sekkeikubun;
    if (!storeShownSheet() || !checkSide(side, title, SekkeiMainController::Priced::ShownSheet))
        return nullptr;
    CVrkTanka* sheet = state_.CurTanka();
    if (!sheet)
        return nullptr;
    state_.sekkei.KaisoFukasa_Start = 1;
    int status = 0;
    {
        ui::BusyScope busy({tvwTree, picCmd, ssT, ssF});
        status = state_.sekkei.ReCalcSekkeiTanka(side, 0, *sheet);
    }
    if (status != 0) {
        VrkSekkeiCom::showCalcFailure(state_.sekkei, QStringLiteral("再計算"));
        return nullptr;
    }
    return sheet;
}

bool frmVrkSekkeiMain::checkSide(int side, const QString& title,
                                 SekkeiMainController::Priced priced)
{
    if (state_.sideChecked(side))
        return true;
    bool repriced = false;
    bool go = true;
    if (priced == SekkeiMainController::Priced::ShownSheet) {
        // A sheet is checked in no time; the window is not drawn busy for it.
        go = state_.checkSide(side, title, &repriced, priced);
    } else {
        ui::BusyScope busy({tvwTree, picCmd, ssT, ssF});
        go = state_.checkSide(side, title, &repriced, priced);
    }
    // The sheet shown shows its figures as they now are.
    if (repriced && side == state_.sekkei.Sekkeikubun)
        redisplay();
    return go;
}

bool frmVrkSekkeiMain::checkSheetSides(const QString& title, SekkeiMainController::Priced priced)
{
    return checkSide(0, title, priced) &&
           (state_.sekkei.sekkeitaisyo != 1 || checkSide(1, title, priced));
}

bool frmVrkSekkeiMain::recalcRewritten(const SekkeiPriceWatch& gen, const SekkeiPriceWatch& hen,
                                       const CVrkTanka* made, const QString& title)
{
    ui::BusyScope busy({tvwTree, picCmd, ssT, ssF});
    if (!state_.checkUsers(gen, made, title) || !state_.checkUsers(hen, made, title)) {
        gen.giveBack(state_.sekkei);
        hen.giveBack(state_.sekkei);
        return false;
    }
    (void)state_.repriceUsers(gen, made);
    (void)state_.repriceUsers(hen, made);
    return true;
}

void frmVrkSekkeiMain::purgeUnused(int side)
{
    if (state_.sekkei.DeleteUnusedTanka(side) != 0)
        VrkSekkeiCom::showCalcFailure(state_.sekkei, QStringLiteral("不要単価削除"), vbExclamation);
}

bool frmVrkSekkeiMain::prepareSide()
{
    if (!storeShownSheet())
        return false;
    SetCmdEnabled(false);
    ui::BusyScope busy({ssT, ssF});
    const int side = state_.sekkei.Sekkeikubun;
    purgeUnused(side);
    if (side == 1)
        state_.sekkei.CopyGentoHen();
    return true;
}

void frmVrkSekkeiMain::redisplay()
{
    const int side = state_.sekkei.Sekkeikubun;
    if (const CVrkTanka* sheet = state_.CurTanka())
        DispTanka(*ssT, *sheet, side);
    else if (const CVrkFol* folder = state_.CurFol())
        DispFol(*ssF, *folder, side);
}

void frmVrkSekkeiMain::mnuEditT_Himoku_Click()
{
    CVrkTanka* sheet = CurNode ? state_.CurTanka() : nullptr;
    if (sheet)
        sheet = prepareSheetView(QStringLiteral("費目表示"));
    if (!sheet)
        return;
    const int side = state_.sekkei.Sekkeikubun;
    {
        Melwick::frmVrkHimokuView view(this);
        view.Himokus = (side == 1 ? sheet->Hen : sheet->Gen).Himokus;
        view.exec();
    }
    DispTanka(*ssT, *sheet, side);
}

void frmVrkSekkeiMain::mnuEditT_Kaiso_Click()
{
    CVrkTanka* sheet = CurNode ? state_.CurTanka() : nullptr;
    if (sheet)
        sheet = prepareSheetView(QStringLiteral("階層表示"));
    if (!sheet)
        return;
    // The view prices the sheet after each price it edits; the other sheets
    // that use the price follow when it closes.
    const SekkeiPriceWatch prices(state_.sekkei, state_.sekkei.Sekkeikubun);
    const CVrkTanka before = *sheet;
    bool edited = false;
    {
        frmVrkSekkeiKaiso view(this, windows_);
        view.sekkei = &state_.sekkei;
        view.CurTanka = sheet;
        view.TankaSetteihouhou = state_.TankaSetteihouhou;
        view.exec();
        edited = view.Status() == 6;
    }
    if (edited) {
        ui::BusyScope busy({tvwTree, picCmd, ssT, ssF});
        if (state_.checkUsers(prices, sheet, QStringLiteral("階層表示"))) {
            state_.flgDataChanged = true;
            state_.flgGouDone = false;
            (void)state_.repriceUsers(prices, sheet);
        } else if (CVrkTanka* shown = state_.CurTanka()) {
            // いいえ gives back what the view did.
            *shown = before;
        }
    }
    sheet = state_.CurTanka();
    if (sheet)
        DispTanka(*ssT, *sheet, state_.sekkei.Sekkeikubun);
}

void frmVrkSekkeiMain::mnuEditT_Gaicyu_Click()
{
    CVrkTanka* sheet = CurNode ? state_.CurTanka() : nullptr;
    if (!sheet)
        return;
    CVrkTankaS& s = state_.sekkei.Sekkeikubun == 1 ? sheet->Hen : sheet->Gen;
    SekkeiWindows::Call call;
    call.sekkei = &state_.sekkei;
    call.tanka = sheet;
    call.kind = s.Gaicyu;
    call.text = s.Gyosyamei;
    if (windows_.open(SekkeiWindows::Id::frmVrkGaicyuSet, this, call) != 1)
        return;
    s.Gaicyu = call.kind;
    s.Gyosyamei = call.text;
    lblGaicyu->setText(VrkSekkeiCom::GaicyuCaption(s.Gaicyu));
    state_.flgDataChanged = true;
}

void frmVrkSekkeiMain::mnuOptGou_Click()
{
    // The purge reads the rows: what the user typed into the shown sheet is
    // part of them.
    if (!storeShownSheet())
        return;
    SetCmdEnabled(false);
    {
        ui::BusyScope busy({ssT, ssF});
        purgeUnused(0);
        purgeUnused(1);
    }
    SekkeiWindows::Call call;
    call.sekkei = &state_.sekkei;
    if (windows_.open(SekkeiWindows::Id::frmVrkGou, this, call) == 6) {
        state_.flgDataChanged = true;
        state_.flgGouDone = true;
    }
    SetCmdEnabled(true);
}

void frmVrkSekkeiMain::mnuOptKojiKisoIkkatu_Click()
{
    CVrkSekkei& doc = state_.sekkei;
    const int side = doc.Sekkeikubun;
    if (!prepareSide())
        return;
    if (!checkSide(side, kIkkatu)) {
        SetCmdEnabled(true);
        return;
    }
    // Rows naming one machine-loss price should agree on it; the question
    // names the price the correction would take and changes nothing.
    if (const auto conflict = sekkeisonryo::FindConflict(doc, side)) {
        if (MsgBox(sekkeisonryo::Question(*conflict), vbExclamation | vbYesNo | vbDefaultButton2,
                   kIkkatu) != vbYes) {
            SetCmdEnabled(true);
            return;
        }
    }
    VrkSekkeiCom2::ShijoTankaList shijo;
    if (!VrkSekkeiCom2::CheckShijoTanka(doc, shijo, kIkkatu)) {
        SetCmdEnabled(true);
        return;
    }
    SekkeiWindows::Call call;
    call.sekkei = &doc;
    if (windows_.open(SekkeiWindows::Id::frmVrkKisoIkkatuTankaRepl, this, call) != 7) {
        redisplay();
        state_.flgDataChanged = true;
    }
    SetCmdEnabled(true);
}

void frmVrkSekkeiMain::mnuOptGyaku_Click()
{
    CVrkSekkei& doc = state_.sekkei;
    const int side = doc.Sekkeikubun;
    if (!prepareSide())
        return;
    // The dialog starts from the direct cost the window shows: one the rows
    // no longer give is asked about before it is priced again.
    if (!checkSide(side, QStringLiteral("逆計算"))) {
        SetCmdEnabled(true);
        return;
    }
    int status = 0;
    {
        ui::BusyScope busy({ssT, ssF});
        doc.KaisoFukasa_Start = 1;
        status = doc.ReCalc(side, state_.TankaSetteihouhou);
    }
    // The panel shows what the recalculation left, so that a later store
    // does not put the old amounts back.
    redisplay();
    // The dialog starts from the current direct cost: without one there is
    // nothing to scale.
    if (status != 0) {
        VrkSekkeiCom::showCalcFailure(doc, QStringLiteral("再計算"));
        SetCmdEnabled(true);
        return;
    }
    frmVrkCyokkoGyakusan dialog(this);
    dialog.sekkei = &doc;
    dialog.exec();
    if (dialog.Status() == 6) {
        redisplay();
        state_.flgDataChanged = true;
    }
    SetCmdEnabled(true);
}
