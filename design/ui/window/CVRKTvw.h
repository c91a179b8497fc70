#pragma once

#include "design/ui/window/TvwKey.h"
#include "platform/ui/KeyedTree.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class CVrkFol;
class CVrkSekkei;
class CVrkSekouTan;
class CVrkTanka;
class QTreeWidgetItem;

// Shows a design document in a keyed tree: folders, the sheets inside them
// and, at display levels 2 and 3, the construction and basic unit prices the
// sheets' rows use. A node's key is its place in the document (TvwKey), so a
// node leads back to its folder or sheet and a folder or sheet to its node.
class CVRKTvw : public QObject
{
    Q_OBJECT

public:
    static constexpr int GC_TREE_FOL = TvwKey::Fol;
    static constexpr int GC_TREE_TANKA = TvwKey::Tanka;
    static constexpr int GC_TREE_SEKOU = TvwKey::Sekou;
    static constexpr int GC_TREE_KISOTAN = TvwKey::Kisotan;

    explicit CVRKTvw(QObject* parent = nullptr);

    [[nodiscard]] QTreeWidgetItem* SelNode() const;
    void SelNode(QTreeWidgetItem* node);
    [[nodiscard]] bool DispGokei() const { return dispGokei_; }
    void DispGokei(bool on) { dispGokei_ = on; }
    [[nodiscard]] bool DispGou() const { return dispGou_; }
    void DispGou(bool on) { dispGou_ = on; }

    // Attaches the tree: its clicks now select nodes here. hyotype is the
    // display level: 0 folders, 1 and sheets, 2 and the construction unit
    // prices the rows use, 3 and the basic unit prices too.
    void Hook(ui::KeyedTree* tree, const QHash<QString, QIcon>& images, CVrkSekkei* sekkei,
              int hyotype);
    [[nodiscard]] ui::KeyedTree* tree() const { return tree_; }

    void DispSekkeisyoTree();

    void GetFolIndex(const QTreeWidgetItem* node, int& kind, QList<int>& path, int& depth) const;
    static void GetFolIndex_byKey(const QString& key, int& kind, QList<int>& path, int& depth);

    QTreeWidgetItem* AddNodeTanka(const QList<int>& path, int depth, const QString& text);
    // Removes a sheet node; the following sheets of its folder move up one
    // place in the collection, so each takes its predecessor's key.
    void DeleteNodeTanka(QTreeWidgetItem* node);
    // Adds a sub-folder node below folderNode, which had n sub-folders and m
    // sheets before the addition.
    QTreeWidgetItem* AddNodeFol(QTreeWidgetItem* folderNode, int n, int m, const QString& text);
    void SelectNode(QTreeWidgetItem* node);
    void ExpandNode(QTreeWidgetItem* node, bool expand);
    void AllExpand(bool expand);
    [[nodiscard]] bool GetNode_byIndex(int kind, const QList<int>& path, int depth,
                                       QTreeWidgetItem*& node) const;

    // The texts of the nodes, as the display settings make them.
    [[nodiscard]] QString folderText(const CVrkFol& folder) const;
    [[nodiscard]] QString sheetText(const CVrkTanka& sheet) const;

private:
    void addFolder(const QString& parentKey, int index, const CVrkFol& folder);
    void addSheet(const QString& folderKey, int index, const CVrkTanka& sheet);
    void addSekou(const QString& parentKey, int row, int index, const CVrkSekouTan& price,
                  QList<int>& onPath, int level);
    void rekeyChildren(QTreeWidgetItem* node, const QString& oldPrefix, const QString& newPrefix);

    QPointer<ui::KeyedTree> tree_;
    CVrkSekkei* sekkei_ = nullptr;
    int hyotype_ = 1;
    bool dispGokei_ = false;
    bool dispGou_ = false;
    QTreeWidgetItem* selNode_ = nullptr;
};
