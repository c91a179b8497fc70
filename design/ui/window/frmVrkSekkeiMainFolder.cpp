// The folder panel and the folder commands of 設計書作成.

#include "design/core/SekkeiFolderEdit.h"
#include "design/core/SekkeiNumber.h"
#include "design/core/SekkeiSheetFields.h"
#include "design/ui/window/CVRKTvw.h"
#include "design/ui/window/frmVrkSekkeiKjKbn.h"
#include "design/ui/window/frmVrkSekkeiKosyu.h"
#include "design/ui/window/frmVrkSekkeiMain.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkKiteiDec.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyedTree.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace {

// Builds and fills the panel that lists a folder's contents, and carries out the commands that
// add, rename, delete and move folders. A command copies the selected path and depth from state_,
// has sekkeifolder change the document, then brings the tree and the selection into line with it.
// Adding a lower folder or renaming touches one node and keeps the selection; the other changes
// rebuild the tree, after which old node pointers must not be used. Commands that can alter the
// numbering end in folderChanged.
const QColor kSubFolderBack(228, 228, 228);

// A stored amount that cannot be read shows as it stands, as the sheet's
// own panel shows it: formatted, it showed 0 or a figure of fifty digits.
QString amountText(const QString& value)
{
    if (value == sekkeifolder::Unheld)
        return value;
    return sheetfields::shownAmount(value);
}

QLabel* amountLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(130);
    return label;
}

bool variant()
{
    return VrkDec::gVariantMode == 1;
}

} // namespace

// Creates the widgets once and leaves them without data; DispFol fills them for each folder shown.
void frmVrkSekkeiMain::buildFolderPanel(QWidget* parent)
{
    picFol = new QFrame(parent);
    picFol->setObjectName(QStringLiteral("picFol"));
    auto* folLayout = new QVBoxLayout(picFol);
    folLayout->setContentsMargins(4, 4, 4, 4);
    lblFolTitle = new QLabel(picFol);
    lblFolTitle->setObjectName(QStringLiteral("lblFolTitle"));
    folLayout->addWidget(lblFolTitle);

    ssF = new Grid(picFol);
    ssF->setObjectName(QStringLiteral("ssF"));
    ssF->setOperationMode(Grid::OperationMode::ReadOnly);
    ssF->setMaxCols(3);
    ssF->setMaxRows(0);
    ssF->setDefaultRowHeightPoints(15);
    const QStringList headers = {QStringLiteral("名称"), QStringLiteral("規格"),
                                 QStringLiteral("金額")};
    // Grid columns count from 1 and the list from 0, so column 1 takes headers[0].
    for (int c = 1; c <= 3; ++c)
        ssF->setColHeaderText(c, headers[c - 1]);
    ssF->setColWidth(1, 30);
    ssF->setColWidth(2, 24);
    ssF->setColWidth(3, 16);
    ssF->setAlignment(GridRange::column(3), Qt::AlignRight | Qt::AlignVCenter);
    folLayout->addWidget(ssF, 1);

    auto* sums = new QGridLayout();
    // A pair takes two neighbouring columns: with col 2 the caption stands in column 2 and the
    // amount in column 3. Captions passed with overhead true are also kept in overheadCaptions, so
    // that they can be reached after this method ends.
    const auto addPair = [&](int row, int col, const QString& text, QLabel* value, bool overhead) {
        auto* caption = new QLabel(text, picFol);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sums->addWidget(caption, row, col);
        sums->addWidget(value, row, col + 1);
        if (overhead)
            overheadCaptions.append(caption);
    };
    lblKingakuFol = amountLabel("lblKingakuFol", picFol);
    lblKingakuCyokko = amountLabel("lblKingakuCyokko", picFol);
    lblKingakuKyotu = amountLabel("lblKingakuKyotu", picFol);
    lblKingakuGenba = amountLabel("lblKingakuGenba", picFol);
    lblKingakuIppan = amountLabel("lblKingakuIppan", picFol);
    addPair(0, 0, QStringLiteral("合計金額"), lblKingakuFol, false);
    addPair(1, 0, QStringLiteral("直    工    計"), lblKingakuCyokko, false);
    addPair(1, 2, QStringLiteral("共通（積上）計"), lblKingakuKyotu, true);
    addPair(2, 0, QStringLiteral("現場（積上）計"), lblKingakuGenba, true);
    addPair(2, 2, QStringLiteral("一般（積上）計"), lblKingakuIppan, true);
    cmdFolRecalc = new QPushButton(QStringLiteral("再計算"), picFol);
    cmdFolRecalc->setObjectName(QStringLiteral("cmdFolRecalc"));
    // In a dialog an auto-default button can be pressed by Enter; this one must be clicked on
    // purpose.
    cmdFolRecalc->setAutoDefault(false);
    // Row 0 has only one pair, in columns 0 and 1, which leaves column 3 free for the button.
    sums->addWidget(cmdFolRecalc, 0, 3, Qt::AlignRight);
    // Column 4 holds nothing and takes the spare width, so the pairs stay together on the left.
    sums->setColumnStretch(4, 1);
    folLayout->addLayout(sums);
    connect(cmdFolRecalc, &QPushButton::clicked, this, [this] { mnuOptReCalc_Click(); });
}

