// The sheet commands of the design-document window: new sheet, re-create,
// copy, delete and move.

#include "design/core/SekkeiPriceWatch.h"
#include "design/core/SekkeiSheetEdit.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/core/VrkSekkeiCom2.h"
#include "design/ui/window/CVRKTvw.h"
#include "design/ui/window/frmVrkSekkeiKosyuSel.h"
#include "design/ui/window/frmVrkSekkeiMain.h"
#include "design/ui/window/frmVrkSekkeiNew.h"
#include "design/ui/window/frmVrkSekkeiSuryoInput.h"
#include "job/core/VrkDec.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyedTree.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidgetItem>

namespace {

// The folder of the first depth entries of the path.
CVrkFol* folderAt(CVrkSekkei& document, const QList<int>& path, int depth)
{
    // Path entries count from 1 and list positions from 0, so {2, 1} at depth 2 gives
    // document.fol[1].fol[0]. A path shorter than depth reads as 0, which becomes index -1 and
    // ends in nullptr; depth 0 gives nullptr too. The pointer returned leads into the document's
    // own lists, so it must not be kept across a change to them.
    QList<CVrkFol>* level = &document.fol;
    CVrkFol* folder = nullptr;
    for (int i = 0; i < depth; ++i) {
        const int index = path.value(i) - 1;
        if (index < 0 || index >= level->size())
            return nullptr;
        folder = &(*level)[index];
        level = &folder->fol;
    }
    return folder;
}

// The titles of the folders on the path, at most the first depth.
QStringList folderTitles(CVrkSekkei& document, const QList<int>& path, int depth)
{
    QStringList titles;
    // Each pass walks down again from the top. A folder that cannot be found is left out, so the
    // result may hold fewer than depth titles.
    for (int i = 1; i <= depth; ++i)
        if (const CVrkFol* folder = folderAt(document, path, i))
            titles.append(folder->Title);
    return titles;
}

} // namespace

// ---------------------------------------------------------------- build step

int frmVrkSekkeiMain::MakeTanka(CVrkTanka& target)
{
    // The sheet is built in work and reaches target only at the very end, so each early return
    // leaves target as it was. The result is 0 on success, -1 when the kind cannot be made or the
    // user backs out of a choice, and otherwise the code of the step that failed.
    CVrkSekkei& doc = state_.sekkei;
    const bool variant = VrkDec::gVariantMode == 1;
    CVrkTanka work;
    work.sakuseikubun = target.sakuseikubun;
    int result = 0;
    switch (work.sakuseikubun) {
    case 1: {
        if (!windows_.has(SekkeiWindows::Id::JokenTankaMake))
            return -1;
        SekkeiWindows::Call call;
        call.sekkei = &doc;
        call.tanka = &work;
        call.kind = state_.TankaSetteihouhou;
        result = windows_.open(SekkeiWindows::Id::JokenTankaMake, this, call);
        break;
    }
    case 2:
    case 4: {
        // Kinds 2 and 4 share one path and differ in what is picked: 4 explores with 5 and needs a
        // CKisotan, 2 explores with 3 and needs a CSekou.
        const bool market = work.sakuseikubun == 4;
        const CVrkKojiTitle& title = doc.Title;
        TankaObject picked;
        if (!VrkSekkeiCom::ExploreTanka(market ? 5 : 3, 3, QString(), title.kisotanfol,
                                        title.sekotanfol, title.corvanfol, picked))
            return -1;
        const auto* sekou = std::get_if<CSekou>(&picked);
        const auto* kisotan = std::get_if<CKisotan>(&picked);
        // get_if gives null when the pick holds another type. Past this test the pointer that
        // belongs to the kind is set, and the code below uses only that one.
        if (market ? !kisotan : !sekou)
            return -1;
        frmVrkSekkeiSuryoInput quantity(this);
        quantity.Suryo = QStringLiteral("0");
        quantity.Tani = market ? kisotan->Tani : sekou->Tani;
        if (quantity.showModal() != 1)
            return -1;
        {
            ui::BusyScope busy({ssT, ssF});
            result = market ? SekkeiSheetEdit::FillFromKisotan(doc, *kisotan, quantity.Suryo,
                                                               variant, work)
                            : SekkeiSheetEdit::FillFromSekou(doc, state_.TankaSetteihouhou, *sekou,
                                                             quantity.Suryo, variant, work);
        }
        if (result != 0) {
            // Nothing half made is stored: the prices fetched for it go again.
            VrkSekkeiCom::showCalcFailure(doc, QStringLiteral("単価作成"));
            (void)doc.DeleteUnusedTanka(0);
            (void)doc.DeleteUnusedTanka(1);
            return result;
        }
        break;
    }
    case 3:
    case 5:
    case 1001:
        // These kinds open no dialog here and leave result at 0.
        SekkeiSheetEdit::PrepareDirect(work.sakuseikubun, variant, work);
        break;
    default:
        return -1;
    }
    // Only kind 1 can arrive here with a nonzero result: kinds 2 and 4 have returned on theirs,
    // and the direct kinds set none.
    if (result != 0)
        return result;
    // In a document designed 当初 only, the 変更 side of a new sheet follows
    // its 当初 side at every save, as the sides of the sheets not yet
    // changed on 変更 do.
    if (doc.sekkeitaisyo == 0)
        work.flgHenko = false;
    VrkSekkeiCom::CopyTanka(work, target);
    return result;
}

