#pragma once

#include "base/ui/FormDialog.h"

#include <QString>

class CSekou;
class CVrkKitei;
class HistoryBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace Melwick {

// "計算式設定": the formula of one row of a construction unit price, typed or
// taken from the history "siki.tb", set as the row's quantity (数量, "<S>")
// or amount (金額, "<K>") and tried before it is handed back. The history is
// written only when OK hands a formula back.
class frmVrkEq : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkEq(QWidget* parent = nullptr);
    ~frmVrkEq() override;

    // The unit price with all its rows, the edited row in place; not owned.
    const CSekou* Sekou = nullptr;
    // Held for the engine's number formats; not owned.
    const CVrkKitei* kit = nullptr;
    qint32 GyouNo = 0;
    // Folder of "siki.tb".
    QString TableDir;
    // 0 quantity formula, 1 amount formula; in and out.
    qint32 RefFlag = 0;

    qint32 RtStatus = 0;
    // The row's stored formula: "<S>" or "<K>", the formula, " | " and its
    // numeric form; "" for no formula.
    QString ResultEq;
    // The result as shown.
    QString ResultValue;

    // The help text 入力例 shows.
    [[nodiscard]] static QString helpText();
    // The formula of a stored row formula as the box shows it.
    [[nodiscard]] static QString formulaOf(const QString& siki);

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return RtStatus; }

private:
    [[nodiscard]] bool cmdCalc_Click();
    void cmdOK_Click();
    void cmdClear_Click();
    void cmdHelp_Click();

    QRadioButton* optSuryo = nullptr;
    QRadioButton* optKingaku = nullptr;
    QLabel* lblGyoNo = nullptr;
    QLabel* lblCode = nullptr;
    QLabel* lblName = nullptr;
    HistoryBox* cboSiki = nullptr;
    QLabel* lblSuuti = nullptr;
    QLabel* lblKekka = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdCalc = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPlainTextEdit* txtHelp = nullptr;
    QStackedWidget* formulaArea_ = nullptr;
    bool calculated_ = false;
};

} // namespace Melwick