// Two kinds of totals are shown: the four labels filled first cover the whole document for the
// given side, while lblKingakuFol adds up just the rows listed for this folder.
void frmVrkSekkeiMain::DispFol(Grid& grid, const CVrkFol& folder, int side)
{
    lblFolTitle->setText(folder.Title);
    // The totals add up the sheets as they stand, as the folder's own total
    // does: a sheet added or edited since the last recalculation counts in
    // both at once.
    const sekkeifolder::Totals totals = sekkeifolder::documentTotals(state_.sekkei, side);
    lblKingakuCyokko->setText(amountText(totals.cyokko));
    lblKingakuKyotu->setText(amountText(totals.kyotu));
    lblKingakuGenba->setText(amountText(totals.genba));
    lblKingakuIppan->setText(amountText(totals.ippan));

    const QList<sekkeifolder::PanelRow> rows = sekkeifolder::panelRows(folder, side);
    {
        // Both guards last until the inner block closes, so they cover the whole refill of the
        // grid.
        Grid::RedrawSuspender redraw(grid);
        Grid::LoadingGuard loading(grid);
        // The loop colours sub-folder rows and never resets a colour, so the old rows are dropped
        // before the new ones are made.
        grid.setMaxRows(0);
        grid.setMaxRows(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            const sekkeifolder::PanelRow& row = rows[r];
            const int gridRow = r + 1;
            grid.setRowHeightPoints(gridRow, 15);
            if (row.folder)
                grid.setBackColor(GridRange::row(gridRow), kSubFolderBack);
            grid.setText(1, gridRow, row.name);
            grid.setText(2, gridRow, row.kikaku);
            grid.setText(3, gridRow, amountText(row.kingaku));
        }
    }
    // Summed from the same rows the grid was filled from, so the total and the list cannot
    // disagree.
    lblKingakuFol->setText(amountText(sekkeifolder::panelTotal(rows)));
}

// For changes that add, remove or reorder folders. Renaming sets flgDataChanged by itself, because
// it must leave flgGouDone alone.
void frmVrkSekkeiMain::folderChanged()
{
    state_.flgDataChanged = true;
    state_.flgGouDone = false;
}

void frmVrkSekkeiMain::clearSelection()
{
    // A sheet's panel goes into its sheet before the selection is dropped,
    // else what the user typed there would be lost. The commands that drop
    // it have read the panel already; a figure refused there was named.
    if (CVrkTanka* sheet = state_.CurTanka())
        GetTankaFromScreen(*ssT, *sheet, state_.sekkei.Sekkeikubun);
    // Cleared before the tree's own selection, so that whatever reacts to the tree's change finds
    // no current node.
    CurNode = nullptr;
    tvw_->SelNode(nullptr);
    tvwTree->setCurrentItem(nullptr);
    tvwTree->clearSelection();
    state_.CurNodeType = 0;
    state_.CurFolIdx.clear();
    state_.CurLevel = 0;
    // Comes last because it has to see the state already emptied.
    DispNodeState();
}

void frmVrkSekkeiMain::mnuEditF_AllClose_Click()
{
    tvw_->AllExpand(false);
    clearSelection();
}

