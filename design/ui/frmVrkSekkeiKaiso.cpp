/*
 * Shows one sheet's unit prices as a tree and opens the editor that fits the selected price.
 * buildTree turns the sheet into nodes_ and mirrors them in the tree widget; a click remembers the
 * widget item, and selectedNode finds its node again by key. cmd_Click checks that node against
 * the document, opens the editor, then recalculates the sheet and rebuilds the tree. sekkei and
 * CurTanka belong to the caller and must be set before the dialog loads, otherwise the tree stays
 * empty.
 */
#include "design/ui/frmVrkSekkeiKaiso.h"

#include "design/core/CVrkSekkei.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/ui/DialogParts.h"
#include "design/ui/window/frmVrkSekkeiMain.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/KeyedTree.h"
#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace {

const QString kEditTitle = QStringLiteral("単価修正");

} // namespace

frmVrkSekkeiKaiso::frmVrkSekkeiKaiso(QWidget* parent, SekkeiWindows windows)
    : FormDialog(parent), windows_(std::move(windows))
{
    setObjectName(QStringLiteral("frmVrkSekkeiKaiso"));
    setWindowTitle(QStringLiteral("階層表示"));
    auto* layout = new QVBoxLayout(this);
    tvwTree = new ui::KeyedTree(this);
    tvwTree->setObjectName(QStringLiteral("tvwTree"));
    tvwTree->setHeaderHidden(true);
    // No eliding, content-sized columns and no stretched last section together let a deep or long
    // row scroll sideways instead of being cut off.
    tvwTree->setTextElideMode(Qt::ElideNone);
    tvwTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tvwTree->header()->setStretchLastSection(false);
    tvwTree->setImages(frmVrkSekkeiMain::treeImages());
    layout->addWidget(tvwTree);
    auto* strip = new QHBoxLayout();
    strip->addStretch();
    cmd = dialogparts::button(kEditTitle, "cmd", this);
    cmdClose = dialogparts::button(QStringLiteral("閉じる"), "cmdClose", this);
    strip->addWidget(cmd);
    strip->addWidget(cmdClose);
    layout->addLayout(strip);
    ui::resizeTwips(this, 6800, 6000);

    // 単価修正 opens the job's basic or construction unit-price editor.
    if (!windows_.has(SekkeiWindows::Id::frmVrkKisotanEdit) ||
        !windows_.has(SekkeiWindows::Id::frmVrkSekou)) {
        // Which editor is needed is known only once a node is chosen, so the button is off unless
        // both are present.
        cmd->setEnabled(false);
        cmd->setToolTip(SekkeiWindows::notYetAvailable());
    }
    connect(cmd, &QPushButton::clicked, this, [this] { cmd_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    connect(tvwTree, &ui::KeyedTree::nodeClicked, this,
            [this](QTreeWidgetItem* node) { node_ = node; });
}

// The status starts at 7 on each load and turns 6 after the first changing edit; a later cancelled
// edit does not set it back.
void frmVrkSekkeiKaiso::formLoad()
{
    ui::centreOnScreen(this);
    buildTree();
    status_ = 7;
}

void frmVrkSekkeiKaiso::buildTree()
{
    tvwTree->clearNodes();
    // clearNodes removes the widget items, so the remembered item must be dropped with them or it
    // would dangle.
    node_ = nullptr;
    if (!sekkei || !CurTanka)
        return;
    nodes_ = sekkeikaiso::BuildTree(*sekkei, *CurTanka);
    tvwTree->setUpdatesEnabled(false);
    for (const sekkeikaiso::Node& node : std::as_const(nodes_)) {
        // Only nodes of kind 2 get a separate picture for the expanded state.
        const QString open = node.kind == 2 ? QStringLiteral("SekoOpen") : QString();
        if (node.parentKey.isEmpty())
            tvwTree->addNode(nullptr, ui::KeyedTree::Relation::Last, node.key, node.text,
                             node.picture);
        else
            tvwTree->addNode(node.parentKey, ui::KeyedTree::Relation::Child, node.key, node.text,
                             node.picture, open);
    }
    tvwTree->setUpdatesEnabled(true);
    tvwTree->setAllExpanded(true);
    if (tvwTree->topLevelItemCount() > 0)
        tvwTree->selectNode(tvwTree->topLevelItem(0));
}

// Returns a pointer into nodes_, so it holds only until buildTree assigns a new list. Null when
// nothing was clicked or no key matches.
const sekkeikaiso::Node* frmVrkSekkeiKaiso::selectedNode() const
{
    if (!node_)
        return nullptr;
    const QString key = ui::KeyedTree::key(node_);
    for (const sekkeikaiso::Node& node : nodes_) {
        if (node.key == key)
            return &node;
    }
    return nullptr;
}

// Works in three stages: identify the price, edit it, recalculate. Kind 1 is looked up among the
// basic prices and kind 2 among the construction prices of the side being edited. The node pointer
// is not used after the editor returns, because the rebuild replaces nodes_.
void frmVrkSekkeiKaiso::cmd_Click()
{
    const sekkeikaiso::Node* node = selectedNode();
    // The code is the text before the first "/", classified as a code: the
    // sheet's own name is no price, whatever it reads.
    const QString code = node ? node->text.section(u'/', 0, 0) : QString();
    const int kind = node && node->kind != 0 ? VrkSubFromVrk4::GetCodeKind(code) : -1;
    if (!sekkei || !CurTanka || (kind != 1 && kind != 2)) {
        MsgBox(QStringLiteral("単価が選択されていません"), vbCritical, kEditTitle);
        return;
    }
    const int side = sekkei->Sekkeikubun;
    // The node keeps the position the tree was built with: a nested price
    // is the copy under its parent price's labour surcharge.
    const qsizetype size = kind == 1 ? (side == 1 ? sekkei->KisoTanHen : sekkei->KisoTanGen).size()
                                     : (side == 1 ? sekkei->SekouTanHen : sekkei->SekouTanGen).size();
    // The kind read from the code must agree with the node's own, and the position counts from 1:
    // with three prices in the list, 1 to 3 pass while 0 and 4 are refused.
    if (node->kind != kind || node->index < 1 || node->index > size) {
        MsgBox(kind == 1 ? QStringLiteral("工事内に基礎単価がありません")
                         : QStringLiteral("工事内に施工単価がありません"),
               vbCritical, kEditTitle);
        return;
    }
    SekkeiWindows::Call call;
    call.sekkei = sekkei;
    call.tanka = CurTanka;
    call.kind = side;
    call.index = node->index;
    call.method = TankaSetteihouhou;
    call.depth = node->depth;
    int result = 7;
    if (kind == 1)
        result = windows_.open(SekkeiWindows::Id::frmVrkKisotanEdit, this, call) == 1 ? 6 : 7;
    else
        result = windows_.open(SekkeiWindows::Id::frmVrkSekou, this, call);
    if (result != 6)
        return;
    sekkei->KaisoFukasa_Start = 1;
    int status = 0;
    {
        // The inner block ends the busy state before a failure message appears or the tree is
        // rebuilt.
        ui::BusyScope busy({tvwTree, cmd, cmdClose});
        status = sekkei->ReCalcSekkeiTanka(side, 0, *CurTanka);
    }
    if (status != 0)
        VrkSekkeiCom::showCalcFailure(*sekkei, QStringLiteral("再計算"));
    else
        buildTree();
    // Set even when the recalculation failed, since the editor has already changed the price by
    // then. In that case the tree keeps its former nodes.
    status_ = 6;
}
