// The row commands of the design-document window: add, edit, delete and move
// rows, edit the job's copy of a row's price, recalculate the sheet and
// replace a row's price by a searched one.

#include "design/core/SekkeiPriceWatch.h"
#include "design/core/SekkeiSheetEdit.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/core/VrkSekkeiCom2.h"
#include "design/ui/window/CVRKTvw.h"
#include "design/ui/window/frmVrkRecalcParam.h"
#include "design/ui/window/frmVrkSekkeiGyoAdd.h"
#include "design/ui/window/frmVrkSekkeiGyoEdit.h"
#include "design/ui/window/frmVrkSekkeiMain.h"
#include "design/ui/window/frmVrkSekkeiSuryoInput.h"
#include "job/core/VrkDec.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyedTree.h"

#include <algorithm>

namespace {

// Carries out the row commands on one side of the shown sheet: Hen when the side is 1, otherwise
// Gen. The click handler first stores the panel into the sheet and checks the side, then calls a
// helper that asks the user, edits the document and reports whether anything changed. Only then
// does the handler price the sheet and draw it again, so helpers leave the grid alone. Row numbers
// count from 1 as in the grid, so row r is gyo[r - 1]. Sheet pointers are fetched again after
// steps that open windows or recalculate.
CVrkTankaS& sideOf(CVrkTanka& sheet, int side)
{
    return side == 1 ? sheet.Hen : sheet.Gen;
}

} // namespace

// The index picks the command: 0 adds, 1 edits, 2 deletes, 3 and 4 move up and down, 6 edits the
// price, 7 recalculates and 8 searches. 5 has no command.
void frmVrkSekkeiMain::cmdTankaGyo_Click(int index)
{
    CVrkTanka* sheet = CurNode ? state_.CurTanka() : nullptr;
    // This check also keeps the later titles[index] within its nine entries.
    if (!sheet || index == 5 || index < 0 || index > 8)
        return;
    CVrkSekkei& doc = state_.sekkei;
    const int side = doc.Sekkeikubun;
    // 0 stands for an empty sheet, on which adding and recalculating can still run.
    const int r = ssT->maxRows() > 0 ? ssT->activeRow() : 0;
    const int col = std::max(ssT->activeCol(), 1);
    const bool needsRow = index != 0 && index != 7;
    if (needsRow && (r < 1 || r > ssT->maxRows()))
        return;
    if (r >= 1)
        ssT->selectBlock(1, r, ssT->maxCols(), r);
    // Must come before the copy and the command: both work on the document's sheet, which has to
    // hold what the user typed. A refused figure ends the command here.
    if (!storeShownSheet())
        return;
    // Each of these prices the sheet again: a side whose stored figures its
    // rows no longer give is asked about first, not re-priced on the way.
    static const QString titles[] = {
        QStringLiteral("行追加"),   QStringLiteral("行編集"), QStringLiteral("行削除"),
        QStringLiteral("行移動"),   QStringLiteral("行移動"), QString(),
        QStringLiteral("単価修正"), QStringLiteral("再計算"), QStringLiteral("単価検索")};
    if (!checkSide(side, titles[index], SekkeiMainController::Priced::ShownSheet))
        return;
    sheet = state_.CurTanka();
    if (!sheet)
        return;
    // A price the command rewrites is used by other sheets as well.
    const SekkeiPriceWatch prices(doc, side);
    // Taken after the panel was stored, so going back to it undoes the command but keeps the typed
    // figures.
    const CVrkTanka before = *sheet;

    // The row to make active at the end. Adding, deleting and moving set it anew; the other
    // commands stay on r.
    int n = r;
    // Stays 0 except for 再計算, where the user's choice in the dialog replaces it.
    int method = 0;
    bool changed = false;
    switch (index) {
    case 0:
        changed = addGyo(n);
        break;
    case 1:
        changed = editGyo(r);
        break;
    case 2:
        changed = deleteGyo(r, n);
        break;
    case 3:
    case 4:
        changed = moveGyo(r, index == 3 ? -1 : 1);
        n = index == 3 ? r - 1 : r + 1;
        break;
    case 6:
        changed = editGyoTanka(r);
        break;
    case 7:
        changed = recalcTanka(method);
        break;
    case 8:
        changed = searchGyoTanka(r);
        break;
    default:
        break;
    }
    // Cancelled and refused commands leave here, before any flag is set or anything is calculated.
    if (!changed)
        return;
    sheet = state_.CurTanka();
    if (!sheet)
        return;
    // These four commands can touch prices that other sheets use too, so they go through
    // checkUsers and repriceSheet. Deleting, moving and searching calculate this sheet alone.
    if (index == 0 || index == 1 || index == 6 || index == 7) {
        int status = 0;
        {
            ui::BusyScope busy({tvwTree, picCmd, ssT, ssF});
            // The other sheets that use a price the command rewrote are
            // priced at it below: what they showed that their rows no longer
            // gave is told first, and いいえ gives the command back.
            if (!state_.checkUsers(prices, sheet, titles[index])) {
                *sheet = before;
                // The document's sheet was just put back, and the panel has to match it or the
                // next store would write something else.
                DispTanka(*ssT, *sheet, side);
                if (r >= 1 && r <= ssT->maxRows())
                    ssT->setActiveCell(col, r);
                return;
            }
            state_.flgDataChanged = true;
            // 再計算 changes no rows, so it leaves flgGouDone as it is.
            if (index != 7)
                state_.flgGouDone = false;
            // Every sheet that uses a rewritten price shows its new figures
            // when the command ends, and the folder sums and 直工計 with
            // them: the save has nothing to ask about them. A price the
            // sheet's own recalculation reads again from the unit-price
            // folders (再計算 with 取り込み) is rewritten by that.
            status = state_.repriceSheet(prices, method, *sheet);
        }
        // A status of -2 gets no message here. With any status the sheet is still drawn below as
        // the calculation left it.
        if (status != 0 && status != -2)
            VrkSekkeiCom::showCalcFailure(doc, QStringLiteral("再計算"));
        sheet = state_.CurTanka();
        if (!sheet)
            return;
    } else {
        state_.flgDataChanged = true;
        // Moving a row also keeps flgGouDone; deleting and searching clear it.
        if (index != 3 && index != 4)
            state_.flgGouDone = false;
        CVrkTanka result;
        // Calculated into a separate sheet and copied over only on success, so a failed
        // calculation does not overwrite the figures.
        if (doc.CalcSekkeiTanka(side, *sheet, result) != 0)
            VrkSekkeiCom::showCalcFailure(doc, QStringLiteral("計算"));
        else
            VrkSekkeiCom::CopyTanka(result, *sheet);
    }
    DispTanka(*ssT, *sheet, side);
    // Deleting the only row gives n = 0, and then no cell is made active.
    if (n >= 1 && n <= ssT->maxRows())
        ssT->setActiveCell(col, n);
}

