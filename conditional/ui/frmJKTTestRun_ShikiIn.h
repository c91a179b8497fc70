#pragma once

#include "base/ui/FormDialog.h"

#include <QString>

class ClsHGyo;
class QLabel;
class QLineEdit;
class QPushButton;

// データ入力: the formula or number of one 式選択 variable typed instead of
// one of the table's choices.
class frmJKTTestRun_ShikiIn : public FormDialog
{
    Q_OBJECT

public:
    explicit frmJKTTestRun_ShikiIn(QWidget* parent = nullptr);
    ~frmJKTTestRun_ShikiIn() override;

    // 1 OK (text becomes the confirmed text), 2 cancel (text unchanged).
    static int FormShow(QWidget* owner, const ClsHGyo& variable, QString& text);

    // A number (read as every typed figure is: full-width digits,
    // separators, a sign, an exponent) rounded by the variable's decimals
    // and rounding on the digits typed, written with exactly those decimals;
    // any other text, a formula, as it stands.
    [[nodiscard]] static QString formatValue(const ClsHGyo& variable, const QString& text);
    // The refusal of a number the variable cannot take, past Currency's
    // range, naming the variable's condition; empty for anything else.
    [[nodiscard]] static QString refusal(const ClsHGyo& variable, const QString& text);

    QLabel* lblMsg = nullptr;
    QLabel* lblJoken = nullptr;
    QLineEdit* txtShiki = nullptr;
    QPushButton* cmdOK[2] = {};

    void cmdOK_Click(int index);

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override { return closing_; }
    [[nodiscard]] int resultCode() const override { return result_; }
    void reject() override { cmdOK_Click(1); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const ClsHGyo* variable_ = nullptr;
    QString text_;
    int result_ = 0;
    bool closing_ = false;
    // A refusal is showing: the focus its message takes is no second leave.
    bool refusing_ = false;
};
