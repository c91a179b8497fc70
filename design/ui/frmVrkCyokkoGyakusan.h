#pragma once

#include "base/ui/FormDialog.h"

#include <memory>

class CVrkSekkei;
class QLabel;
class QLineEdit;
class QPushButton;

// 直接工事費逆計算: scales the prices of the side being edited so that the
// direct cost reaches a target. 計算 works on a fresh copy of the document
// each time; 採用 writes exactly what it showed into the sides chosen.
class frmVrkCyokkoGyakusan : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkCyokkoGyakusan(QWidget* parent = nullptr);
    ~frmVrkCyokkoGyakusan() override;

    CVrkSekkei* sekkei = nullptr;
    // 6 adopted, 7 not.
    [[nodiscard]] int Status() const { return status_; }

    QLabel* lblSekkeiKubun = nullptr;
    QLabel* lblCyokkoCur = nullptr;
    QLineEdit* txtCyokkoMoku = nullptr;
    QLabel* lblCyokkoRes = nullptr;
    QPushButton* cmdCal = nullptr;
    QPushButton* cmdEnd = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdCal_Click();
    void cmdEnd_Click();

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return status_; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // False when the target cannot be held: the message is shown and the
    // box keeps the focus.
    // Reads the target as leaving the box does; at 計算 an empty box is
    // refused too. False, with the refusal shown, when refused.
    bool txtCyokkoMoku_LostFocus(bool calculating = false);

    std::unique_ptr<CVrkSekkei> work_;
    int status_ = 7;
    // The target's refusal is up: the focus leaving for it is no leaving.
    bool refusing_ = false;
};

// The sides an adoption goes into, when the document holds both.
class frmVrkGyakusanSaki : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkGyakusanSaki(QWidget* parent = nullptr);

    // In and out: 1 apply to the side.
    qint32 SakiGen = 0;
    qint32 SakiHen = 0;
    // 1 OK, 2 cancelled.
    [[nodiscard]] int Status() const { return status_; }

    class QCheckBox* chk[2] = {nullptr, nullptr};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return status_; }

private:
    int status_ = 2;
};