// Lets the user pick a price, takes it into the job, finds it there and asks for a quantity. The
// row is written only at the very end, so a false return leaves the caller's row untouched.
bool frmVrkSekkeiMain::pickGyoTanka(int gyotype, CVrkTankaGyo& row)
{
    CVrkSekkei& doc = state_.sekkei;
    const int side = doc.Sekkeikubun;
    const QString title = QStringLiteral("行追加");
    const CVrkKojiTitle& folders = doc.Title;
    TankaObject picked;
    if (!VrkSekkeiCom::ExploreTanka(gyotype == 1 ? 0 : 3, 3, QString(), folders.kisotanfol,
                                    folders.sekotanfol, folders.corvanfol, picked))
        return false;
    QString code;
    if (const auto* k = std::get_if<CKisotan>(&picked))
        code = k->CODE;
    else if (const auto* s = std::get_if<CSekou>(&picked))
        code = s->CODE;
    // A cancelled pick, or one that holds neither kind of price, gives no code and adds nothing.
    if (code.isEmpty())
        return false;
    CVrkTanka* sheet = state_.CurTanka();
    if (!sheet)
        return false;
    const CVrkTankaS& s = sideOf(*sheet, side);
    doc.KaisoFukasa_Start = 1;
    // A failure is reported but does not end the method; whether the price can be found in the
    // job's list below decides that.
    if (doc.Get1Tanka_fromTankaDB(side, state_.TankaSetteihouhou, code, s.RWari, s.RWariHyo) != 0)
        VrkSekkeiCom::showCalcFailure(doc, title);
    QString jobCode;
    QString unit;
    if (gyotype == 1) {
        const QList<CVrkKisoTan>& list = side == 1 ? doc.KisoTanHen : doc.KisoTanGen;
        // The position counts from 1 and anything lower means not found, so position 1 is list[0].
        const int at = CVrkSekkei::CheckKisotan_inCollection(list, code);
        if (at < 1) {
            MsgBox(QStringLiteral("基礎単価が取り込めません"), vbCritical, title);
            return false;
        }
        jobCode = list[at - 1].kisotan.CODE;
        unit = list[at - 1].kisotan.Tani;
    } else {
        const QList<CVrkSekouTan>& list = side == 1 ? doc.SekouTanHen : doc.SekouTanGen;
        // A 施工単価 is looked up by its code together with the side's surcharge, RWari and RWariHyo;
        // a 基礎単価 is looked up by code alone.
        const int at = CVrkSekkei::CheckSekoutan_inCollection(list, code, s.RWari, s.RWariHyo);
        if (at < 1) {
            MsgBox(QStringLiteral("施工単価が取り込めません"), vbCritical, title);
            return false;
        }
        jobCode = list[at - 1].Sekou.CODE;
        unit = list[at - 1].Sekou.Tani;
    }
    frmVrkSekkeiSuryoInput quantity(this);
    quantity.Suryo = QStringLiteral("0");
    quantity.Tani = unit;
    if (quantity.showModal() != 1)
        return false;
    // Code and unit come from the job's own entry, not from the picked object, so the row refers
    // to what the job holds.
    row = SekkeiSheetEdit::NewGyo(gyotype);
    row.Code = jobCode;
    row.Suryo = quantity.Suryo;
    return true;
}

