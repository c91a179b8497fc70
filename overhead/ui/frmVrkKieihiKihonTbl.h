#pragma once

#include "base/ui/FormDialog.h"
#include "overhead/core/KeihiParam.h"
#include "overhead/ui/KeihiFamilyTraits.h"

#include <array>

class Grid;
class QLabel;
class QLineEdit;
class QPushButton;

// The basic table of a rule family's overhead parameter file
// (frmVrkKieihiKihonTbl for keihi.inf, frmVrkKieihiKihonTblN for
// keihiN.inf): its version text, the names of the work classes and regions
// and the bounds of the amount brackets. The rows are those of the file;
// 閉じる saves the whole file after asking when something was changed. A
// file its reader refused opens for viewing only and is never saved over.
class frmVrkKieihiKihonTbl : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkKieihiKihonTbl(KeihiFamily family, QWidget* parent = nullptr);
    ~frmVrkKieihiKihonTbl() override;

    static int FormShow(QWidget* parent, KeihiFamily family);

    [[nodiscard]] const KeihiParam& param() const { return param_; }
    [[nodiscard]] bool modified() const { return modified_; }

protected:
    void formLoad() override;
    bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return saved_ ? 1 : 0; }

private:
    void buildWindow();
    void fillGrids();
    void nameChanged(Grid* grid, QList<KeihiKbn>& entries, int col, int row);
    // The message refusing a name left empty or blank, naming its grid and
    // row; empty when the name may stand.
    [[nodiscard]] static QString nameRefusal(const Grid& grid, int row);
    // A name left blank keeps the caret in its cell, so that what is typed
    // next mends it.
    void leaveName(const Grid& grid, int col, int row, bool* cancel);
    // Every name read again at the save; false, after the message and with
    // the caret on the first refused, when one is blank.
    [[nodiscard]] bool namesWhole();
    void boundChanged(int col, int row);
    // A bound cell's figure into its bracket, formed "#,##0" (an emptied
    // cell is 0); false, after the message naming the cell and with the cell
    // given back its bound, when it is no number or out of range.
    [[nodiscard]] bool takeBound(int col, int row);
    void showCaptions(int row);

    const KeihiFamilyTraits& traits_;
    KeihiParam param_;
    bool modified_ = false;
    bool saved_ = false;
    bool readWhole_ = false;

    QPushButton* cmdEnd = nullptr;
    QLabel* lblReadOnly = nullptr;
    QLineEdit* txtVersion = nullptr;
    QLineEdit* txtZeiritu = nullptr;
    Grid* ssKosyu = nullptr;
    Grid* ssChiiki = nullptr;
    Grid* ssTaisyo = nullptr;
    std::array<QLabel*, 3> lblMidasi{};
};
