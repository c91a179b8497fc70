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
    bool eventFilter(QObject* watched, QEvent* event) override;
    [[nodiscard]] int resultCode() const override { return saved_ ? 1 : 0; }

private:
    void buildWindow();
    void fillGrids();
    void nameChanged(Grid* grid, QList<KeihiKbn>& entries, int col, int row);
    // The message refusing a name left empty or blank, or one the reader
    // would cut, naming its grid and row; empty when the name may stand.
    [[nodiscard]] static QString nameRefusal(const Grid& grid, int row);
    // The message refusing a bound cell's figure, naming the cell; else
    // empty, with value the bound it holds (an emptied cell is 0).
    [[nodiscard]] QString boundRefusal(int col, int row, vb::Currency& value) const;
    // The refusal of what a name or bound cell holds; empty for any other
    // cell and for one that may stand.
    [[nodiscard]] QString cellRefusal(const Grid& grid, int col, int row) const;
    // A name or bound refused where its cell is left keeps the caret in the
    // cell, with what was typed, so that what is typed next mends it.
    void leaveCell(const Grid& grid, int col, int row, int newRow, bool* cancel);
    // Every name and bound read again at the save, from what its cell
    // holds; false, after the message and with the caret on the first
    // refused, when one cannot stand.
    [[nodiscard]] bool takeNames();
    [[nodiscard]] bool takeBounds();
    void boundChanged(int col, int row);
    // A bound cell's figure into its bracket, formed "#,##0"; the refusal,
    // with nothing taken, when it cannot stand.
    QString takeBound(int col, int row);
    // The caret on a refused cell, with no question about the cell it
    // leaves.
    static void showCell(Grid& grid, int col, int row);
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