void frmVrkSekkeiMain::mnuEditF_KjKbn_Click()
{
    frmVrkSekkeiKjKbn dialog(this);
    dialog.kjkbn.clear();
    dialog.exetype = 1;
    if (dialog.showModal() != 1)
        return;
    // The selection goes before the top folders move up one place, so that
    // nothing is stored through a path that no longer leads to its node.
    clearSelection();
    (void)sekkeifolder::addTopFolder(state_.sekkei, dialog.kjkbn, variant());
    // A new top folder shifts the places of the others, so the whole tree is built again. Nothing
    // is selected afterwards.
    tvw_->DispSekkeisyoTree();
    folderChanged();
}

// Adds a folder under the selected one. The parent must have folflg 1 and lie at depth 1 or 2, so
// folders go down to level 3 at most.
void frmVrkSekkeiMain::mnuEditF_Kosyu_Click()
{
    if (!CurNode || state_.CurNodeType != CVRKTvw::GC_TREE_FOL)
        return;
    const QList<int> path = state_.CurFolIdx;
    const int depth = state_.CurLevel;
    CVrkFol* folder = state_.CurFol();
    if (!folder || folder->folflg != 1 || depth > 2)
        return;
    frmVrkSekkeiKosyu dialog(this, windows_);
    dialog.kjkbn = sekkeifolder::folderAt(state_.sekkei, path, 1)->Title;
    dialog.kosyu = depth == 1 ? QString() : sekkeifolder::folderAt(state_.sekkei, path, 2)->Title;
    // The mode is the level of the folder being made: under a parent at depth 1 it is 2, under one
    // at depth 2 it is 3. Renaming passes the depth itself, since there the folder already exists.
    dialog.mode = depth + 1;
    dialog.folname.clear();
    dialog.exetype = 1;
    if (dialog.showModal() != 1)
        return;
    // Both counts are taken before the folder is added, because the document changes in the next
    // step. A parent with two folders and three sheets gives AddNodeFol 2 and 3.
    const int n = int(folder->fol.size());
    const int m = int(folder->tanka.size());
    if (sekkeifolder::addLowerFolder(state_.sekkei, path, depth, dialog.folname) == 0)
        return;
    // Only one node is added, so CurNode stays valid and selected, and the panel can be redrawn
    // for the same folder.
    tvw_->AddNodeFol(CurNode, n, m, dialog.folname);
    tvw_->ExpandNode(CurNode, true);
    // The panel lists the new folder too.
    DispFol(*ssF, *state_.CurFol(), state_.sekkei.Sekkeikubun);
    folderChanged();
}

// Renames the selected folder if its editflg is 1. Level 1 has its own dialog; the lower levels
// share the other one, which is also given the names of the folders above.
void frmVrkSekkeiMain::mnuEditF_Rename_Click()
{
    if (!CurNode || state_.CurNodeType != CVRKTvw::GC_TREE_FOL)
        return;
    CVrkFol* folder = state_.CurFol();
    if (!folder || folder->editflg != 1)
        return;
    const QList<int> path = state_.CurFolIdx;
    const int depth = state_.CurLevel;
    QString name;
    if (depth == 1) {
        frmVrkSekkeiKjKbn dialog(this);
        dialog.kjkbn = CurNode->text(0);
        dialog.exetype = 2;
        if (dialog.showModal() != 1)
            return;
        name = dialog.kjkbn;
    } else {
        frmVrkSekkeiKosyu dialog(this, windows_);
        dialog.kjkbn = sekkeifolder::folderAt(state_.sekkei, path, 1)->Title;
        // Only a folder at level 3 has a level 2 folder above it to name; at level 2 this stays
        // empty.
        dialog.kosyu =
            depth == 3 ? sekkeifolder::folderAt(state_.sekkei, path, 2)->Title : QString();
        dialog.folname = CurNode->text(0);
        dialog.mode = depth;
        dialog.exetype = 2;
        if (dialog.showModal() != 1)
            return;
        name = dialog.folname;
    }
    folder->Title = name;
    // The title is stored first, because folderText makes the node's text from the folder.
    CurNode->setText(0, tvw_->folderText(*folder));
    DispFol(*ssF, *folder, state_.sekkei.Sekkeikubun);
    // The numbers do not depend on names: flgGouDone stays.
    state_.flgDataChanged = true;
}