// ---------------------------------------------------------------- commands

bool frmVrkSekkeiMain::prepareNewTanka()
{
    CVrkSekkei& doc = state_.sekkei;
    bool ok = false;
    {
        // The inner block ends the busy state before a failure message opens. The copy from one
        // side to the other runs only after both sides were purged without error.
        ui::BusyScope busy({ssT, ssF});
        ok = doc.DeleteUnusedTankaBoth() == 0;
        if (ok)
            doc.CopyGentoHen();
    }
    if (!ok)
        VrkSekkeiCom::showCalcFailure(doc, QStringLiteral("単価新規作成"));
    return ok;
}

int frmVrkSekkeiMain::askSakuseikubun(const QList<int>& path, int depth)
{
    // The dialog is given the first three folder titles; value() supplies an empty text for a
    // level the path does not have. A cancelled dialog returns 0, which the callers take as no
    // kind chosen.
    const QStringList titles = folderTitles(state_.sekkei, path, depth);
    frmVrkSekkeiNew form(this);
    form.kjkbn = titles.value(0);
    form.kosyu = titles.value(1);
    form.syubetu = titles.value(2);
    form.flgShizai = VrkDec::gVariantMode == 1;
    // This is the same test that MakeTanka makes for kind 1, so the dialog knows beforehand
    // whether that kind can be built.
    form.flgJoken = windows_.has(SekkeiWindows::Id::JokenTankaMake);
    return form.showModal() == 1 ? form.sakuseikubun : 0;
}

void frmVrkSekkeiMain::showAddedTanka(const QList<int>& folderPath, int folderDepth,
                                      const CVrkTanka& sheet)
{
    // The sheet must already stand last in its folder when this is called, because its place is
    // read from the list size. With folder {1, 2} now holding three sheets, the node is added at
    // {1, 2, 3} on level 3.
    CVrkFol* folder = folderAt(state_.sekkei, folderPath, folderDepth);
    if (!folder)
        return;
    QList<int> path = folderPath.mid(0, folderDepth);
    path.append(int(folder->tanka.size()));
    QTreeWidgetItem* node = tvw_->AddNodeTanka(path, folderDepth + 1, tvw_->sheetText(sheet));
    QTreeWidgetItem* folderNode = nullptr;
    if (tvw_->GetNode_byIndex(CVRKTvw::GC_TREE_FOL, folderPath, folderDepth, folderNode))
        tvw_->ExpandNode(folderNode, true);
    state_.flgDataChanged = true;
    state_.flgGouDone = false;
    // The new sheet shows on 当初. The command stored the panel of a sheet
    // shown before it made the new one.
    optS[0]->setChecked(true);
    // The new node is selected only if the switch to side 0 went through. If it did not, the node
    // is still in the tree and the document still counts as changed.
    if (optS_Click(0) && node)
        tvw_->SelectNode(node);
}

