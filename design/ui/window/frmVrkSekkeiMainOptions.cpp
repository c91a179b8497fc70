// The options, the search and the recalculation commands of 設計書作成.

#include "design/core/SekkeiSearch.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/ui/window/CVRKTvw.h"
#include "design/ui/window/frmVrkRecalcGetMode.h"
#include "design/ui/window/frmVrkRecalcParam.h"
#include "design/ui/window/frmVrkSekkeiMain.h"
#include "job/core/VrkDec.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyedTree.h"
#include "platform/ui/StoredColWidths.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidgetItem>

// ---------------------------------------------------------------- options

void frmVrkSekkeiMain::mnuOptTaisyo_Click(int index)
{
    // 当初 only leaves nothing of 変更 on screen: the side shown is stored
    // and 当初 shown first. A figure refused there keeps the document as it
    // was, its 設計対象 and side, and the menu's check goes back: a panel of
    // the 変更 side shown as 当初 would be stored into 当初 at the next store.
    if (index == 0 && state_.sekkei.Sekkeikubun == 1) {
        optS[0]->setChecked(true);
        if (!optS_Click(0)) {
            refreshTaisyo();
            return;
        }
        // Without a selection the side selector switches nothing, and the
        // document would keep showing a side it no longer has.
        state_.sekkei.Sekkeikubun = 0;
    }
    mnuOptTaisyo[size_t(index)]->setChecked(true);
    state_.sekkei.sekkeitaisyo = index;
    if (index == 0) {
        fraS->hide();
    } else if (state_.CurNodeType == CVRKTvw::GC_TREE_FOL ||
               state_.CurNodeType == CVRKTvw::GC_TREE_TANKA) {
        fraS->show();
    }
    state_.flgDataChanged = true;
    state_.flgGouDone = false;
}

void frmVrkSekkeiMain::mnuOptTankaSet_Click(int index)
{
    mnuOptTankaSet[size_t(index)]->setChecked(true);
    state_.TankaSetteihouhou = index;
}

void frmVrkSekkeiMain::mnuOptRecalcGetMode_Click()
{
    frmVrkRecalcGetMode dialog(this);
    dialog.GetMode = state_.sekkei.RecalcGetMode;
    if (dialog.showModal() == 1)
        state_.sekkei.RecalcGetMode = dialog.GetMode;
}

void frmVrkSekkeiMain::mnuOptTankaEdit_Click()
{
    const CVrkKojiTitle& title = state_.sekkei.Title;
    if (VrkDec::gMasterFlag == 0 && (paths::isInsideFolder(title.sekotanfol, VrkDec::gProgPath) ||
                                     paths::isInsideFolder(title.kisotanfol, VrkDec::gProgPath))) {
        MsgBox(QStringLiteral("システムの単価を編集するには、マスターパスワードで起動してください"),
               vbCritical, QStringLiteral("外部単価編集"));
        return;
    }
    TankaObject tanka;
    (void)VrkSekkeiCom::ExploreTanka(1, 1, QString(), title.kisotanfol, title.sekotanfol,
                                     title.corvanfol, tanka);
}

int frmVrkSekkeiMain::Do_mnuOptTankaFol()
{
    const int result =
        VrkSekkeiCom::ChangeTanFol(state_.sekkei.Title, QStringLiteral("外部単価ﾌｫﾙﾀﾞ変更"));
    if (result != 0)
        return result;
    state_.flgDataChanged = true;
    state_.setCurrentTankaFolders();
    SekkeiWindows::Call reload;
    windows_.open(SekkeiWindows::Id::LoadKosyuSonryo, this, reload);
    return 0;
}

void frmVrkSekkeiMain::mnuOptColWidth_Click()
{
    ColWidths = DefaultColWidths;
    // The defaults are where the columns start: they widen again to the
    // sheet's codes and figures.
    ui::resetColWidths(*ssT, 1, {DefaultColWidths.begin(), DefaultColWidths.end()});
}

void frmVrkSekkeiMain::mnuOptCodeDisp_Click(int index)
{
    // The columns shown again take the widths they were hidden with, and
    // widen to the sheet's codes; the other columns keep what the user gave
    // them.
    applyCodeDisp(index == 0 ? 1 : 0);
}

// ---------------------------------------------------------------- recalculation

