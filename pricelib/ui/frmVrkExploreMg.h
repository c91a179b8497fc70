#pragma once

#include "base/core/CCodeHdr.h"
#include "base/ui/FormDialog.h"
#include "platform/db/Reads.h"
#include "pricelib/ui/ExploreController.h"

#include <QString>
#include <QStringList>

#include <memory>

class Grid;
class QLabel;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTreeWidgetItem;

namespace db {
class Database;
}
namespace ui {
class KeyedTree;
}

// "併合単価選択": copies chosen current unit prices from another folder's
// basic (Tan.ktd) or construction (Tan.std) database into the explorer's.
// The source is read through a connection of its own that cannot write; the
// merge is one transaction on the destination.
class frmVrkExploreMg : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkExploreMg(QWidget* parent = nullptr);
    ~frmVrkExploreMg() override;

    // Set by the caller.
    qint32 TanMode = 0;
    db::Database* KSTanDB = nullptr;
    QString TbName;
    QString DBPass;
    CCodeHdr cdhdr;
    bool Cancel = true;
    // The outcome: 1 after a merge that handled a row; the first merged code.
    qint32 RtStatus = 0;
    QString DefCode;

    // The source file as "参照" takes it once the picker returned a path.
    void chooseSource(const QString& path);
    // The merge of the selected rows; the number handled, or -1.
    int MergeSelected();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdAllSel_Click();

    [[nodiscard]] ui::KeyedTree* tree() const { return tvw; }
    [[nodiscard]] Grid* grid() const { return ss; }
    [[nodiscard]] const ExploreController& list() const { return list_; }
    [[nodiscard]] QString sourcePath() const { return sourcePath_; }

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return RtStatus; }
    [[nodiscard]] bool queryUnload() override;

private:
    // Widens the window, at its making, to show a construction list whole
    // beside the tree.
    void openWide(QSplitter* splitter);
    void showWholeList();
    void InitControl();
    void cmdBrowse_Click();
    void closeSource();
    void nodeClick(QTreeWidgetItem* node);
    void nodeDoubleClick(QTreeWidgetItem* node);
    // What is read of a source file: see openSource.
    [[nodiscard]] db::Reads sourceReads() const;
    [[nodiscard]] bool openSource(const QString& path);

    ui::KeyedTree* tvw = nullptr;
    Grid* ss = nullptr;
    QLabel* lblFile = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QRadioButton* optOverwrite = nullptr;
    QRadioButton* optKeep = nullptr;
    QPushButton* cmdAllSel = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    std::unique_ptr<db::Database> source_;
    QString sourcePath_;
    // The source's lists, as the explorer makes its own.
    ExploreController list_;
    int nodeSeq_ = 0;
    QString baseCaption_;
    bool closingByOk_ = false;
};