void frmVrkSekkeiMain::cmdTanka_Click(int index)
{
    if (index == 0) {
        mnuEditT_New_Click();
        return;
    }
    // The remaining buttons act on a sheet, while index 0 above needs a folder and makes its own
    // test.
    if (!CurNode || state_.CurNodeType != CVRKTvw::GC_TREE_TANKA)
        return;
    if (index == 1)
        mnuEditT_ReNew_Click();
    else if (index == 2)
        mnuEditT_Delete_Click();
}

void frmVrkSekkeiMain::mnuEditT_New_Click()
{
    const QString title = QStringLiteral("単価新規作成");
    if (!CurNode || state_.CurNodeType != CVRKTvw::GC_TREE_FOL) {
        MsgBox(QStringLiteral("一位単価を作成する工種を選択してください"), vbCritical, title);
        return;
    }
    // Path and depth are copied because dialogs run before the sheet is stored; the folder is then
    // looked up again from them instead of reusing the pointer below.
    const QList<int> path = state_.CurFolIdx;
    const int depth = state_.CurLevel;
    CVrkFol* folder = state_.CurFol();
    if (!folder)
        return;
    if (folder->tankaflg == 0) {
        MsgBox(QStringLiteral("このフォルダには単価は作成できません"), vbCritical, title);
        return;
    }
    // The steps below are nested rather than left by return, so that every outcome reaches the
    // line that enables the commands again.
    SetCmdEnabled(false);
    if (prepareNewTanka() && checkSheetSides(title)) {
        if (const int kind = askSakuseikubun(path, depth); kind != 0) {
            // Both watches must exist before MakeTanka runs, since recalcRewritten uses them to
            // find what the build did to the prices of each side and to give it back when the user
            // refuses.
            const SekkeiPriceWatch gen(state_.sekkei, 0);
            const SekkeiPriceWatch hen(state_.sekkei, 1);
            CVrkTanka sheet;
            sheet.sakuseikubun = kind;
            if (MakeTanka(sheet) == 0) {
                if (CVrkFol* target = folderAt(state_.sekkei, path, depth)) {
                    // The sheet goes into the folder before the recalculation, which is handed the
                    // address of the stored one. A refusal takes it out again, so the folder ends
                    // as it began.
                    target->tanka.append(sheet);
                    if (recalcRewritten(gen, hen, &target->tanka.last(), title))
                        showAddedTanka(path, depth, sheet);
                    else
                        target->tanka.removeLast();
                }
            }
        }
    }
    SetCmdEnabled(true);
}

void frmVrkSekkeiMain::mnuEditT_ReNew_Click()
{
    CVrkTanka* sheet = state_.CurTanka();
    if (!CurNode || !sheet)
        return;
    // The sheet replaced is named: a right-click on the tree makes the node
    // under the pointer the one whose menu this is.
    if (MsgBox(QStringLiteral("表示データを消去します。よろしいですか？\n（一位単価「") +
                   sheet->meisyo + QStringLiteral("」）"),
               vbExclamation | vbYesNo, QStringLiteral("再作成")) != vbYes)
        return;
    if (!checkSheetSides(QStringLiteral("再作成"), SekkeiMainController::Priced::ShownSheet))
        return;
    // The last entry of CurFolIdx is the place of the sheet itself, so its folders are the entries
    // before it: a sheet at {1, 2, 3} has depth 2 here.
    const int kind = askSakuseikubun(state_.CurFolIdx, state_.CurLevel - 1);
    if (kind == 0)
        return;
    const SekkeiPriceWatch gen(state_.sekkei, 0);
    const SekkeiPriceWatch hen(state_.sekkei, 1);
    // The replacement is made apart from the shown sheet, so a cancelled or failed build leaves
    // the old one in place.
    CVrkTanka made;
    made.sakuseikubun = kind;
    if (MakeTanka(made) != 0)
        return;
    // The building may have shown dialogs; the selection is still the same.
    sheet = state_.CurTanka();
    if (!sheet)
        return;
    // recalcRewritten gives back prices but not the sheet's content; this copy is what restores
    // that after a refusal.
    const CVrkTanka before = *sheet;
    *sheet = made;
    if (!recalcRewritten(gen, hen, sheet, QStringLiteral("再作成"))) {
        *sheet = before;
        return;
    }
    sheet = state_.CurTanka();
    if (!sheet)
        return;
    // The new content shows on 当初 as it was made: the panel, which showed
    // what it replaced, is not stored over it.
    optS[0]->setChecked(true);
    state_.switchSide(0);
    DispTanka(*ssT, *sheet, 0);
    SetSideEnabled(0);
    CurNode->setText(0, tvw_->sheetText(*sheet));
    state_.flgDataChanged = true;
    state_.flgGouDone = false;
}

