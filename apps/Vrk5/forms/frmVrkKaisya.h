#pragma once

#include "base/ui/FormDialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// The company form (団体・会社): edits record 1 of the company table and
// writes "Kaisha.inf" when the user saves on closing.
class frmVrkKaisya : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkKaisya(QWidget* parent = nullptr);
    ~frmVrkKaisya() override;

    // 6 when the company record was saved, 7 otherwise.
    [[nodiscard]] int Status() const { return status_; }

    // Shows the form modally and returns Status.
    int showModal();

    static constexpr int TantoMaxBytes = 20;

protected:
    void formLoad() override;
    bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return status_; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cboTantoLeave();

    QLineEdit* txtJusyo1 = nullptr;
    QLineEdit* txtJusyo2 = nullptr;
    QLineEdit* txtKeiyakumei = nullptr;
    QLineEdit* txtToiawase = nullptr;
    QComboBox* cboTanto = nullptr;
    QLineEdit* txtTel = nullptr;
    QLineEdit* txtFax = nullptr;
    QPushButton* cmdEnd = nullptr;

    int status_ = 7;
    bool modified_ = false;
};
