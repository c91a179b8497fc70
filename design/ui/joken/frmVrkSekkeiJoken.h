#pragma once

#include "base/ui/FormDialog.h"
#include "design/ui/joken/JokenInput.h"
#include "platform/vb/TypedFigure.h"

#include <memory>

class CVrkSekkei;
class CVrkTanka;
class Grid;
class JktJokenGrid;
class MemoBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// 条件入力: the answers to one conditional table for a unit-price sheet. Set
// sekkei, TankaSetteihouhou, Corvan, dbname and tanka, show it modally, then
// read Status: 1 when the sheet was created into tanka (the document then
// holds its operation unit prices), 2 when nothing was made. Every other
// build here is tentative and leaves the document as it was.
class frmVrkSekkeiJoken : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkSekkeiJoken(QWidget* parent = nullptr);
    ~frmVrkSekkeiJoken() override;

    // The dialog's state; set its inputs before showing.
    JokenInput input;
    [[nodiscard]] qint32 Status() const { return input.Status; }

    // The input check before every build; false after its message with the
    // offending field or cell active.
    [[nodiscard]] bool CheckInput();
    [[nodiscard]] JktSheetBuild::Texts texts() const;
    [[nodiscard]] JktBuild::Answers answers() const;

    void cmdTestRun_Click();
    void cmdTankaRepl_Click();
    void cmdHosei_Click();
    void cmdHyoSel_Click();
    void cmdCancel_Click();

    QLineEdit* txtMeisyo = nullptr;
    QLineEdit* txtKikaku = nullptr;
    QLineEdit* txtTekiyo = nullptr;
    MemoBox* txtMemo = nullptr;
    QLineEdit* txtSuryo = nullptr;
    QLabel* lblKSuryo = nullptr;
    QLabel* lblTani = nullptr;
    QLabel* lblJoken = nullptr;
    QLabel* lblJokenTitle = nullptr;
    QLabel* lblJokenSelNo = nullptr;
    QComboBox* cboJoken = nullptr;
    Grid* ssJ = nullptr;
    QPushButton* cmdHyoSel = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdTankaRepl = nullptr;
    QPushButton* cmdTestRun = nullptr;
    QPushButton* cmdHosei = nullptr;

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override { return closing_; }
    [[nodiscard]] int resultCode() const override { return input.Status; }
    void reject() override {}

private:
    void dispJoken();
    // A table with a figure stored as none can be read or held (基準数量, a
    // variable's) is named as soon as it is shown, as every build on it
    // names it.
    void nameStoredFigure();
    void setDefaultJoken();
    void setJKTParamToGrid();
    // A build into work after the check; false when it failed (shown).
    [[nodiscard]] bool build(CVrkTanka& work);
    // 単価を作成しますか and the final build: true when the dialog closed.
    bool createStep();
    // The built sheet becomes the sheet, with the answers; the dialog closes.
    void adopt(const CVrkTanka& work);
    void externalSave(const CVrkTanka& work);
    // Undoes a replacement's prices and recalculation; a failing
    // recalculation is reported.
    void restoreRecalc();
    void finish(qint32 status);
    void suryoLeft();
    // The typed quantity as typed figures are read; anything but a number
    // sets refused, naming 数量.
    [[nodiscard]] static vb::TypedFigure suryoOf(const QString& text, QString& refused);

    std::unique_ptr<JktJokenGrid> grid_;
    bool closing_ = false;
    // The refused quantity is being given the focus again.
    bool refusingSuryo_ = false;
};
