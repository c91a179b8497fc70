/*
 * Shows a design document's tree fully opened and lets the user pick one node from it. The caller
 * sets the document, the pictures and exetype before showModal, because formLoad reads them to
 * fill the tree and word the guide. A click on a node records its type, level and index path; 選択
 * or a double click then accepts that record, after checking it when exetype is 1. The caller
 * reads the result through Status and the Sel getters.
 */
#include "design/ui/window/frmVrkSekkeiKosyuSel.h"

#include "design/core/CVrkSekkei.h"
#include "design/ui/window/CVRKTvw.h"
#include "design/ui/window/TreeSizeDelegate.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/KeyedTree.h"
#include "platform/ui/WindowPlacement.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmVrkSekkeiKosyuSel::frmVrkSekkeiKosyuSel(QWidget* parent) : FormDialog(parent)
{
    setWindowTitle(QStringLiteral("工種選択"));
    setObjectName(QStringLiteral("frmVrkSekkeiKosyuSel"));
    auto* layout = new QVBoxLayout(this);
    lblGuide = new QLabel(this);
    lblGuide->setObjectName(QStringLiteral("lblGuide"));
    layout->addWidget(lblGuide);
    tvwTree = new ui::KeyedTree(this);
    tvwTree->setObjectName(QStringLiteral("tvwTree"));
    tvwTree->setHeaderHidden(true);
    tvwTree->setTextElideMode(Qt::ElideNone);
    // With eliding off and the last section not stretched, the column grows to its longest name,
    // so a deep or long name is scrolled to, not cut short.
    tvwTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tvwTree->header()->setStretchLastSection(false);
    tvwTree->setItemDelegate(new TreeSizeDelegate(tvwTree));
    // Every node is one line with a picture of the same size: the rows are
    // measured once, not one by one at every layout.
    tvwTree->setUniformRowHeights(true);
    layout->addWidget(tvwTree, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    cmdOK0 = new QPushButton(QStringLiteral("選択"), this);
    cmdOK0->setObjectName(QStringLiteral("cmdOK0"));
    cmdOK1 = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdOK1->setObjectName(QStringLiteral("cmdOK1"));
    cmdOK1->setAutoDefault(false);
    buttons->addWidget(cmdOK0);
    buttons->addWidget(cmdOK1);
    layout->addLayout(buttons);
    ui::resizeTwips(this, 5400, 6600);

    tvw_ = new CVRKTvw(this);
    connect(tvwTree, &ui::KeyedTree::nodeClicked, this,
            [this](QTreeWidgetItem* node) { tvwTree_NodeClick(node); });
    connect(tvwTree, &ui::KeyedTree::nodeDoubleClicked, this, [this] { cmdOK_Click(0); });
    connect(cmdOK0, &QPushButton::clicked, this, [this] { cmdOK_Click(0); });
    connect(cmdOK1, &QPushButton::clicked, this, [this] { cmdOK_Click(1); });
}

frmVrkSekkeiKosyuSel::~frmVrkSekkeiKosyuSel() = default;

// status_ starts as 2, so a new dialog closed without either button reports cancelled.
int frmVrkSekkeiKosyuSel::showModal()
{
    exec();
    return status_;
}

void frmVrkSekkeiKosyuSel::formLoad()
{
    ui::centreOnScreen(this);
    lblGuide->setText(exetype_ == 1 ? QStringLiteral("複写先の工種を選択してください")
                                    : QStringLiteral("工種または一位単価を選択してください"));
    tvw_->Hook(tvwTree, images_, sekkei_, exetype_ == 1 ? 0 : 1);
    tvw_->DispSekkeisyoTree();
    tvw_->AllExpand(true);
}

// The old record is cleared first, so a null node leaves type 0, level 0 and an empty path, not
// those of the node picked before.
void frmVrkSekkeiKosyuSel::tvwTree_NodeClick(QTreeWidgetItem* node)
{
    selNode_ = node;
    selNodeType_ = 0;
    selLevel_ = 0;
    selFolIdx_.clear();
    if (node)
        tvw_->GetFolIndex(node, selNodeType_, selFolIdx_, selLevel_);
}

void frmVrkSekkeiKosyuSel::cmdOK_Click(int index)
{
    if (index == 1) {
        status_ = 2;
        close();
        return;
    }
    if (exetype_ == 1) {
        if (!selNode_ || selNodeType_ != CVRKTvw::GC_TREE_FOL) {
            MsgBox(QStringLiteral("工種を選択してください"), vbCritical, windowTitle());
            return;
        }
        const CVrkFol* folder = nullptr;
        const QList<CVrkFol>* level = sekkei_ ? &sekkei_->fol : nullptr;
        // Walks down the 1-based path: with entries 2, 1 and level 2 it takes fol[1], then fol[0]
        // inside it. An entry missing from the path reads as 0, giving index -1, and is refused
        // like one past the end.
        for (int i = 0; level && i < selLevel_; ++i) {
            const int at = selFolIdx_.value(i) - 1;
            if (at < 0 || at >= level->size()) {
                folder = nullptr;
                break;
            }
            folder = &(*level)[at];
            level = &folder->fol;
        }
        // folder is also null without a document or at level 0. A refusal leaves the dialog open
        // for another pick.
        if (!folder || folder->tankaflg == 0) {
            MsgBox(QStringLiteral("このフォルダには単価は複写できません"), vbCritical,
                   windowTitle());
            return;
        }
    }
    status_ = 1;
    close();
}
