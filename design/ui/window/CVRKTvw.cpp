/*
 * Shows a design document as a tree of folders, sheets and, on request, the unit prices used by
 * each sheet row. Hook must come first to supply the tree, the document and the level of detail;
 * DispSekkeisyoTree then rebuilds all nodes by walking the document downwards. Each node carries a
 * text key built from 1-based positions, so sheet 3 in folder 2 of folder 1 is 1/2/3_. The add,
 * delete and find methods work on those keys alone and leave the document untouched, so the
 * numbering in the tree has to stay gapless.
 */
#include "design/ui/window/CVRKTvw.h"

#include "design/core/CVrkSekkei.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/ui/KeyedTree.h"

namespace {

const QString kFolClose = QStringLiteral("FolClose");
const QString kFolOpen = QStringLiteral("FolOpen");
const QString kTankahyo = QStringLiteral("Tankahyo");
const QString kSekoClose = QStringLiteral("SekoClose");
const QString kSekoOpen = QStringLiteral("SekoOpen");
const QString kKisotan = QStringLiteral("Kisotan");

} // namespace

CVRKTvw::CVRKTvw(QObject* parent) : QObject(parent) {}

QTreeWidgetItem* CVRKTvw::SelNode() const
{
    // A node removed from the tree since it was selected reads as none.
    if (!tree_ || !selNode_)
        return nullptr;
    return tree_->node(ui::KeyedTree::key(selNode_)) == selNode_ ? selNode_ : nullptr;
}

void CVRKTvw::SelNode(QTreeWidgetItem* node)
{
    selNode_ = node;
}

// May be called again to change tree or document. The old tree is disconnected first, or clicks in
// it would still overwrite the selection kept here. Passing a null tree detaches the object.
// Nothing is drawn until DispSekkeisyoTree runs.
void CVRKTvw::Hook(ui::KeyedTree* tree, const QHash<QString, QIcon>& images, CVrkSekkei* sekkei,
                   int hyotype)
{
    if (tree_)
        disconnect(tree_, nullptr, this, nullptr);
    tree_ = tree;
    sekkei_ = sekkei;
    hyotype_ = hyotype;
    selNode_ = nullptr;
    if (!tree_)
        return;
    tree_->setImages(images);
    connect(tree_, &ui::KeyedTree::nodeClicked, this,
            [this](QTreeWidgetItem* node) { selNode_ = node; });
}

QString CVRKTvw::folderText(const CVrkFol& folder) const
{
    // With totals on, both amounts follow the title whichever side the document is on: a title A
    // with 100 and 120 reads A/100/120.
    if (!dispGokei_)
        return folder.Title;
    return folder.Title + u'/' + folder.kingakuGen + u'/' + folder.kingakuHen;
}

QString CVRKTvw::sheetText(const CVrkTanka& sheet) const
{
    if (!dispGou_)
        return sheet.meisyo;
    return sheet.meisyo + u'/' + sheet.gou + sheet.gouHyomei;
}

void CVRKTvw::DispSekkeisyoTree()
{
    if (!tree_ || !sekkei_)
        return;
    // Painting is held back while nodes are added one by one, and must be turned on again on the
    // way out.
    tree_->setUpdatesEnabled(false);
    tree_->clearNodes();
    // Clearing the tree removes the selected item too, so the pointer to it must not outlive this
    // step.
    selNode_ = nullptr;
    for (int i = 0; i < sekkei_->fol.size(); ++i)
        addFolder(QString(), i + 1, sekkei_->fol[i]);
    tree_->setUpdatesEnabled(true);
}

void CVRKTvw::addFolder(const QString& parentKey, int index, const CVrkFol& folder)
{
    // The closing character keeps the two kinds of child apart: under folder 1/, the first
    // subfolder is 1/1/ and the first sheet 1/1_, so both can be numbered from 1.
    const QString key = parentKey + QString::number(index) + u'/';
    if (parentKey.isEmpty())
        tree_->addNode(nullptr, ui::KeyedTree::Relation::Last, key, folderText(folder), kFolClose,
                       kFolOpen);
    else
        tree_->addNode(parentKey, ui::KeyedTree::Relation::Child, key, folderText(folder),
                       kFolClose, kFolOpen);
    // Subfolders go in before sheets, an order AddNodeFol keeps up when it inserts a folder later.
    // A list whose flag is not 1 is skipped even if it has entries.
    if (folder.folflg == 1) {
        for (int i = 0; i < folder.fol.size(); ++i)
            addFolder(key, i + 1, folder.fol[i]);
    }
    if (folder.tankaflg == 1) {
        for (int i = 0; i < folder.tanka.size(); ++i)
            addSheet(key, i + 1, folder.tanka[i]);
    }
}