// Appends a row at the end of the sheet, wherever the active row is. showRow is set only when the
// row stays.
bool frmVrkSekkeiMain::addGyo(int& showRow)
{
    frmVrkSekkeiGyoAdd kinds(this);
    kinds.exetype = 1;
    kinds.flgShizai = VrkDec::gVariantMode == 1;
    if (kinds.showModal() != 1)
        return false;
    const int gyotype = kinds.gyotype;
    CVrkTankaGyo row;
    switch (gyotype) {
    case 1:
    case 2:
        if (!pickGyoTanka(gyotype, row))
            return false;
        break;
    case 3:
    case 4:
        row = SekkeiSheetEdit::NewGyo(gyotype);
        break;
    default:
        // 資材 adds nothing.
        return false;
    }
    CVrkTanka* sheet = state_.CurTanka();
    if (!sheet)
        return false;
    CVrkTankaS& s = sideOf(*sheet, state_.sekkei.Sekkeikubun);
    s.gyo.append(row);
    const int last = int(s.gyo.size());
    // Kind 4 is filled in by the user at once. The editor works on a row already in the sheet, so
    // the row is appended first and taken out again if the editing is given up.
    if (gyotype == 4 && !editGyo(last)) {
        sheet = state_.CurTanka();
        sideOf(*sheet, state_.sekkei.Sekkeikubun).gyo.removeLast();
        return false;
    }
    showRow = last;
    return true;
}

// Opens the editor directly on the document's row. The return value says whether the sheet must be
// priced again.
bool frmVrkSekkeiMain::editGyo(int r)
{
    CVrkTanka* sheet = state_.CurTanka();
    if (!sheet)
        return false;
    const int side = state_.sekkei.Sekkeikubun;
    CVrkTankaS& s = sideOf(*sheet, side);
    if (r < 1 || r > s.gyo.size())
        return false;
    const int kind = s.gyo[r - 1].gyotype;
    // Only kinds 1 and 2 have a code that formulas may refer to; for the others this stays empty
    // and skips the replacement below.
    const QString oldCode = kind == 1 || kind == 2 ? s.gyo[r - 1].Code : QString();
    frmVrkSekkeiGyoEdit editor(this, windows_);
    editor.TankaSetteihouhou = state_.TankaSetteihouhou;
    editor.sekkei = &state_.sekkei;
    editor.tanka = sheet;
    editor.CurRow = r;
    const int status = editor.showModal();
    CVrkTankaS& edited = sideOf(*sheet, side);
    // If the row now has another code, formulas on this side that name the old one are switched to
    // the new. This happens before the status is looked at, and the row number is checked again
    // because the list may have changed in the editor.
    if (!oldCode.isEmpty() && r <= edited.gyo.size() && edited.gyo[r - 1].Code != oldCode)
        VrkSekkeiCom2::ReplaceSikiRefs(edited, oldCode, edited.gyo[r - 1].Code);
    // Status 2 alone counts as no change.
    return status != 2;
}

