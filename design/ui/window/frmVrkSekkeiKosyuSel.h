#pragma once

#include "base/ui/FormDialog.h"

#include <QHash>
#include <QIcon>
#include <QList>

class CVRKTvw;
class CVrkSekkei;
class QLabel;
class QPushButton;
class QTreeWidgetItem;
namespace ui {
class KeyedTree;
}

// 工種選択: picks a folder, or a folder or a sheet, of a design document from
// its fully opened tree. exetype 1 picks the folder a sheet is copied to:
// only folders that hold sheets are taken.
class frmVrkSekkeiKosyuSel : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkSekkeiKosyuSel(QWidget* parent = nullptr);
    ~frmVrkSekkeiKosyuSel() override;

    void sekkei(CVrkSekkei* document) { sekkei_ = document; }
    void exetype(int type) { exetype_ = type; }
    void ImageListTree(const QHash<QString, QIcon>& images) { images_ = images; }

    // 1 picked, 2 cancelled.
    [[nodiscard]] int Status() const { return status_; }
    [[nodiscard]] QTreeWidgetItem* SelNode() const { return selNode_; }
    [[nodiscard]] int SelNodeType() const { return selNodeType_; }
    [[nodiscard]] int SelLevel() const { return selLevel_; }
    // Entry i (1 to SelLevel) of the picked node's index path.
    [[nodiscard]] int SelFolIdx(int i) const { return selFolIdx_.value(i - 1); }

    int showModal();

    ui::KeyedTree* tvwTree = nullptr;
    QLabel* lblGuide = nullptr;
    QPushButton* cmdOK0 = nullptr;
    QPushButton* cmdOK1 = nullptr;

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return status_; }

private:
    void tvwTree_NodeClick(QTreeWidgetItem* node);
    void cmdOK_Click(int index);

    CVrkSekkei* sekkei_ = nullptr;
    int exetype_ = 0;
    QHash<QString, QIcon> images_;
    CVRKTvw* tvw_ = nullptr;
    int status_ = 2;
    QTreeWidgetItem* selNode_ = nullptr;
    int selNodeType_ = 0;
    int selLevel_ = 0;
    QList<int> selFolIdx_;
};
