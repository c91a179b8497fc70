#pragma once

#include "base/ui/FormDialog.h"

#include <array>

class Grid;
class HistoryBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class RowFormulaRecord;

// 計算式設定: edits the quantity or amount formula of one row. The caller
// fills the formula record with the sheet's rows first; the dialog evaluates
// on it and leaves the last evaluation in it.
class frmVrkSekkeiEq : public FormDialog
{
    Q_OBJECT

public:
    // record is the formula record the caller filled.
    explicit frmVrkSekkeiEq(RowFormulaRecord& record, QWidget* parent = nullptr);

    // In/out: "<S>" or "<K>", the formula, "|", the numeric form; "" for none.
    QString SikiSuuti;
    // In: 1 quantity only, 2 amount only, any other value both.
    qint32 exetype = 0;
    // Out: 1 OK, 2 cancelled.
    qint32 Status = 2;

    int showModal();

    // The lines of the 入力例 grid: 式 and 説明 of rows 1 to 52.
    [[nodiscard]] static const std::array<std::pair<const char*, const char*>, 52>& HelpLines();

    static constexpr int HistoryMax = 50;

    QFrame* fraEdit = nullptr;
    std::array<QRadioButton*, 2> optKbn{};
    QLabel* lblNo = nullptr;
    QLabel* lblMeisyo = nullptr;
    HistoryBox* cboSiki = nullptr;
    QLabel* lblSuuti = nullptr;
    QLabel* lblKekka = nullptr;
    QPushButton* cmdKeisan = nullptr;
    QPushButton* cmdRirekiCls = nullptr;
    QPushButton* cmdHlp = nullptr;
    std::array<QPushButton*, 2> cmdOk{};
    Grid* ssRei = nullptr;

protected:
    void formLoad() override;
    bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return Status; }

private:
    // Evaluates the combo's formula on the record; true when it succeeded.
    bool evaluate();
    void cmdKeisan_Click();
    void cmdOk_Click(int index);
    void cmdRirekiCls_Click();
    void cmdHlp_Click();

    RowFormulaRecord& record_;
    int kind_ = 1;
    bool helpShown_ = false;
};
