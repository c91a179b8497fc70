#pragma once

#include "base/ui/FormDialog.h"
#include "design/core/SekkeiKaiso.h"
#include "design/ui/SekkeiWindows.h"

#include <QList>

class CVrkSekkei;
class CVrkTanka;
class QPushButton;
class QTreeWidgetItem;
namespace ui {
class KeyedTree;
}

// 階層表示: one sheet of the design document as the tree of the unit prices
// it is built from, from which the job's copy of a price is edited.
class frmVrkSekkeiKaiso : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkSekkeiKaiso(QWidget* parent = nullptr,
                               SekkeiWindows windows = SekkeiWindows::available());

    CVrkSekkei* sekkei = nullptr;
    CVrkTanka* CurTanka = nullptr;
    qint32 TankaSetteihouhou = 0;
    // 6 after a 単価修正 whose editor changed the price, else 7.
    [[nodiscard]] int Status() const { return status_; }

    ui::KeyedTree* tvwTree = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmd = nullptr;

    // 単価修正 of the selected node.
    void cmd_Click();

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return status_; }

private:
    void buildTree();
    [[nodiscard]] const sekkeikaiso::Node* selectedNode() const;

    SekkeiWindows windows_;
    QList<sekkeikaiso::Node> nodes_;
    QTreeWidgetItem* node_ = nullptr;
    int status_ = 7;
};
