#pragma once

#include "apps/Quillet/editor/UntenSelModel.h"

#include <QDialog>

#include <array>

class ClsKohoJoken;
class ClsTGyo;
class FormulaEntry;
class Grid;
class QLineEdit;
class QPushButton;

// 運転単価選択: a price row offering several operating-cost tables, each
// with its own quantity formulas for its components. Changes the row only on
// OK.
class frmJKTGyoEditUS : public QDialog
{
    Q_OBJECT

public:
    // mode 1 add, 2 insert, 3 modify; kind 6; 1 OK, 2 cancel.
    static int FormShow(QWidget* parent, int mode, int kind, ClsTGyo& row,
                        const ClsKohoJoken& conditions);

    frmJKTGyoEditUS(int mode, ClsTGyo& row, const ClsKohoJoken& conditions,
                    QWidget* parent = nullptr);

    [[nodiscard]] int status() const { return status_; }
    [[nodiscard]] const UntenSelModel& model() const { return model_; }

    QLineEdit* txtMeisyo = nullptr;
    QLineEdit* txtSelNo = nullptr;
    Grid* ssTSel = nullptr;
    // 追加, 削除, 上へ, 下へ.
    std::array<QPushButton*, 4> cmdTSel{};
    Grid* ssUnten = nullptr;
    QLineEdit* txtRitu = nullptr;
    FormulaEntry* formula = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdTSel_Click(int index);
    void cmdOK_Click();

protected:
    void reject() override;

private:
    // Keeps the formulas shown in the component grid with the offer they
    // belong to.
    void storeShown();
    // Shows offer k's components (0: none) after keeping the shown formulas.
    void showOffer(int k);
    void activate(int k);

    ClsTGyo& row_;
    UntenSelModel model_;
    int shown_ = 0;
    bool moving_ = false;
    int status_ = 2;
};
