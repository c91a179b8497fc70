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
// 閉じる saves the whole file after asking when something was changed. A
// file its reader refused opens for viewing only and is never saved over.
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
    // A rate or coefficient cell's figure, read into the chosen table's row
    // and formed as the file writes it; false, after the message naming
    // its row and column and with the cell given back its stored figure,
    // when it is empty, no number or beyond Currency's range.
    [[nodiscard]] bool takeRituCell(int col, int row);
    // The same for a correction cell.
    [[nodiscard]] bool takeHoseiCell(int row);
    // Every figure cell of both grids read again; false at the first refused.
    [[nodiscard]] bool cellsReadable();
    // The message refusing an image-up box's figure; else empty, with value
    // its figure and formed the text its pattern gives it.
    [[nodiscard]] QString imageRefusal(const QLineEdit* box, vb::Currency& value,
                                       QString& formed) const;
    // An image-up box's figure, its text formed; false, after the message
    // naming the box and with the focus back in it, when it is refused.
    [[nodiscard]] bool imageValue(QLineEdit* box, vb::Currency& value);
    [[nodiscard]] QString imageBoxName(const QLineEdit* box) const;
    [[nodiscard]] static QString cellName(const Grid& grid, int col, const QString& rowName);
    // Shows the refusal and gives the cell back its stored figure.
    void refuseCell(Grid& grid, int col, int row, const QString& message, const QString& stored);

    const KeihiFamilyTraits& traits_;
    KeihiParam param_;
    bool ready_ = false;
    bool showingRef_ = false;
    bool dirty_ = false;
    bool saved_ = false;
    bool refocusing_ = false;
    bool readWhole_ = false;
    // How many cell figures were refused; a close that leaves a cell counts
    // whether it refused one.
    int refusals_ = 0;

    QPushButton* cmdEnd = nullptr;
    QLabel* lblReadOnly = nullptr;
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