void frmVrkSekkeiMain::mnuOptReCalc_Click()
{
    // The panel's figures are read before anything is asked: one refused
    // ends the command before its dialog, whose 外部単価変更 would change the
    // job's folders.
    if (!takePanelFigures())
        return;
    SetCmdEnabled(false);
    CVrkKojiTitle& title = state_.sekkei.Title;
    frmVrkRecalcParam dialog(this);
    dialog.taisyo = 1;
    dialog.kisotanfol = title.kisotanfol;
    dialog.sekotanfol = title.sekotanfol;
    dialog.changeFolders = [this, &title](QString& kisotanfol, QString& sekotanfol) {
        const int result = Do_mnuOptTankaFol();
        if (result == 0) {
            kisotanfol = title.kisotanfol;
            sekotanfol = title.sekotanfol;
        }
        return result;
    };
    if (dialog.showModal() != 1) {
        SetCmdEnabled(true);
        return;
    }
    if (!storeShownSheet()) {
        SetCmdEnabled(true);
        return;
    }
    state_.sekkei.KaisoFukasa_Start = 1;
    int status = 0;
    {
        ui::BusyScope busy({tvwTree, picCmd, ssT, ssF});
        status = state_.sekkei.ReCalc(state_.sekkei.Sekkeikubun, dialog.Calctype);
    }
    // The panel shows the document as the calculation left it, also after a
    // failure: a later store must not put the old amounts back.
    const int side = state_.sekkei.Sekkeikubun;
    if (const CVrkTanka* sheet = state_.CurTanka())
        DispTanka(*ssT, *sheet, side);
    else if (const CVrkFol* folder = state_.CurFol())
        DispFol(*ssF, *folder, side);
    if (status != 0) {
        VrkSekkeiCom::showCalcFailure(state_.sekkei, QStringLiteral("再計算"));
    } else {
        state_.flgDataChanged = true;
        state_.sideRecalculated(side);
        MsgBox(QStringLiteral("処理が終了しました"), vbInformation, QStringLiteral("再計算"));
    }
    SetCmdEnabled(true);
}

// ---------------------------------------------------------------- search

void frmVrkSekkeiMain::mnuSearch_Click(int index)
{
    if (index != 0 && !search_.SearchString.isEmpty()) {
        search_.houkou = index == 1 ? 1 : -1;
        (void)SearchString();
        return;
    }
    openFindDialog();
}

void frmVrkSekkeiMain::openFindDialog()
{
    if (!windows_.has(SekkeiWindows::Id::frmVrkSearch))
        return;
    flgSearching = true;
    SekkeiWindows::Call call;
    call.searchTarget = this;
    call.searchParam = &search_;
    windows_.open(SekkeiWindows::Id::frmVrkSearch, this, call);
    QApplication::processEvents();
    QWidget* target = nullptr;
    switch (SearchPos_) {
    case 1:
    case 2:
        target = txtMeisyo;
        break;
    case 3:
        target = cboTekiyo;
        break;
    case 4:
        target = ssT;
        break;
    default:
        break;
    }
    if (target && target->isEnabled() && target->isVisible())
        target->setFocus();
    flgSearching = false;
}

int frmVrkSekkeiMain::SearchString()
{
    // The walk reads the document: what the user typed into the shown sheet
    // is part of it.
    if (!storeShownSheet())
        return -1;
    sekkeisearch::Start start;
    if (CurNode) {
        start.kind = state_.CurNodeType;
        start.path = state_.CurFolIdx;
        start.depth = state_.CurLevel;
    }
    start.searchPos = SearchPos_;
    start.activeRow = ssT->activeRow();
    const std::optional<sekkeisearch::Hit> hit =
        sekkeisearch::find(state_.sekkei, state_.sekkei.Sekkeikubun, search_, start);
    if (!hit) {
        MsgBox(QStringLiteral("検索が終了しました"), vbExclamation, QStringLiteral("文字列検索"));
        return -1;
    }
    showSearchHit(hit->path, hit->depth, hit->searchPos, hit->row, hit->col);
    return 0;
}

void frmVrkSekkeiMain::showSearchHit(const QList<int>& path, int depth, int pos, int row, int col)
{
    QTreeWidgetItem* node = nullptr;
    (void)tvw_->GetNode_byIndex(CVRKTvw::GC_TREE_TANKA, path, depth, node);
    if (node && node != CurNode) {
        tvwTree->setUpdatesEnabled(false);
        for (int d = 1; d < depth; ++d) {
            QTreeWidgetItem* folder = nullptr;
            if (tvw_->GetNode_byIndex(CVRKTvw::GC_TREE_FOL, path, d, folder))
                tvw_->ExpandNode(folder, true);
        }
        tvw_->SelectNode(node);
        tvwTree->setUpdatesEnabled(true);
    }
    SearchPos_ = pos;
    if (pos == 4)
        ssT->setActiveCell(col, row);
    if (flgSearching)
        return;
    QWidget* target = pos == 1   ? static_cast<QWidget*>(txtMeisyo)
                      : pos == 2 ? static_cast<QWidget*>(txtKikaku)
                      : pos == 3 ? static_cast<QWidget*>(cboTekiyo)
                                 : static_cast<QWidget*>(ssT);
    target->setFocus();
    SearchPos_ = pos;
}

void frmVrkSekkeiMain::focusChanged(QWidget* now)
{
    if (flgSearching || !now || now->window() != this)
        return;
    const auto within = [now](QWidget* w) {
        return w == now || w->isAncestorOf(now);
    };
    if (now == txtMeisyo)
        SearchPos_ = 1;
    else if (now == txtKikaku)
        SearchPos_ = 2;
    else if (within(cboTekiyo))
        SearchPos_ = 3;
    else if (within(ssT))
        SearchPos_ = 4;
    else
        SearchPos_ = 0;
}
