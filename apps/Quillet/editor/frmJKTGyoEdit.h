#pragma once

#include <QDialog>

#include <array>

class ClsKohoJoken;
class ClsTGyo;
class FormulaEntry;
class Grid;
class QLabel;
class QLineEdit;
class QPushButton;

// The editor of a price row of kind 1 単価, 2 単価選択, 3 運転単価 or 5
// 一式計算. Changes the row only on OK.
class frmJKTGyoEdit : public QDialog
{
    Q_OBJECT

public:
    // mode 1 add, 2 insert, 3 modify; 1 OK, 2 cancel.
    static int FormShow(QWidget* parent, int mode, int kind, ClsTGyo& row,
                        const ClsKohoJoken& conditions);

    frmJKTGyoEdit(int mode, int kind, ClsTGyo& row, const ClsKohoJoken& conditions,
                  QWidget* parent = nullptr);

    // Kinds 1 and 3.
    QLabel* lblCode = nullptr;
    QLabel* lblMeisyo = nullptr;
    QLabel* lblKikaku = nullptr;
    QLabel* lblTani = nullptr;
    QPushButton* cmdSelect = nullptr;
    // Kinds 2 and 5.
    QLineEdit* txtMeisyo = nullptr;
    QLineEdit* txtSelNo = nullptr;
    QLineEdit* txtKikaku = nullptr;
    // Kind 2: the unit prices and 追加, 削除, 上へ, 下へ.
    Grid* ssTSel = nullptr;
    std::array<QPushButton*, 4> cmdTSel{};
    // Kind 3: the component rows.
    Grid* ssUnten = nullptr;
    // 諸雑費率 (not for kind 5) and the formula.
    QLineEdit* txtRitu = nullptr;
    FormulaEntry* formula = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    [[nodiscard]] int status() const { return status_; }
    void cmdOK_Click();
    void cmdSelect_Click();
    void cmdTSel_Click(int index);

protected:
    void reject() override;

private:
    void loadUnten(bool lookUp);

    int mode_;
    int kind_;
    ClsTGyo& row_;
    const ClsKohoJoken& conditions_;
    int status_ = 2;
};