void frmVrkSekkeiMain::mnuEditT_ReNewJoken_Click()
{
    CVrkTanka* sheet = state_.CurTanka();
    // The panel is stored before the window opens, because the window works on the stored sheet
    // and would otherwise miss what was just typed.
    if (!CurNode || !sheet || !storeShownSheet() ||
        !checkSheetSides(QStringLiteral("条件単価による再作成"),
                         SekkeiMainController::Priced::ShownSheet))
        return;
    sheet = state_.CurTanka();
    if (!sheet)
        return;
    const SekkeiPriceWatch gen(state_.sekkei, 0);
    const SekkeiPriceWatch hen(state_.sekkei, 1);
    // Unlike MakeTanka, this command hands the document's own sheet to the window, so the content
    // from before must be kept for a refused recalculation.
    const CVrkTanka before = *sheet;
    SekkeiWindows::Call call;
    call.sekkei = &state_.sekkei;
    call.tanka = sheet;
    call.kind = state_.TankaSetteihouhou;
    if (windows_.open(SekkeiWindows::Id::JokenTankaReNew, this, call) != 0)
        return;
    if (!recalcRewritten(gen, hen, state_.CurTanka(), QStringLiteral("条件単価による再作成"))) {
        if (CVrkTanka* shown = state_.CurTanka())
            *shown = before;
        return;
    }
    sheet = state_.CurTanka();
    if (!sheet)
        return;
    // The same rule as at the end of MakeTanka, repeated because this command does not go through
    // it.
    if (state_.sekkei.sekkeitaisyo == 0)
        sheet->flgHenko = false;
    // The sheet is shown again on the side that is current, whereas the full re-creation moves to
    // side 0.
    DispTanka(*ssT, *sheet, state_.sekkei.Sekkeikubun);
    CurNode->setText(0, tvw_->sheetText(*sheet));
    state_.flgDataChanged = true;
    state_.flgGouDone = false;
}

void frmVrkSekkeiMain::mnuEditT_Copy_Click()
{
    const QString title = QStringLiteral("単価複写");
    CVrkTanka* sheet = CurNode ? state_.CurTanka() : nullptr;
    if (!sheet) {
        MsgBox(QStringLiteral("処理が終了しました"), vbInformation, title);
        return;
    }
    CVrkSekkei& doc = state_.sekkei;
    // Storing first makes the copy include what was typed into the panel.
    if (!storeShownSheet() || !checkSheetSides(title, SekkeiMainController::Priced::ShownSheet))
        return;
    frmVrkSekkeiKosyuSel picker(this);
    picker.exetype(1);
    picker.sekkei(&doc);
    picker.ImageListTree(treeImages());
    if (picker.showModal() != 1) {
        MsgBox(QStringLiteral("処理が終了しました"), vbInformation, title);
        return;
    }
    const int depth = picker.SelLevel();
    QList<int> path;
    // The picker numbers its levels from 1, and the path built here has the form folderAt expects.
    for (int i = 1; i <= depth; ++i)
        path.append(picker.SelFolIdx(i));
    SetCmdEnabled(false);
    bool failed = false;
    QString message;
    {
        // One busy spell for the whole command: the window is drawn disabled
        // once, not again between its steps.
        ui::BusyScope busy({ssT, ssF});
        // The error text is fetched at once but shown only after the busy state has ended and the
        // commands are enabled.
        failed = doc.DeleteUnusedTankaBoth() != 0;
        if (failed)
            message = doc.Func_errmsg();
        else
            doc.CopyGentoHen();
        // The purge leaves the folders alone: the selected sheet is where it was.
        sheet = failed ? nullptr : state_.CurTanka();
        CVrkTanka copy;
        // The order of the tests matters: the sheet is dereferenced only when the purge succeeded
        // and a sheet is still selected.
        failed =
            failed || !sheet || VrkSekkeiCom2::CopyTankaWithSekou(doc, *sheet, copy, title) != 0;
        if (!failed) {
            if (CVrkFol* target = folderAt(doc, path, depth)) {
                // The append may move the list's storage, and with it the source sheet when the
                // target is its own folder. The sheet pointer must not be used after this.
                target->tanka.append(copy);
                showAddedTanka(path, depth, copy);
            } else {
                failed = true;
            }
        }
    }
    SetCmdEnabled(true);
    if (!failed)
        MsgBox(QStringLiteral("処理が終了しました"), vbInformation, title);
    else if (!message.isEmpty())
        MsgBox(message, vbCritical, title);
}