// hyotype_ sets how deep the tree goes: 0 stops at folders, 1 adds sheets, 2 adds the type 2 price
// rows with what they use, and 3 or more adds the type 1 rows as well. The document pointer is
// used unchecked because DispSekkeisyoTree has already tested it.
void CVRKTvw::addSheet(const QString& folderKey, int index, const CVrkTanka& sheet)
{
    if (hyotype_ == 0)
        return;
    const QString key = folderKey + QString::number(index) + u'_';
    tree_->addNode(folderKey, ui::KeyedTree::Relation::Child, key, sheetText(sheet), kTankahyo);
    if (hyotype_ < 2)
        return;
    // The sheet side and both price collections must come from the same choice, since the
    // positions found below are only valid in the collection searched.
    const bool hen = sekkei_->Sekkeikubun == 1;
    const CVrkTankaS& side = hen ? sheet.Hen : sheet.Gen;
    const auto& kiso = hen ? sekkei_->KisoTanHen : sekkei_->KisoTanGen;
    const auto& sekou = hen ? sekkei_->SekouTanHen : sekkei_->SekouTanGen;
    for (int r = 0; r < side.gyo.size(); ++r) {
        const CVrkTankaGyo& row = side.gyo[r];
        if (row.gyotype == 1 && hyotype_ >= 3) {
            // The result is a 1-based position, with 0 or less meaning not found; hence the test
            // above 0 and the found - 1. A row whose code is not found gets no node.
            const int found = CVrkSekkei::CheckKisotan_inCollection(kiso, row.Code);
            if (found > 0) {
                const CKisotan& k = kiso[found - 1].kisotan;
                tree_->addNode(key, ui::KeyedTree::Relation::Child,
                               TvwKey::kisotanKey(key, r + 1, found), k.CODE + u'/' + k.Name,
                               kKisotan);
            }
        } else if (row.gyotype == 2) {
            const int found =
                CVrkSekkei::CheckSekoutan_inCollection(sekou, row.Code, side.RWari, side.RWariHyo);
            if (found > 0) {
                // A fresh path for each row, so a price used by one row does not hide the same
                // price under another.
                QList<int> onPath;
                addSekou(key, r + 1, found, sekou[found - 1], onPath, 1);
            }
        }
    }
}

// Adds one price and then, recursively, the prices its own rows use. onPath holds the collection
// positions of the prices from the sheet row down to this one. It is a path and not a list of
// everything seen: if 5 uses 7 and 7 uses 5, the inner 5 is dropped, but 7 may appear again in a
// separate branch.
void CVRKTvw::addSekou(const QString& parentKey, int row, int index, const CVrkSekouTan& price,
                       QList<int>& onPath, int level)
{
    const QString key = TvwKey::sekouKey(parentKey, row, index);
    QString text = price.Sekou.CODE + u'/' + price.Sekou.Name;
    if (dispGou_)
        text += u'/' + price.gou + price.gouHyomei;
    tree_->addNode(parentKey, ui::KeyedTree::Relation::Child, key, text, kSekoClose, kSekoOpen);
    // A price that uses itself, directly or through others, and nesting past
    // the depth setting would make the tree endless.
    if (level >= VrkDec::gKit.dep && VrkDec::gKit.dep > 0)
        return;
    onPath.append(index);
    const bool hen = sekkei_->Sekkeikubun == 1;
    const auto& kiso = hen ? sekkei_->KisoTanHen : sekkei_->KisoTanGen;
    const auto& sekou = hen ? sekkei_->SekouTanHen : sekkei_->SekouTanGen;
    for (int r = 0; r < price.Sekou.gyo.size(); ++r) {
        const QString& code = price.Sekou.gyo[r].CODE;
        const int codeKind = VrkSubFromVrk4::GetCodeKind(code);
        if (codeKind == 1 && hyotype_ >= 3) {
            const int found = CVrkSekkei::CheckKisotan_inCollection(kiso, code);
            if (found > 0) {
                const CKisotan& k = kiso[found - 1].kisotan;
                tree_->addNode(key, ui::KeyedTree::Relation::Child,
                               TvwKey::kisotanKey(key, r + 1, found), k.CODE + u'/' + k.Name,
                               kKisotan);
            }
        } else if (codeKind == 2) {
            // The lookup uses the rates of the price being expanded, where addSheet uses those of
            // the sheet side.
            const int found =
                CVrkSekkei::CheckSekoutan_inCollection(sekou, code, price.RWari, price.RWariHyo);
            if (found > 0 && !onPath.contains(found))
                addSekou(key, r + 1, found, sekou[found - 1], onPath, level + 1);
        }
    }
    // Takes this price off again so that the caller's next rows may use it.
    onPath.removeLast();
}

void CVRKTvw::GetFolIndex(const QTreeWidgetItem* node, int& kind, QList<int>& path,
                          int& depth) const
{
    GetFolIndex_byKey(ui::KeyedTree::key(node), kind, path, depth);
}

void CVRKTvw::GetFolIndex_byKey(const QString& key, int& kind, QList<int>& path, int& depth)
{
    const TvwKey::Parsed parsed = TvwKey::parse(key);
    kind = parsed.kind;
    path = parsed.path;
    depth = parsed.depth();
}

