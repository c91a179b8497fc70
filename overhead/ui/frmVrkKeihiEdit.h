#pragma once

#include "base/ui/FormDialog.h"
#include "overhead/core/KeihiParam.h"
#include "overhead/ui/KeihiFamilyTraits.h"
#include "platform/vb/VbResult.h"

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
    bool eventFilter(QObject* watched, QEvent* event) override;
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
    // An image-up box's figure; false, after the message naming the box and
    // with the focus back in it, when it is no number or beyond Currency's
    // range.
    [[nodiscard]] bool imageValue(QLineEdit* box, vb::Currency& value);
    [[nodiscard]] QString imageBoxName(const QLineEdit* box) const;
    // A cell's figure that is no number or beyond its range: named by its
    // row and column, and the cell given back the stored figure.
    void refuseCell(Grid& grid, int col, int row, const QString& rowName, vb::Error why,
                    const QString& stored);

    const KeihiFamilyTraits& traits_;
    KeihiParam param_;
    bool ready_ = false;
    bool showingRef_ = false;
    bool dirty_ = false;
    bool saved_ = false;
    bool refocusing_ = false;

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
