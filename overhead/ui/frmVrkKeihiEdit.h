#pragma once

#include "base/ui/FormDialog.h"
#include "overhead/core/KeihiParam.h"
#include "overhead/ui/KeihiFamilyTraits.h"

class Grid;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The rate rows, the corrections and the image-up constants of a rule
// family's overhead parameter file (frmVrkKeihiEdit for keihi.inf,
// frmVrkKeihiEditN for keihiN.inf). The grids hold the rows the file has;
// 閉じる saves the whole file after asking when something was changed.
class frmVrkKeihiEdit : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkKeihiEdit(KeihiFamily family, QWidget* parent = nullptr);
    ~frmVrkKeihiEdit() override;

    static int FormShow(QWidget* parent, KeihiFamily family);

    [[nodiscard]] const KeihiParam& param() const { return param_; }
    [[nodiscard]] bool dirty() const { return dirty_; }

protected:
    void formLoad() override;
    bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return saved_ ? 1 : 0; }

private:
    void buildWindow();
    void cboRituKbn_Click();
    void cboHoseiKbn_Click();
    void ssRitu_Change(int col, int row);
    void ssRitu_LeaveCell(int newCol, int newRow);
    void ssHoseiti_Change(int col, int row);
    [[nodiscard]] int rituTable() const;
    [[nodiscard]] int hoseiTable() const;
    // The rows of the chosen rate table the grid shows.
    [[nodiscard]] int rituRows() const;

    const KeihiFamilyTraits& traits_;
    KeihiParam param_;
    bool ready_ = false;
    bool showingRef_ = false;
    bool dirty_ = false;
    bool saved_ = false;

    QPushButton* cmdEnd = nullptr;
    QComboBox* cboRituKbn = nullptr;
    Grid* ssRitu = nullptr;
    QLabel* lblRefKbn = nullptr;
    QComboBox* cboHoseiKbn = nullptr;
    Grid* ssHoseiti = nullptr;
    QGroupBox* fraImage = nullptr;
    QLineEdit* txta = nullptr;
    QLineEdit* txtb = nullptr;
    QLineEdit* txtImgMax = nullptr;
    QLineEdit* txtImgFix = nullptr;
};