bool frmVrkSekkeiMain::deleteGyo(int r, int& showRow)
{
    CVrkTanka* sheet = state_.CurTanka();
    CVrkTankaS& s = sideOf(*sheet, state_.sekkei.Sekkeikubun);
    const QString title = QStringLiteral("行削除");
    if (const int block = SekkeiSheetEdit::DeleteGyoBlock(s.gyo, r); block != 0) {
        // The row itself may be free: then what stops it is the numbers of
        // the rows after it, which a formula names.
        MsgBox(block == 3
                   ? QStringLiteral("計算式で使用されている行の行番号が変わるので削除できません\n"
                                    "先に、計算式を修正してください")
                   : QStringLiteral("この単価は計算式で使用されているため削除できません\n"
                                    "先に、計算式を修正してください"),
               vbCritical, title);
        return false;
    }
    // The row is named: a right-click makes the row under the pointer the
    // one deleted, and the user sees which before it goes.
    const QString name = s.gyo[r - 1].meisyo.trimmed();
    const QString row = name.isEmpty()
                            ? QStringLiteral("（%1 行目）").arg(r)
                            : QStringLiteral("（%1 行目　%2）").arg(QString::number(r), name);
    if (MsgBox(QStringLiteral("指定行を削除します\n") + row, vbExclamation | vbOKCancel, title) !=
        vbOK)
        return false;
    s.gyo.removeAt(r - 1);
    // The row that moves up into the gap becomes active, or the new last row. With five rows,
    // deleting row 2 gives 2 and deleting row 5 gives 4; deleting the only row gives 0.
    showRow = std::min(r, int(s.gyo.size()));
    return true;
}

// Swaps row r with its neighbour, step being -1 or 1. At the first or last row it returns false
// without a message.
bool frmVrkSekkeiMain::moveGyo(int r, int step)
{
    CVrkTanka* sheet = state_.CurTanka();
    CVrkTankaS& s = sideOf(*sheet, state_.sekkei.Sekkeikubun);
    const int t = r + step;
    if (t < 1 || t > s.gyo.size())
        return false;
    // A swap changes the numbers of both rows, so neither may be one whose number a formula relies
    // on.
    if (SekkeiSheetEdit::MoveGyoBlocked(s.gyo, r) || SekkeiSheetEdit::MoveGyoBlocked(s.gyo, t)) {
        MsgBox(QStringLiteral("計算式で使用されている行の行番号が変わるので移動できません\n"
                              "先に、計算式を修正してください"),
               vbCritical, QStringLiteral("行移動"));
        return false;
    }
    s.gyo.swapItemsAt(r - 1, t - 1);
    return true;
}

// Edits the job's copy of the price that the row refers to, not the row itself. Only kinds 1 and 2
// have such a copy.
bool frmVrkSekkeiMain::editGyoTanka(int r)
{
    CVrkTanka* sheet = state_.CurTanka();
    CVrkSekkei& doc = state_.sekkei;
    const int side = doc.Sekkeikubun;
    const CVrkTankaS& s = sideOf(*sheet, side);
    const CVrkTankaGyo& row = s.gyo[r - 1];
    const QString title = QStringLiteral("単価修正");
    SekkeiWindows::Call call;
    call.sekkei = &doc;
    call.tanka = sheet;
    call.kind = side;
    call.code = row.Code;
    call.method = state_.TankaSetteihouhou;
    if (row.gyotype == 1) {
        const int at = CVrkSekkei::CheckKisotan_inCollection(
            side == 1 ? doc.KisoTanHen : doc.KisoTanGen, row.Code);
        if (at < 1) {
            MsgBox(QStringLiteral("工事内に基礎単価がありません"), vbCritical, title);
            return false;
        }
        // The windows are given the position as the lookup returned it, counted from 1.
        call.index = at;
        return windows_.open(SekkeiWindows::Id::frmVrkKisotanEdit, this, call) == 1;
    }
    if (row.gyotype == 2) {
        const int at = CVrkSekkei::CheckSekoutan_inCollection(
            side == 1 ? doc.SekouTanHen : doc.SekouTanGen, row.Code, s.RWari, s.RWariHyo);
        if (at < 1) {
            MsgBox(QStringLiteral("工事内に施工単価がありません"), vbCritical, title);
            return false;
        }
        call.index = at;
        // This window reports a change with 6, whereas the one for 基礎単価 uses 1.
        return windows_.open(SekkeiWindows::Id::frmVrkSekou, this, call) == 6;
    }
    MsgBox(QStringLiteral("指定行には単価が設定されていません"), vbCritical, title);
    return false;
}