void frmVrkSekkeiMain::mnuEditT_Delete_Click()
{
    CVrkTanka* sheet = state_.CurTanka();
    if (!CurNode || !sheet)
        return;
    const QList<int> path = state_.CurFolIdx;
    const int depth = state_.CurLevel;
    // The sheet as the tree shows it: a name typed into the panel and not
    // yet stored shows there already.
    QStringList parts = folderTitles(state_.sekkei, path, depth - 1);
    parts.append(CurNode->text(0));
    if (MsgBox(parts.join(QStringLiteral(" / ")) + QStringLiteral("\n\nを削除します"),
               vbExclamation | vbYesNo, QStringLiteral("単価削除")) != vbYes)
        return;
    CVrkFol* folder = folderAt(state_.sekkei, path, depth - 1);
    if (!folder)
        return;
    // The data goes first and the tree node after it. The sheet pointer is invalid from here on,
    // and the path entry is lowered by 1 to become a list position.
    folder->tanka.removeAt(path.value(depth - 1) - 1);
    tvw_->DeleteNodeTanka(CurNode);
    // The node no longer exists, so the selection state is emptied before DispNodeState reads it
    // and before a later command could store the panel into a deleted sheet.
    CurNode = nullptr;
    tvw_->SelNode(nullptr);
    state_.CurNodeType = 0;
    state_.CurFolIdx.clear();
    state_.CurLevel = 0;
    DispNodeState();
    state_.flgDataChanged = true;
    state_.flgGouDone = false;
}

void frmVrkSekkeiMain::moveTanka(int step)
{
    CVrkTanka* sheet = state_.CurTanka();
    if (!CurNode || !sheet)
        return;
    const QString title = step < 0 ? QStringLiteral("上へ移動") : QStringLiteral("下へ移動");
    const QList<int> path = state_.CurFolIdx;
    const int depth = state_.CurLevel;
    CVrkFol* folder = folderAt(state_.sekkei, path, depth - 1);
    if (!folder)
        return;
    // Places count from 1. In a folder of three sheets, place 2 with step 1 gives 3 and is
    // allowed; place 3 with step 1 gives 4 and is refused.
    const int i = path.value(depth - 1);
    const int t = i + step;
    if (t < 1 || t > folder->tanka.size()) {
        MsgBox(QStringLiteral("移動できません"), vbCritical, title);
        return;
    }
    // The panel must be stored while the current path still leads to its sheet; after the move
    // that path names the neighbour.
    if (!storeShownSheet())
        return;
    folder->tanka.move(i - 1, t - 1);
    QList<int> targetPath = path;
    targetPath[depth - 1] = t;
    QTreeWidgetItem* target = nullptr;
    QTreeWidgetItem* source = CurNode;
    if (!tvw_->GetNode_byIndex(CVRKTvw::GC_TREE_TANKA, targetPath, depth, target))
        return;
    // The nodes stay; their texts follow the sheets.
    target->setText(0, tvw_->sheetText(folder->tanka[t - 1]));
    source->setText(0, tvw_->sheetText(folder->tanka[i - 1]));
    // The screen is stored already: selecting must not store it into the
    // sheet that now stands at the old place.
    CurNode = nullptr;
    state_.CurNodeType = 0;
    // The selection goes to the new place, so the user keeps the same sheet and can move it again.
    tvw_->SelectNode(target);
    state_.flgDataChanged = true;
    state_.flgGouDone = false;
}