// The last number of the path is the sheet's own and those before it name its folders, so a depth
// of 1 means a sheet at the top level, without a parent.
QTreeWidgetItem* CVRKTvw::AddNodeTanka(const QList<int>& path, int depth, const QString& text)
{
    if (!tree_)
        return nullptr;
    const QString key = TvwKey::sheetKey(path, depth);
    if (depth == 1)
        return tree_->addNode(nullptr, ui::KeyedTree::Relation::Last, key, text, kTankahyo);
    return tree_->addSingleNode(TvwKey::folderKey(path, depth - 1),
                                ui::KeyedTree::Relation::Child, key, text, kTankahyo);
}

// Removes a sheet and closes the gap in the numbering by handing each key on to the next sheet.
// Deleting 1/2_ from four sheets turns 1/3_ into 1/2_ and then 1/4_ into 1/3_. It has to run front
// to back, because each key is free only once its former holder has gone or been renamed.
void CVRKTvw::DeleteNodeTanka(QTreeWidgetItem* node)
{
    if (!tree_ || !node)
        return;
    // The siblings after the node, in order, before it goes.
    QList<QTreeWidgetItem*> following;
    QTreeWidgetItem* parent = node->parent();
    const int count = parent ? parent->childCount() : tree_->topLevelItemCount();
    const int at = parent ? parent->indexOfChild(node) : tree_->indexOfTopLevelItem(node);
    for (int i = at + 1; i < count; ++i)
        following.append(parent ? parent->child(i) : tree_->topLevelItem(i));
    QString key = ui::KeyedTree::key(node);
    if (selNode_ == node)
        selNode_ = nullptr;
    tree_->removeNode(node);
    for (QTreeWidgetItem* sibling : following) {
        const QString own = ui::KeyedTree::key(sibling);
        // Only sheets move up; a price node keeps a key made from its sheet.
        if (TvwKey::parse(own).kind != TvwKey::Tanka)
            break;
        if (!tree_->setKey(sibling, key))
            break;
        // Keys below a sheet begin with the sheet's key, so they must follow its change or lookups
        // by key would miss them.
        rekeyChildren(sibling, own, key);
        key = own;
    }
}

// Swaps the leading part of each key below the node and keeps the rest. It goes deeper only where
// the child itself was renamed; a child with another prefix is left alone with all that is under
// it.
void CVRKTvw::rekeyChildren(QTreeWidgetItem* node, const QString& oldPrefix,
                            const QString& newPrefix)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem* child = node->child(i);
        const QString own = ui::KeyedTree::key(child);
        if (own.startsWith(oldPrefix) &&
            tree_->setKey(child, newPrefix + own.mid(oldPrefix.size())))
            rekeyChildren(child, oldPrefix, newPrefix);
    }
}

// n is the number of subfolders already there and m tells whether there are sheets. The new folder
// goes after the last subfolder, else before the first sheet, else in as the first child. With n =
// 2 under 1/, it becomes 1/3/ and follows 1/2/. Sheet keys need no change, as folders are numbered
// separately.
QTreeWidgetItem* CVRKTvw::AddNodeFol(QTreeWidgetItem* folderNode, int n, int m, const QString& text)
{
    if (!tree_ || !folderNode)
        return nullptr;
    const QString folderKey = ui::KeyedTree::key(folderNode);
    const QString key = folderKey + QString::number(n + 1) + u'/';
    if (n > 0)
        return tree_->addNode(folderKey + QString::number(n) + u'/', ui::KeyedTree::Relation::Next,
                              key, text, kFolClose, kFolOpen);
    if (m > 0)
        return tree_->addNode(folderKey + QStringLiteral("1_"), ui::KeyedTree::Relation::Previous,
                              key, text, kFolClose, kFolOpen);
    return tree_->addNode(folderNode, ui::KeyedTree::Relation::Child, key, text, kFolClose,
                          kFolOpen);
}

void CVRKTvw::SelectNode(QTreeWidgetItem* node)
{
    if (!tree_ || !node)
        return;
    selNode_ = node;
    tree_->selectNode(node);
}

void CVRKTvw::ExpandNode(QTreeWidgetItem* node, bool expand)
{
    if (!node)
        return;
    if (!expand)
        node->setExpanded(false);
    else if (node->childCount() > 0)
        node->setExpanded(true);
}

void CVRKTvw::AllExpand(bool expand)
{
    if (tree_)
        tree_->setAllExpanded(expand);
}

// Any kind other than GC_TREE_TANKA is looked up as a folder, so price nodes cannot be found this
// way. On failure node is null.
bool CVRKTvw::GetNode_byIndex(int kind, const QList<int>& path, int depth,
                              QTreeWidgetItem*& node) const
{
    node = nullptr;
    if (!tree_)
        return false;
    const QString key =
        kind == GC_TREE_TANKA ? TvwKey::sheetKey(path, depth) : TvwKey::folderKey(path, depth);
    node = tree_->node(key);
    return node != nullptr;
}