void frmVrkSekkeiMain::mnuEditF_Delete_Click()
{
    if (!CurNode || state_.CurNodeType != CVRKTvw::GC_TREE_FOL)
        return;
    const QString title = QStringLiteral("フォルダ削除");
    const QList<int> path = state_.CurFolIdx;
    const int depth = state_.CurLevel;
    // Only the last 工事区分 gets a message; any other result that is not Allowed ends the command
    // silently.
    switch (sekkeifolder::checkDelete(state_.sekkei, path, depth)) {
    case sekkeifolder::DeleteCheck::LastKubun:
        MsgBox(QStringLiteral("工事区分は最低１つ必要です。削除できません"), vbCritical, title);
        return;
    case sekkeifolder::DeleteCheck::Allowed:
        break;
    default:
        return;
    }
    if (MsgBox(sekkeifolder::deleteQuestion(state_.sekkei, path, depth), vbExclamation | vbYesNo,
               title) != vbYes)
        return;
    (void)sekkeifolder::deleteFolder(state_.sekkei, path, depth);
    // The node of the deleted folder is gone, so the selection passes to its parent.
    selectParentAfterChange(path, depth);
    folderChanged();
}

// Only the sign of step counts: negative moves up, anything else down. Afterwards the parent is
// selected, not the folder that moved.
void frmVrkSekkeiMain::moveFolder(int step)
{
    if (!CurNode || state_.CurNodeType != CVRKTvw::GC_TREE_FOL)
        return;
    const QString title = step < 0 ? QStringLiteral("上へ移動") : QStringLiteral("下へ移動");
    const QList<int> path = state_.CurFolIdx;
    const int depth = state_.CurLevel;
    const CVrkFol* folder = state_.CurFol();
    if (!folder || folder->editflg != 1)
        return;
    const bool moved = step < 0 ? sekkeifolder::moveUp(state_.sekkei, path, depth)
                                : sekkeifolder::moveDown(state_.sekkei, path, depth, variant());
    if (!moved) {
        MsgBox(QStringLiteral("移動できません"), vbCritical, title);
        return;
    }
    selectParentAfterChange(path, depth);
    folderChanged();
}

// Opens the node and everything below it, parents before children. A null node ends it, so a
// failed lookup can be passed in.
void frmVrkSekkeiMain::expandAll(QTreeWidgetItem* node)
{
    if (!node)
        return;
    tvw_->ExpandNode(node, true);
    for (int i = 0; i < node->childCount(); ++i)
        expandAll(node->child(i));
}

// Rebuilds the tree and selects the parent of the folder at path. The path must be the caller's
// own copy: state_.CurFolIdx is cleared here before path is read, and a reference to it would
// arrive empty.
void frmVrkSekkeiMain::selectParentAfterChange(const QList<int>& path, int depth)
{
    tvwTree->setUpdatesEnabled(false);
    tvw_->DispSekkeisyoTree();
    // The old node went with the rebuild: nothing may store into it.
    CurNode = nullptr;
    state_.CurNodeType = 0;
    state_.CurFolIdx.clear();
    state_.CurLevel = 0;
    if (depth <= 1) {
        // Nothing takes the old node's place: no selection, both panels
        // hidden.
        clearSelection();
        tvwTree->setUpdatesEnabled(true);
        return;
    }
    // The lookups stop at level depth - 1, because the last index of path may now belong to
    // another folder or to none.
    QTreeWidgetItem* top = nullptr;
    (void)tvw_->GetNode_byIndex(CVRKTvw::GC_TREE_FOL, path, 1, top);
    QTreeWidgetItem* target = top;
    if (depth == 2) {
        expandAll(top);
    } else {
        // For depth 3 the top folder is opened by one level only, and the level 2 folder, which
        // becomes the target, is opened completely.
        tvw_->ExpandNode(top, true);
        QTreeWidgetItem* kosyu = nullptr;
        (void)tvw_->GetNode_byIndex(CVRKTvw::GC_TREE_FOL, path, 2, kosyu);
        expandAll(kosyu);
        target = kosyu;
    }
    tvwTree->setUpdatesEnabled(true);
    // A lookup that found nothing leaves target null, and the window then shows no selection.
    if (target)
        tvw_->SelectNode(target);
    else
        clearSelection();
}
