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
    void ssRitu_LeaveCell(int col, int row, int newCol, int newRow, bool* cancel);
    void ssHoseiti_Change(int col, int row);
    void ssHoseiti_LeaveCell(int col, int row, bool* cancel);
    // The tables of the kinds the grids show.
    [[nodiscard]] int rituTable() const;
    [[nodiscard]] int hoseiTable() const;
    // The rows of the chosen rate table the grid shows.
    [[nodiscard]] int rituRows() const;
    [[nodiscard]] static bool isFigureCol(int col) { return col >= 2 && col <= 5; }
    // The message refusing a rate or coefficient cell's figure, naming its
    // row and column: empty, no number or beyond Currency's range; else
    // empty.
    [[nodiscard]] QString rituRefusal(int col, int row) const;
    [[nodiscard]] QString hoseiRefusal(int row) const;
    // A cell's figure read into the chosen table and formed as the file
    // writes it; nothing is taken from a cell its refusal names.
    void takeRituCell(int col, int row);
    void takeHoseiCell(int row);
    // Every figure cell of a grid read again from what it holds; false,
    // after the message and with the caret on the first refused, when one
    // cannot stand.
    [[nodiscard]] bool rituCellsTaken();
    [[nodiscard]] bool hoseiCellsTaken();
    // Whether the grid may show the kind just chosen in its list; when one
    // of its cells is refused, the list goes back to the kind shown.
    [[nodiscard]] bool kindMayChange(Grid& grid, QComboBox& list, int& shown,
                                     bool (frmVrkKeihiEdit::*cellsTaken)());
    // The message refusing an image-up box's figure; else empty, with value
    // its figure and formed the text its pattern gives it.
    [[nodiscard]] QString imageRefusal(const QLineEdit* box, vb::Currency& value,
                                       QString& formed) const;
    // An image-up box's figure, its text formed; false, after the message
    // naming the box and with the focus back in it, when it is refused.
    [[nodiscard]] bool imageValue(QLineEdit* box, vb::Currency& value);
    [[nodiscard]] QString imageBoxName(const QLineEdit* box) const;
    [[nodiscard]] static QString cellName(const Grid& grid, int col, const QString& rowName);
    // Names a refused cell and puts the caret on it.
    void refuseCell(Grid& grid, int col, int row, const QString& message);

    const KeihiFamilyTraits& traits_;
    KeihiParam param_;
    bool ready_ = false;
    bool showingRef_ = false;
    bool dirty_ = false;
    bool saved_ = false;
    bool refocusing_ = false;
    bool readWhole_ = false;
    // The positions of the kinds the grids show, put back in the lists when
    // a switch is refused.
    int rituShown_ = -1;
    int hoseiShown_ = -1;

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