// Only asks for the way to calculate; the click handler passes the method on to repriceSheet.
bool frmVrkSekkeiMain::recalcTanka(int& method)
{
    CVrkKojiTitle& title = state_.sekkei.Title;
    frmVrkRecalcParam dialog(this);
    dialog.taisyo = 2;
    dialog.kisotanfol = title.kisotanfol;
    dialog.sekotanfol = title.sekotanfol;
    // Runs while the dialog is open. The dialog's folder names are refreshed from the job's title
    // only when the change succeeded, so a cancelled change leaves them as shown.
    dialog.changeFolders = [this, &title](QString& kisotanfol, QString& sekotanfol) {
        const int result = Do_mnuOptTankaFol();
        if (result == 0) {
            kisotanfol = title.kisotanfol;
            sekotanfol = title.sekotanfol;
        }
        return result;
    };
    if (dialog.showModal() != 1)
        return false;
    method = dialog.Calctype;
    return true;
}

bool frmVrkSekkeiMain::searchGyoTanka(int r)
{
    CVrkTanka* sheet = state_.CurTanka();
    const int side = state_.sekkei.Sekkeikubun;
    CVrkTankaS& s = sideOf(*sheet, side);
    const CVrkTankaGyo& row = s.gyo[r - 1];
    // Only kinds 1 and 4 can have their price replaced by a searched one.
    if (row.gyotype != 1 && row.gyotype != 4) {
        MsgBox(QStringLiteral("指定された行は、単価検索による単価の入れ替えはできません"),
               vbCritical, QStringLiteral("単価検索"));
        return false;
    }
    // The search sees the row as it stands and hands back what it adopted.
    CVrkTanka exchange;
    // The window gets a sheet of its own with just this row, so the search cannot alter the
    // document and its result comes back as row 0.
    sideOf(exchange, side).gyo = {row};
    SekkeiWindows::Call call;
    call.sekkei = &state_.sekkei;
    call.tanka = &exchange;
    call.kind = side;
    call.caption = windowTitle();
    if (windows_.open(SekkeiWindows::Id::SearchTanka, this, call) != 1)
        return false;
    const QList<CVrkTankaGyo>& back = sideOf(exchange, side).gyo;
    if (back.isEmpty())
        return false;
    SekkeiSheetEdit::SearchedTanka found;
    found.meisyo = back[0].meisyo;
    found.Kikaku = back[0].Kikaku;
    found.Tani = back[0].Tani;
    found.tanka = back[0].tanka;
    found.Tekiyo = back[0].Tekiyo;
    // Tried on a copy of the sheet first: a price the sheet cannot hold leaves
    // the row as it was, rather than beside its old amount with every later
    // save refused.
    CVrkTanka trial = *sheet;
    SekkeiSheetEdit::ReplaceBySearched(sideOf(trial, side), r, found);
    CVrkTanka computed;
    if (state_.sekkei.CalcSekkeiTanka(side, trial, computed) != 0) {
        VrkSekkeiCom::showCalcFailure(state_.sekkei, QStringLiteral("計算"));
        return false;
    }
    // Only the row is taken over here. The trial's figures are dropped, because the click handler
    // calculates the sheet again once this returns true.
    SekkeiSheetEdit::ReplaceBySearched(s, r, found);
    return true;
}
